// The notification rules node: what each parameter reads and each condition tests, how "and"/"or"
// children combine, notice times and periods over the simulated clock, and the node's evaluations in
// a scene (the cooldown, the half-second period, hides before shows, the side containers laid out
// again).

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/NodePaths.h"
#include "engine/base/Clock.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "framework/XmlLoader.h"
#include "player/ABTestHook.h"
#include "player/LevelDescriptor.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "tests/support/GameTest.h"
#include "tests/support/RecordEvent.h"
#include "widgets/NotificationSources.h"
#include "widgets/NotifierNode.h"

namespace game {
namespace {

using testing_support::journal;

// The A/B test service's values here: "skin" is "red".
class StandInABTest : public ABTestHook {
public:
    bool isCorrectXmlNode(const pugi::xml_node&) const override { return true; }
    std::string getStringValue(const std::string& name) const override { return name == "skin" ? "red" : ""; }
};

class NotificationRules : public testing_support::GameSceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"notifications"});
        testing_support::bookRecordEvent();
        ABTestHook::install(&abtest);
        AdsPlugin* ads = AdsPlugin::shared();
        ads->use(AdsPlugin::Type::rewardedVideo, AdsPlugin::Service::admob);
        ads->setVideoNetwork(AdsPlugin::Service::admob, {[this] { return videoReady; }, [] {}});
        ads->use(AdsPlugin::Type::interstitial, AdsPlugin::Service::admob);
        ads->setInterstitialNetwork(AdsPlugin::Service::admob, {[this] { return interstitialReady; }, {}});
        NotificationSources::current().currentProductToSell = [this] {
            ++productReads;
            return std::string("tower_x");
        };
    }
    void TearDown() override {
        ABTestHook::install(nullptr);
        // The kit puts the sources back as they were (the tower table's and the league's entries).
        SceneTest::TearDown();
    }

    static void setGold(int gold) { ScoreCounter::shared()->setMoney(mg::Resource::Crystals, gold, false); }

    // A node with the rules of the text, in a "notifications" element.
    static IntrusivePtr<NotifierNode> rules(const std::string& body, const std::string& more = std::string()) {
        pugi::xml_document doc;
        const std::string xml = "<node type=\"notifier\"><notifications>" + body + "</notifications>" + more + "</node>";
        EXPECT_TRUE(doc.load_string(xml.c_str())) << xml;
        return dynamic_pointer_cast<NotifierNode>(xmlLoader::load_node(doc.document_element()));
    }
    // Whether the rule "r" of the text holds.
    static bool holds(const std::string& body) {
        IntrusivePtr<NotifierNode> node = rules(body);
        if (!node) return false;
        const NotifierNode::Notification* rule = node->getNotification("r");
        return rule && rule->check();
    }

    StandInABTest abtest;
    bool videoReady = true;
    bool interstitialReady = false;
    int productReads = 0;
};

