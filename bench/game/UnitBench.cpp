// Units and the board's frame.
//
// BM_UnitDescription/1 obtains a unit's description (the sample's "ini/units/crossbow3.xml") 1,000
// times from the loader's document cache, as a unit's creation does (the cached document itself, no
// copy: no prepare service is installed); /0 reads and parses the file each time (xmlLoader::loadDoc).
// BM_UnitCreate/1 builds the whole unit 1,000 times with the cache (its file and the two templates
// below it, every attribute and child, then onLoaded), /0 without it. BM_BoardFrame/300 runs one
// frame of a board with 300 units in play: 250 creeps of the sample (scouts, brutes, wasps) walking a
// long route and 50 of its towers (crossbows and catapults) along it; the target pass runs every
// sixth frame, as at 60 frames a second, so the figure is the mean frame. Run the pairs interleaved:
//   taskset -c 3 build/release/bench/game_bench --benchmark_filter='Unit|BoardFrame'
//       --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "board/GameBoard.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/files/TempDirectory.h"
#include "engine/scene/Runtime.h"
#include "framework/XmlLoader.h"
#include "units/Unit.h"

#ifndef TDG_ASSETS_DIR
#error "TDG_ASSETS_DIR must name the sample assets"
#endif

namespace {

constexpr char kTower[] = "ini/units/crossbow3.xml";
constexpr int kRepeats = 1000;

struct Fixture {
    Fixture() {
        engine::Log::setSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::Runtime::start();
        game::registration();
        const std::string dir = engine::makeTempDirectory("tdg_unit_bench_");
        if (dir.empty()) std::abort();
        auto& fs = engine::FileSystem::shared();
        fs.setResourceRoot(TDG_ASSETS_DIR);
        fs.setWritableDirectory(dir);
        // The first unit makes the controller and the player's model.
        game::Unit::create(nullptr, kTower);
    }
};

void fixture() { static Fixture f; }

void BM_UnitDescription(benchmark::State& state) {
    fixture();
    const bool cached = state.range(0) == 1;
    for (auto _ : state) {
        for (int i = 0; i < kRepeats; ++i) {
            if (cached) {
                game::xmlLoader::SharedDocument doc = game::xmlLoader::sharedDoc(kTower);
                benchmark::DoNotOptimize(doc->document_element());
            } else {
                game::xmlLoader::Document doc = game::xmlLoader::loadDoc(kTower);
                benchmark::DoNotOptimize(doc->document_element());
            }
        }
    }
    state.SetLabel(cached ? "cached" : "read and parsed");
    state.SetItemsProcessed(state.iterations() * kRepeats);
}
BENCHMARK(BM_UnitDescription)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_UnitCreate(benchmark::State& state) {
    fixture();
    const bool cached = state.range(0) == 1;
    game::xmlLoader::setDocumentCacheEnabled(cached);
    for (auto _ : state) {
        for (int i = 0; i < kRepeats; ++i) {
            game::IntrusivePtr<game::Unit> unit = game::Unit::create(nullptr, kTower);
            benchmark::DoNotOptimize(unit.get());
        }
        engine::AutoreleasePool::bottom().drain();
    }
    game::xmlLoader::setDocumentCacheEnabled(true);
    state.SetLabel(cached ? "cached" : "uncached");
    state.SetItemsProcessed(state.iterations() * kRepeats);
}
BENCHMARK(BM_UnitCreate)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_BoardFrame(benchmark::State& state) {
    fixture();
    const int total = static_cast<int>(state.range(0));
    const int towers = total / 6;
    game::IntrusivePtr<game::GameBoard> board = game::make_intrusive<game::GameBoard>();
    // A zigzag far longer than any creep walks during the run.
    std::vector<engine::Vec2> route;
    for (int i = 0; i < 2000; ++i) route.emplace_back(static_cast<float>(i * 60), i % 2 ? 300.0f : 0.0f);
    const char* creeps[] = {"ini/units/scout.xml", "ini/units/brute.xml", "ini/units/wasp.xml"};
    const char* towerFiles[] = {"ini/units/crossbow1.xml", "ini/units/catapult1.xml"};
    for (int i = 0; i < total - towers; ++i) {
        game::IntrusivePtr<game::Unit> creep = game::Unit::create(board.get(), creeps[i % 3]);
        creep->setPosition(engine::Vec2(static_cast<float>(-i * 12), 0));
        creep->moveByRoute(route);
        creep->move();
        board->addUnit(creep);
    }
    for (int i = 0; i < towers; ++i) {
        game::IntrusivePtr<game::Unit> tower = game::Unit::create(board.get(), towerFiles[i % 2]);
        tower->setPosition(engine::Vec2(static_cast<float>(i * 40 - 400), i % 2 ? 380.0f : -80.0f));
        board->addUnit(tower);
    }
    for (auto _ : state) board->update(1.0f / 60);
    size_t inPlay = 0;
    for (const auto& [party, list] : board->getAllUnits()) inPlay += list.size();
    state.counters["units"] = static_cast<double>(inPlay);
    board = nullptr;
    engine::AutoreleasePool::bottom().drain();
}
BENCHMARK(BM_BoardFrame)->Arg(300)->Unit(benchmark::kMicrosecond);

}  // namespace
