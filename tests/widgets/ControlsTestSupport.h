#pragma once
// What the slider, draggable item, scroll layer and layout tests share: the fixtures folder
// "controls", an event that notes its mark in a journal, and a running scene to put widgets on.

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "framework/EventBase.h"
#include "framework/Factory.h"
#include "framework/NodeExt.h"

namespace game::testing_controls {

inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

// <record mark="..."/> writes its mark to the journal.
class RecordEvent : public EventBase {
public:
    TDG_CREATE_FUNC(RecordEvent)
    void setParam(const std::string& name, const std::string& value) override {
        if (name == "mark") mark = value;
        else EventBase::setParam(name, value);
    }
    std::string getParam(const std::string& name) override { return name == "mark" ? mark : std::string(); }
    void execute(NodeExt*) override { journal().push_back(mark); }
    std::string mark;
};

class ControlsTest : public engine::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"controls"});
        journal().clear();
        Factory::shared()->book<RecordEvent>("record");
        scene = engine::Scene::create();
        host.run(scene);
    }
    void TearDown() override {
        scene = nullptr;
        engine::FileSystem::shared().reset();
        EngineTest::TearDown();
    }

    engine::RefPtr<engine::Scene> scene;
};

}  // namespace game::testing_controls
