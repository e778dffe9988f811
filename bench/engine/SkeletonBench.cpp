// One frame of skeleton updates: 1,000 nodes, each looping an animation with events on one track and
// a second track with a queued follower, listeners attached.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Runtime.h"
#include "engine/skel/SkeletonData.h"
#include "engine/skel/SkeletonNode.h"

using namespace engine;
using namespace engine::skel;

namespace {

constexpr const char* kSkeleton = R"({
  "bones": [ {"name": "root"}, {"name": "hip", "parent": "root", "y": 20},
             {"name": "arm", "parent": "hip", "x": 10, "rotation": 30}, {"name": "bullet", "parent": "arm", "x": 12} ],
  "slots": [ {"name": "body", "bone": "hip", "attachment": "body"}, {"name": "weapon", "bone": "arm"} ],
  "skins": { "default": {"body": ["body", "body_hit"], "weapon": ["gun"]} },
  "animations": {
    "walk": {"duration": 0.8, "events": [{"name": "step", "time": 0.2}, {"name": "step", "time": 0.4},
                                         {"name": "step", "time": 0.6}, {"name": "step", "time": 0.8}]},
    "shoot": {"duration": 0.5, "events": [{"name": "fire", "time": 0.25}]},
    "idle": {"duration": 1.0}
  }
})";

void BM_SkeletonUpdate(benchmark::State& state) {
    Runtime::start();
    RefPtr<SkeletonData> data = SkeletonData::parse(kSkeleton, "bench.json", nullptr);
    std::vector<RefPtr<SkeletonNode>> nodes;
    int fired = 0;
    for (int i = 0; i < state.range(0); ++i) {
        RefPtr<SkeletonNode> n = SkeletonNode::create(data);
        n->setEventListener([&fired](TrackEntry&, const SkelEvent&) { ++fired; });
        n->setCompleteListener([&fired](TrackEntry&) { ++fired; });
        n->setAnimation(0, "walk", true);
        n->setAnimation(1, "shoot", false);
        n->addAnimation(1, "idle", true);
        // Spread the nodes over the timeline, so events fire on some nodes in every frame.
        n->update(0.0007f * static_cast<float>(i));
        nodes.push_back(n);
    }
    AutoreleasePool::bottom().drain();
    for (auto _ : state) {
        for (auto& n : nodes) n->update(1.0f / 60);
    }
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SkeletonUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
