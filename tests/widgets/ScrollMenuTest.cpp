// The scroll menu: grid and line layouts, dragging within the limits and snapping to whole cells,
// pressing and activating items under the finger, the wheel and the arrow keys, the scroll
// indicator, the scissor clip (also inside another one) and loading from XML.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Language.h"
#include "core/NodePaths.h"
#include "engine/base/KeyCode.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/TempDir.h"
#include "engine/ui/Layout.h"
#include "framework/EventBase.h"
#include "framework/Factory.h"
#include "framework/NodeExt.h"
#include "framework/XmlLoader.h"
#include "tests/support/GameTest.h"
#include "widgets/ScrollMenu.h"

namespace game {
namespace {

// These tests build a menu, run a scene through the fixture's host, inject touches, keys or wheel
// turns, and then read back positions, selection and the scissor rectangles recorded for drawn
// nodes. Many of them start from the fixture's list(), whose item callbacks append the item's
// index to a shared vector, so one comparison shows what was activated and in which order.
// Scrolling that ends in a snap or an animation needs host.advance() before the final position is
// read, while changes to clipping need a drawn frame through host.step().
constexpr char kCell[] = "images/cell.png";  // 100x100

// Registered as "pick" in SetUp, which lets the XML test create it from a <pick/> element. That
// test never holds the created instance, so runs are counted in a static member.
class PickEvent : public EventBase {
public:
    TDG_CREATE_FUNC(PickEvent)
    void execute(NodeExt*) override { ++runs; }
    void setParam(const std::string&, const std::string&) override {}
    std::string getParam(const std::string&) override { return std::string(); }
    static int runs;
};
// The count outlives a single test, so SetUp sets it back to 0.
int PickEvent::runs = 0;

// Counts the touches offered to the menu, however many listeners it has.
class CountingMenu : public ScrollMenu {
public:
    TDG_CREATE_FUNC(CountingMenu)
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override {
        // Counted before the base class decides, so a touch that the menu turns down still adds
        // one.
        ++offered;
        return ScrollMenu::onTouchBegan(touch, event);
    }
    int offered = 0;
};

// Holds the scene and the click log shared by the tests, and builds the standard list whose
// numbers the expectations rely on.
class ScrollMenuTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"text", ""});
        // The language is fixed to English because the XML test expects the text id "quit" to come
        // out as "Quit".
        engine::Device::shared().setLanguage(engine::Language::English);
        Language::shared()->set("en");
        Factory::shared()->book<PickEvent>("pick");
        PickEvent::runs = 0;
        scene = engine::Scene::create();
    }
    void TearDown() override {
        // The fixture's reference to the scene is dropped while the engine is still up. The file
        // system and the device are shared objects, so they are reset to keep one test's settings
        // out of the next.
        scene = nullptr;
        engine::FileSystem::shared().reset();
        engine::Device::shared().reset();
        EngineTest::TearDown();
    }

    // A downward list in one column of 100x100 cells, 100x300 of it shown, rows from y = 300 down.
    template <class Menu = ScrollMenu>
    IntrusivePtr<Menu> list(int items) {
        IntrusivePtr<Menu> menu = Menu::create();
        // The negative height makes rows run downwards. From the start at y = 300, row r is
        // centred at 300 - 50 - 100 * r, so item 0 sits at y = 250 and item 1 at y = 150.
        menu->setGrisSize(engine::Size(100, -100));
        menu->setAlignedStartPosition(engine::Vec2(0, 300));
        // The window is 300 high. Ten rows are 1000 high, which leaves a scroll range of 0 to 700;
        // three rows fit exactly and leave nothing to scroll.
        menu->setScissorRect(engine::Rect(0, 0, 100, 300));
        menu->getScissorArea()->setContentSize(engine::Size(100, 300));
        menu->setScissorEnabled(true);
        menu->setScrollEnabled(true);
        menu->setAllowScrollByX(false);
        for (int i = 0; i < items; ++i) {
            // The index is captured by value because the loop variable is gone by the time the
            // callback runs. The callback also writes to the fixture, so the menu must not be used
            // after the fixture ends.
            IntrusivePtr<qxMenuItem> item = menu->push(kCell, [this, i](engine::Object*) { clicked.push_back(i); });
            item->setName(std::to_string(i));
            item->setSound("");
        }
        // Positions are assigned here, so this comes after the last push. A test that adds items
        // later has to align again.
        menu->align(1);
        scene->addChild(menu.get());
        return menu;
    }

    // One move per frame at whole points, `stepSize` apart.
    void moveInSteps(int id, engine::Vec2 from, engine::Vec2 to, float stepSize) {
        // Progress is measured along the longer axis. The number of steps is rounded down, so a
        // length that is no multiple of stepSize stops short of the target: 25 points in steps of
        // 10 end at 20. A zero length gives zero steps, and the division by length inside the loop
        // is never reached. stepSize must be above zero.
        const engine::Vec2 d = to - from;
        const float length = std::max(std::fabs(d.x), std::fabs(d.y));
        const int steps = static_cast<int>(length / stepSize);
        for (int i = 1; i <= steps; ++i) {
            // The frame runs before the move, so no frame follows the last move. A scroll position
            // read right after this helper is what the touch handler itself set.
            host.step();
            host.touchMove(id, from + d * (stepSize * i / length));
        }
    }
    void dragInSteps(engine::Vec2 from, engine::Vec2 to) {
        host.touchDown(0, from);
        moveInSteps(0, from, to, 10);
        host.touchUp(0, to);
    }

    IntrusivePtr<engine::Scene> scene;
    // Indices of the activated items, in the order their callbacks ran.
    std::vector<int> clicked;
};

