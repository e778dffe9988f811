// The draggable item under injected touches: switched on and off with its events, taps against
// drags at the threshold, drag switched off, following the finger frame by frame, the finger's
// points the observers get, a parent's transform, other fingers and hidden items.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/XmlLoader.h"
#include "tests/support/ControlsTest.h"
#include "widgets/DraggableItem.h"

namespace game {
namespace {

using engine::Size;
using engine::Vec2;
using testing_support::journal;

constexpr float kTolerance = 1e-3f;
const Vec2 kAt(300, 200);

class DraggableItemTest : public testing_support::ControlsTest {
protected:
    void TearDown() override {
        board = nullptr;
        ControlsTest::TearDown();
    }
    // The token of the node file (60x40 at 300x200, enabled as it loads), on stage.
    DraggableItem* loadToken() {
        board = xmlLoader::load_node("draggable.xml");
        scene->addChild(board.get());
        auto* token = dynamic_cast<DraggableItem*>(board->childByName("token"));
        EXPECT_TRUE(token);
        return token;
    }
    // Observes the item's taps and drags into `seen`.
    void observe(DraggableItem* item) {
        auto point = [](const char* what, const Vec2& p) {
            return std::string(what) + " " + std::to_string(static_cast<int>(p.x)) + "x" + std::to_string(static_cast<int>(p.y));
        };
        item->observerOnTap.add(1, [this](DraggableItem*) { seen.push_back("tap"); });
        item->observerOnDragBegan.add(1, [this, point](DraggableItem*, const Vec2& p) { seen.push_back(point("began", p)); });
        item->observerOnDragMoved.add(1, [this, point](DraggableItem*, const Vec2& p) { seen.push_back(point("moved", p)); });
        item->observerOnDragEnded.add(1, [this, point](DraggableItem*, const Vec2& p) { seen.push_back(point("ended", p)); });
    }

