#pragma once
// Fixtures for tests over the sample game data in assets/: the assets folder as resource root, the
// test's own writable directory, and the sheet "images/ui.plist" loaded under "ui" as the host loads
// it. SampleTextsTest adds what the screens with texts need: the system fonts and an English device.
//
// At the end the process-wide caches that loading the samples fills are emptied (the animation cache
// of the action language, the skeleton cache, the "ui" sheet), so no test sees what an earlier one
// loaded.

#include <gtest/gtest.h>

#include "core/FontSearchPath.h"
#include "core/ImageManager.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/EngineTest.h"
#include "framework/ActionLanguage.h"
#include "player/BaseController.h"
#include "player/mg/DataStorage.h"
#include "tests/support/GameTest.h"
#include "widgets/SpineCache.h"

namespace game::testing_support {

template <class Base>
class BasicSampleAssetsTest : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        engine::FileSystem& files = engine::FileSystem::shared();
        files.reset();
        files.setResourceRoot(TDG_ASSETS_DIR);
        files.setWritableDirectory(this->writable.path());
        ImageManager::shared()->load_plist("images/ui.plist", "ui");
    }
    // The sample's game data ("data/data.xml") and its player, as the start-up loads them.
    void loadSamplePlayer() {
        mg::DataStorage::shared()->initialize_xml(engine::FileSystem::shared().readText("data/data.xml"));
        BaseController::shared()->loadUser();
    }
    void TearDown() override {
        // Animations hold frames of the sheet: they go first.
        clearAnimationCache();
        SpineCache::shared()->cleanup();
        ImageManager::shared()->unload_plist("ui");
        engine::FileSystem::shared().reset();
        Base::TearDown();
    }
};

template <class Base>
class BasicSampleTextsTest : public BasicSampleAssetsTest<Base> {
protected:
    void SetUp() override {
        BasicSampleAssetsTest<Base>::SetUp();
        addSystemFontSearchPath();
        engine::Device::shared().setLanguage(engine::Language::English);
    }
    void TearDown() override {
        engine::Device::shared().reset();
        BasicSampleAssetsTest<Base>::TearDown();
    }
};

using SampleAssetsTest = BasicSampleAssetsTest<GameTest>;
using SampleTextsTest = BasicSampleTextsTest<GameTest>;
// With a plain scene already running.
using SampleTextsSceneTest = BasicSampleTextsTest<GameSceneTest>;

}  // namespace game::testing_support
