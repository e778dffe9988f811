// Notification badges: when the laboratory, the league and the bonus-item upgrades are due (over a
// stand-in tower table and league controller), and how a badge in a scene shows, hides and names its
// events over the simulated clock.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/NodePaths.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "framework/Factory.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/DataStorage.h"
#include "tests/support/GameTest.h"
#include "tests/support/RecordEvent.h"
#include "widgets/NotificationIcon.h"
#include "widgets/NotificationSources.h"
#include "widgets/Notifier.h"

namespace game {
namespace {

using testing_support::journal;

// What the tower table and the league controller answer here.
struct StandIns {
    // Tower -> laboratory price per level, from level 1.
    std::map<std::string, std::vector<int>> prices;
    // One "tower level" entry per price request, in the order asked, for example "firegun 3".
    std::vector<std::string> towersAsked;
    // The defaults make nothing due: the league is closed and the price table is empty. A test
    // switches on just what it needs.
    bool leagueAvailable = false;
    int leagueState = 0;
    bool leagueViewed = false;
    // Counts the requests for the tower list, which shows whether the laboratory was considered at
    // all, even when the table is empty.
    int towerTableReads = 0;
};

// Replaces the answers of the shared NotificationSources by functions that read standIns. They
// look at it on each call, so a test can change a field at any time and the next decision sees it.
class NotificationBadge : public testing_support::GameSceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"notifications"});
        testing_support::bookRecordEvent();
        NotificationSources& s = NotificationSources::current();
        // The map is ordered by name, so the towers always come out alphabetically, firegun before
        // icegun. The check of towersAsked relies on that order.
        s.fetchTowers = [this](std::vector<std::string>& names) {
            ++standIns.towerTableReads;
            for (const auto& [name, prices] : standIns.prices) names.push_back(name);
        };
        s.getCostLab = [this](const std::string& tower, unsigned level) {
            standIns.towersAsked.push_back(tower + " " + std::to_string(level));
            auto it = standIns.prices.find(tower);
            if (it == standIns.prices.end()) return 0;
            // Levels count from 1, so level 3 reads index 2. A level outside the table costs 999,
            // which the rows with 99999 gold could pay: there, "not due" can only come from a
            // check of the level itself and not from the price.
            return level >= 1 && level <= it->second.size() ? it->second[level - 1] : 999;
        };
        s.isLeagueAvailable = [this] { return standIns.leagueAvailable; };
        s.leagueState = [this] { return standIns.leagueState; };
        s.isCurrentLeagueViewed = [this] { return standIns.leagueViewed; };
    }
    void TearDown() override {
        // The functions set above capture this fixture, and the sources are shared by all tests.
        // Putting back a default object keeps them from being called after the fixture is
        // destroyed.
        NotificationSources::current() = NotificationSources();
        SceneTest::TearDown();
    }

    // The gold of these tests is the Crystals resource; the bonus-item test pays with Violet
    // instead.
    static void setGold(int gold) { ScoreCounter::shared()->setMoney(mg::Resource::Crystals, gold, false); }
    static void setLabLevel(const std::string& tower, int level) { UserData::shared()->tower_upgradeLevel(tower, level); }

    // EXPECT_TRUE does not end the calling test, so each caller checks the result again with
    // ASSERT_TRUE before using it.
    IntrusivePtr<engine::Node> loadBadges() {
        IntrusivePtr<engine::Node> badges = xmlLoader::load_node("badges.xml");
        EXPECT_TRUE(badges);
        return badges;
    }
    // Gives null when the node found is not a NotificationIcon. The pointer owns nothing and is
    // good as long as the loaded tree lives.
    static NotificationIcon* badge(engine::Node* root, const std::string& name) {
        return dynamic_cast<NotificationIcon*>(getNodeByPath(root, name));
    }

    StandIns standIns;
};

TEST_F(NotificationBadge, KindNamesAreExactAndEveryOtherTextIsNever) {
    // A capital letter or a trailing space is enough to miss: names are neither trimmed nor folded
    // to one case.
    const std::vector<std::pair<std::string, NotificationType>> rows = {
        {"laboratory", NotificationType::laboratory}, {"league", NotificationType::league},
        {"bonusitem_upgrade", NotificationType::bonusitem_upgrade}, {"Laboratory", NotificationType::none},
        {"league ", NotificationType::none}, {"", NotificationType::none}, {"shop", NotificationType::none},
    };
    for (const auto& [text, type] : rows) EXPECT_EQ(strTo<NotificationType>(text), type) << "'" << text << "'";
    EXPECT_FALSE(Notifier::shared()->hasNotification(NotificationType::none));
    EXPECT_FALSE(Notifier::shared()->hasNotification(static_cast<NotificationType>(3)));
}

