// Menus: hit testing of visible, enabled items first to last; select, unselect and activate through a
// touch; the itemForTouch override; a disabled menu; swallowing; and image menu items.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Create.h"
#include "engine/events/EventDispatcher.h"
#include "engine/menu/ImageMenuItem.h"
#include "engine/menu/LabelMenuItem.h"
#include "engine/menu/Menu.h"
#include "engine/scene/Director.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "engine/text/Label.h"

using namespace engine;

namespace {

using Log = std::vector<std::string>;

// Each override logs before calling the base class, so "A:activate" comes ahead of the
// "callback:A" that the base activation triggers.
class LoggingItem : public MenuItem {
public:
    static LoggingItem* make(const std::string& name, const Vec2& pos, Log* log) {
        auto* item = new LoggingItem;
        item->log_ = log;
        item->setName(name);
        item->setContentSize(Size(100, 50));
        item->setPosition(pos);
        item->setCallback([log](Object* sender) { log->push_back("callback:" + dynamic_cast<Node*>(sender)->name()); });
        // The item is handed over without an owning reference, so the caller must add it to a
        // parent or retain it to keep it.
        item->autorelease();
        return item;
    }
    void selected() override {
        // Log entries carry the node name, which lets all items share one list and keeps their
        // relative order visible.
        log_->push_back(name() + ":selected");
        MenuItem::selected();
    }
    void unselected() override {
        log_->push_back(name() + ":unselected");
        MenuItem::unselected();
    }
    void activate() override {
        log_->push_back(name() + ":activate");
        MenuItem::activate();
    }

private:
    Log* log_ = nullptr;
};

// Tries its items from last to first, as a game menu whose later items are drawn on top does.
class TopFirstMenu : public Menu {
public:
    static TopFirstMenu* make() { return engine::create<TopFirstMenu>(); }
    // Visibility and the enabled flag are deliberately left out of this test, so a hidden item can
    // be returned. The touch goes from screen to world through the camera, then into the item's
    // own space, where its area starts at (0, 0) whatever its position.
    MenuItem* itemForTouch(const Touch* touch, const Camera* camera) override {
        const auto& items = children();
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            auto* item = dynamic_cast<MenuItem*>(*it);
            // Children that are not menu items are passed over.
            if (!item) continue;
            Vec2 local = item->worldToNodeTransform().apply(camera->worldPoint(touch->location()));
            if (Rect(0, 0, item->contentSize().width, item->contentSize().height).containsPoint(local)) return item;
        }
        return nullptr;
    }
};

class MenuTest : public testkit::SceneTest {
protected:
    // A covers x 50..150, B 100..200 (they overlap on 100..150), C is hidden, D disabled; all at y 75..125.
    Menu* fill(Menu* menu) {
        // Positions are centres: A at x 100 with width 100 reaches from 50 to 150, and height 50
        // around y 100 gives 75 to 125.
        a = LoggingItem::make("A", Vec2(100, 100), &log);
        b = LoggingItem::make("B", Vec2(150, 100), &log);
        c = LoggingItem::make("C", Vec2(400, 100), &log);
        d = LoggingItem::make("D", Vec2(600, 100), &log);
        c->setVisible(false);
        d->setEnabled(false);
        // The order of adding is the order of hit testing, which decides who gets the overlap of A
        // and B.
        for (MenuItem* item : {a, b, c, d}) menu->addChild(item);
        scene->addChild(menu);
        return menu;
    }

    // Items, callbacks and test lambdas all write here, so a test clears it before checking a
    // further step.
    Log log;
    LoggingItem *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
};

// An empty expected list means that no item was called at all, not even selected.
struct TapRow {
    const char* name;
    Vec2 at;
    Log expected;
};

TEST_F(MenuTest, HitTestsVisibleEnabledItemsFirstToLast) {
    Menu* menu = fill(Menu::create());
    // A completed tap unselects the item before activating it. The point (200, 125) is the far
    // corner of B, so the maximum edges count as inside; (125, 130) lies within the x range of A
    // and B but 5 units beyond their y range.
    const TapRow rows[] = {
        {"inside A only", Vec2(60, 100), {"A:selected", "A:unselected", "A:activate", "callback:A"}},
        {"the overlap goes to the first child", Vec2(125, 100), {"A:selected", "A:unselected", "A:activate", "callback:A"}},
        {"inside B only, on its edge", Vec2(200, 125), {"B:selected", "B:unselected", "B:activate", "callback:B"}},
        {"a hidden item is skipped", Vec2(400, 100), {}},
        {"a disabled item is skipped", Vec2(600, 100), {}},
        {"outside every item", Vec2(125, 130), {}},
    };
    for (const TapRow& row : rows) {
        SCOPED_TRACE(row.name);
        log.clear();
        host.tap(row.at);
        EXPECT_EQ(log, row.expected);
        // No selection may remain once the finger is up, whether or not an item was hit.
        EXPECT_EQ(menu->selectedItem(), nullptr);
    }
}