TEST_F(NotificationRules, EachParameterAndConditionReadsAndTestsItsValue) {
    // The world of every row: 100 gold, 7 violet, a rewarded video but no interstitial, the first two
    // normal levels completed, and a rule "other" that holds and was never noticed.
    setGold(100);
    ScoreCounter::shared()->setMoney(mg::Resource::Violet, 7, false);
    UserData::shared()->level_setComplete(LevelDescriptor(0, GameMode::normal));
    UserData::shared()->level_setComplete(LevelDescriptor(1, GameMode::normal));
    struct Row {
        const char* parameter;
        const char* condition;
        bool holds;
    };
    const std::vector<Row> rows = {
        {"ads.rewarded", "yes", true},
        {"ads.rewarded", "no", false},
        {"ads.interstitial", "yes", false},
        {"ads.interstitial", "no", true},
        {"ads.banner", "yes", false},
        {"ads", "no", true},
        {"score.gold", "greater:99", true},
        {"score.gold", "greater:100", false},
        {"score.gold", "less:101", true},
        {"score.gold", "less:100", false},
        // A number never equals a value written in a condition: the value has a text, the number none.
        {"score.gold", "equal:100", false},
        {"score.violet", "greater:6.5", true},
        {"score.tickets", "no", true},
        {"level", "greater:1", true},
        {"level", "less:2", false},
        {"level.normal_2", "yes", true},
        {"level.normal_1", "yes", true},
        {"level.normal_3", "yes", false},
        {"level.2", "yes", true},
        {"level.x.3", "yes", false},
        {"abtest.skin", "equal:red", true},
        {"abtest.skin", "equal:blue", false},
        {"abtest.size", "no", true},
        {"current_product_to_sell_for_gold", "equal:tower_x", true},
        {"other.check", "yes", true},
        {"missing.check", "no", true},
        // A rule reading its own check reads 0.
        {"r.check", "no", true},
        {"r.check", "yes", false},
        // Never noticed: the whole epoch.
        {"other.period", "greater:1600000000", true},
        {"missing.period", "no", true},
        {"foo.bar", "yes", false},
        {"foo", "no", true},
        // Conditions other than the five forms test "not empty".
        {"score.gold", "", true},
        {"score.gold", "maybe", true},
        {"score.gold", "greater:1000:2", true},
        {"score.tickets", "greater:1000:2", false},
        {"score.gold", "no", false},
        {"score.gold", "GREATER:1000", true},
        // No parameter, no test at all.
        {"", "no", false},
    };
    for (const Row& row : rows) {
        const std::string rule = "<r parameter=\"" + std::string(row.parameter) + "\" condition=\"" + row.condition + "\"/>";
        EXPECT_EQ(holds(rule + "<other parameter=\"score.gold\" condition=\"greater:0\"/>"), row.holds)
            << row.parameter << " / " << row.condition;
    }
    // A rule element without the attribute at all is the same as an empty one.
    EXPECT_FALSE(holds("<r condition=\"no\"/>"));
    // Getters read at every evaluation.
    IntrusivePtr<NotifierNode> node = rules("<r parameter=\"ads.rewarded\" condition=\"yes\"/>");
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->getNotification("r")->check());
    videoReady = false;
    EXPECT_FALSE(node->getNotification("r")->check());
    interstitialReady = true;
    EXPECT_TRUE(holds("<r parameter=\"ads.interstitial\" condition=\"yes\"/>"));
}

TEST_F(NotificationRules, AndOrChildrenCombineFromTheLeftWithoutShortCuts) {
    setGold(5);
    const std::string T = "parameter=\"score.gold\" condition=\"greater:0\"";
    const std::string F = "parameter=\"score.gold\" condition=\"less:0\"";
    struct Row {
        std::string body;
        bool holds;
    };
    const std::vector<Row> rows = {
        {"<r " + T + "><and " + F + "/></r>", false},
        {"<r " + T + "><and " + T + "/></r>", true},
        {"<r " + F + "><or " + T + "/></r>", true},
        {"<r " + F + "><or " + F + "/></r>", false},
        // ((T or F) and F), not T or (F and F).
        {"<r " + T + "><or " + F + "/><and " + F + "/></r>", false},
        {"<r " + F + "><and " + T + "/><or " + T + "/></r>", true},
        // Children named otherwise change nothing.
        {"<r " + T + "><xor " + F + "/><not " + F + "/></r>", true},
        // Children of an "or" are not read: F or T, not F or (T and F).
        {"<r " + F + "><or " + T + "><and " + F + "/></or></r>", true},
        // The first element of a name counts.
        {"<r " + F + "/><r " + T + "/>", false},
    };
    for (const Row& row : rows) EXPECT_EQ(holds(row.body), row.holds) << row.body;

    // Both sides run at every evaluation.
    IntrusivePtr<NotifierNode> node =
        rules("<r " + F + "><and parameter=\"current_product_to_sell_for_gold\" condition=\"yes\"/></r>");
    ASSERT_TRUE(node);
    productReads = 0;
    EXPECT_FALSE(node->getNotification("r")->check());
    EXPECT_EQ(productReads, 1);
}

TEST_F(NotificationRules, RulesReadingEachOtherInACircleReadZeroWhereItCloses) {
    engine::testkit::LogCapture log;
    IntrusivePtr<NotifierNode> node = rules(
        "<a parameter=\"b.check\" condition=\"yes\"/><b parameter=\"c.check\" condition=\"yes\"/>"
        "<c parameter=\"a.check\" condition=\"no\"/>");
    ASSERT_TRUE(node);
    // a reads b, b reads c, c reads a (0 there), so c holds, b holds, a holds.
    EXPECT_TRUE(node->getNotification("a")->check());
    EXPECT_EQ(log.count("in a circle"), 1);
    EXPECT_FALSE(node->getNotification("x"));
}

