// The sample menu's badges and notices in assets/: the notices follow the gold and the welcome
// acknowledgement, and the play button's badge follows the bonus upgrades of the sample game data.

#include <string>

#include <gtest/gtest.h>

#include "core/FontSearchPath.h"
#include "core/ImageManager.h"
#include "core/Language.h"
#include "core/NodePaths.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/EngineTest.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "player/mg/DataStorage.h"
#include "widgets/NotificationIcon.h"
#include "widgets/NotifierNode.h"

namespace game {
namespace {

class SampleNotices : public engine::testkit::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::FileSystem::shared().reset();
        engine::FileSystem::shared().setResourceRoot(TDG_ASSETS_DIR);
        engine::FileSystem::shared().setWritableDirectory(writable.path());
        addSystemFontSearchPath();
        ImageManager::shared()->load_plist("images/ui.plist", "ui");
        engine::Device::shared().setLanguage(engine::Language::English);
        Language::shared()->set("en");
    }
    void TearDown() override {
        ImageManager::shared()->unload_plist("ui");
        engine::FileSystem::shared().reset();
        engine::Device::shared().reset();
        SceneTest::TearDown();
    }
    static bool visible(engine::Node* root, const std::string& path) {
        engine::Node* node = getNodeByPath(root, path);
        EXPECT_TRUE(node) << path;
        return node && node->isVisible();
    }
};

TEST_F(SampleNotices, NoticesFollowTheGoldAndTheWelcomeAcknowledgement) {
    ScoreCounter::shared()->setMoney(mg::Resource::Crystals, 50, false);
    IntrusivePtr<engine::Node> menu = xmlLoader::load_node("ini/screens/sample_menu.xml");
    ASSERT_TRUE(menu);
    scene->addChild(menu);
    host.advance(1.1);
    EXPECT_TRUE(visible(menu, "notices/left/welcome")) << "never acknowledged";
    EXPECT_FALSE(visible(menu, "notices/left/rich"));
    EXPECT_FALSE(visible(menu, "notices/left/video")) << "no ad network in the sample";

    ScoreCounter::shared()->setMoney(mg::Resource::Crystals, 100, false);
    NotifierNode::notice("welcome");
    host.advance(0.5);
    EXPECT_FALSE(visible(menu, "notices/left/welcome"));
    EXPECT_TRUE(visible(menu, "notices/left/rich"));
}

TEST_F(SampleNotices, ThePlayBadgeShowsWhileABonusUpgradeIsAffordable) {
    mg::DataStorage::shared()->initialize_xml(engine::FileSystem::shared().readText("data/data.xml"));
    BaseController::shared()->loadUser();
    ScoreCounter::shared()->setMoney(mg::Resource::Violet, 0, false);
    ScoreCounter::shared()->setMoney(mg::Resource::Crystals, 0, false);
    IntrusivePtr<engine::Node> menu = xmlLoader::load_node("ini/screens/sample_menu.xml");
    ASSERT_TRUE(menu);
    scene->addChild(menu);
    EXPECT_FALSE(visible(menu, "main/play/badge"));
    EXPECT_FALSE(visible(menu, "main/settings/badge")) << "no league and no tower table in the sample";

    ScoreCounter::shared()->setMoney(mg::Resource::Violet, 99999, false);
    ScoreCounter::shared()->setMoney(mg::Resource::Crystals, 99999, false);
    host.advance(1.0);
    EXPECT_TRUE(visible(menu, "main/play/badge"));
    EXPECT_FALSE(visible(menu, "main/settings/badge"));
}

}  // namespace
}  // namespace game
