// The bonus upgrade window over the controller's real model: where the rows go, the states the slots
// tell through their events, the selected step with its buy button and description, a locked item,
// redraws on any Violet change, and unlocking and buying steps through the window's buttons (saved on
// success, nothing changed on a shortage).

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Language.h"
#include "core/NodePaths.h"
#include "engine/testkit/LogCapture.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/WindowUpgradeBonuses.h"
#include "player/mg/SystemBonusUpgrade.h"
#include "tests/support/ControllerTest.h"
#include "tests/support/RecordEvent.h"
#include "tests/support/SampleAssetsTest.h"
#include "widgets/Text.h"
#include "widgets/qxMenuItem.h"

namespace game {
namespace {

using engine::testkit::LogCapture;
using mg::Resource;
using Lines = std::vector<std::string>;

Lines& slotEvents() { return testing_support::journal(); }

// "record" writes "row/slot mark" for the slot it runs on.
class SlotRecordEvent : public testing_support::RecordEvent {
public:
    TDG_CREATE_FUNC(SlotRecordEvent)
    void execute(NodeExt* owner) override {
        engine::Node* slot = owner->as_node_pointer();
        engine::Node* row = slot->parent() ? slot->parent()->parent() : nullptr;
        slotEvents().push_back((row ? row->name() : std::string("?")) + "/" + slot->name() + " " + mark);
    }
};

class WindowUpgradeBonusesTest : public testing_support::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"bonus_window"});
        testing_support::bookRecordEvent<SlotRecordEvent>();
        // The texts of the fixture's pack; the game makes the instance at start-up.
        Language::shared();
        started();
    }
    void TearDown() override {
        window = nullptr;
        ControllerTest::TearDown();
    }

    static mg::ModelBonusUpgrade& model(const std::string& name) {
        return *BaseController::shared()->getUser()->system_bonus_upgrade->models.at(name);
    }
    static int money(Resource::Id r) { return ScoreCounter::shared()->getMoney(r); }
    static void setMoney(Resource::Id r, int v) { ScoreCounter::shared()->setMoney(r, v, false); }

    void open() {
        window = xmlLoader::load_node<WindowUpgradeBonuses>("window.xml");
        ASSERT_TRUE(window);
    }
    engine::Node* at(const std::string& path) const { return getNodeByPath(window.get(), path); }
    engine::Node* row(const std::string& item) const { return findNodeWithName(window.get(), item); }
    std::string text(engine::Node* node) const {
        auto* label = dynamic_cast<engine::ui::Text*>(node);
        return label ? label->string() : "<no text>";
    }
    std::string textAt(engine::Node* root, const std::string& path) const { return text(getNodeByPath(root, path)); }
    // Presses the menu item: its callback as the node file wired it.
    static void press(engine::Node* node) {
        auto* item = dynamic_cast<qxMenuItem*>(node);
        ASSERT_TRUE(item && item->callback());
        item->callback()(item);
    }
    void pressSlot(const std::string& item, int slot) { press(getNodeByPath(row(item), "levels/" + std::to_string(slot))); }
    // The events the item's slots ran since the journal was cleared.
    static Lines eventsOf(const std::string& item) {
        Lines lines;
        for (const std::string& line : slotEvents())
            if (line.rfind(item + "/", 0) == 0) lines.push_back(line.substr(item.size() + 1));
        return lines;
    }
    static bool saved() {
        return std::filesystem::exists(BaseController::PATH_TO_USER);
    }
    static void forgetSaves() { std::filesystem::remove(BaseController::PATH_TO_USER); }

    IntrusivePtr<WindowUpgradeBonuses> window;
};

TEST_F(WindowUpgradeBonusesTest, RowsTakeTheirPlacesInNameOrderSkippingItemsWithoutARow) {
    open();
    auto* scroll = findNodeWithName<engine::ui::ScrollView>(window.get(), "scroll");
    ASSERT_TRUE(scroll);
    // Three items of 208 each, although only two have a row.
    EXPECT_EQ(scroll->innerContainerSize().width, 990);
    EXPECT_EQ(scroll->innerContainerSize().height, 624);
    EXPECT_FLOAT_EQ(row("bonusitem_dynamite")->position().y, 624 - 96);
    EXPECT_FLOAT_EQ(row("bonusitem_medic")->position().y, 624 - 96 - 200);
    // Two rows: nothing to scroll.
    EXPECT_FALSE(scroll->isTouchEnabled());
    // Unselected: no buy button.
    EXPECT_EQ(window->getSelectedLevel(), -1);
    EXPECT_FALSE(findNodeWithName(window.get(), "upgrade")->isVisible());
}

