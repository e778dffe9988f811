// The sample menu's badges and notices in assets/: the notices follow the gold and the welcome
// acknowledgement, and the play button's badge follows the bonus upgrades of the sample game data.

#include <string>

#include <gtest/gtest.h>

#include "core/Language.h"
#include "core/NodePaths.h"
#include "engine/files/FileSystem.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "player/mg/DataStorage.h"
#include "tests/support/SampleAssetsTest.h"
#include "widgets/NotificationIcon.h"
#include "widgets/NotifierNode.h"

namespace game {
namespace {

class SampleNotices : public testing_support::SampleTextsSceneTest {
protected:
    void SetUp() override {
        testing_support::SampleTextsSceneTest::SetUp();
        Language::shared()->set("en");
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
    scene->addChild(menu.get());
    host.advance(1.1);
    EXPECT_TRUE(visible(menu.get(), "notices/left/welcome")) << "never acknowledged";
    EXPECT_FALSE(visible(menu.get(), "notices/left/rich"));
    EXPECT_FALSE(visible(menu.get(), "notices/left/video")) << "no ad network in the sample";

    ScoreCounter::shared()->setMoney(mg::Resource::Crystals, 100, false);
    NotifierNode::notice("welcome");
    host.advance(0.5);
    EXPECT_FALSE(visible(menu.get(), "notices/left/welcome"));
    EXPECT_TRUE(visible(menu.get(), "notices/left/rich"));
}

TEST_F(SampleNotices, ThePlayBadgeShowsWhileABonusUpgradeIsAffordable) {
    loadSamplePlayer();
    ScoreCounter::shared()->setMoney(mg::Resource::Violet, 0, false);
    ScoreCounter::shared()->setMoney(mg::Resource::Crystals, 0, false);
    IntrusivePtr<engine::Node> menu = xmlLoader::load_node("ini/screens/sample_menu.xml");
    ASSERT_TRUE(menu);
    scene->addChild(menu.get());
    EXPECT_FALSE(visible(menu.get(), "main/play/badge"));
    // No league in the sample; the laboratory's next price (150 crystals for the catapult) is not
    // affordable yet.
    EXPECT_FALSE(visible(menu.get(), "main/settings/badge"));

    ScoreCounter::shared()->setMoney(mg::Resource::Violet, 99999, false);
    ScoreCounter::shared()->setMoney(mg::Resource::Crystals, 99999, false);
    host.advance(1.0);
    EXPECT_TRUE(visible(menu.get(), "main/play/badge"));
    EXPECT_TRUE(visible(menu.get(), "main/settings/badge")) << "a laboratory upgrade can be paid";
}

}  // namespace
}  // namespace game
