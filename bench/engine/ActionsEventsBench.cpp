// A full frame of 10,000 to 80,000 sprites with running actions, the action runner's step, and touch
// dispatch.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/Texture.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A fresh director with a 1024x768 view and a running scene.
Scene* startScene() {
    Runtime::start();
    Director& d = Director::shared();
    d.reset();
    View* view = View::createWindowed("bench", 1024, 768);
    view->setDesignResolution(1024, 768);
    d.setView(view);
    Scene* scene = Scene::create();
    d.runWithScene(scene);
    d.runFrame(kDt);
    return scene;
}

void finish() {
    Director::shared().reset();
    AutoreleasePool::bottom().drain();
}

Action* moveAndTurn(int i) {
    return RepeatForever::create(
        Sequence::create({MoveBy::create(1 + (i % 7) * 0.1f, Vec2(10, 5)), RotateBy::create(0.5f, 90)}));
}

// N textured sprites, each running RepeatForever(Sequence(MoveBy, RotateBy)); one whole frame: scene
// switch check, scheduler tick (the runner steps every action), visit, flush and drain. Arguments: the
// sprite count (10k to 80k, to show the growth) and the recording level (0 Off, 1 Full).
void BM_FrameSpritesWithActions(benchmark::State& state) {
    Scene* scene = startScene();
    const int n = static_cast<int>(state.range(0));
    bool full = state.range(1) == 1;
    Director::shared().renderer().setLevel(full ? Renderer::Level::Full : Renderer::Level::Off);
    RefPtr<Texture> texture = Texture::create("bench/unit.png", Size(32, 32));
    for (int i = 0; i < n; ++i) {
        Sprite* s = Sprite::create();
        s->setTexture(texture.get());
        s->setPosition(Vec2(static_cast<float>(i % 100) * 10, static_cast<float>(i / 100) * 7));
        scene->addChild(s);
        s->runAction(moveAndTurn(i));
    }
    AutoreleasePool::bottom().drain();
    Director::shared().runFrame(kDt);
    for (auto _ : state) Director::shared().runFrame(kDt);
    state.SetLabel(full ? "recording Full" : "recording Off");
    state.counters["sprites"] = n;
    state.counters["per_sprite"] = benchmark::Counter(
        n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    finish();
}
BENCHMARK(BM_FrameSpritesWithActions)
    ->ArgsProduct({{10000, 20000, 40000, 80000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The runner's tick alone, per running action.
void BM_ActionStep(benchmark::State& state) {
    Scene* scene = startScene();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        node->runAction(moveAndTurn(i));
    }
    AutoreleasePool::bottom().drain();
    ActionRunner& runner = Director::shared().actionRunner();
    for (auto _ : state) runner.update(kDt);
    state.SetItemsProcessed(state.iterations() * n);
    finish();
}
BENCHMARK(BM_ActionStep)->Arg(10000);

// One touch-began event through N scene-graph one-by-one listeners that each hit-test and refuse, so
// every listener is asked. The delivery order is cached while the tree does not change.
void touchDispatch(benchmark::State& state, bool changeTree) {
    Scene* scene = startScene();
    const int n = static_cast<int>(state.range(0));
    EventDispatcher& dispatcher = Director::shared().dispatcher();
    for (int i = 0; i < n; ++i) {
        Node* group = Node::create();
        scene->addChild(group, i / 100);  // five z levels
        Node* button = Node::create();
        button->setContentSize(Size(40, 40));
        button->setPosition(Vec2(static_cast<float>(i % 25) * 40, static_cast<float>(i / 25) * 40));
        group->addChild(button);
        auto* l = TouchOneByOneListener::create();
        l->setSwallowTouches(true);
        l->onBegan = [button](Touch* t, Event*) {
            Vec2 p = button->convertTouchToNodeSpace(t);
            return p.x < -1000;  // never: every listener is asked
        };
        dispatcher.addListener(l, button);
    }
    AutoreleasePool::bottom().drain();
    RefPtr<Touch> touch = Touch::create(0, Vec2(500, 300));
    RefPtr<Node> toggled = Node::create();
    for (auto _ : state) {
        if (changeTree) {
            // A node joining or leaving the scene invalidates the cached order.
            if (toggled->parent()) scene->removeChild(toggled, false);
            else scene->addChild(toggled);
        }
        TouchEvent event(TouchEvent::Phase::Began, {touch.get()});
        dispatcher.dispatch(event);
    }
    toggled = nullptr;
    finish();
}

void BM_TouchDispatch(benchmark::State& state) { touchDispatch(state, false); }
BENCHMARK(BM_TouchDispatch)->Arg(500);

// The same with a tree change before every event, so the order is recomputed each time.
void BM_TouchDispatchTreeChanged(benchmark::State& state) { touchDispatch(state, true); }
BENCHMARK(BM_TouchDispatchTreeChanged)->Arg(500);

}  // namespace
