#pragma once
// What the slider, draggable item, scroll layer and layout tests share: the fixtures folder
// "controls", an event that notes its mark in a journal, and a running scene to put widgets on.

#include "core/IntrusivePtr.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "framework/NodeExt.h"
#include "tests/support/GameTest.h"
#include "tests/support/RecordEvent.h"

namespace game::testing_support {

class ControlsTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"controls"});
        testing_support::bookRecordEvent();
        scene = engine::Scene::create();
        host.run(scene.get());
    }
    void TearDown() override {
        scene = nullptr;
        engine::FileSystem::shared().reset();
        EngineTest::TearDown();
    }

    IntrusivePtr<engine::Scene> scene;
};

}  // namespace game::testing_support