TEST_F(NotificationRules, NoticeTimesAreStoredAsSecondsAndPeriodsCountFromThem) {
    IntrusivePtr<NotifierNode> node = rules(
        "<daily parameter=\"score.gold\" condition=\"no\"/>"
        "<again parameter=\"daily.period\" condition=\"greater:3600\"/>");
    ASSERT_TRUE(node);
    const NotifierNode::Notification* daily = node->getNotification("daily");
    const NotifierNode::Notification* again = node->getNotification("again");
    ASSERT_TRUE(daily && again);

    EXPECT_EQ(daily->getNoticeTime(), 0);
    EXPECT_FLOAT_EQ(daily->getPeriod(), static_cast<float>(kEpoch));
    EXPECT_TRUE(again->check());

    daily->notice();
    EXPECT_EQ(UserData::shared()->get_string("notification_daily_notice_time"), "1700000000");
    EXPECT_EQ(NotifierNode::getNoticeTime("daily"), 1'700'000'000);
    EXPECT_FALSE(again->check());
    engine::SimClock::shared().advance(3600);
    EXPECT_FLOAT_EQ(daily->getPeriod(), 3600.f);
    EXPECT_FALSE(again->check());
    engine::SimClock::shared().advance(1);
    EXPECT_TRUE(again->check());

    // Times past 32 bits read back whole; one after now (a clock set back) gives no negative period.
    UserData::shared()->write_string("notification_daily_notice_time", "4102444800");
    EXPECT_EQ(daily->getNoticeTime(), 4'102'444'800);
    EXPECT_EQ(daily->getPeriod(), 0.f);
    NotifierNode::notice("other");
    EXPECT_EQ(NotifierNode::getNoticeTime("other"), 1'700'003'601);
}

TEST_F(NotificationRules, TheNodeShowsAfterItsCooldownThenReEvaluatesEveryHalfSecond) {
    IntrusivePtr<engine::Node> loaded = xmlLoader::load_node("rules.xml");
    auto* node = dynamic_cast<NotifierNode*>(loaded.get());
    ASSERT_TRUE(node);
    engine::Node* a = getNodeByPath(node, "left/a");
    engine::Node* b = getNodeByPath(node, "left/b");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->position(), b->position()) << "nothing laid out yet";

    videoReady = false;
    setGold(100);
    scene->addChild(node);
    host.advance(0.9);
    EXPECT_TRUE(journal().empty()) << "nothing before the cooldown of 1 s";
    ASSERT_TRUE(host.stepUntil([] { return !journal().empty(); }, 20));
    EXPECT_EQ(journal(), (std::vector<std::string>{"show_rich"}));
    EXPECT_TRUE(node->isShown("rich"));
    host.step();
    EXPECT_GT(a->position().y, b->position().y) << "the left container stacked its entries again";

    // The next evaluation comes half a second after the last; hides run before shows.
    journal().clear();
    setGold(0);
    host.advance(0.4);
    EXPECT_TRUE(journal().empty());
    host.advance(0.15);
    EXPECT_EQ(journal(), (std::vector<std::string>{"hide_rich", "show_poor"}));

    // A rewarded video shows within half a second of being ready, and hides within half a second of
    // being gone; nothing runs while nothing changes.
    journal().clear();
    videoReady = true;
    host.advance(0.5);
    EXPECT_EQ(journal(), (std::vector<std::string>{"show_video"}));
    host.advance(2.0);
    videoReady = false;
    host.advance(0.5);
    EXPECT_EQ(journal(), (std::vector<std::string>{"show_video", "hide_video"}));
    EXPECT_FALSE(node->isShown("video"));
    EXPECT_TRUE(node->isShown("poor"));
}

TEST_F(NotificationRules, WithoutACooldownTheFirstFrameEvaluates) {
    setGold(5);
    IntrusivePtr<NotifierNode> node = rules(
        "<r parameter=\"score.gold\" condition=\"greater:0\"/><never parameter=\"score.gold\" condition=\"less:0\"/>",
        "<events><event name=\"show_r\"><record mark=\"show_r\"/></event></events>");
    ASSERT_TRUE(node);
    scene->addChild(node.get());
    host.step();
    EXPECT_EQ(journal(), (std::vector<std::string>{"show_r"}));
    EXPECT_FALSE(node->isShown("never"));
}

}  // namespace
}  // namespace game
