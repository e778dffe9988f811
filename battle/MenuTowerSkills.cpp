/*
 * Runs a menu made for one tower with skills, which raises a skill, sells the tower or moves its
 * flag. init fails without a tower or skills; otherwise it loads the file and shows the radius,
 * and get_callback_by_description maps button descriptions to actions. For skills and the sale, a
 * first tap shows a confirm button and the second acts and closes the menu. Skill levels are
 * stored on the tower, so prices, marks and raises read the same table. update follows the tower,
 * re-reads the gold each frame and closes the menu once the tower is gone.
 */
#include "battle/MenuTowerSkills.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "battle/GameLayer.h"
#include "battle/TowerMenuHelpers.h"
#include "core/LogOnce.h"
#include "core/TowerRadius.h"
#include "engine/scene/Director.h"
#include "framework/XmlLoader.h"
#include "player/ABTestHook.h"
#include "player/ScoreCounter.h"
#include "units/UnitBarracks.h"

namespace game {

using namespace towermenus;

namespace {

constexpr int kRows = 2;

// Indices start at 0 but node names at 1: row(0) is "skill1".
std::string row(int index) { return "skill" + std::to_string(index + 1); }

}  // namespace

IntrusivePtr<MenuTowerSkills> MenuTowerSkills::create(GameLayer* layer, Unit* tower) {
    return createInitialised<MenuTowerSkills>(layer, tower);
}

int MenuTowerSkills::gold() { return ScoreCounter::shared()->getMoney(mg::Resource::Level); }

int MenuTowerSkills::skillLevel(int index) const {
    Unit* bound = tower.get();
    if (!bound || index < 0) return 0;
    const std::vector<int>& levels = bound->getTowerSkillLevels();
    // An index past the end of the table counts as level 0, a skill not raised yet.
    return static_cast<size_t>(index) < levels.size() ? levels[static_cast<size_t>(index)] : 0;
}

// The cost entry at the current level is the price of the next raise. With costs 100, 150 and 200,
// level 1 gives 150, while level 3 lies past the end and gives 0.
int MenuTowerSkills::price(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= skills.size()) return 0;
    const std::vector<int>& cost = skills[static_cast<size_t>(index)].cost;
    const int level = skillLevel(index);
    return level >= 0 && static_cast<size_t>(level) < cost.size() ? cost[static_cast<size_t>(level)] : 0;
}

bool MenuTowerSkills::init(GameLayer* layer, Unit* bound) {
    if (!NodeExt_::init() || !bound) return false;
    skills = qxTowersInfo::shared()->getSkills(bound->name());
    if (skills.empty()) return false;

    {
        // The enclosing block ends the macros' life right after the load, so they do not reach
        // files loaded later. skills[0] exists because an empty list returned above; skills[1] is
        // read only when there are two.
        xmlLoader::macros::Temporal macros(
            {{"skill1", skills[0].name}, {"skill2", skills.size() > 1 ? skills[1].name : std::string()}});
        NodeExt::load(kFile);
    }
    tower = bound;
    gameLayer = layer;
    open = true;
    scheduleUpdate();

    show(getChildByPath("flag"), bound->getParamCollection().isExist("basePointFlagNode"));

    std::vector<int>& levels = bound->getTowerSkillLevels();
    // levels refers to the tower's own table. Zeros are written only when it is empty, so skills
    // raised through an earlier menu keep their levels.
    if (levels.empty()) levels.assign(skills.size(), 0);
    refreshMarks();

    setLabel(getChildByPath("sell/cost"),
             std::to_string(qxTowersInfo::shared()->getSellCost(bound->name(), bound->getLevel())));

    const std::string disableSell = ABTestHook::stringValue("DisableSellTower");
    if (!disableSell.empty()) {
        int64_t from = 0;
        const char* const end = disableSell.data() + disableSell.size();
        if (std::from_chars(disableSell.data(), end, from).ptr != end) {
            log_once("MenuTowerSkills: the A/B value DisableSellTower \"%s\" is no level index; selling stays",
                     disableSell.c_str());
        } else {
            const GameBoard* board = layer ? layer->getGameBoard() : nullptr;
            const int64_t index = board ? static_cast<int64_t>(std::min<uint64_t>(board->getLevel().getPrimaryIndex(),
                                                                                  std::numeric_limits<int32_t>::max()))
                                        : 0;
            // With the value 5, index 4 gives 5 > 5 and hides "sell", while index 5 gives 6 > 5
            // and shows it. An unreadable value leaves the item as the file set it.
            show(getChildByPath("sell"), index + 1 > from);
        }
    }

    if (layer)
        showRadius(layer->getObjectsNode(), bound->position(),
                   qxTowersInfo::shared()->radiusInPixels(bound->name(), bound->getLevel()));
    return true;
}

