// The board's target pass and a heavy board's frame, over the sample's unit files.
//
// BM_TargetPass/T/C: one target pass (both directions) with T towers (crossbows and catapults in
// turn, 40 apart along the route, alternately above and below it) and C creeps (scouts, brutes and
// wasps in turn, 12 apart along the route, the first of them inside the first towers' range), the
// units standing still. The pass is forced in every iteration. Its counter "allocs" is the number
// of memory allocations per pass once the lists have grown (the goal: none).
//
// BM_HeavyBoardFrame/C/T: the mean board frame (1/60 s) over 60 simulated seconds with C creeps
// walking a long route and T towers along its first part shooting them, the target pass every 0.1 s
// included; the creeps have twice their health, so some die (bounty, death state, removal) and
// the field stays near C creeps. Counters: the creeps left and the kills.
//
//   taskset -c 3 build/release/bench/game_bench --benchmark_filter='TargetPass|HeavyBoard'
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "board/GameBoard.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/files/TempDirectory.h"
#include "engine/scene/Runtime.h"
#include "units/Unit.h"

#ifndef TDG_ASSETS_DIR
#error "TDG_ASSETS_DIR must name the sample assets"
#endif

namespace {

// Allocations counted while a benchmark asks for it.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

struct Fixture {
    Fixture() {
        engine::Log::setSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::Runtime::start();
        game::registration();
        const std::string dir = engine::makeTempDirectory("tdg_target_bench_");
        if (dir.empty()) std::abort();
        auto& fs = engine::FileSystem::shared();
        fs.setResourceRoot(TDG_ASSETS_DIR);
        fs.setWritableDirectory(dir);
        // The first unit makes the controller and the player's model.
        game::Unit::create(nullptr, "ini/units/crossbow1.xml");
    }
};

void fixture() { static Fixture f; }

const char* const kCreeps[] = {"ini/units/scout.xml", "ini/units/brute.xml", "ini/units/wasp.xml"};
const char* const kTowers[] = {"ini/units/crossbow1.xml", "ini/units/catapult1.xml"};

// A zigzag far longer than any creep walks during a run.
std::vector<engine::Vec2> longRoute() {
    std::vector<engine::Vec2> route;
    for (int i = 0; i < 4000; ++i) route.emplace_back(static_cast<float>(i * 60), i % 2 ? 300.0f : 0.0f);
    return route;
}

void addTowers(game::GameBoard& board, int count) {
    for (int i = 0; i < count; ++i) {
        game::IntrusivePtr<game::Unit> tower = game::Unit::create(&board, kTowers[i % 2]);
        tower->setPosition(engine::Vec2(static_cast<float>(i * 40), i % 2 ? 380.0f : -80.0f));
        board.addUnit(tower);
    }
}

void BM_TargetPass(benchmark::State& state) {
    fixture();
    const int towers = static_cast<int>(state.range(0));
    const int creeps = static_cast<int>(state.range(1));
    game::IntrusivePtr<game::GameBoard> board = game::make_intrusive<game::GameBoard>();
    for (int i = 0; i < creeps; ++i) {
        game::IntrusivePtr<game::Unit> creep = game::Unit::create(board.get(), kCreeps[i % 3]);
        creep->setPosition(engine::Vec2(static_cast<float>(i * 12), 150));
        board->addUnit(creep);
    }
    addTowers(*board, towers);
    const float interval = board->getTargetInterval();
    // The lists grow to their size in the first passes.
    for (int i = 0; i < 3; ++i) board->refreshTargetsForTowers(interval);
    long passes = 0;
    allocations = 0;
    counting = true;
    for (auto _ : state) {
        board->refreshTargetsForTowers(interval);
        ++passes;
    }
    counting = false;
    state.counters["allocs"] = static_cast<double>(allocations.load()) / static_cast<double>(passes ? passes : 1);
    state.SetItemsProcessed(state.iterations() * (towers + creeps));
    board = nullptr;
    engine::AutoreleasePool::bottom().drain();
}
BENCHMARK(BM_TargetPass)
    ->Args({20, 50})
    ->Args({20, 200})
    ->Args({40, 300})
    ->Args({80, 600})
    ->Args({160, 1200})
    ->Unit(benchmark::kMicrosecond);

void BM_HeavyBoardFrame(benchmark::State& state) {
    fixture();
    const int creeps = static_cast<int>(state.range(0));
    const int towers = static_cast<int>(state.range(1));
    constexpr int kFrames = 60 * 60;
    const std::vector<engine::Vec2> route = longRoute();
    size_t left = 0;
    int kills = 0;
    for (auto _ : state) {
        state.PauseTiming();
        game::IntrusivePtr<game::GameBoard> board = game::make_intrusive<game::GameBoard>();
        for (int i = 0; i < creeps; ++i) {
            game::IntrusivePtr<game::Unit> creep = game::Unit::create(board.get(), kCreeps[i % 3]);
            creep->setRate(2);
            creep->setPosition(engine::Vec2(static_cast<float>(-i * 12), 0));
            creep->moveByRoute(route);
            creep->move();
            board->addUnit(creep);
        }
        addTowers(*board, towers);
        state.ResumeTiming();
        for (int frame = 0; frame < kFrames; ++frame) board->update(1.0f / 60);
        state.PauseTiming();
        const auto& all = board->getAllUnits();
        left = all.count(game::GameBoard::UnitParty::creeps) ? all.at(game::GameBoard::UnitParty::creeps).size() : 0;
        kills = static_cast<int>(board->getDeathCount());
        board = nullptr;
        engine::AutoreleasePool::bottom().drain();
        state.ResumeTiming();
    }
    state.counters["creeps_left"] = static_cast<double>(left);
    state.counters["kills"] = kills;
    // The mean frame, in seconds.
    state.counters["frame"] = benchmark::Counter(
        kFrames, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HeavyBoardFrame)
    ->Args({300, 40})
    ->Args({600, 80})
    ->Args({1200, 160})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