TEST_F(MenuTest, MovingBetweenItemsMovesTheSelectionAndCancelActivatesNothing) {
    Menu* menu = fill(Menu::create());
    host.touchDown(1, Vec2(60, 100));
    EXPECT_EQ(menu->selectedItem(), a);
    // x 180 is past the end of A at 150 and inside B, so the selection moves. At y 300 nothing is
    // hit and B is unselected, yet the touch stays tracked and can select B again at x 190. The
    // item under the finger at release is activated, not the one first pressed.
    host.touchMove(1, Vec2(180, 100));
    EXPECT_EQ(menu->selectedItem(), b);
    host.touchMove(1, Vec2(180, 300));
    EXPECT_EQ(menu->selectedItem(), nullptr);
    host.touchMove(1, Vec2(190, 100));
    host.touchUp(1, Vec2(190, 100));
    EXPECT_EQ(log, (Log{"A:selected", "A:unselected", "B:selected", "B:unselected", "B:selected", "B:unselected",
                        "B:activate", "callback:B"}));

    log.clear();
    // Cancelling unselects A, with neither an activate nor a callback entry.
    host.touchDown(2, Vec2(60, 100));
    host.touchCancel(2);
    EXPECT_EQ(log, (Log{"A:selected", "A:unselected"}));
}

TEST_F(MenuTest, AnItemForTouchOverrideIsHonoured) {
    fill(TopFirstMenu::make());
    host.tap(Vec2(125, 100));
    EXPECT_EQ(log, (Log{"B:selected", "B:unselected", "B:activate", "callback:B"}));
    log.clear();
    // C is hidden, and the stock menu skips it. Here it is activated, which shows that the menu
    // does not filter the override's answer again.
    host.tap(Vec2(400, 100));
    EXPECT_EQ(log, (Log{"C:selected", "C:unselected", "C:activate", "callback:C"})) << "the override decides";
}

TEST_F(MenuTest, TheMenuSwallowsWhatItTakesAndADisabledOrHiddenMenuTakesNothing) {
    Node* behind = Node::create();
    scene->addChild(behind);
    auto* l = TouchOneByOneListener::create();
    // Returning false means this listener claims no touch; it just records that one got past the
    // menu.
    l->onBegan = [&](Touch*, Event*) {
        log.push_back("behind:began");
        return false;
    };
    Director::shared().dispatcher().addListener(l, behind);
    Menu* menu = fill(Menu::create());

    host.tap(Vec2(60, 100));
    EXPECT_EQ(log, (Log{"A:selected", "A:unselected", "A:activate", "callback:A"})) << "swallowed";

    log.clear();
    host.tap(Vec2(125, 130));
    EXPECT_EQ(log, (Log{"behind:began"})) << "a touch on no item passes on";

    log.clear();
    menu->setEnabled(false);
    host.tap(Vec2(60, 100));
    EXPECT_EQ(log, (Log{"behind:began"}));

    log.clear();
    menu->setEnabled(true);
    Node* holder = Node::create();
    scene->addChild(holder);
    // Removal drops the parent's reference, so the extra retain keeps the menu alive until holder
    // has taken its own.
    menu->retain();
    menu->removeFromParentAndCleanup(false);
    holder->addChild(menu);
    menu->release();
    // The menu's own visible flag is untouched; its parent alone is hidden.
    holder->setVisible(false);
    host.tap(Vec2(60, 100));
    EXPECT_EQ(log, (Log{"behind:began"})) << "an invisible ancestor hides the menu from touches";
}

TEST_F(MenuTest, OneTouchAtATime) {
    fill(Menu::create());
    host.touchDown(1, Vec2(60, 100));
    // The second finger lands on B while the first is held on A. It must be ignored entirely, and
    // its release must not disturb the first touch, which still activates A.
    host.touchDown(2, Vec2(180, 100));
    host.touchUp(2, Vec2(180, 100));
    host.touchUp(1, Vec2(60, 100));
    EXPECT_EQ(log, (Log{"A:selected", "A:unselected", "A:activate", "callback:A"}));
}

TEST_F(MenuTest, AnItemMayRemoveItsMenuOrReplaceItsCallbackWhileActivating) {
    Menu* menu = fill(Menu::create());
    // The callback replaces itself and then still reads its captured menu, so the running function
    // has to stay alive after the stored one is overwritten. "second" must not appear: the
    // replacement is stored for a later activation, not run in this one.
    a->setCallback([&](Object*) {
        log.push_back("first");
        a->setCallback([&](Object*) { log.push_back("second"); });
        menu->removeFromParentAndCleanup(true);  // the scene held the menu; the dispatcher keeps it alive
    });
    host.tap(Vec2(60, 100));
    EXPECT_EQ(log, (Log{"A:selected", "A:unselected", "A:activate", "first"}));
    EXPECT_EQ(scene->childCount(), 0u);
}