void MenuTowerSkills::refreshMarks() {
    for (int i = 0; i < kRows; ++i) {
        const int level = skillLevel(i);
        // Marks fill from the first up to the current level: at level 2, level_1 and level_2 are
        // on and later ones are off.
        for (int k = 1; k <= kMaxSkillLevel; ++k)
            show(getChildByPath(row(i) + "/level_" + std::to_string(k) + "/on"), k <= level);
        const int cost = price(i);
        setLabel(getChildByPath(row(i) + "/cost"), std::to_string(cost));
        // A price of 0, as after the last cost entry, hides the label together with its
        // background.
        show(getChildByPath(row(i) + "/cost"), cost != 0);
        show(getChildByPath(row(i) + "/cost_bg"), cost != 0);
    }
}

NodeExt::MenuCallback MenuTowerSkills::get_callback_by_description(const std::string& description) {
    // The callbacks hold the menu weakly, like the framework's own.
    engine::WeakPtr<MenuTowerSkills> self(this);
    // The tap takes a strong reference for the length of the action, so closing the menu cannot
    // destroy it midway. If the menu is already gone, the tap does nothing.
    auto with = [self](auto action) {
        return [self, action](engine::Object*) {
            if (IntrusivePtr<MenuTowerSkills> menu = lock(self)) action(*menu);
        };
    };
    if (description == "skill_1") return with([](MenuTowerSkills& m) { m.selectSkill(0); });
    if (description == "skill_2") return with([](MenuTowerSkills& m) { m.selectSkill(1); });
    if (description == "confirm_1" || description == "confirm_2") {
        const int index = description == "confirm_1" ? 0 : 1;
        return with([index](MenuTowerSkills& m) {
            // disappearance clears the tower, so a second tap during the closing effects stops
            // here.
            if (!m.tower) return;
            m.skill(index);
            m.disappearance();
        });
    }
    if (description == "sell")
        return with([](MenuTowerSkills& m) {
            if (!m.tower) return;
            show(m.getChildByPath("skill1/confirm"), false);
            show(m.getChildByPath("skill2/confirm"), false);
            show(m.getChildByPath("sell/confirm"), true);
            m.runEvent("hide_desc");
        });
    if (description == "confirm_sell")
        return with([](MenuTowerSkills& m) {
            m.sell();
            m.disappearance();
        });
    if (description == "flag")
        return with([](MenuTowerSkills& m) {
            if (!m.tower) return;
            m.flag();
            m.disappearance();
        });
    return nullptr;
}

void MenuTowerSkills::selectSkill(int index) {
    if (!tower) return;
    const int other = index == 0 ? 1 : 0;
    // The confirm button stays hidden when the skill is at its top level or the gold is short, but
    // the description below is shown either way. Hiding the other two confirm buttons leaves at
    // most one pending action.
    show(getChildByPath(row(index) + "/confirm"), skillLevel(index) < kMaxSkillLevel && gold() >= price(index));
    show(getChildByPath(row(other) + "/confirm"), false);
    show(getChildByPath("sell/confirm"), false);
    showDesc(index);
}

void MenuTowerSkills::showDesc(int index) {
    if (!tower || index < 0 || static_cast<size_t>(index) >= skills.size()) return;
    const TowerSkill& shown = skills[static_cast<size_t>(index)];
    setLabel(getChildByPath("desc/name"), shown.title);
    setLabel(getChildByPath("desc/text"), shown.desc);
    runEvent("show_desc");
    // The description goes to the side with more room: on a width of 1000, a menu at x 700 runs
    // "desc_left", and one at exactly 500 runs "desc_right".
    runEvent(position().x > engine::Director::shared().designSize().width / 2 ? "desc_left" : "desc_right");
}

