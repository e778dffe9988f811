// Grid path search on small grids drawn as text: '#' blocked, 'S' start, 'G' goal, anything else
// passable. Rows are y = 0 downwards, columns x = 0 rightwards.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/AStar.h"
#include "engine/testkit/EngineTest.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using Cell = AStar::Cell;
using Path = std::vector<std::pair<int, int>>;

// The cells belong to `map`, and `start` and `goal` are plain pointers into it, so the three
// travel together. Either pointer stays null when the drawing has no such letter.
struct Grid {
    IntrusivePtr<AStar::Map> map;
    Cell* start = nullptr;
    Cell* goal = nullptr;
};

// The width comes from the first row, so there must be at least one row and no later row may be
// longer: `cell` gives null outside the map and the result is used here without a check.
Grid draw(const std::vector<std::string>& rows) {
    Grid g;
    g.map = AStar::Map::create(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        for (int x = 0; x < static_cast<int>(rows[y].size()); ++x) {
            Cell* c = g.map->cell(x, y);
            const char ch = rows[y][x];
            // 'S' and 'G' cells are passable too, because only '#' blocks. The flag is written for
            // both outcomes, so nothing here depends on how a new cell starts out.
            c->setPassed(ch != '#');
            if (ch == 'S') g.start = c;
            if (ch == 'G') g.goal = c;
        }
    }
    return g;
}

// Turns cell pointers into plain coordinates, so that a path can be compared by value with a
// literal list or with the result of another search.
Path coordinates(const std::vector<Cell*>& cells) {
    Path p;
    for (const Cell* c : cells) p.emplace_back(c->x, c->y);
    return p;
}

// Every step moves by one cell in x or in y onto a passable cell.
::testing::AssertionResult walkable(const std::vector<Cell*>& path) {
    for (size_t i = 0; i < path.size(); ++i) {
        // The first cell is exempt because the search starts there whatever its state. An empty
        // path or a single cell passes as a whole.
        if (!path[i]->isPassed() && i > 0) return ::testing::AssertionFailure() << "blocked cell " << i;
        if (i == 0) continue;
        // The sum of both offsets is 1 only for a straight step to a direct neighbour: a diagonal
        // step gives 2 and a repeated cell gives 0.
        const int step = std::abs(path[i]->x - path[i - 1]->x) + std::abs(path[i]->y - path[i - 1]->y);
        if (step != 1) return ::testing::AssertionFailure() << "jump at " << i;
    }
    return ::testing::AssertionSuccess();
}

class AStarTest : public testing_support::GameTest {};

// `length` counts cells, not steps, with both ends included: corner to corner on 3 by 3 is 4 steps
// and 5 cells. `end` is the last cell reached, which differs from the goal when the goal is walled
// in.
struct SearchRow {
    const char* what;
    std::vector<std::string> grid;
    size_t length;
    std::pair<int, int> end;
};

TEST_F(AStarTest, PathsOnSmallGrids) {
    const std::vector<SearchRow> rows = {
        {"open 3 by 3 corner to corner", {"S..", "...", "..G"}, 5, {2, 2}},
        {"start is the goal", {"...", ".S.", "..."}, 1, {1, 1}},
        {"around a wall",
         {"S.#...",
          "..#.#.",
          "..#.#G",
          "....#."},
         // down the left side, along the bottom, up through the gap and over the second wall
         14, {5, 2}},
        {"a walled-in goal: the reachable cell nearest to it",
         {"S.....",
          ".#####",
          ".##G.#",
          ".#####"},
         // (3, 0) is 4 away squared; (2, 0) and (4, 0) 5, (0, 2) 9
         4, {3, 0}},
        {"a walled-in start: the start alone", {"#G.", "S#.", "#.."}, 1, {0, 1}},
    };
    for (const SearchRow& row : rows) {
        Grid g = draw(row.grid);
        // One character cannot be both 'S' and 'G', so a one-cell path without a 'G' means that
        // the start is the goal. The walled-in start also has length 1 but draws its own 'G',
        // which is kept.
        if (row.length == 1 && !g.goal) g.goal = g.start;
        ASSERT_TRUE(g.start && g.goal) << row.what;
        const std::vector<Cell*> path = AStar::find(*g.map, g.start, g.goal);
        // A wrong length must end the test here, since `front` and `back` below need a path that
        // is not empty.
        ASSERT_EQ(path.size(), row.length) << row.what;
        EXPECT_EQ(path.front(), g.start) << row.what;
        EXPECT_EQ(std::make_pair(path.back()->x, path.back()->y), row.end) << row.what;
        EXPECT_TRUE(walkable(path)) << row.what;
        // The search leaves no trace in the cells.
        for (const Cell* c : path) EXPECT_TRUE(c->parent == nullptr && c->g == 0 && c->f == 0) << row.what;
    }
}

TEST_F(AStarTest, TheSameSearchGivesTheSamePath) {
    Grid g = draw({"S.......", "........", "...##...", "........", ".......G"});
    const Path first = coordinates(AStar::find(*g.map, g.start, g.goal));
    // From (0, 0) to (7, 4) takes at least 7 + 4 = 11 steps, hence 12 cells. Many routes tie at
    // that length, so the comparison below shows that ties are settled the same way on a map that
    // has already been searched.
    EXPECT_EQ(first.size(), 12u);
    EXPECT_EQ(coordinates(AStar::find(*g.map, g.start, g.goal)), first);
}

TEST_F(AStarTest, MapCellsNeighboursAndForeignCells) {
    IntrusivePtr<AStar::Map> map = AStar::Map::create(3, 2);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->cell(2, 1)->x, 2);
    EXPECT_EQ(map->cell(2, 1)->y, 1);
    EXPECT_EQ(map->cell(3, 0), nullptr);
    EXPECT_EQ(map->cell(0, -1), nullptr);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) map->cell(x, y)->setPassed(true);
    // (1, 0) lies above (1, 1) and to the right of (0, 0), so it drops out of both neighbour lists
    // below.
    map->cell(1, 0)->setPassed(false);
    // Left, up, down, right; blocked and outside cells are left out.
    EXPECT_EQ(coordinates(map->neighbors(*map->cell(1, 1))), (Path{{0, 1}, {2, 1}}));
    EXPECT_EQ(coordinates(map->neighbors(*map->cell(0, 0))), (Path{{0, 1}}));

    // The second map has the same size, so its cell (0, 0) has valid coordinates for the first map
    // as well. Only the identity of the cell shows that it is foreign.
    IntrusivePtr<AStar::Map> other = AStar::Map::create(3, 2);
    EXPECT_TRUE(AStar::find(*map, other->cell(0, 0), map->cell(2, 1)).empty());
    EXPECT_TRUE(AStar::find(*map, map->cell(0, 0), nullptr).empty());
    // A negative size gives no map at all, while a zero width gives a real map without cells.
    EXPECT_FALSE(AStar::Map::create(-1, 3));
    IntrusivePtr<AStar::Map> none = AStar::Map::create(0, 5);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->cell(0, 0), nullptr);
}

}  // namespace
}  // namespace game