TEST_F(WindowUpgradeBonusesTest, SlotsTellBoughtStepsAndWhetherTheNextCanBePaid) {
    struct Row {
        int violet;
        bool canUpgrade;
    };
    // Dynamite's third step costs 30 violet.
    const Row rows[] = {{1000, true}, {30, true}, {29, false}, {0, false}};
    model("bonusitem_dynamite").level = 2;
    open();
    for (const Row& r : rows) {
        SCOPED_TRACE(std::to_string(r.violet) + " violet");
        slotEvents().clear();
        setMoney(Resource::Violet, r.violet);
        Lines expected = {"1 upgraded", "2 upgraded", "3 not_upgraded"};
        if (r.canUpgrade) expected.push_back("3 can_upgrade");
        expected.insert(expected.end(), {"4 not_upgraded", "5 not_upgraded"});
        EXPECT_EQ(eventsOf("bonusitem_dynamite"), expected);
    }
    // Every slot shows its own step's violet price.
    for (int slot = 1; slot <= 5; ++slot)
        EXPECT_EQ(textAt(row("bonusitem_dynamite"), "levels/" + std::to_string(slot) + "/price_layout/value"),
                  std::to_string(slot * 10));
}

TEST_F(WindowUpgradeBonusesTest, TheBuyButtonShowsOnlyForTheNextStepToBuy) {
    model("bonusitem_dynamite").level = 2;
    setMoney(Resource::Violet, 1000);
    open();
    engine::Node* upgrade = findNodeWithName(window.get(), "upgrade");

    slotEvents().clear();
    pressSlot("bonusitem_dynamite", 3);
    EXPECT_EQ(window->getSelectedBonus(), "bonusitem_dynamite");
    EXPECT_EQ(window->getSelectedLevel(), 3);
    EXPECT_TRUE(upgrade->isVisible());
    EXPECT_EQ(textAt(upgrade, "normal/price_layout/value"), "30");
    EXPECT_NE(std::find(slotEvents().begin(), slotEvents().end(), "bonusitem_dynamite/3 selected"), slotEvents().end());
    EXPECT_EQ(text(findNodeWithName(window.get(), "bonus_name")), "Dynamite");

    pressSlot("bonusitem_dynamite", 2);
    EXPECT_EQ(window->getSelectedLevel(), 2);
    EXPECT_FALSE(upgrade->isVisible());
    pressSlot("bonusitem_dynamite", 5);
    EXPECT_FALSE(upgrade->isVisible()) << "a later step is not the next one";

    // Selections that name no step keep the one there was.
    const char* bad[] = {"name:show_info,bonus:bonusitem_dynamite,level:6",
                         "name:show_info,bonus:bonusitem_dynamite,level:0",
                         "name:show_info,bonus:bonusitem_dynamite,level:-1",
                         "name:show_info,bonus:bonusitem_dynamite,level:x",
                         "name:show_info,bonus:bonusitem_dynamite",
                         "name:show_info,bonus:bonusitem_nuke,level:1",
                         "name:show_info,level:1"};
    LogCapture log;
    for (const char* description : bad) {
        SCOPED_TRACE(description);
        NodeExt::MenuCallback callback = window->get_callback_by_description(description);
        ASSERT_TRUE(callback);
        callback(nullptr);
        EXPECT_EQ(window->getSelectedBonus(), "bonusitem_dynamite");
        EXPECT_EQ(window->getSelectedLevel(), 5);
    }
    // Each is logged once ("x" reads as 0, so it says what level 0 said).
    EXPECT_EQ(log.count("the selection stays"), 6);
    // A first pair that is another name is no selection.
    EXPECT_FALSE(window->get_callback_by_description("name:show_information,bonus:bonusitem_dynamite,level:3"));
}

