// The currency strip: counters that follow the score counter (at once the first time, then counting
// over half a second, frame by frame), the fuel group and timer by the settings, the levels done and
// the fuel maximum, the rank's badge and title through checked formats and its events, the delayed
// count that goes with flying icons, where the icons fly (nested groups included), the shop button,
// and a layout that lacks every node the strip looks for.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/NodePaths.h"
#include "engine/files/FileSystem.h"
#include "engine/sprites/Texture.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "framework/EventBase.h"
#include "framework/Factory.h"
#include "framework/LayerExt.h"
#include "framework/Macros.h"
#include "framework/SmartScene.h"
#include "player/BaseController.h"
#include "player/ControllerScreens.h"
#include "player/ScoreByTime.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "tests/support/GameTest.h"
#include "widgets/ScoreEntityNode.h"
#include "widgets/ScoreLayer.h"
#include "widgets/qxMenuItem.h"

namespace game {
namespace {

using engine::Vec2;
using mg::Resource;
using Lines = std::vector<std::string>;

// Function-local, so it lives as long as the test program: what one test notes is still there for
// the next. SetUp() clears it, and a test that compares it clears it again after building the
// strip, so that only its own steps are on record.
Lines& journal() {
    static Lines lines;
    return lines;
}

// <mark text="..."/> notes its text.
class MarkEvent : public EventBase {
public:
    TDG_CREATE_FUNC(MarkEvent)
    void setParam(const std::string& name, const std::string& value) override {
        // Other attributes are dropped without a word, so a misspelt "text" in a layout would show
        // up as an empty line in the journal.
        if (name == "text") text = value;
    }
    std::string getParam(const std::string&) override { return std::string(); }
    void execute(NodeExt*) override { journal().push_back(text); }
    std::string text;
};

// The strip sits at (10, 20) in the scene, so positions that ignore the layer's own place show.
const Vec2 kLayerAt(10, 20);

// The counter, the settings, the macros and the user data are shared objects reached from
// anywhere, not members. A test prepares them first, then calls addLayer(), then drives the strip
// through the counter or directly and reads its labels back by path.
class ScoreLayerTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        useFolder("scorelayer");
        Factory::shared()->book<MarkEvent>("mark");
        journal().clear();
        // This has to stand before a layer is created, because the setting also decides which file
        // the strip is loaded from. A test that wants the strip without fuel changes it before it
        // calls addLayer().
        Config::shared()->params.set("useFuel", "yes");
        Config::shared()->params.set("lazyFuelLevelsCount", "0");
        Macros::set("badge_format", "images/rank_%d.png");
        Macros::set("title_format", "Rank %d");
        // A first start fills the tank: fuel 10 of 10, the countdown at 60.
        ScoreByTime::shared();
        // The cast gives the null argument a pointer type, which a bare nullptr would lack when
        // the call is resolved.
        scene = SmartScene::create(static_cast<engine::Layer*>(nullptr));
        host.run(scene.get());
    }
    // The fixture gives up its hold on the scene before the engine is taken down. The macros are
    // shared, and tests overwrite the two formats, so they are cleared here as well.
    void TearDown() override {
        scene = nullptr;
        Macros::clear();
        EngineTest::TearDown();
    }

    static void useFolder(const std::string& folder) { engine::FileSystem::shared().setSearchPaths({folder}); }
    static ScoreCounter* counter() { return ScoreCounter::shared(); }

