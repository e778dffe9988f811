#pragma once
// Shared by the window, layer-stack and event tests: a journal that windows and a "record" event
// write to, a window that notes every enter and exit notification it receives, and a fixture with
// the "windows" fixture folder on the search paths.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "core/ImageManager.h"
#include "core/IntrusivePtr.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/EngineTest.h"
#include "framework/LayerExt.h"
#include "framework/XmlLoader.h"
#include "tests/support/GameTest.h"
#include "tests/support/RecordEvent.h"

namespace game::testing_support {

// Notes "<name> enter" and "<name> exit" for every notification, whatever the window's state.
class ProbeWindow : public LayerExt {
public:
    TDG_CREATE_FUNC(ProbeWindow)
    void onEnter() override {
        journal().push_back(name() + " enter");
        LayerExt::onEnter();
    }
    void onExit() override {
        journal().push_back(name() + " exit");
        LayerExt::onExit();
    }
};

class WindowTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"windows"});
        testing_support::bookRecordEvent();
    }

    // A probe window whose "appearance" and "on_exit" events write "<name> appearance" and
    // "<name> on_exit"; `more` is added inside its "events" element.
    static IntrusivePtr<ProbeWindow> window(const std::string& name, const std::string& more = std::string()) {
        IntrusivePtr<ProbeWindow> w = ProbeWindow::create();
        w->setName(name);
        const std::string text = "<node><events><e name=\"appearance\"><record mark=\"" + name +
                                 " appearance\"/></e><e name=\"on_exit\"><record mark=\"" + name +
                                 " on_exit\"/></e>" + more + "</events></node>";
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text.c_str())) << text;
        pugi::xml_node root = doc.document_element();
        w->load(root);
        return w;
    }

    // The window's first child, else a new sprite child that draws something.
    static engine::Node* content(engine::Node* window) {
        if (!window->children().empty()) return window->children()[0];
        IntrusivePtr<engine::Sprite> sprite = ImageManager::sprite("images/spinner.png");
        EXPECT_TRUE(sprite);
        window->addChild(sprite.get());
        return sprite.get();
    }

    // The journal since the last call.
    static std::vector<std::string> takeJournal() {
        std::vector<std::string> lines;
        lines.swap(journal());
        return lines;
    }
};

}  // namespace game::testing_support