TEST_F(NotificationBadge, TheLaboratoryIsDueWhenTheNextLevelOfSomeTowerIsWithinTheGold) {
    struct Row {
        const char* what;
        int gold;
        std::map<std::string, int> levels;
        bool due;
    };
    // The stand-in table: levels 1 to 5 of each tower cost 10, 20, 30, 40, 50.
    standIns.prices = {{"firegun", {10, 20, 30, 40, 50}}, {"icegun", {10, 20, 30, 40, 50}}};
    // A tower at level n is asked for the price of level n + 1. With 20 gold, firegun at level 3
    // asks 40 and icegun at level 1 asks 20, so the laboratory is due through the second tower
    // alone.
    const std::vector<Row> rows = {
        {"a balance below zero affords nothing", -5, {{"firegun", 0}, {"icegun", 0}}, false},
        {"just enough for level 1", 10, {{"firegun", 0}, {"icegun", 0}}, true},
        {"one short of level 1", 9, {{"firegun", 0}, {"icegun", 0}}, false},
        {"the second tower is the cheaper one", 20, {{"firegun", 3}, {"icegun", 1}}, true},
        {"level 4 counts with its level-5 price", 50, {{"firegun", 4}, {"icegun", 5}}, true},
        {"level 4 short of its level-5 price", 49, {{"firegun", 4}, {"icegun", 5}}, false},
        {"level 5 has nothing left to buy", 99999, {{"firegun", 5}, {"icegun", 5}}, false},
        {"a damaged level below zero is not counted", 99999, {{"firegun", -3}, {"icegun", 5}}, false},
    };
    // Gold and levels live in shared objects and stay from row to row, so each row sets the gold
    // and the levels of both towers.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        setGold(row.gold);
        // Makes sure the balance was stored as given, above all the negative one; otherwise the
        // row would test another amount.
        ASSERT_EQ(ScoreCounter::shared()->getMoney(mg::Resource::Crystals), row.gold);
        for (const auto& [tower, level] : row.levels) setLabLevel(tower, level);
        EXPECT_EQ(Notifier::shared()->hasNotificationLab(), row.due);
        // The general call with a kind has to agree with the direct one.
        EXPECT_EQ(Notifier::shared()->hasNotification(NotificationType::laboratory), row.due);
    }

    // Each tower is asked the price of the level after its own, in the table's order.
    standIns.towersAsked.clear();
    // With no gold neither price is within reach, so the search cannot end at the first tower and
    // both requests are recorded.
    setGold(0);
    setLabLevel("firegun", 2);
    setLabLevel("icegun", 0);
    EXPECT_FALSE(Notifier::shared()->hasNotificationLab());
    EXPECT_EQ(standIns.towersAsked, (std::vector<std::string>{"firegun 3", "icegun 1"}));

    // Without a tower table nothing is due.
    NotificationSources::current().fetchTowers = nullptr;
    // The gold would pay for anything, so the missing table is the one reason left for a "no".
    // Calling an empty std::function throws, so the source has to be tested before it is used.
    setGold(99999);
    EXPECT_FALSE(Notifier::shared()->hasNotificationLab());
}

TEST_F(NotificationBadge, TheLeagueIsDueWhenOpenUnlessItsCurrentSeasonWasSeenInStateOne) {
    struct Row {
        bool available;
        int state;
        bool viewed;
        bool due;
    };
    // With the league open, a single combination is not due: state 1 and already viewed. In states
    // 0 and 2 the viewed flag has no effect.
    const Row rows[] = {
        {false, 0, false, false}, {false, 1, false, false}, {false, 2, false, false},
        {true, 0, true, true},    {true, 1, false, true},   {true, 1, true, false},
        {true, 2, true, true},    {true, 2, false, true},
    };
    for (const Row& row : rows) {
        standIns.leagueAvailable = row.available;
        standIns.leagueState = row.state;
        standIns.leagueViewed = row.viewed;
        EXPECT_EQ(Notifier::shared()->hasNotification(NotificationType::league), row.due)
            << "available " << row.available << ", state " << row.state << ", viewed " << row.viewed;
    }
    NotificationSources::current() = NotificationSources();
    EXPECT_FALSE(Notifier::shared()->hasNotificationLeague()) << "no league controller, no league";
}

TEST_F(NotificationBadge, BonusItemUpgradesAreDueWhenAStepCanBePaid) {
    // Has to come before the data is loaded below, as it covers the state without a model.
    EXPECT_FALSE(Notifier::shared()->hasNotificationBonusItemUpgrade()) << "no model loaded yet";

    mg::DataStorage::shared()->initialize_xml(engine::FileSystem::shared().readText("data/data.xml"));
    BaseController::shared()->loadUser();
    // The cheapest step in this data costs 10 Violet: 9 is one short, and exactly 10 is enough.
    ScoreCounter::shared()->setMoney(mg::Resource::Violet, 9, false);
    EXPECT_FALSE(Notifier::shared()->hasNotification(NotificationType::bonusitem_upgrade));
    ScoreCounter::shared()->setMoney(mg::Resource::Violet, 10, false);
    EXPECT_TRUE(Notifier::shared()->hasNotification(NotificationType::bonusitem_upgrade));
}