// Runs four drags on one list and checks the limits during each drag as well as the resting place
// after it.
TEST_F(ScrollMenuTest, DownwardListStaysWithinItsLimitsAndSnapsToWholeCells) {
    IntrusivePtr<ScrollMenu> menu = list(10);
    host.run(scene.get());
    ASSERT_EQ(menu->contentSize(), engine::Size(100, 1000));
    EXPECT_EQ(menu->getItem(0)->position(), engine::Vec2(50, 250));
    // 300 points of window divided by 100 points of cell.
    EXPECT_EQ(menu->getVisibleRowsCount(), 3);

    // The rows share one menu and each starts where the one before ended, so their order matters.
    // The first goes 0 + 230 and snaps to 200, the second 200 + 280 and snaps to 500. Reordering
    // or removing a row changes the expected values of those after it.
    struct Row {
        const char* what;
        float drag;       // finger travel upwards (negative: downwards)
        float snapped;    // scroll position y after the end of the drag
    };
    // The first 20 points only decide that the touch scrolls; travel beyond them moves the list.
    const std::vector<Row> rows = {
        {"230 points snap back to 200", 250, 200},
        {"280 more points: 480 snaps on to 500", 300, 500},
        {"past the far end: held at 700, which stays", 1000, 700},
        {"back down past the start: held at 0", -1500, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const float before = menu->getScrollAreaPos().y;
        const engine::Vec2 from(50, 120);
        host.touchDown(0, from);
        const engine::Vec2 to = from + engine::Vec2(0, row.drag);
        moveInSteps(0, from, to, 10);
        // Checked while the finger is still down, so the limits have to hold during the drag and
        // not just after the snap.
        EXPECT_GE(menu->getScrollAreaPos().y, 0);
        EXPECT_LE(menu->getScrollAreaPos().y, 700);
        host.touchUp(0, to);
        // Gives the snap time to finish. The nearest whole cell wins, as 480 is closer to 500 than
        // to 400.
        host.advance(0.3);
        EXPECT_EQ(menu->getScrollAreaPos(), engine::Vec2(0, row.snapped)) << "from " << before;
        // Scrolling changes the positions of the items themselves, so item 0 is found at its
        // laid-out 250 plus the scroll offset.
        EXPECT_FLOAT_EQ(menu->getItem(0)->position().y, 250 + row.snapped) << "the items moved with the list";
        EXPECT_FLOAT_EQ(menu->getItem(0)->position().x, 50) << "no scrolling by x";
    }
    EXPECT_TRUE(clicked.empty()) << "a drag never activates";
}

// The same item is pressed twice from the same point, with a move of 15 points and then one of 25,
// to place the drag threshold between the two.
TEST_F(ScrollMenuTest, ShortDragsActivateLongerOnesScroll) {
    IntrusivePtr<ScrollMenu> menu = list(10);
    host.run(scene.get());
    auto* item = dynamic_cast<qxMenuItem*>(menu->getItem(1));  // y 100..200
    int released = 0;
    item->observerOnUnselected.add(1, [&] { ++released; });

    host.touchDown(0, engine::Vec2(50, 120));
    EXPECT_TRUE(item->isSelected());
    host.touchMove(0, engine::Vec2(50, 135));
    EXPECT_TRUE(item->isSelected()) << "15 points are no drag";
    host.touchUp(0, engine::Vec2(50, 135));
    EXPECT_EQ(clicked, std::vector<int>{1});
    EXPECT_EQ(menu->getScrollAreaPos(), engine::Vec2::Zero);

    host.touchDown(0, engine::Vec2(50, 120));
    host.touchMove(0, engine::Vec2(50, 145));
    EXPECT_FALSE(item->isSelected()) << "25 points start scrolling and release the item";
    // The move that crosses the threshold scrolls by its full distance from the previous touch
    // point, here 120 to 145. In steps of 10, the moves to 10 and 20 stay under the threshold and
    // are lost, which is where the 20 points missing from the stepped drags go.
    EXPECT_EQ(menu->getScrollAreaPos(), engine::Vec2(0, 25));
    host.touchUp(0, engine::Vec2(50, 145));
    EXPECT_EQ(clicked, std::vector<int>{1});
    // One release came from lifting the finger after the tap and one from the start of the scroll.
    // Lifting after the scroll adds none, because the item was already released.
    EXPECT_EQ(released, 2);
    host.advance(0.3);
    // 25 points are less than half a cell, so the nearest row is the first one.
    EXPECT_EQ(menu->getScrollAreaPos(), engine::Vec2::Zero) << "snapped back to the first cell";
}

// Follows one finger off an item and back onto it, then a press that is cancelled instead of
// lifted.
TEST_F(ScrollMenuTest, FingerLeavingAndComingBackPressesAgain) {
    IntrusivePtr<ScrollMenu> menu = list(3);
    host.run(scene.get());
    auto* item = dynamic_cast<qxMenuItem*>(menu->getItem(1));
    host.touchDown(0, engine::Vec2(50, 120));
    // Sideways: only scrolling by y is allowed, so this is no drag.
    host.touchMove(0, engine::Vec2(150, 120));
    // x = 150 lies outside the 100 wide cell, so the press is dropped although the touch goes on.
    EXPECT_FALSE(item->isSelected());
    host.touchMove(0, engine::Vec2(60, 120));
    EXPECT_TRUE(item->isSelected());
    // The finger lifts over the item it came back to, which activates it once despite the
    // interruption.
    host.touchUp(0, engine::Vec2(60, 120));
    EXPECT_EQ(clicked, std::vector<int>{1});

    // Cancelled: released, not activated.
    host.touchDown(1, engine::Vec2(50, 220));
    // y = 220 falls into item 0, which covers 200 to 300.
    EXPECT_TRUE(dynamic_cast<qxMenuItem*>(menu->getItem(0))->isSelected());
    host.touchCancel(1);
    EXPECT_FALSE(dynamic_cast<qxMenuItem*>(menu->getItem(0))->isSelected());
    EXPECT_EQ(clicked, std::vector<int>{1});
}

// Each obstacle is tried by itself, with the click log showing whether anything got through.
TEST_F(ScrollMenuTest, TouchesStopAtHiddenOrDisabledMenusAndOutsideTheContent) {
    IntrusivePtr<CountingMenu> menu = list<CountingMenu>(3);
    host.run(scene.get());
    // Each switch of the touches adds no listener of its own: a touch is offered once.
    menu->setTouchEnabled(false);
    // Switched on twice on purpose: a listener left behind by the first round would make the count
    // below 2.
    menu->setTouchEnabled(true);
    menu->setTouchEnabled(false);
    menu->setTouchEnabled(true);
    host.tap(engine::Vec2(500, 500));
    // The point is far outside the content, yet the touch is still offered to the menu once.
    // Turning it down happens inside onTouchBegan.
    EXPECT_EQ(menu->offered, 1);

    host.tap(engine::Vec2(50, 250));
    EXPECT_EQ(clicked, std::vector<int>{0});
    // Each switch is turned back on before the next one is tried, so a blocked tap can be put down
    // to one cause. The tap above proved that this point activates item 0 otherwise.
    menu->setEnabled(false);
    host.tap(engine::Vec2(50, 250));
    menu->setEnabled(true);
    menu->setVisible(false);
    host.tap(engine::Vec2(50, 250));
    menu->setVisible(true);
    // Below the clip the third item is hidden: a touch there reaches no item.
    menu->getItem(2)->setPositionY(-50);
    // The moved item covers y from -100 to 0, so the touch is on the item but below the clip,
    // whose lower edge is y = 0.
    host.tap(engine::Vec2(50, -50));
    EXPECT_EQ(clicked, std::vector<int>{0});
}

// Covers the row and column arithmetic, forced breaks, ordering by z and the mode without a grid.
TEST_F(ScrollMenuTest, GridRowsColumnsAndBreaks) {
    IntrusivePtr<ScrollMenu> menu = ScrollMenu::create();
    menu->setGrisSize(engine::Size(50, 50));
    for (int i = 0; i < 3; ++i) menu->push(kCell, nullptr);
    // Ends the first row after three items, although four columns are allowed below.
    menu->divide();
    for (int i = 0; i < 2; ++i) menu->push(kCell, nullptr);
    menu->align(4);
    // With a positive cell height rows go up. The centre of column c in row r is (25 + 50 * c, 25
    // + 50 * r), and the 100x100 images do not affect the spacing.
    const std::vector<engine::Vec2> expected = {{25, 25}, {75, 25}, {125, 25}, {25, 75}, {75, 75}};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(menu->getItem(i)->position(), expected[i]) << i;
    ASSERT_EQ(menu->getRows().size(), 2u);
    EXPECT_EQ(menu->getRows()[1].size(), 2u);
    EXPECT_EQ(menu->getItemRowIndex(menu->getItem(3)), 1);
    // The menu is not one of its own items, so the lookup reports -1.
    EXPECT_EQ(menu->getItemRowIndex(menu.get()), -1);
    // The widest row sets the width, 3 * 50, and the two rows set the height, 2 * 50.
    EXPECT_EQ(menu->contentSize(), engine::Size(150, 100));

    // Without breaks, the default column count lays every item on one row.
    menu->clearDivide();
    menu->align(4);
    EXPECT_EQ(menu->getItem(3)->position(), engine::Vec2(175, 25)) << "no break any more";
    IntrusivePtr<ScrollMenu> row = ScrollMenu::create();
    row->setGrisSize(engine::Size(50, 50));
    for (int i = 0; i < 5; ++i) row->push(kCell, nullptr);
    row->align(row->getAlignedColums());
    EXPECT_EQ(row->getRows().size(), 1u);
    EXPECT_EQ(row->getItem(4)->position(), engine::Vec2(225, 25));
    EXPECT_EQ(row->contentSize(), engine::Size(250, 50));

    // Items keep the order they came in, unless their z says otherwise.
    IntrusivePtr<ScrollMenu> ordered = ScrollMenu::create();
    ordered->setGrisSize(engine::Size(10, 10));
    // Forty items share one z because an unstable sort may leave a short list in order by chance.
    for (int i = 0; i < 40; ++i) ordered->push(kCell, nullptr)->setName(std::to_string(i));
    IntrusivePtr<engine::Node> first(engine::Node::create());
    first->setLocalZOrder(-1);
    // Added last, but its z of -1 sorts it to the front, which moves the numbered items up one
    // index.
    ordered->addItem(first.get());
    ordered->align(100);
    EXPECT_EQ(ordered->getItem(0), first.get());
    for (int i = 0; i < 40; ++i) EXPECT_EQ(ordered->getItem(i + 1)->name(), std::to_string(i));

    // A grid of 0x0 only measures the items where they stand.
    IntrusivePtr<ScrollMenu> free = ScrollMenu::create();
    free->push(kCell, nullptr)->setPosition(300, 80);
    free->push(kCell, nullptr)->setPosition(100, 20);
    free->align(2);
    EXPECT_EQ(free->getItem(0)->position(), engine::Vec2(300, 80));
    EXPECT_EQ(free->contentSize(), engine::Size(400, 120));
}

TEST_F(ScrollMenuTest, LineLayoutSpacesTheVisibleChildren) {
    IntrusivePtr<ScrollMenu> menu = ScrollMenu::create();
    for (int i = 0; i < 4; ++i) menu->push(kCell, nullptr);
    menu->getItem(2)->setVisible(false);
    // Each visible child takes its own 100 points plus the gap of 10, half of it on either side.
    // The centres are therefore 55, 165 and 275 and the total is 3 * 110 = 330. The hidden item
    // takes no slot.
    menu->align(true, 10);
    EXPECT_EQ(menu->getItem(0)->position(), engine::Vec2(55, 0));
    EXPECT_EQ(menu->getItem(1)->position(), engine::Vec2(165, 0));
    EXPECT_EQ(menu->getItem(3)->position(), engine::Vec2(275, 0));
    EXPECT_EQ(menu->contentSize(), engine::Size(330, 0));
    // The same three children are laid out again along y without a gap, so the last is centred at
    // 2 * 100 + 50 = 250. The x from the first layout is put back to 0.
    menu->align(false, 0);
    EXPECT_EQ(menu->getItem(3)->position(), engine::Vec2(0, 250));
    EXPECT_EQ(menu->contentSize(), engine::Size(0, 300));
}

// Walks one list through keys and wheel in sequence, so each expected position builds on the one
// before.
TEST_F(ScrollMenuTest, WheelArrowsAndTheIndicatorBar) {
    IntrusivePtr<ScrollMenu> menu = list(10);
    IntrusivePtr<engine::Node> indicator(engine::Node::create());
    // The menu finds the indicator and its bar by these two names, which the XML test uses as
    // well.
    indicator->setName("scroll_indicator");
    IntrusivePtr<engine::Sprite> bar(engine::Sprite::create("images/bar.png"));  // 8x40
    bar->setName("bar");
    indicator->addChild(bar.get());
    menu->addChildNotScissor(indicator.get());
    menu->setMouseScrollEnabled(true);
    host.run(scene.get());

    host.press(engine::KeyCode::DownArrow);
    host.advance(0.3);
    EXPECT_EQ(menu->getScrollAreaPos(), engine::Vec2(0, 100)) << "one cell down the list";
    EXPECT_FLOAT_EQ(menu->getItem(0)->position().y, 350);
    // The 40 high bar can travel 300 - 40 = 260 points. At 100 of 700 scrolled it has gone about
    // 37 points down, and the last 20 is half its height, because the position is its centre.
    EXPECT_FLOAT_EQ(bar->position().y, 300 - 260 * (100.f / 700) - 20);

    host.scroll(engine::Vec2(50, 150), 0, 3);
    host.advance(0.3);
    // 100 + 3 * 50 = 250 is no whole cell, so wheel scrolling is left where it stops and is not
    // snapped.
    EXPECT_EQ(menu->getScrollAreaPos(), engine::Vec2(0, 250)) << "3 wheel steps of 50";
    host.scroll(engine::Vec2(50, 150), 0, 100);
    host.advance(0.3);
    // 100 steps would add 5000 points, and the limit of 700 cuts that off.
    EXPECT_EQ(menu->getScrollAreaPos(), engine::Vec2(0, 700));
    EXPECT_FLOAT_EQ(bar->position().y, 20) << "the bar at the bottom of the track";
    host.press(engine::KeyCode::LeftArrow);  // no scrolling by x
    host.advance(0.3);
    EXPECT_EQ(menu->getScrollAreaPos(), engine::Vec2(0, 700));

    menu->setMouseScrollEnabled(false);
    host.press(engine::KeyCode::UpArrow);
    host.advance(0.3);
    EXPECT_EQ(menu->getScrollAreaPos(), engine::Vec2(0, 700)) << "the keys are off with the wheel";

    menu->removeAllItems();
    // Removing the items also puts the scroll offset back, so a refilled menu starts at its first
    // row.
    EXPECT_EQ(menu->getScrollAreaPos(), engine::Vec2::Zero);
    EXPECT_EQ(menu->getItemsCount(), 0u);
    EXPECT_EQ(menu->contentSize(), engine::Size::Zero);
}

// Checks the clip first alone, then switched off, then nested in a clipping layout, using the item
// below the window as the probe.
TEST_F(ScrollMenuTest, ContentIsClippedToTheWorldRectangleAndDecorationsAreNot) {
    IntrusivePtr<ScrollMenu> menu = list(5);
    menu->setPosition(200, 100);
    menu->setScale(2);
    IntrusivePtr<engine::Sprite> frame(engine::Sprite::create(kCell));
    menu->addChildNotScissor(frame.get(), 0);
    host.run(scene.get());

    engine::Node* outside = dynamic_cast<qxMenuItem*>(menu->getItem(4))->normalImage();  // y -150: below the clip
    // The 100x300 window is converted to world space: the origin moves to the menu's position
    // (200, 100) and the scale of 2 makes it 200x600.
    EXPECT_EQ(host.scissorOf(outside), engine::Rect(200, 100, 200, 600));
    EXPECT_EQ(host.scissorOf(frame.get()), std::nullopt);
    EXPECT_TRUE(host.drawOrder(frame.get(), outside)) << "the menu's own children first";

    menu->setScissorEnabled(false);
    host.step();
    EXPECT_TRUE(host.isDrawn(outside));
    EXPECT_EQ(host.scissorOf(outside), std::nullopt) << "drawn unclipped";

    // Inside a clipping layout the two rectangles intersect, and the outer one comes back after.
    menu->setScissorEnabled(true);
    IntrusivePtr<engine::ui::Layout> layout(engine::ui::Layout::create());
    layout->setContentSize(engine::Size(300, 300));
    layout->setClippingEnabled(true);
    layout->setClippingType(engine::ui::Layout::ClippingType::Scissor);
    IntrusivePtr<engine::Sprite> after(engine::Sprite::create(kCell));
    // The test's own pointer keeps the menu alive while it has no parent. Passing false moves it
    // without the cleanup meant for a node that is being discarded.
    menu->removeFromParentAndCleanup(false);
    layout->addChild(menu.get());
    layout->addChild(after.get());
    scene->addChild(layout.get());
    host.step();
    // The menu's window spans (200, 100) to (400, 700) and the layout (0, 0) to (300, 300), which
    // leaves 100x200 in common.
    EXPECT_EQ(host.scissorOf(outside), engine::Rect(200, 100, 100, 200));
    EXPECT_EQ(host.scissorOf(after.get()), engine::Rect(0, 0, 300, 300));

    // Moved wholly outside the clipping layout, the content shows nowhere.
    menu->setPosition(500, 500);
    host.step();
    auto clip = host.scissorOf(outside);
    // An empty rectangle and no rectangle mean opposite things here: nothing shows, or nothing is
    // clipped. The assertion also guards the dereference below.
    ASSERT_TRUE(clip.has_value());
    EXPECT_EQ(clip->size, engine::Size::Zero);
    EXPECT_EQ(host.scissorOf(after.get()), engine::Rect(0, 0, 300, 300));
}

TEST_F(ScrollMenuTest, LoadedFromXmlWithItemsByNameAndUnclippedChildren) {
    engine::testkit::TempDir dir;
    engine::FileSystem::shared().addReadableDirectory(dir.path());
    // Describes a list like the one list() builds, but with two columns, so a and b share the
    // first row and c starts the second. The event "picked" is declared on the outer node, not on
    // the menu whose item runs it.
    dir.write("screen.xml",
              "<node type=\"nodeext\">"
              "<events><event name=\"picked\"><pick/></event></events>"
              "<node type=\"scrollmenu\" name=\"list\" cols=\"2\" gridsize=\"100x-100\" alignstartpos=\"0x300\" "
              "scissorrect=\"0x0,200x300\" scissorenabled=\"yes\" scrollenabled=\"yes\" allowscrollbyx=\"no\">"
              "<items>"
              "<item name=\"a\" imageN=\"images/cell.png\" text=\"play\" callback=\"runevent:picked\" sound=\"\"/>"
              "<item name=\"b\" imageN=\"images/cell.png\" text=\"quit\"/>"
              "<item name=\"c\" imageN=\"images/cell.png\"/>"
              "</items>"
              "<items><item name=\"a\" text=\"quit\"/></items>"
              "<children_nonscissor>"
              "<node type=\"node\" name=\"scroll_indicator\" pos=\"190x0\">"
              "<node type=\"sprite\" name=\"bar\" image=\"images/bar.png\"/>"
              "</node>"
              "</children_nonscissor>"
              "</node>"
              "</node>");
    IntrusivePtr<engine::Node> screen = xmlLoader::load_node(dir.path() + "/screen.xml");
    ASSERT_TRUE(screen);
    scene->addChild(screen.get());
    host.run(scene.get());
    auto* menu = dynamic_cast<ScrollMenu*>(screen->childByName("list"));
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->getItemsCount(), 3u) << "the second block reused item a";
    auto* a = dynamic_cast<qxMenuItem*>(menu->getMenuItemByName("a"));
    ASSERT_TRUE(a);
    // The text of the second block replaced "play" from the first.
    EXPECT_EQ(a->getLabelNormal()->string(), "Quit");
    EXPECT_EQ(a->position(), engine::Vec2(50, 250));
    EXPECT_EQ(menu->getItemByName("c")->position(), engine::Vec2(50, 150));
    // Loading takes the size of the scissor area from scissorrect, whereas list() sets it by hand.
    EXPECT_EQ(menu->getScissorArea()->contentSize(), engine::Size(200, 300));

    engine::Node* bar = getNodeByPath(menu, "scroll_indicator/bar");
    ASSERT_TRUE(bar);
    EXPECT_EQ(bar->parent()->parent(), menu) << "a child of the menu itself";
    EXPECT_EQ(host.scissorOf(bar), std::nullopt);
    EXPECT_EQ(host.scissorOf(a->normalImage()), engine::Rect(0, 0, 200, 300));
    EXPECT_EQ(menu->childByName("b"), menu->getItemByName("b")) << "the content's children are found first";

    host.tap(engine::Vec2(50, 250));
    // The callback came from the first block, so this also shows that reusing item a for the
    // second block kept it.
    EXPECT_EQ(PickEvent::runs, 1);
}

