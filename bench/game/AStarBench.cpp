// Grid path search from one corner to the opposite one on square grids with a fifth of the cells
// blocked at random (fixed seed; the corners and their neighbours stay open), the size of a tiled
// field. Each iteration is one find: the two clears of the search fields, the open queue and the
// path.
//
// BM_AStarFind/N: an N x N grid. BM_AStarFindWalledGoal/N: the goal is enclosed, so the search
// explores every reachable cell before it settles for the nearest one.

#include <benchmark/benchmark.h>

#include <random>

#include "core/AStar.h"
#include "engine/base/Log.h"
#include "engine/scene/Runtime.h"

namespace {

game::IntrusivePtr<game::AStar::Map> makeGrid(int n, bool wallGoal) {
    static const bool started = [] {
        engine::Log::setSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::Runtime::start();
        return true;
    }();
    (void)started;
    auto map = game::AStar::Map::create(n, n);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y) {
            const bool nearCorner = (x < 2 && y < 2) || (x >= n - 2 && y >= n - 2);
            map->cell(x, y)->setPassed(nearCorner || percent(random) >= 20);
        }
    if (wallGoal) {
        map->cell(n - 2, n - 1)->setPassed(false);
        map->cell(n - 1, n - 2)->setPassed(false);
    }
    return map;
}

void run(benchmark::State& state, bool wallGoal) {
    const int n = static_cast<int>(state.range(0));
    auto map = makeGrid(n, wallGoal);
    size_t length = 0;
    for (auto _ : state) {
        auto path = game::AStar::find(*map, map->cell(0, 0), map->cell(n - 1, n - 1));
        length = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["path"] = static_cast<double>(length);
}

void BM_AStarFind(benchmark::State& state) { run(state, false); }
void BM_AStarFindWalledGoal(benchmark::State& state) { run(state, true); }

BENCHMARK(BM_AStarFind)->Arg(32)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AStarFindWalledGoal)->Arg(32)->Arg(128)->Arg(512)->Unit(benchmark::kMicrosecond);

}  // namespace
