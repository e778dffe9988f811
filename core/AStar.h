#pragma once
// Path search over a rectangular grid of passable and blocked cells, four directions, unit steps.
// When the goal cannot be reached the path leads to the explored cell nearest to it instead.
//
// Distances are squared Euclidean distances, also as the estimate to the goal, which weighs the
// estimate far above the walked cost: the search heads for the goal greedily and its paths are not
// always the shortest. Among open cells of equal total the one nearer to the goal goes first, then
// the one opened first, so a search always gives the same path.

#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/base/Object.h"

namespace game {

class AStar {
public:
    struct Cell {
        int x = 0;
        int y = 0;
        float g = 0;  // cost from the start
        float h = 0;  // estimate to the goal
        float f = 0;  // g + h
        Cell* parent = nullptr;

        void setPassed(bool value) { passable = value; }
        bool isPassed() const { return passable; }

    private:
        bool passable = false;
    };

    class Map : public engine::Object {
    public:
        TDG_CREATE_FUNC(Map)
        // width x height cells, all blocked; false for a negative size or more than 2^30 cells.
        bool init(int width, int height);

        int getWidth() const { return width_; }
        int getHeight() const { return height_; }
        // The cell at (x, y); null outside the grid.
        Cell* cell(int x, int y);
        // The passable cells left, up, down and right of the cell (x - 1, y - 1, y + 1, x + 1), in
        // this order.
        std::vector<Cell*> neighbors(const Cell& cell);
        // Resets g, h, f and parent of every cell.
        void clearCells();

        // The cell's position in the grid's storage (x * height + y).
        size_t indexOf(const Cell& cell) const { return size_t(cell.x) * size_t(height_) + size_t(cell.y); }
        // Whether the cell is one of this map's.
        bool owns(const Cell* cell) const;

    private:
        int width_ = 0;
        int height_ = 0;
        std::vector<Cell> cells_;
    };

    // (a.x - b.x)^2 + (a.y - b.y)^2, computed in integers.
    static float distance(const Cell& a, const Cell& b);
    static float heuristic_cost_estimate(const Cell& a, const Cell& b) { return distance(a, b); }

    // The cells from start to the goal, both included; when the goal is out of reach, to the explored
    // cell with the smallest estimate to it. Empty when start or goal is not a cell of the map. The
    // cells' search fields are reset before and after.
    static std::vector<Cell*> find(Map& map, Cell* start, Cell* goal);
};

}  // namespace game