    // The returned pointer is a second hold beside the scene's. After removeFromParent() the strip
    // therefore lives on until the caller's pointer goes too, which the test of the listeners
    // relies on.
    IntrusivePtr<ScoreLayer> addLayer() {
        IntrusivePtr<ScoreLayer> layer = ScoreLayer::create();
        EXPECT_TRUE(layer);
        layer->setPosition(kLayerAt);
        scene->addChild(layer.get(), 999);
        return layer;
    }
    // A missing node and a node that is no label end the same way: the cast gives null and the
    // answer names the path, so a failed comparison says which label was not found instead of
    // crashing.
    static std::string text(engine::Node* layer, const std::string& path) {
        auto* label = dynamic_cast<Text*>(getNodeByPath(layer, path));
        return label ? label->string() : "<no label at " + path + ">";
    }
    // A missing node counts as hidden. A false result alone does not prove that the node is in the
    // layout.
    static bool visible(engine::Node* layer, const std::string& path) {
        engine::Node* node = getNodeByPath(layer, path);
        return node && node->isVisible();
    }
    // Looks at the direct children of the scene only: the icons of a burst are added there, not to
    // the strip.
    std::vector<ScoreEntityNode*> icons() const {
        std::vector<ScoreEntityNode*> list;
        for (engine::Node* child : scene->children())
            if (auto* icon = dynamic_cast<ScoreEntityNode*>(child)) list.push_back(icon);
        return list;
    }

    IntrusivePtr<SmartScene> scene;
};

TEST_F(ScoreLayerTest, CountersShowTheirFirstValueAtOnceThenCountFrameByFrame) {
    counter()->setMoney(Resource::Crystals, 100, false);
    counter()->setMoney(Resource::Stars, 7, false);
    IntrusivePtr<ScoreLayer> layer = addLayer();
    EXPECT_EQ(text(layer.get(), "gold/valuegold"), "100");
    EXPECT_EQ(text(layer.get(), "valuestar"), "7");
    EXPECT_EQ(text(layer.get(), "fuel/valuefuel"), "10");

    // A loss counts at once (a gain waits for its icons, see below).
    counter()->setMoney(Resource::Crystals, 40, false);
    struct Frame {
        int frame;
        const char* shown;
    };
    // From 100 to 40 is 60 points in 30 frames, so 2 a frame: 98 after the first, 70 after 15, 40
    // after 30. The row for frame 40 shows that the count does not run past its end.
    const Frame down[] = {{0, "100"}, {1, "98"}, {15, "70"}, {30, "40"}, {40, "40"}};
    int at = 0;
    for (const Frame& f : down) {
        // The rows hold frame numbers counted from the change, so only the difference is run: 0,
        // 1, 14, 15 and 10 frames.
        host.step(f.frame - at);
        at = f.frame;
        EXPECT_EQ(text(layer.get(), "gold/valuegold"), f.shown) << "frame " << f.frame;
    }
    // A change in the middle of a count goes on from where the count stands.
    counter()->setMoney(Resource::Crystals, 10, false);
    // The label stands at 40 here and has 30 points to go in 30 frames, one a frame: 25 half-way,
    // then 10.
    host.step(15);
    EXPECT_EQ(text(layer.get(), "gold/valuegold"), "25");
    host.step(15);
    EXPECT_EQ(text(layer.get(), "gold/valuegold"), "10");
}

TEST_F(ScoreLayerTest, ACounterEndsOnTheLatestValue) {
    counter()->setMoney(Resource::Crystals, 100, false);
    IntrusivePtr<ScoreLayer> layer = addLayer();
    // A gain whose count waits a second for its icons, then a loss while it waits.
    counter()->setMoney(Resource::Crystals, 160, false);
    host.advance(0.3);
    // A loss against the counter's 160, although the label still shows 100. It therefore starts at
    // once, and the label counts up from 100 to 130 within the next half second.
    counter()->setMoney(Resource::Crystals, 130, false);
    host.advance(0.5);
    EXPECT_EQ(text(layer.get(), "gold/valuegold"), "130");
    // Now 2.3 s after the gain. Its own count would have waited 1 s and run for 0.5 s, ending on
    // 160 at 1.5 s, so a count left waiting would show by now.
    host.advance(1.5);
    EXPECT_EQ(text(layer.get(), "gold/valuegold"), "130") << "the waiting count of the gain was replaced";
}

