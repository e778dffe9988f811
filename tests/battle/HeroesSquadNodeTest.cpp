// The hero squad panel of the map and the launch windows: its macros and slots, choosing a slot's
// hero in the hero room and training a hero with a rewarded video, all through taps on its buttons.

#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "battle/HeroesSquadNode.h"
#include "core/Config.h"
#include "engine/device/Device.h"
#include "engine/testkit/LogCapture.h"
#include "engine/text/TextProtocol.h"
#include "framework/Macros.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "shops/HeroRoom3.h"
#include "tests/support/ScreensTest.h"
#include "units/HeroExp.h"
#include "widgets/qxMenuItem.h"

namespace game {
namespace {

class HeroesSquadNodeTest : public testing_support::ScreensTest {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"heroes_squad", "callees", "controller", "metagame", "player"});
        Config* config = Config::shared();
        config->params.set("heroesCountSelectMin", "1");
        config->params.set("heroesCountSelectMax", "4");
        AdsPlugin* ads = AdsPlugin::shared();
        ads->use(AdsPlugin::Type::rewardedVideo, AdsPlugin::Service::appodeal);
        ads->setVideoNetwork(AdsPlugin::Service::appodeal, {[this] { return videoReady; }, [this] { ++videosShown; }});
        // Hero 2 (150 experience, level 1) in the first slot, hero 1 in the second, two empty ones.
        UserData::shared()->write_string("hero_current", "1,0");
    }
    void TearDown() override {
        panel = nullptr;
        scene = nullptr;
        engine::Device::shared().reset();
        ScreensTest::TearDown();
    }

    HeroesSquadNode* open(const std::string& file = "ini/heroessquad.xml") {
        scene = runScene("map");
        panel = xmlLoader::load_node<HeroesSquadNode>(file);
        if (!panel) return nullptr;
        scene->addChild(panel.get());
        host.step();
        return panel.get();
    }
    engine::Node* at(const std::string& path) const { return panel->getChildByPath(path); }
    bool shown(const std::string& path) const {
        engine::Node* node = at(path);
        return node && node->isVisible();
    }
    std::string text(const std::string& path) const {
        auto* label = dynamic_cast<engine::TextProtocol*>(at(path));
        return label ? label->string() : std::string("?");
    }
    void tap(const std::string& path) {
        engine::Node* node = at(path);
        ASSERT_TRUE(node && node->isVisible()) << path;
        const engine::Size size = node->contentSize();
        host.tap(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }
    static float exp(const std::string& hero) { return HeroExp::shared()->getEXP(hero); }
    static void videoEnded(bool watched) { AdsPlugin::shared()->observerVideoResult.pushevent(watched); }
    static std::string lastBox() {
        const auto& boxes = engine::Device::shared().messageBoxes();
        return boxes.empty() ? std::string() : boxes.back().title + ": " + boxes.back().text;
    }

    IntrusivePtr<SmartScene> scene;
    IntrusivePtr<HeroesSquadNode> panel;
    bool videoReady = true;
    int videosShown = 0;
};

TEST_F(HeroesSquadNodeTest, TheMacrosAndTheSlotsShowTheSquad) {
    HeroExp::shared()->setEXP("hero1", 12500, false);  // level 15
    ASSERT_TRUE(open());
    EXPECT_EQ(Macros::get("hero1_isselect"), "true");
    EXPECT_EQ(Macros::get("hero1_nonselect"), "false");
    EXPECT_EQ(Macros::get("heroslot1"), "2");
    EXPECT_EQ(Macros::get("hero1_level"), "1");
    EXPECT_EQ(Macros::get("heroslot2"), "1");
    EXPECT_EQ(Macros::get("hero2_level"), "15");
    // An empty slot, and the slots beyond the squad that the macros name all the same.
    EXPECT_EQ(Macros::get("hero3_isselect"), "false");
    EXPECT_EQ(Macros::get("hero3_nonselect"), "true");
    EXPECT_EQ(Macros::get("heroslot3"), "1");
    EXPECT_EQ(Macros::get("hero3_level"), "0");
    EXPECT_EQ(Macros::get("heroslot6"), "1");

    for (const char* part : {"hero", "change", "level_bg", "level"}) {
        EXPECT_TRUE(shown(std::string("hero1/") + part)) << part;
        EXPECT_FALSE(shown(std::string("hero3/") + part)) << part;
    }
    EXPECT_FALSE(shown("hero1/add"));
    EXPECT_TRUE(shown("hero3/add"));
    EXPECT_EQ(static_cast<qxMenuItem*>(at("hero1/hero"))->getImageNormal(), "images/heroes/hero2.png");
    EXPECT_EQ(static_cast<qxMenuItem*>(at("hero2/hero"))->getImageNormal(), "images/heroes/hero1.png");
    EXPECT_EQ(text("hero1/level"), "1");
    EXPECT_EQ(text("hero2/level"), "15");

    // Hero 2 is 50 into the 200 of level 1; the bar and the count get there in 2 s.
    host.advance(2.1);
    EXPECT_TRUE(shown("hero1/xp"));
    EXPECT_FLOAT_EQ(at("hero1/xp/bar")->scaleX(), 0.25f);
    EXPECT_FLOAT_EQ(at("hero1/xp/bar")->scaleY(), 1.0f);
    EXPECT_EQ(text("hero1/xp/text"), "50/200");
    // Level 15 shows no bar; neither does an empty slot.
    EXPECT_FALSE(shown("hero2/xp"));
    EXPECT_FALSE(shown("hero3/xp"));
}