TEST_F(NotificationBadge, ABadgeDecidesAsItEntersAndThenOnceASecond) {
    IntrusivePtr<engine::Node> badges = loadBadges();
    ASSERT_TRUE(badges);
    NotificationIcon* both = badge(badges.get(), "both");
    ASSERT_TRUE(both);
    // The kinds keep the order in which they are written, and that is also the order of asking:
    // the league comes first here, which the check of towerTableReads below depends on.
    EXPECT_EQ(both->getTypes(), (std::vector<NotificationType>{NotificationType::league, NotificationType::laboratory}));
    // A freshly loaded badge is hidden until its first decision, whatever its kinds are.
    for (const char* name : {"both", "plain", "unknown", "empty"}) EXPECT_FALSE(badge(badges.get(), name)->isVisible()) << name;

    // Due on entering: the "_first" event where there is one, the plain one elsewhere.
    standIns.leagueAvailable = true;
    // The decision is made inside this call, as the badges enter the scene. The league is
    // therefore opened beforehand, and the results are checked without advancing the clock.
    scene->addChild(badges.get());
    EXPECT_TRUE(both->isVisible());
    EXPECT_TRUE(badge(badges.get(), "plain")->isVisible());
    EXPECT_FALSE(badge(badges.get(), "unknown")->isVisible());
    EXPECT_FALSE(badge(badges.get(), "empty")->isVisible());
    EXPECT_EQ(journal(), (std::vector<std::string>{"both:show_first", "plain:show"}));
    EXPECT_EQ(standIns.towerTableReads, 0) << "the laboratory is not asked while the league is due";

    // The next decision comes a second later, not before.
    journal().clear();
    standIns.leagueAvailable = false;
    host.advance(0.5);
    EXPECT_TRUE(both->isVisible());
    // 0.5 + 0.6 = 1.1 s since entering, just past the one-second mark.
    host.advance(0.6);
    EXPECT_FALSE(both->isVisible());
    EXPECT_FALSE(badge(badges.get(), "plain")->isVisible());
    EXPECT_EQ(journal(), (std::vector<std::string>{"both:hide", "plain:hide"}));

    // Due later through its second kind: the plain event; no event while nothing changes.
    journal().clear();
    // The league stays closed, so "both" can be due only through the laboratory: level 1 of
    // firegun costs 10, exactly the gold set next.
    standIns.prices = {{"firegun", {10}}};
    setGold(10);
    host.advance(1.0);
    EXPECT_TRUE(both->isVisible());
    // This badge does not react to the laboratory, so it stays hidden while the other one shows.
    EXPECT_FALSE(badge(badges.get(), "plain")->isVisible());
    // About three more decisions pass with the same answer, and the journal still holds the one
    // event from the change.
    host.advance(3.0);
    EXPECT_EQ(journal(), (std::vector<std::string>{"both:show"}));

    // Off the screen it asks nothing; back on, it decides at once with the plain events.
    journal().clear();
    // The badges pointer keeps the tree alive off the scene, so the same badges, with their
    // visible state, can be added again below.
    badges->removeFromParentAndCleanup(false);
    const int reads = standIns.towerTableReads;
    host.advance(3.0);
    EXPECT_EQ(standIns.towerTableReads, reads);
    // The badge was last shown and the gold is now gone. On coming back it goes from visible to
    // hidden, so the event is "hide" and not a "_first" one.
    setGold(0);
    scene->addChild(badges.get());
    EXPECT_FALSE(both->isVisible());
    EXPECT_EQ(journal(), (std::vector<std::string>{"both:hide"}));
}

TEST_F(NotificationBadge, ABadgeNotDueOnEnteringStaysHiddenWithoutAnEvent) {
    IntrusivePtr<engine::Node> badges = loadBadges();
    ASSERT_TRUE(badges);
    scene->addChild(badges.get());
    // Two seconds cover the decision on entering and at least one later. A "hide" event belongs to
    // a change from visible to hidden, and none takes place here.
    host.advance(2.0);
    EXPECT_TRUE(journal().empty());
    EXPECT_FALSE(badge(badges.get(), "both")->isVisible());

    // Kinds add up over several properties; unknown names count as never.
    IntrusivePtr<NotificationIcon> icon = NotificationIcon::create();
    // The comma splits the value into "shop" and an empty name, which give one none each; the
    // second call then appends league as the third kind.
    icon->setProperty("notification_type", "shop,");
    icon->setProperty("notification_type", "league");
    EXPECT_EQ(icon->getTypes(), (std::vector<NotificationType>{NotificationType::none, NotificationType::none,
                                                               NotificationType::league}));
    standIns.leagueAvailable = true;
    scene->addChild(icon.get());
    // The two none entries ahead of the league do not stop the search: one kind that is due is
    // enough.
    EXPECT_TRUE(icon->isVisible());
}

TEST_F(NotificationBadge, TheTypeNameBuildsABadge) {
    EXPECT_TRUE(dynamic_cast<NotificationIcon*>(Factory::shared()->build("notification_info").get()));
    // Tries to book another class under the taken name. The build below must still give a badge.
    Factory::shared()->book<NodeExt_>("notification_info");
    EXPECT_TRUE(dynamic_cast<NotificationIcon*>(Factory::shared()->build("notification_info").get()))
        << "the first booking of a name wins";
}

}  // namespace
}  // namespace game