TEST_F(ScoreLayerTest, TheFuelGroupAndTimerFollowTheSettingsTheLevelsAndTheMaximum) {
    IntrusivePtr<ScoreLayer> layer = addLayer();
    // Through the counter's listener first: the countdown of the full tank.
    EXPECT_EQ(layer->getTimeText(), "1m ");
    // The tank holds 10 of 10 after SetUp(). The text is kept up to date even while its label is
    // hidden.
    EXPECT_FALSE(visible(layer.get(), "fuel/valuetime")) << "a full tank hides the timer";

    struct Row {
        const char* useFuel;
        int lazy, completed, fuel, seconds;
        bool group, timer;
        const char* timeText;
    };
    // The group shows when fuel is in use and the levels done have reached the lazy count: 2 of 3
    // hides it, 3 of 3 shows it. The timer also needs a tank below 10. In the text a part that is
    // zero is left out but the space after the minutes stays, so 125 gives "2m 5s", 120 gives "2m
    // " and 0 gives nothing.
    const Row rows[] = {
        {"yes", 0, 0, 9, 125, true, true, "2m 5s"},
        {"yes", 0, 0, 9, 120, true, true, "2m "},
        {"yes", 0, 0, 9, 60, true, true, "1m "},
        {"yes", 0, 0, 9, 59, true, true, "59s"},
        {"yes", 0, 0, 9, 0, true, true, ""},
        {"yes", 0, 0, 10, 30, true, false, "30s"},
        {"yes", 0, 0, 0, 30, true, true, "30s"},
        {"no", 0, 5, 3, 30, false, false, nullptr},
        {"yes", 3, 2, 3, 30, false, false, nullptr},
        {"yes", 3, 3, 3, 45, true, true, "45s"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.useFuel) + " lazy " + std::to_string(row.lazy) + " done " +
                     std::to_string(row.completed) + " fuel " + std::to_string(row.fuel) + " t " +
                     std::to_string(row.seconds));
        Config::shared()->params.set("useFuel", row.useFuel);
        Config::shared()->params.set("lazyFuelLevelsCount", std::to_string(row.lazy));
        // The settings, the levels and the fuel are all in place before change_time(), so that
        // this last call works on the complete row and not on a mix with the row before.
        UserData::shared()->level_setCountPassed(row.completed);
        counter()->setMoney(Resource::Fuel, row.fuel, false);
        // Taken after the fuel change and just before change_time(). In the rows without a text it
        // shows that a hidden group leaves the old time text as it was.
        const std::string before = layer->getTimeText();
        layer->change_time(row.seconds);
        EXPECT_EQ(visible(layer.get(), "fuel"), row.group);
        EXPECT_EQ(visible(layer.get(), "fuel/valuefuel"), row.group);
        EXPECT_EQ(visible(layer.get(), "fuel/valuetime"), row.timer);
        EXPECT_EQ(layer->getTimeText(), row.timeText ? row.timeText : before);
        if (row.timeText) {
            EXPECT_EQ(text(layer.get(), "fuel/valuetime"), row.timeText);
        }
    }
}

TEST_F(ScoreLayerTest, TheRankFormatsAreCheckedBeforeUse) {
    struct Row {
        const char* format;
        const char* title;  // null: left as it was
    };
    // A format is accepted with a single %d, and %% may stand beside it as a plain percent sign.
    // Given a number, %s and %n would take it for a pointer, and a second %d would read an
    // argument that is not there. A refused format leaves the label with the layout's own
    // "untitled".
    const Row rows[] = {
        {"Rank %d", "Rank 3"},
        {"rank_%d.png", "rank_3.png"},
        {"100%%_%d", "100%_3"},
        {"%s", nullptr},
        {"%d%d", nullptr},
        {"%n", nullptr},
        {"Rank", nullptr},
    };
    counter()->setMoney(Resource::Rank, 3, false);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        Macros::set("title_format", row.format);
        // Each format gets a strip of its own, created after the macro is set. The rank was set to
        // 3 before the loop, so the strip has it to show from the start.
        IntrusivePtr<ScoreLayer> layer = addLayer();
        EXPECT_EQ(text(layer.get(), "rank/title"), row.title ? row.title : "untitled");
        layer->removeFromParent();
    }

    // The badge: a good format names the image, a refused one leaves the image alone.
    for (const char* format : {"images/rank_%d.png", "images/rank_%s.png", "images/rank_%n.png"}) {
        SCOPED_TRACE(format);
        Macros::set("badge_format", format);
        IntrusivePtr<ScoreLayer> layer = addLayer();
        auto* badge = dynamic_cast<engine::Sprite*>(getNodeByPath(layer.get(), "rank/badge"));
        ASSERT_TRUE(badge && badge->texture());
        const std::string path = badge->texture()->path();
        const bool good = std::string(format) == "images/rank_%d.png";
        // Compares the last ten characters, the length of "rank_3.png", so the folder in which the
        // file was found plays no part. "rank_5.png" is the image a refused format leaves in
        // place.
        EXPECT_EQ(path.substr(path.size() - 10), good ? "rank_3.png" : "rank_5.png");
        layer->removeFromParent();
    }
}