    IntrusivePtr<engine::Node> board;
    std::vector<std::string> seen;
};

TEST_F(DraggableItemTest, ItReactsOnlyWhileEnabledAndTheSwitchTakesEffectAtTheNextStep) {
    // Made by code: disabled, and nothing runs.
    IntrusivePtr<DraggableItem> plain = DraggableItem::create();
    plain->setImageNormal("images/token.png");
    plain->setPosition(Vec2(600, 200));
    scene->addChild(plain.get());
    observe(plain.get());
    host.step();
    EXPECT_FALSE(plain->isEnabled());
    host.tap(Vec2(600, 200));
    EXPECT_TRUE(seen.empty());

    DraggableItem* token = loadToken();
    EXPECT_TRUE(token->isEnabled());
    host.tap(kAt);
    EXPECT_TRUE(journal().empty()) << "not listening before the next step";
    host.step();
    host.tap(kAt);
    EXPECT_EQ(journal(), (std::vector<std::string>{"enabled", "tap"}));

    journal().clear();
    xmlLoader::setProperty(token, "enabled", "no");
    xmlLoader::setProperty(token, "enabled", "no");
    host.step();
    host.tap(kAt);
    EXPECT_EQ(journal(), std::vector<std::string>{"disabled"}) << "once, and no tap";

    // Off and on again before a step: only the last switch runs.
    journal().clear();
    token->setEnabled(true, true);
    token->setEnabled(false, false);
    token->setEnabled(true, false);
    host.step();
    host.tap(kAt);
    EXPECT_EQ(journal(), std::vector<std::string>{"tap"});
}

TEST_F(DraggableItemTest, AMoveBeyondAboutFourteenPointsStartsADrag) {
    DraggableItem* token = loadToken();
    host.step();
    struct Row {
        const char* what;
        std::vector<Vec2> moves;
        bool dragEnabled;
        std::vector<std::string> events;
        Vec2 endsAt;
    };
    const std::vector<Row> rows = {
        {"10 points: a tap", {{310, 200}}, true, {"tap"}, kAt},
        {"10 and 10: 200 squared, still a tap", {{310, 210}}, true, {"tap"}, kAt},
        {"11 and 10: a drag", {{311, 210}}, true, {"began", "ended"}, {311, 210}},
        {"15 points: a drag", {{315, 200}}, true, {"began", "ended"}, {315, 200}},
        {"a longer drag moves", {{315, 200}, {340, 190}, {400, 150}}, true, {"began", "moved", "moved", "ended"}, {400, 150}},
        {"drag switched off: moves ignored, a tap", {{315, 200}, {320, 210}}, false, {"tap"}, kAt},
        {"drag switched off, released outside: nothing", {{315, 200}, {420, 200}}, false, {}, kAt},
        {"back onto the item before the release", {{360, 200}, {300, 200}}, true, {"began", "moved", "ended"}, kAt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        journal().clear();
        token->setPosition(kAt);
        token->setDragEnabled(row.dragEnabled);
        host.touchDown(0, kAt);
        for (const Vec2& p : row.moves) host.touchMove(0, p);
        host.touchUp(0, row.moves.back());
        EXPECT_EQ(journal(), row.events);
        EXPECT_EQ(token->position(), row.endsAt);
        EXPECT_EQ(token->localZOrder(), 0);
    }
}

TEST_F(DraggableItemTest, WhileDraggedItEasesTowardsTheFingerAndJumpsThereOnRelease) {
    DraggableItem* token = loadToken();
    observe(token);
    host.step();

    host.touchDown(0, kAt);
    EXPECT_EQ(token->localZOrder(), 1) << "raised while held";
    host.touchMove(0, Vec2(330, 200));
    float x = 300;
    // At 60 frames a second, a third of the way left in each frame.
    for (int frame = 0; frame < 3; ++frame) {
        host.step();
        x += (330 - x) / 3;
        EXPECT_NEAR(token->position().x, x, kTolerance) << frame;
    }
    host.touchMove(0, Vec2(360, 230));
    host.step();
    EXPECT_NEAR(token->position().x, x + (360 - x) / 3, kTolerance);
    EXPECT_NEAR(token->position().y, 200 + 30.f / 3, kTolerance);

    // The item lands where the moves took it; the release point only goes to the observers.
    host.touchUp(0, Vec2(361, 231));
    EXPECT_EQ(token->position(), Vec2(360, 230));
    EXPECT_EQ(token->localZOrder(), 0);
    host.step(3);
    EXPECT_EQ(token->position(), Vec2(360, 230)) << "no more following";
    // The start point with the beginning, the finger's points after.
    EXPECT_EQ(seen, (std::vector<std::string>{"began 300x200", "moved 360x230", "ended 361x231"}));

    // Drag switched off in the middle of a drag: the release is a tap, and the following stops.
    seen.clear();
    token->setPosition(kAt);
    host.touchDown(0, kAt);
    host.touchMove(0, Vec2(330, 200));
    token->setDragEnabled(false);
    host.step();
    const Vec2 left = token->position();
    host.touchUp(0, Vec2(310, 200));
    host.step(3);
    EXPECT_EQ(token->position(), left);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 300x200", "tap"}));
}

TEST_F(DraggableItemTest, DragsAreMeasuredInTheParentsCoordinates) {
    engine::Node* parent = engine::Node::create();
    parent->setPosition(Vec2(100, 100));
    parent->setScale(2);
    scene->addChild(parent);
    IntrusivePtr<DraggableItem> item = DraggableItem::create();
    item->setImageNormal("images/token.png");
    // At 300x200 on the screen, 120x80 large there.
    item->setPosition(Vec2(100, 50));
    parent->addChild(item.get());
    observe(item.get());
    item->setEnabled(true, false);
    host.step();

    // 20 points on the screen are 10 for the parent: a tap.
    host.touchDown(0, kAt);
    host.touchMove(0, Vec2(320, 200));
    host.touchUp(0, Vec2(320, 200));
    EXPECT_EQ(seen, std::vector<std::string>{"tap"});
    // 40 on the screen, 20 for the parent: a drag, which moves the item by 20.
    seen.clear();
    host.touchDown(0, kAt);
    host.touchMove(0, Vec2(340, 200));
    host.touchUp(0, Vec2(340, 200));
    EXPECT_EQ(item->position(), Vec2(120, 50));
    EXPECT_EQ(seen, (std::vector<std::string>{"began 300x200", "ended 340x200"}));
}

TEST_F(DraggableItemTest, OtherFingersAndHiddenItemsAreLeftAlone) {
    DraggableItem* token = loadToken();
    host.step();
    journal().clear();

    // A second finger elsewhere does not disturb the press.
    host.touchDown(0, kAt);
    host.touchDown(1, Vec2(600, 500));
    host.touchMove(1, Vec2(700, 500));
    host.touchUp(1, Vec2(700, 500));
    EXPECT_TRUE(journal().empty());
    host.touchUp(0, kAt);
    EXPECT_EQ(journal(), std::vector<std::string>{"tap"});
    EXPECT_EQ(token->position(), kAt);

    // A second finger on the item takes it over; the first one's end is ignored.
    journal().clear();
    host.touchDown(0, kAt);
    host.touchMove(0, Vec2(320, 200));
    host.touchDown(1, Vec2(310, 210));
    host.touchUp(0, Vec2(320, 200));
    EXPECT_EQ(token->localZOrder(), 1);
    host.touchUp(1, Vec2(310, 210));
    EXPECT_EQ(journal(), (std::vector<std::string>{"began", "tap"}));
    EXPECT_EQ(token->localZOrder(), 0);

    // Hidden, or under a hidden parent: touches go past it.
    journal().clear();
    token->setVisible(false);
    host.tap(kAt);
    token->setVisible(true);
    board->setVisible(false);
    host.tap(kAt);
    board->setVisible(true);
    EXPECT_TRUE(journal().empty());

    // Code taps and shows or hides it through its events.
    token->activate();
    token->runVisible(true);
    token->runVisible(false);
    EXPECT_EQ(journal(), (std::vector<std::string>{"tap", "show", "hide"}));
}

}  // namespace
}  // namespace game
