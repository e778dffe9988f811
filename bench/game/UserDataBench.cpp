// The key/value store at a size a long-played game reaches: 5,000 keys (levels, stars, towers,
// heroes, bonus items, analytics counters). Each key is an element of the document, found by a walk
// over its siblings, so reads and writes grow with the number of keys.
//
// BM_UserDataGet: typed reads of keys spread over the store. BM_UserDataWrite: overwrites of
// existing keys. BM_UserDataSave: one atomic save of the whole store (serialise, write, fsync,
// rename).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/UserDataBase.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/files/TempDirectory.h"
#include "engine/scene/Runtime.h"

namespace {

constexpr int kKeys = 5000;

std::string keyOf(int i) { return "level_" + std::to_string(i / 10) + "_star_" + std::to_string(i % 10); }

struct Fixture {
    std::vector<std::string> keys;
    game::UserDataBase* store = nullptr;
    Fixture() {
        engine::Log::setSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::Runtime::start();
        const std::string dir = engine::makeTempDirectory("user_data_bench_");
        if (dir.empty()) std::abort();
        engine::FileSystem::shared().setWritableDirectory(dir);
        store = new game::UserDataBase;
        for (int i = 0; i < kKeys; ++i) {
            keys.push_back(keyOf(i));
            store->write<int>(keys.back(), i);
        }
    }
};

Fixture& fixture() {
    static auto* f = new Fixture;
    return *f;
}

void BM_UserDataGet(benchmark::State& state) {
    Fixture& f = fixture();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f.store->get<int>(f.keys[i], 0));
        i = (i + 7919) % f.keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UserDataGet)->Arg(kKeys);

void BM_UserDataWrite(benchmark::State& state) {
    Fixture& f = fixture();
    size_t i = 0;
    int value = 0;
    for (auto _ : state) {
        f.store->write<int>(f.keys[i], ++value);
        i = (i + 7919) % f.keys.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UserDataWrite)->Arg(kKeys);

void BM_UserDataSave(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(f.store->save());
}
BENCHMARK(BM_UserDataSave)->Arg(kKeys)->Unit(benchmark::kMillisecond);

}  // namespace
