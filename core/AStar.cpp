/*
 * Finds a path between two cells with a priority queue of open cells, writing costs and parent
 * links into the map's own cells as it goes; pathTo() then follows the parents back. Because the
 * cells carry the search state, two searches on one map must not overlap, and find() clears that
 * state at both ends.
 */
#include "core/AStar.h"

#include <algorithm>
#include <cstdint>
#include <queue>

namespace game {

namespace {

constexpr int64_t kMaxCells = int64_t(1) << 30;

// This order fixes the order in which neighbours are opened, which settles ties between equal
// totals and estimates.
constexpr int kSteps[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};

template <class Fn>
void forEachNeighbor(AStar::Map& map, const AStar::Cell& c, Fn&& fn) {
    for (const auto& step : kSteps) {
        AStar::Cell* n = map.cell(c.x + step[0], c.y + step[1]);
        if (n && n->isPassed()) fn(n);
    }
}

std::vector<AStar::Cell*> pathTo(AStar::Cell* end) {
    std::vector<AStar::Cell*> path;
    for (AStar::Cell* c = end; c; c = c->parent) path.push_back(c);
    std::reverse(path.begin(), path.end());
    return path;
}

// An open cell as the queue holds it; a cell whose cost improves is queued again, and the stale entry
// is dropped when it comes up after the cell was closed.
struct Entry {
    // Copies of the cell's values, since the cell's own may improve while it is queued and the
    // keys of a heap must not change.
    float f;
    float h;
    uint64_t order;
    AStar::Cell* cell;
    // The queue puts the greatest first: here the smallest total, then the smallest estimate, then the
    // earliest opened.
    bool operator<(const Entry& o) const {
        if (f != o.f) return f > o.f;
        if (h != o.h) return h > o.h;
        return order > o.order;
    }
};

}  // namespace

bool AStar::Map::init(int width, int height) {
    // Multiplied in 64 bits: 65536 x 65536 would overflow a 32-bit int before the comparison.
    if (width < 0 || height < 0 || int64_t(width) * height > kMaxCells) return false;
    width_ = width;
    height_ = height;
    const size_t count = size_t(width) * size_t(height);
    cells_.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // Cells are stored column by column, as cell() and indexOf() expect: with height 5, index
        // 7 is x 1, y 2.
        cells_[i].x = static_cast<int>(i / size_t(height));
        cells_[i].y = static_cast<int>(i % size_t(height));
    }
    return true;
}

AStar::Cell* AStar::Map::cell(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
    return &cells_[size_t(x) * size_t(height_) + size_t(y)];
}

std::vector<AStar::Cell*> AStar::Map::neighbors(const Cell& c) {
    std::vector<Cell*> result;
    forEachNeighbor(*this, c, [&](Cell* n) { result.push_back(n); });
    return result;
}

void AStar::Map::clearCells() {
    for (Cell& c : cells_) {
        c.g = c.h = c.f = 0;
        c.parent = nullptr;
    }
}

bool AStar::Map::owns(const Cell* c) const {
    return c && !cells_.empty() && c >= cells_.data() && c < cells_.data() + cells_.size();
}

float AStar::distance(const Cell& a, const Cell& b) {
    const int64_t dx = int64_t(a.x) - b.x;
    const int64_t dy = int64_t(a.y) - b.y;
    return static_cast<float>(dx * dx + dy * dy);
}

std::vector<AStar::Cell*> AStar::find(Map& map, Cell* start, Cell* goal) {
    if (!map.owns(start) || !map.owns(goal)) return {};
    map.clearCells();

    enum : uint8_t { kUnseen, kOpen, kClosed };
    std::vector<uint8_t> state(size_t(map.getWidth()) * size_t(map.getHeight()), kUnseen);
    std::priority_queue<Entry> open;
    uint64_t order = 0;

    start->g = 0;
    start->h = start->f = distance(*start, *goal);
    state[map.indexOf(*start)] = kOpen;
    open.push({start->f, start->h, order++, start});

    std::vector<Cell*> path;
    Cell* nearest = nullptr;  // the closed cell with the smallest estimate, the first of its kind
    while (!open.empty()) {
        Cell* current = open.top().cell;
        open.pop();
        if (state[map.indexOf(*current)] != kOpen) continue;
        // A blocked goal is never opened unless it is also the start, whose passability is not
        // tested; the search then runs until the queue is empty.
        if (current == goal) {
            path = pathTo(goal);
            break;
        }
        state[map.indexOf(*current)] = kClosed;
        if (!nearest || current->h < nearest->h) nearest = current;

        forEachNeighbor(map, *current, [&](Cell* n) {
            uint8_t& s = state[map.indexOf(*n)];
            if (s == kClosed) return;
            const float tentative = current->g + distance(*current, *n);
            if (s == kOpen && n->g <= tentative) return;
            s = kOpen;
            n->parent = current;
            n->g = tentative;
            // Three cells off in a straight line the estimate is 9, two cells off it is 4, so a
            // first step costing 1 lowers the total from 9 to 5.
            n->h = distance(*n, *goal);
            n->f = n->g + n->h;
            open.push({n->f, n->h, order++, n});
        });
    }
    // The start is closed first, so a failed search still yields at least the start.
    if (path.empty() && nearest) path = pathTo(nearest);

    map.clearCells();
    return path;
}

}  // namespace game
