// Scheduler updates, world transforms and an unrecorded visit of a large tree.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

struct Counter {
    int calls = 0;
};

// Measures one scheduler tick over many update callbacks; the item count turns the result into
// callbacks per second.
void BM_SchedulerUpdates(benchmark::State& state) {
    Runtime::start();
    Scheduler& s = Director::shared().scheduler();
    // Sized once and never grown: the element addresses serve as scheduler targets and are
    // captured by the callbacks.
    std::vector<Counter> targets(static_cast<size_t>(state.range(0)));
    for (auto& t : targets) s.scheduleUpdate(&t, 0, [&t](float) { ++t.calls; });
    for (auto _ : state) s.tick(1.0f / 60);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    // The scheduler is shared and outlives the vector, so callbacks left behind would write to
    // freed counters.
    for (auto& t : targets) s.unscheduleAll(&t);
}
BENCHMARK(BM_SchedulerUpdates)->Arg(10000);

// Converts a point from the innermost of ten nested nodes, each moved, turned and scaled.
void BM_WorldTransform(benchmark::State& state) {
    Runtime::start();
    RefPtr<Node> root = RefPtr<Node>::adopt(new Node);
    Node* leaf = root.get();
    for (int i = 0; i < 10; ++i) {
        Node* n = Node::create();
        n->setPosition(1.f * i, 2.f);
        n->setRotation(3.f * i);
        n->setScale(1.01f);
        leaf->addChild(n);
        leaf = n;
    }
    // Drops the pool's references before timing; the nodes live on through their parents, and the
    // root through its RefPtr.
    AutoreleasePool::bottom().drain();
    Vec2 p(1, 1);
    for (auto _ : state) {
        p = leaf->convertToWorldSpace(p);
        benchmark::DoNotOptimize(p);
        // Restores the input, so each iteration converts the same point instead of feeding on the
        // last result.
        p = Vec2(1, 1);
    }
}
BENCHMARK(BM_WorldTransform)->Name("BM_WorldTransform/depth10");

void BM_VisitOff(benchmark::State& state) {
    Runtime::start();
    RefPtr<Scene> scene = RefPtr<Scene>::adopt(new Scene);
    // A realistic shape: groups of 10 under 1,000 parents.
    int n = static_cast<int>(state.range(0));
    // For 10,000 this makes 1,000 groups with 9 children each, which is 10,000 nodes below the
    // scene. The z orders cycle through 0 to 4 and 0 to 2, so siblings are not added in sorted
    // order.
    for (int g = 0; g < n / 10; ++g) {
        Node* group = Node::create();
        group->setPosition(1.f * g, 1.f * g);
        scene->addChild(group, g % 5);
        for (int i = 0; i < 9; ++i) {
            Node* c = Node::create();
            c->setPosition(1.f * i, 0);
            group->addChild(c, i % 3);
        }
    }
    AutoreleasePool::bottom().drain();
    Renderer& r = Director::shared().renderer();
    r.setLevel(Renderer::Level::Off);
    for (auto _ : state) {
        r.begin();
        scene->visit(r, Affine::Identity, 0);
        r.flush();
    }
}
BENCHMARK(BM_VisitOff)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