TEST_F(WindowUpgradeBonusesTest, ALockedItemShowsItsUnlockPriceAndStillItsSlots) {
    setMoney(Resource::Violet, 1000);
    slotEvents().clear();
    open();
    engine::Node* medic = row("bonusitem_medic");
    EXPECT_FALSE(getNodeByPath(medic, "levels")->isVisible());
    EXPECT_TRUE(getNodeByPath(medic, "unlock")->isVisible());
    EXPECT_EQ(textAt(medic, "unlock/label"), "Medic upgrades");
    EXPECT_EQ(textAt(medic, "unlock/price_layout/value"), "40");
    EXPECT_EQ(eventsOf("bonusitem_medic"), (Lines{"1 not_upgraded", "1 can_upgrade", "2 not_upgraded"}));
    // An unlocked item shows its slots and hides its unlock part.
    EXPECT_TRUE(getNodeByPath(row("bonusitem_dynamite"), "levels")->isVisible());
    EXPECT_FALSE(getNodeByPath(row("bonusitem_dynamite"), "unlock")->isVisible());
}

TEST_F(WindowUpgradeBonusesTest, AnyChangeOfVioletRedraws) {
    open();
    engine::Node* score = findNodeWithName(window.get(), "score_violet");
    EXPECT_EQ(text(score), "0");
    slotEvents().clear();
    // Gained anywhere, here as a reward would.
    ScoreCounter::shared()->addMoney(Resource::Violet, 10, false);
    EXPECT_EQ(text(score), "10");
    EXPECT_EQ(eventsOf("bonusitem_dynamite")[1], "1 can_upgrade");
    ScoreCounter::shared()->subMoney(Resource::Violet, 5, false, "");
    EXPECT_EQ(text(score), "5");

    // A window that is gone hears nothing more.
    window = nullptr;
    slotEvents().clear();
    setMoney(Resource::Violet, 50);
    EXPECT_TRUE(slotEvents().empty());
}

TEST_F(WindowUpgradeBonusesTest, TheDescriptionIsAFormatWithOneText) {
    struct Row {
        const char* format;
        const char* expected;
    };
    const Row rows[] = {
        {"Damage +%s", "Damage +5.00"},
        {"%s", "5.00"},
        {"100%% %s", "100% 5.00"},
        // Refused: the text, a space, the value.
        {"Damage %d", "Damage %d 5.00"},
        {"%n", "%n 5.00"},
        {"%s and %s", "%s and %s 5.00"},
        {"no value", "no value 5.00"},
    };
    for (const Row& r : rows) EXPECT_EQ(describeBonusStep(r.format, "5.00"), r.expected) << r.format;

    // In the window: dynamite's first step adds 5 damage; its second step's text asks for a number.
    open();
    engine::Node* desc = findNodeWithName(window.get(), "bonus_desc");
    pressSlot("bonusitem_dynamite", 1);
    EXPECT_EQ(text(desc), "Damage +5.00");
    pressSlot("bonusitem_dynamite", 2);
    EXPECT_EQ(text(desc), "Damage %d%% 20.00");
}

TEST_F(WindowUpgradeBonusesTest, BuyingAStepSavesAndAShortageChangesNothing) {
    model("bonusitem_dynamite").level = 2;
    // The third step costs 30 violet and 100 gold.
    setMoney(Resource::Violet, 29);
    setMoney(Resource::Crystals, 500);
    open();
    pressSlot("bonusitem_dynamite", 3);
    engine::Node* upgrade = findNodeWithName(window.get(), "upgrade");
    forgetSaves();
    slotEvents().clear();

    press(upgrade);
    EXPECT_EQ(model("bonusitem_dynamite").level, 2);
    EXPECT_EQ(money(Resource::Violet), 29);
    EXPECT_EQ(money(Resource::Crystals), 500);
    EXPECT_FALSE(saved());
    EXPECT_TRUE(slotEvents().empty());
    EXPECT_TRUE(upgrade->isVisible());

    setMoney(Resource::Violet, 100);
    slotEvents().clear();
    press(upgrade);
    EXPECT_EQ(model("bonusitem_dynamite").level, 3);
    EXPECT_EQ(money(Resource::Violet), 70);
    EXPECT_EQ(money(Resource::Crystals), 400);
    EXPECT_TRUE(saved());
    EXPECT_EQ(UserData::shared()->get_string("scores_9"), "70");
    // Redrawn from the notification, then the bought slot's own event; the selection stays.
    const Lines events = eventsOf("bonusitem_dynamite");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "3 on_upgrade");
    EXPECT_NE(std::find(events.begin(), events.end(), "3 upgraded"), events.end());
    EXPECT_NE(std::find(events.begin(), events.end(), "4 can_upgrade"), events.end());
    EXPECT_EQ(window->getSelectedLevel(), 3);
    EXPECT_FALSE(upgrade->isVisible());
}

