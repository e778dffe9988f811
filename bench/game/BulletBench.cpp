// Bullets, the most numerous objects of a battle.
//
// BM_BulletLaunch makes 1,000 of the sample's arrows ("ini/units/arrow.xml") from a crossbow at a
// scout, as a shot does (Unit::bulletFactory: the file from the loader's document cache, the
// shooter's effects copied, the aim taken), and lets them go. BM_BulletFlight steps 1,000 arrows in
// flight for one frame of 1/60 s each (the unit step and the line flight; no arrow reaches its target
// within the measured frames). Run:
//   taskset -c 3 build/release/bench/game_bench --benchmark_filter='Bullet' --benchmark_repetitions=9

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/files/TempDirectory.h"
#include "engine/scene/Runtime.h"
#include "units/Unit.h"

#ifndef TDG_ASSETS_DIR
#error "TDG_ASSETS_DIR must name the sample assets"
#endif

namespace {

constexpr char kArrow[] = "ini/units/arrow.xml";
constexpr int kCount = 1000;

struct Fixture {
    Fixture() {
        engine::Log::setSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::Runtime::start();
        game::registration();
        const std::string dir = engine::makeTempDirectory("tdg_bullet_bench_");
        if (dir.empty()) std::abort();
        auto& fs = engine::FileSystem::shared();
        fs.setResourceRoot(TDG_ASSETS_DIR);
        fs.setWritableDirectory(dir);
        shooter = game::Unit::create(nullptr, "ini/units/crossbow3.xml");
        target = game::Unit::create(nullptr, "ini/units/scout.xml");
        if (!shooter || !target) std::abort();
        // Far enough that no arrow lands in the measured frames.
        target->setPosition(engine::Vec2(1.0e6f, 0));
    }
    game::IntrusivePtr<game::Unit> shooter;
    game::IntrusivePtr<game::Unit> target;
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

game::IntrusivePtr<game::Unit> launch(Fixture& f) {
    return game::Unit::bulletFactory()(nullptr, kArrow, f.shooter.get(), f.target.get(), 0, engine::Vec2(),
                                       engine::Vec2());
}

void BM_BulletLaunch(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<game::IntrusivePtr<game::Unit>> shots;
    shots.reserve(kCount);
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) shots.push_back(launch(f));
        benchmark::DoNotOptimize(shots.back().get());
        state.PauseTiming();
        shots.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_BulletLaunch)->Unit(benchmark::kMicrosecond);

void BM_BulletFlight(benchmark::State& state) {
    Fixture& f = fixture();
    std::vector<game::IntrusivePtr<game::Unit>> shots;
    for (int i = 0; i < kCount; ++i) shots.push_back(launch(f));
    for (auto _ : state)
        for (const game::IntrusivePtr<game::Unit>& shot : shots) shot->update(1.0f / 60);
    benchmark::DoNotOptimize(shots.front()->position());
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_BulletFlight)->Unit(benchmark::kMicrosecond);

}  // namespace