// A plain sprite takes part in layout, scrolling and removal like other items, but it cannot be
// pressed.
TEST_F(ScrollMenuTest, ItemsThatAreNoMenuItemsMoveButAreNeverPressed) {
    IntrusivePtr<ScrollMenu> menu = list(4);
    IntrusivePtr<engine::Sprite> plain(engine::Sprite::create(kCell));
    plain->setLocalZOrder(-1);  // sorted before the menu items: the first cell
    menu->addItem(plain.get());
    menu->align(1);
    host.run(scene.get());
    // The sprite holds the first cell, so the menu items start one cell lower and the tap below
    // lands on the sprite alone.
    EXPECT_EQ(plain->position(), engine::Vec2(50, 250));
    host.tap(engine::Vec2(50, 250));
    EXPECT_TRUE(clicked.empty());
    // The slot is occupied, but not by a menu item, so the typed getter returns null. Callers have
    // to check for that.
    EXPECT_EQ(menu->getMenuItem(0), nullptr);
    menu->scrollMoved(engine::Vec2(0, 40), false);
    EXPECT_EQ(plain->position(), engine::Vec2(50, 290));
    menu->removeItem(plain.get());
    EXPECT_EQ(menu->getItemsCount(), 4u);
    // Removal detaches the node as well as dropping it from the items. The local pointer keeps the
    // sprite alive for this check.
    EXPECT_EQ(plain->parent(), nullptr);
}

}  // namespace
}  // namespace game