TEST_F(ScoreLayerTest, TheRankRunsItsEventsBySign) {
    IntrusivePtr<ScoreLayer> layer = addLayer();
    struct Row {
        int rank;
        Lines events;
    };
    // The general event comes first, then the one for the sign, and zero counts as positive. Whole
    // lists are compared, so a swapped order or an event run twice fails too.
    const Row rows[] = {
        {-1, {"on_change_rank", "on_change_rank_negative"}},
        {0, {"on_change_rank", "on_change_rank_positive"}},
        {4, {"on_change_rank", "on_change_rank_positive"}},
    };
    for (const Row& row : rows) {
        // Clears what the previous row noted, and for the first row whatever the strip ran while
        // it was being set up.
        journal().clear();
        counter()->setMoney(Resource::Rank, row.rank, false);
        EXPECT_EQ(journal(), row.events) << row.rank;
    }
}

TEST_F(ScoreLayerTest, AGainWithIconsShowsTheOldAmountUntilTheyArriveThenCountsUp) {
    counter()->setMoney(Resource::Crystals, 100, false);
    IntrusivePtr<ScoreLayer> layer = addLayer();
    IntrusivePtr<engine::Node> origin = engine::Node::create();
    // With its corner at 200x100 and a size of 40x20, the node has its centre at 220x110, where
    // the icons are expected to start.
    origin->setContentSize(engine::Size(40, 20));
    origin->setPosition(Vec2(200, 100));
    scene->addChild(origin.get());
    journal().clear();

    // What a reward does: the counter finds the strip by its name "scorelayer".
    counter()->addMoney(Resource::Crystals, 50, false, origin.get(), true);
    // The event has already run, once, when the gain is made; it does not wait for the icons to
    // land.
    EXPECT_EQ(journal(), (Lines{"on_change_gold"}));
    const std::vector<ScoreEntityNode*> list = icons();
    ASSERT_EQ(list.size(), 17u) << "the count the amount chooses";
    for (ScoreEntityNode* icon : list) {
        EXPECT_EQ(icon->name(), "icon_gold");
        EXPECT_EQ(icon->position(), Vec2(220, 110)) << "from the origin's centre";
        EXPECT_EQ(icon->getParamCollection().get("finish"), "110.00x720.00") << "to the gold group";
    }
    EXPECT_EQ(text(layer.get(), "gold/valuegold"), "100");
    // 60 frames are the second of waiting. The count then takes 30 frames for 50 points: 125 after
    // 15 of them, 150 after all.
    host.step(60);
    EXPECT_EQ(text(layer.get(), "gold/valuegold"), "100") << "still waiting for the icons";
    host.step(15);
    EXPECT_EQ(text(layer.get(), "gold/valuegold"), "125");
    host.step(15);
    EXPECT_EQ(text(layer.get(), "gold/valuegold"), "150");

    // Without a node the icons start at the centre of the screen.
    layer->setDelayIncrease(Resource::Ticket, 1, 3, 1.0f, 0.5f, nullptr);
    int tickets = 0;
    for (ScoreEntityNode* icon : icons()) {
        // Picks the tickets by name, so that gold icons from the burst above cannot get into the
        // number.
        if (icon->name() != "icon_tickets") continue;
        ++tickets;
        EXPECT_EQ(icon->position(), Vec2(512, 384));
    }
    EXPECT_EQ(tickets, 2);
    EXPECT_EQ(journal().back(), "on_change_tickets");
}