void MenuTowerSkills::hideDesc() { runEvent("hide_desc"); }

void MenuTowerSkills::skill(int index) {
    IntrusivePtr<Unit> bound = lock(tower);
    if (!bound || index < 0 || index >= kRows || static_cast<size_t>(index) >= skills.size()) return;
    std::vector<int>& levels = bound->getTowerSkillLevels();
    if (static_cast<size_t>(index) >= levels.size()) return;
    const int level = levels[static_cast<size_t>(index)];
    const TowerSkill& raised = skills[static_cast<size_t>(index)];
    // Checked when the raise happens, not only when the confirm button was shown: the gold may have
    // gone since.
    if (level < 0 || level >= kMaxSkillLevel || static_cast<size_t>(level) >= raised.levels.size()) return;
    // Must be read before the level is raised, since price looks up the cost by the current level.
    const int cost = price(index);
    if (cost < 0 || gold() < cost) return;

    ScoreCounter::shared()->subMoney(mg::Resource::Level, cost, false, std::string());
    // A copy: a property may reload the tower, and the table is ours.
    const ParamCollection properties = raised.levels[static_cast<size_t>(level)];
    for (const auto& [key, value] : properties.values()) bound->setProperty(key, value);
    // A raise from level 1 applies the properties in levels[1] and stores 2 here. refreshMarks has
    // to follow, as it reads the stored level for the marks and the next price.
    levels[static_cast<size_t>(index)] = level + 1;
    refreshMarks();
    runEvent("on_upgrade");
}

void MenuTowerSkills::sell() {
    // Keeps the tower alive while the board removes it, since the menu itself holds it only
    // weakly.
    IntrusivePtr<Unit> bound = lock(tower);
    if (!bound) return;
    IntrusivePtr<GameLayer> layer = lock(gameLayer);
    if (GameBoard* board = layer ? layer->getGameBoard() : nullptr) board->removeTower(bound, true, false);
    runEvent("on_sale");
}

void MenuTowerSkills::flag() {
    // The cast gives null when the tower is gone or is of another kind, and nothing happens.
    if (auto* barracks = dynamic_cast<TowerSpawner*>(tower.get())) barracks->activateChangeBasePointMode();
}

void MenuTowerSkills::disappearance() {
    if (!open) return;
    const IntrusivePtr<engine::Node> keep(this);
    // Cleared before the event runs, so a nested call returns at the guard above. update stays
    // scheduled after closing and stops at the same flag.
    open = false;
    if (IntrusivePtr<GameLayer> layer = lock(gameLayer)) hideRadius(layer->getObjectsNode());
    tower = nullptr;
    runEvent("disappearance");
}

void MenuTowerSkills::update(float) {
    if (!open) return;
    Unit* bound = tower.get();
    // The tower went, or left its board, by another path than this menu.
    if (!bound || bound->isRemovedFromGameBoard() || !bound->getGameBoard()) {
        disappearance();
        return;
    }
    IntrusivePtr<GameLayer> layer = lock(gameLayer);
    if (layer && radiusTowerIsHidden()) showRadius(layer->getObjectsNode(), bound->position(), bound->getRadius());
    Scroller* scroller = layer ? layer->getScroller() : nullptr;
    setPosition(scroller ? scroller->convertToWorldSpace(bound->position()) : bound->position());
    // Gold is read anew each frame, so the rows follow the balance without an observer. At a price
    // of 150, 149 gives "grayscale" and 150 gives "default".
    const int money = gold();
    for (int i = 0; i < kRows; ++i) {
        const std::string shader = money < price(i) ? "grayscale" : "default";
        if (engine::Node* normal = getChildByPath(row(i) + "/normal")) xmlLoader::setProperty(normal, "shaderprogram", shader);
        if (engine::Node* normal = getChildByPath(row(i) + "/confirm/normal"))
            xmlLoader::setProperty(normal, "shaderprogram", shader);
    }
}

}  // namespace game
