// The key/value store at the sizes a long-played game reaches: 1,250 to 10,000 keys (levels, stars,
// towers, heroes, bonus items, analytics counters). Each key is an element of the document, found
// through the hashed index beside it, so reads and writes cost the same at every size.
//
// BM_UserDataGet: typed reads of keys spread over the store. BM_UserDataWrite: overwrites of
// existing keys. BM_UserDataSave: one atomic save of the whole store (serialise, write, fsync,
// rename), which grows with the store.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/UserDataBase.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/files/TempDirectory.h"
#include "engine/scene/Runtime.h"

namespace {

std::string keyOf(int i) { return "level_" + std::to_string(i / 10) + "_star_" + std::to_string(i % 10); }

// A prime stride visits the keys out of order, so no cache line of the store is reused from the
// previous access.
constexpr size_t kStride = 7919;

// One store per size, filled once in key order; the stores live in memory (the file is written by
// the save benchmark only). The keys are listed in the order the benchmarks visit them, so that the
// caller's key is at hand, as a key the game has just built is, while the store's entry is not.
struct Store {
    std::vector<std::string> keys;
    std::unique_ptr<game::UserDataBase> data;
};

Store& store(int size) {
    static std::map<int, Store>* stores = [] {
        engine::Log::setSink([](engine::LogLevel, const std::string&, const std::string&) {});
        engine::Runtime::start();
        // The save benchmark writes its file here; the folder goes when the program ends.
        static struct Scratch {
            std::string dir = engine::makeTempDirectory("user_data_bench_");
            ~Scratch() {
                std::error_code ignored;
                std::filesystem::remove_all(dir, ignored);
            }
        } scratch;
        if (scratch.dir.empty()) std::abort();
        engine::FileSystem::shared().setWritableDirectory(scratch.dir);
        return new std::map<int, Store>;
    }();
    Store& s = (*stores)[size];
    if (!s.data) {
        s.data = std::make_unique<game::UserDataBase>();
        s.data->loadText("");
        for (int i = 0; i < size; ++i) s.data->write<int>(keyOf(i), i);
        for (size_t j = 0; j < static_cast<size_t>(size); ++j) s.keys.push_back(keyOf(static_cast<int>(j * kStride % size)));
    }
    return s;
}

void BM_UserDataGet(benchmark::State& state) {
    Store& s = store(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s.data->get<int>(s.keys[i], 0));
        if (++i == s.keys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UserDataGet)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000);

void BM_UserDataWrite(benchmark::State& state) {
    Store& s = store(static_cast<int>(state.range(0)));
    size_t i = 0;
    int value = 0;
    for (auto _ : state) {
        s.data->write<int>(s.keys[i], ++value);
        if (++i == s.keys.size()) i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UserDataWrite)->Arg(1250)->Arg(2500)->Arg(5000)->Arg(10000);

void BM_UserDataSave(benchmark::State& state) {
    Store& s = store(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(s.data->save());
}
BENCHMARK(BM_UserDataSave)->Arg(5000)->Unit(benchmark::kMillisecond);

}  // namespace
