#pragma once
// Shared set-up for the widget tests: a running scene, small PNG images in a fresh resource root,
// and a recorder of widget touch events.

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/TempDir.h"
#include "engine/ui/Widget.h"
#include "tests/engine/sprites/TestImages.h"

namespace uitest {

class UiTest : public engine::testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileSystem::shared().setResourceRoot(images.path());
        png("button.png", 100, 40);
        png("button_pressed.png", 100, 40);
        png("button_disabled.png", 100, 40);
        png("panel.png", 60, 30);
        png("bar.png", 200, 20);
        png("progress.png", 200, 20);
        png("ball.png", 20, 30);
        scene = engine::Scene::create();
        host.run(scene);
    }
    void TearDown() override {
        scene.reset();
        EngineTest::TearDown();
    }
    void png(const std::string& name, uint32_t w, uint32_t h) {
        spritetest::writePng(images.path() + "/" + name, w, h);
    }
    // The texture path a sprite drawing that image records.
    std::string full(const std::string& name) const { return images.path() + "/" + name; }

    engine::testkit::TempDir images;
    engine::RefPtr<engine::Scene> scene;
};

// "Began", "Moved", "Ended", "Canceled" and "click", in the order they came.
struct EventLog {
    std::vector<std::string> events;
    void attach(engine::ui::Widget* w) {
        w->addTouchEventListener([this](engine::Object*, engine::ui::TouchEventType t) { events.push_back(name(t)); });
        w->addClickEventListener([this](engine::Object*) { events.push_back("click"); });
    }
    std::string joined() const {
        std::string out;
        for (const std::string& e : events) out += (out.empty() ? "" : " ") + e;
        return out;
    }
    static const char* name(engine::ui::TouchEventType t) {
        switch (t) {
            case engine::ui::TouchEventType::Began: return "Began";
            case engine::ui::TouchEventType::Moved: return "Moved";
            case engine::ui::TouchEventType::Ended: return "Ended";
            case engine::ui::TouchEventType::Canceled: return "Canceled";
        }
        return "?";
    }
};

}  // namespace uitest