TEST_F(ScoreLayerTest, AStarsGainHasNoDelayedCount) {
    counter()->setMoney(Resource::Stars, 2, false);
    IntrusivePtr<ScoreLayer> layer = addLayer();
    journal().clear();
    // For tickets the step from 2 to 9 would send icons and run an event. For stars and the rank
    // the call has no effect at all: the label keeps its 2, even though the strip can name a place
    // for stars.
    layer->setDelayIncrease(Resource::Stars, 2, 9, 1.0f, 0.5f, nullptr);
    layer->setDelayIncrease(Resource::Rank, 2, 9, 1.0f, 0.5f, nullptr);
    EXPECT_TRUE(icons().empty());
    EXPECT_TRUE(journal().empty());
    EXPECT_EQ(text(layer.get(), "valuestar"), "2");
}

TEST_F(ScoreLayerTest, IconsFlyToTheWorldPositionOfEachCountersGroup) {
    IntrusivePtr<ScoreLayer> layer = addLayer();
    struct Row {
        Resource::Id resource;
        bool provided;
        Vec2 position;
    };
    // The positions are in the world, so the strip's own 10x20 is part of each one. Time shares
    // the place of fuel, and for the nested group the offsets of both levels are added up.
    const Row rows[] = {
        {Resource::Crystals, true, Vec2(110, 720)},
        {Resource::Fuel, true, Vec2(310, 720)},
        {Resource::Time, true, Vec2(310, 720)},
        // The label is the layer's own child: the layer itself is the group.
        {Resource::Stars, true, kLayerAt},
        // Two levels deep: the group "inner" inside "tickets".
        {Resource::Ticket, true, Vec2(660, 710)},
        {Resource::Violet, true, Vec2(810, 720)},
        {Resource::Rank, false, Vec2(-1, -1)},
        {Resource::Level, false, Vec2(-1, -1)},
    };
    for (const Row& row : rows) {
        // Set afresh for each row: a resource that is refused must leave the value untouched, and
        // one left over from the row before would hide a write.
        Vec2 position(-1, -1);
        EXPECT_EQ(layer->providePosition(row.resource, position), row.provided) << row.resource;
        EXPECT_EQ(position, row.position) << row.resource;
    }
    // The strip is also asked through the shared list of providers, the way a burst without a
    // given target finds its end point.
    Vec2 viaBursts;
    ASSERT_TRUE(ScoreEntityNode::ScorePositionProvider::getPosition(Resource::Ticket, viaBursts));
    EXPECT_EQ(viaBursts, Vec2(660, 710));
}

TEST_F(ScoreLayerTest, TheShopButtonOpensTheShop) {
    std::vector<std::string> shops;
    // Stands in for the real shop screen. It notes which resource the shop was opened for, and the
    // name it gives the layer is what the test finds it by in the scene.
    BaseController::screens().createShop = [&](mg::Resource resource) {
        shops.push_back(::game::toStr<mg::Resource>(resource));
        IntrusivePtr<LayerExt> shop = LayerExt::create();
        shop->setName("shop");
        return shop;
    };
    IntrusivePtr<ScoreLayer> layer = addLayer();
    auto* item = dynamic_cast<qxMenuItem*>(getNodeByPath(layer.get(), "menu/shop"));
    ASSERT_TRUE(item);
    // The point lies inside the button in the button's own coordinates. It is converted because a
    // tap is given in screen coordinates, and the strip and the menu may both be offset.
    host.tap(item->convertToWorldSpace(Vec2(60, 20)));
    EXPECT_EQ(shops, (Lines{"none"}));
    // Takes the first shop away, so that the second opening, through the callback itself, does not
    // meet one already on the scene.
    scene->childByName("shop")->removeFromParent();
    ASSERT_TRUE(layer->get_callback_by_description("shop"));
    layer->get_callback_by_description("shop")(nullptr);
    EXPECT_EQ(shops, (Lines{"none", "none"}));
    EXPECT_FALSE(layer->get_callback_by_description("close")) << "not the window's close";
    EXPECT_TRUE(layer->get_callback_by_description("runevent:on_change_gold"));
}