TEST_F(WindowUpgradeBonusesTest, UnlockingSavesAndAShortageChangesNothing) {
    setMoney(Resource::Violet, 39);
    open();
    engine::Node* medic = row("bonusitem_medic");
    forgetSaves();

    press(getNodeByPath(medic, "unlock/button"));
    EXPECT_FALSE(model("bonusitem_medic").unlock);
    EXPECT_EQ(money(Resource::Violet), 39);
    EXPECT_FALSE(saved());
    EXPECT_TRUE(getNodeByPath(medic, "unlock")->isVisible());

    setMoney(Resource::Violet, 100);
    press(getNodeByPath(medic, "unlock/button"));
    EXPECT_TRUE(model("bonusitem_medic").unlock);
    EXPECT_EQ(money(Resource::Violet), 60);
    EXPECT_TRUE(saved());
    EXPECT_TRUE(getNodeByPath(medic, "levels")->isVisible());
    EXPECT_FALSE(getNodeByPath(medic, "unlock")->isVisible());
}


// The sample window over the sample data and texts.
class SampleBonusWindowTest : public testing_support::BasicSampleTextsTest<testing_support::ControllerTest> {
protected:
    void SetUp() override {
        BasicSampleTextsTest::SetUp();
        Language::shared();
        started();
    }
};

TEST_F(SampleBonusWindowTest, TheSampleWindowShowsTheSampleItems) {
    ScoreCounter::shared()->setMoney(Resource::Violet, 100, false);
    IntrusivePtr<WindowUpgradeBonuses> window = xmlLoader::load_node<WindowUpgradeBonuses>("ini/windows/bonus_upgrades.xml");
    ASSERT_TRUE(window);
    auto* scroll = findNodeWithName<engine::ui::ScrollView>(window.get(), "scroll");
    ASSERT_TRUE(scroll);
    // Four items: a container of 4 x 208, rows from its top, and something to scroll.
    EXPECT_EQ(scroll->innerContainerSize().height, 832);
    const char* items[] = {"bonusitem_dynamite", "bonusitem_ice", "bonusitem_laser", "bonusitem_medic"};
    for (int r = 0; r < 4; ++r)
        EXPECT_FLOAT_EQ(findNodeWithName(scroll, items[r])->position().y, 832 - 96 - 200 * r) << items[r];
    EXPECT_TRUE(scroll->isTouchEnabled());

    engine::Node* medic = findNodeWithName(scroll, "bonusitem_medic");
    EXPECT_TRUE(getNodeByPath(medic, "unlock")->isVisible());
    EXPECT_FALSE(getNodeByPath(medic, "levels")->isVisible());
    auto textAt = [](engine::Node* root, const std::string& path) {
        auto* label = dynamic_cast<engine::ui::Text*>(getNodeByPath(root, path));
        return label ? label->string() : std::string("<no ui text>");
    };
    EXPECT_EQ(textAt(medic, "unlock/price_layout/value"), "60");
    EXPECT_EQ(textAt(findNodeWithName(scroll, "bonusitem_dynamite"), "levels/2/price_layout/value"), "45");

    // The first step of dynamite adds 10 % damage.
    NodeExt::MenuCallback select = window->get_callback_by_description("name:show_info,bonus:bonusitem_dynamite,level:1");
    ASSERT_TRUE(select);
    select(nullptr);
    engine::Node* upgrade = findNodeWithName(window.get(), "upgrade");
    EXPECT_TRUE(upgrade->isVisible());
    EXPECT_EQ(textAt(upgrade, "normal/price_layout/value"), "20");
    auto* desc = dynamic_cast<Text*>(findNodeWithName(window.get(), "bonus_desc"));
    ASSERT_TRUE(desc);
    EXPECT_EQ(desc->string(), "Damage +10.00%");
}

}  // namespace
}  // namespace game
