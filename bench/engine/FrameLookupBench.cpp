// Sprite-frame lookup by name: widgets and node loaders resolve every image name through the frame
// cache, often several times per node.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/scene/Runtime.h"
#include "engine/sprites/SpriteFrameCache.h"

namespace {

using namespace engine;

// 1,000 frames under qualified names, as the game registers its sheets in the global cache.
void BM_FrameLookup(benchmark::State& state) {
    Runtime::start();
    SpriteFrameCache cache;
    std::vector<std::string> names;
    {
        AutoreleaseScope scope;
        RefPtr<Texture> sheet = Texture::create("/bench/sheet.png", Size(2048, 2048));
        for (int i = 0; i < 1000; ++i) {
            names.push_back(format("units::tower_%03d_%d.png", i / 4, i % 4));
            cache.addFrame(SpriteFrame::create(sheet.get(), Rect(float(i % 32) * 64, float(i / 32) * 64, 64, 64)),
                           names.back());
        }
    }
    // A stride that walks the names out of order, so that the lookups do not ride one cache line.
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cache.frame(names[i]));
        i = (i + 389) % names.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameLookup);

}  // namespace