// Six slots by the setting, four in the file: the missing ones are skipped; the closed fifth and sixth
// slots read as empty.
TEST_F(HeroesSquadNodeTest, SlotsTheFileLacksAreSkipped) {
    Config::shared()->params.set("heroesCountSelectMax", "6");
    UserData::shared()->write_string("hero_current", "1,0,2,3,4,5");
    ASSERT_TRUE(open());
    EXPECT_EQ(Macros::get("hero4_isselect"), "true");
    EXPECT_EQ(Macros::get("hero5_isselect"), "false");
    EXPECT_EQ(Macros::get("heroslot6"), "1");
    EXPECT_TRUE(shown("hero4/hero"));
    EXPECT_FALSE(at("hero5"));
    host.advance(2.1);
    EXPECT_EQ(text("hero4/xp/text"), "0/100");
    panel->video(4);
    EXPECT_EQ(lastBox(), ": Please choose hero before");
    EXPECT_EQ(videosShown, 0);
}

TEST_F(HeroesSquadNodeTest, WithoutShowExpNoBarShows) {
    ASSERT_TRUE(open("ini/heroessquad_noexp.xml"));
    EXPECT_FALSE(panel->getShowExp());
    EXPECT_TRUE(shown("hero1/hero"));
    EXPECT_FALSE(shown("hero1/xp"));
    EXPECT_FALSE(shown("hero2/xp"));
}

// The slot's button opens the hero room to choose; the hero chosen there fills that slot, and the
// panel follows. Once the panel is gone, a choice no longer goes to that slot.
TEST_F(HeroesSquadNodeTest, AnEmptySlotsButtonChoosesItsHeroInTheHeroRoom) {
    ASSERT_TRUE(open());
    tap("hero3/add");
    host.step();
    const auto& stack = scene->getStack();
    ASSERT_EQ(stack.size(), 2u);
    auto* room = dynamic_cast<HeroRoom3*>(stack.back().front().get());
    ASSERT_TRUE(room);
    EXPECT_TRUE(room->isModeChoose());

    // What the room does when the player picks hero 3.
    UserData::shared()->hero_select(2);
    EXPECT_EQ(HeroExp::shared()->getSquad()[2], 2u);
    EXPECT_TRUE(shown("hero3/hero"));
    EXPECT_FALSE(shown("hero3/add"));
    EXPECT_EQ(static_cast<qxMenuItem*>(at("hero3/hero"))->getImageNormal(), "images/heroes/hero3.png");

    room->removeFromParent();
    panel->removeFromParent();
    panel = nullptr;
    host.step();
    // No active slot any more: the next choice joins the end of the squad.
    UserData::shared()->hero_select(3);
    EXPECT_EQ(UserData::shared()->get_string("hero_current"), "1,0,2,3");
}

TEST_F(HeroesSquadNodeTest, AVideoTrainsTheSlotsHeroByATenthOfItsLevel) {
    enum class End { watched, skipped, none, failed };
    struct Row {
        const char* name;
        End end;
        float hero2Exp;
        std::string box;
    };
    const Row rows[] = {
        // Level 1 spans 100 to 300: a tenth of it is 20.
        {"watched", End::watched, 170, ""},
        {"not watched to the end", End::skipped, 150, ""},
        {"no video ready", End::none, 150, "No ads available: Please try again later."},
        {"the video failed to load", End::failed, 150, "No ads available: Please try again later."},
    };
    for (const Row& row : rows) {
        HeroExp::shared()->setEXP("hero2", 150, false);
        videosShown = 0;
        videoReady = row.end != End::none;
        engine::Device::shared().clearRecords();
        ASSERT_TRUE(open()) << row.name;
        tap("hero1/video");
        EXPECT_EQ(videosShown, row.end == End::none ? 0 : 1) << row.name;
        if (row.end == End::watched || row.end == End::skipped) videoEnded(row.end == End::watched);
        if (row.end == End::failed) AdsPlugin::shared()->observerAdLoadFailed.pushevent();
        EXPECT_FLOAT_EQ(exp("hero2"), row.hero2Exp) << row.name;
        EXPECT_EQ(lastBox(), row.box) << row.name;
        if (row.end == End::watched) {
            // Granted, then saved.
            std::ifstream saved(engine::FileSystem::shared().writableDirectory() + "xmlfile_pugi.xml");
            const std::string file((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
            EXPECT_NE(file.find("hero_exphero2"), std::string::npos) << file;
            host.advance(2.1);
            EXPECT_EQ(text("hero1/xp/text"), "70/200");
        }
        // Whatever the answer, the panel hears no later video of another screen.
        AdsPlugin::shared()->watchVideo(7, "elsewhere", nullptr, nullptr);
        videoEnded(true);
        EXPECT_FLOAT_EQ(exp("hero2"), row.hero2Exp) << row.name;
        panel->removeFromParent();
    }
}

TEST_F(HeroesSquadNodeTest, AVideoForASlotWithoutAHeroAsksForOneFirst) {
    UserData::shared()->write_string("hero_current", "1");
    ASSERT_TRUE(open());
    ASSERT_FALSE(shown("hero2/hero"));
    tap("hero2/video");
    EXPECT_EQ(videosShown, 0);
    EXPECT_EQ(lastBox(), ": Please choose hero before");
    // Nobody gains: not the slot's "hero0" (its entry -1 plus one) and no other hero.
    EXPECT_FLOAT_EQ(exp("hero0"), 0);
    EXPECT_FLOAT_EQ(exp("hero1"), 0);
    EXPECT_FLOAT_EQ(exp("hero2"), 150);
    // Slots past the squad are refused alike.
    panel->video(4);
    panel->video(-1);
    EXPECT_EQ(videosShown, 0);
    EXPECT_EQ(engine::Device::shared().messageBoxes().size(), 3u);
}

}  // namespace
}  // namespace game