TEST_F(ScoreLayerTest, WithoutFuelTheLayerComesFromTheOtherFile) {
    Config::shared()->params.set("useFuel", "no");
    IntrusivePtr<ScoreLayer> layer = addLayer();
    EXPECT_FALSE(getNodeByPath(layer.get(), "fuel"));
    EXPECT_TRUE(getNodeByPath(layer.get(), "gold/valuegold"));
    // Fuel changes reach no label and no timer.
    counter()->setMoney(Resource::Fuel, 3, false);
    // Together with the fuel change above, this goes through the code that would set the labels.
    // The file has none of them, so the calls must do without.
    layer->change_time(30);
    Vec2 position;
    EXPECT_FALSE(layer->providePosition(Resource::Fuel, position));
    EXPECT_FALSE(layer->providePosition(Resource::Time, position));
}

TEST_F(ScoreLayerTest, ALayoutWithoutAnyOfItsNodesStillWorks) {
    useFolder("scorelayer_bare");
    IntrusivePtr<ScoreLayer> layer = addLayer();
    // Each resource has a listener in the strip, and here each of them runs without its label,
    // group or badge.
    for (Resource::Id r : {Resource::Crystals, Resource::Fuel, Resource::Stars, Resource::Ticket, Resource::Violet,
                           Resource::Rank, Resource::Time})
        counter()->setMoney(r, 5, false);
    layer->change_time(125);
    // The time text is kept by the layer itself, so it can be read although there is no label to
    // show it.
    EXPECT_EQ(layer->getTimeText(), "2m 5s");
    layer->setDelayIncrease(Resource::Crystals, 5, 9, 1.0f, 0.5f, nullptr);
    // 90 frames cover the 1 s of waiting and the 0.5 s of counting, so the delayed part also runs
    // to its end without a label.
    host.step(90);
    Vec2 position(-1, -1);
    for (Resource::Id r : {Resource::Crystals, Resource::Fuel, Resource::Time, Resource::Ticket})
        EXPECT_FALSE(layer->providePosition(r, position)) << r;
    EXPECT_EQ(position, Vec2(-1, -1));
    // The sprite named like the gold label is not taken for one.
    EXPECT_FALSE(dynamic_cast<Text*>(getNodeByPath(layer.get(), "valuegold")));
}

// A listener left behind would run on a freed layer: no list of the counter may keep one.
TEST_F(ScoreLayerTest, TheListenersGoWithTheLayer) {
    // Walks the resources in the order of their numbers, "none" included, and lists those whose
    // observers hold this id. That order is also the order of the expected list, from which Level
    // is missing because the strip does not listen to it.
    const auto listening = [this](int32_t id) {
        std::vector<int32_t> resources;
        for (int32_t r = Resource::Level; r <= Resource::none; ++r)
            if (counter()->observer(Resource(r)).has(id)) resources.push_back(r);
        return resources;
    };
    IntrusivePtr<ScoreLayer> layer = addLayer();
    // Copied while the layer exists: the id is still needed after the object has been freed.
    const int32_t id = layer->objectId();
    EXPECT_EQ(listening(id), (std::vector<int32_t>{Resource::Crystals, Resource::Fuel, Resource::Time, Resource::Stars,
                                                   Resource::Ticket, Resource::Rank, Resource::Violet}));
    // Two holds have to go before the layer is freed: the scene's here and the test's own on the
    // next line.
    layer->removeFromParent();
    layer = nullptr;
    EXPECT_EQ(listening(id), std::vector<int32_t>{}) << "the layer is gone";
    // Nothing is compared after this. The changes call whatever listeners remain, and the test
    // passes by getting through them.
    for (Resource::Id r : {Resource::Crystals, Resource::Fuel, Resource::Stars, Resource::Ticket, Resource::Violet,
                           Resource::Rank, Resource::Time})
        counter()->setMoney(r, 7, false);
}

}  // namespace
}  // namespace game