TEST_F(MenuTest, LeavingTheStageDropsATrackedTouch) {
    Menu* menu = fill(Menu::create());
    host.touchDown(1, Vec2(60, 100));
    // Exit has to unselect A and forget the finger, so the later release finds nothing to
    // activate. The hooks are called directly, which leaves the menu in the scene for the second
    // tap.
    menu->onExit();
    menu->onEnter();
    host.touchUp(1, Vec2(60, 100));
    EXPECT_EQ(log, (Log{"A:selected", "A:unselected"}));
    log.clear();
    host.tap(Vec2(60, 100));
    EXPECT_EQ(log, (Log{"A:selected", "A:unselected", "A:activate", "callback:A"})) << "not stuck tracking";
}

TEST_F(MenuTest, ImageMenuItemShowsTheImageOfItsState) {
    // The three images are plain nodes, and just the normal one gets a size, so the item's size
    // can come from nowhere else.
    Node* normal = Node::create();
    normal->setContentSize(Size(80, 40));
    Node* selected = Node::create();
    Node* disabled = Node::create();
    int clicks = 0;
    ImageMenuItem* item = ImageMenuItem::create(normal, selected, disabled, [&](Object*) { ++clicks; });
    item->setPosition(Vec2(100, 100));
    Menu* menu = Menu::createWithItems({item});
    scene->addChild(menu);

    EXPECT_EQ(item->contentSize(), Size(80, 40)) << "the normal image's size";
    // The rectangle is centred on the position: 100 - 80/2 = 60 and 100 - 40/2 = 80.
    EXPECT_EQ(item->rect(), Rect(60, 80, 80, 40));
    EXPECT_EQ(normal->parent(), item);
    // Reads the flags afresh on each call, in the order normal, selected, disabled.
    auto shown = [&] {
        return std::vector<bool>{normal->isVisible(), selected->isVisible(), disabled->isVisible()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));

    host.touchDown(0, Vec2(100, 100));
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    host.touchUp(0, Vec2(100, 100));
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(clicks, 1);

    item->setEnabled(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    // Called directly, bypassing the menu's hit test, so the item itself has to refuse while
    // disabled.
    item->activate();
    EXPECT_EQ(clicks, 1) << "a disabled item does not call back";

    // Empty slots: the normal image stays up whatever the state.
    ImageMenuItem* bare = ImageMenuItem::create(Node::create(), nullptr, nullptr);
    bare->selected();
    bare->setEnabled(false);
    EXPECT_TRUE(bare->normalImage()->isVisible());
    // Clearing a slot also detaches the old image from the item, hence no children. An item with
    // all three slots empty can still be created.
    bare->setNormalImage(nullptr);
    EXPECT_EQ(bare->childCount(), 0u);
    EXPECT_TRUE(ImageMenuItem::create(nullptr, nullptr, nullptr));
}

TEST_F(MenuTest, LabelMenuItemTakesItsLabelsSizeAndGreysOutWhenDisabled) {
    int clicks = 0;
    Label* label = Label::createWithSystemFont("Play", "Arial", 20);
    LabelMenuItem* item = LabelMenuItem::create(label, [&](Object*) { ++clicks; });
    ASSERT_TRUE(item);
    EXPECT_EQ(item->label(), label);
    EXPECT_EQ(label->parent(), item);
    EXPECT_EQ(item->contentSize(), Size(40, 25)) << "four characters of a 20-point system font";
    // The item must resize with its text: eight characters at 10 units each give 80, while the
    // height stays 25.
    item->setString("Continue");
    EXPECT_EQ(item->contentSize(), Size(80, 25));

    item->setPosition(Vec2(300, 300));
    scene->addChild(Menu::createWithItems({item}));
    // With the old width of 40 the item would end at x 320, so a hit at 335 proves that the touch
    // area follows the new string.
    host.tap(Vec2(335, 310));  // inside the 80 x 25 rect centred on (300, 300)
    EXPECT_EQ(clicks, 1);

    // A colour other than the default is set first, so restoring it on enabling can be told apart
    // from a reset to the default.
    label->setColor(Color3B(10, 200, 30));
    item->setEnabled(false);
    EXPECT_EQ(label->color(), Color3B(126, 126, 126));
    host.tap(Vec2(300, 300));
    EXPECT_EQ(clicks, 1);
    item->setEnabled(true);
    EXPECT_EQ(label->color(), Color3B(10, 200, 30)) << "the colour before disabling comes back";

    // The capture starts here so that lines logged earlier in the test cannot satisfy the check.
    // Both failed creations must return null, and at least one must log under the class name.
    testkit::LogCapture capture;
    EXPECT_FALSE(LabelMenuItem::create(nullptr));
    EXPECT_FALSE(LabelMenuItem::create(label)) << "the label already belongs to an item";
    EXPECT_TRUE(capture.contains("LabelMenuItem"));
}

}  // namespace
