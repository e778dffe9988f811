/*
 * init() reads only the length of the "delay" action and starts a timed sequence on the scene
 * itself; the end of that sequence calls showTitle(), which asks the director to swap the scenes.
 */
#include "app/SplashScene.h"

#include "app/MainGS.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"

namespace game {

namespace {

constexpr char kTag[] = "splash";

}  // namespace

bool SplashScene::exists() { return engine::FileSystem::shared().probe(kFile); }

bool SplashScene::init() {
    if (!engine::Scene::init() || !NodeExt::init()) return false;
    NodeExt::load(kFile);
    setName(kName);
    runEvent("appearance");
    IntrusivePtr<engine::Action> wait = getAction("delay");
    if (!wait) {
        engine::logTag(kTag, "%s has no action \"delay\": no splash", kFile);
        return false;
    }
    delay = wait->duration();
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFunc::create([this] { showTitle(); })}));
    return true;
}

void SplashScene::showTitle() {
    IntrusivePtr<engine::Scene> title = MainGS::scene(true);
    // The sequence calls this once, so after this return nothing here tries again.
    if (!title) {
        engine::logTag(kTag, "no title screen could be made: the splash stays");
        return;
    }
    engine::Director::shared().replaceScene(title.get());
}

}  // namespace game
