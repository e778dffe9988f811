/*
 * Binds one built tower at a time to a reusable menu and turns taps into upgrade, sale or flag
 * requests. setUnit must come before each appearance, because disappearance drops the tower;
 * closed then makes the upgrade and sell handlers ignore late taps. Both actions share
 * confirmButton, so a first tap sets its callback and position anew, and upgradeConfirmShown and
 * sellConfirmShown tell onChangeMoney whether the gold may swap it. onChangeMoney picks buttons by
 * price, then checkLockedUpgrade overrides that choice by level. update moves the open menu with
 * its tower.
 */
#include "battle/MenuTower.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "battle/GameLayer.h"
#include "battle/TowerMenuHelpers.h"
#include "battle/TutorialManager.h"
#include "core/Config.h"
#include "core/Convert.h"
#include "core/Language.h"
#include "core/LogOnce.h"
#include "core/TowerRadius.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"
#include "player/ABTestHook.h"
#include "player/ScoreCounter.h"
#include "units/UnitBarracks.h"
#include "units/qxTowersInfo.h"

namespace game {

using namespace towermenus;

namespace {

int gold() { return ScoreCounter::shared()->getMoney(mg::Resource::Level); }

}  // namespace

IntrusivePtr<MenuTower> MenuTower::create(GameLayer* layer) { return createInitialised<MenuTower>(layer); }

MenuTower::~MenuTower() {
    // disappearance normally removes the observer; this covers a menu destroyed while still open,
    // whose callback holds a bare this.
    if (observing) ScoreCounter::shared()->observer(mg::Resource::Level).remove(objectId());
}

bool MenuTower::init(GameLayer* layer) {
    gameLayer = layer;
    if (!ScrollMenu::init()) return false;
    const std::string path = std::string(kFolder) + "/" + kFile;
    if (engine::FileSystem::shared().exists(path)) NodeExt::load(kFolder, kFile);
    else log_once("MenuTower: no %s; built towers offer no menu", path.c_str());

    upgradeButton = getMenuItemByName("upgrade");
    upgradeButtonUn = getMenuItemByName("upgrade_un");
    confirmButton = getMenuItemByName("confirm");
    confirmButtonUn = getMenuItemByName("confirm_un");
    sellButton = getMenuItemByName("sell");
    lockButton = getMenuItemByName("lock");
    flagButton = getMenuItemByName("flag");
    // These are the items that update keeps within the screen's height; flagButton is not among
    // them. Items the file lacks are left out, so update can dereference each entry without a
    // check.
    for (const IntrusivePtr<engine::MenuItem>& item :
         {upgradeButton, upgradeButtonUn, confirmButton, confirmButtonUn, sellButton, lockButton})
        if (item) itemsOnScreen.push_back(item);

    // The confirm buttons get no callback here: activateUpgrade and activateSell set it to match
    // what is being confirmed.
    setItemCallback(upgradeButton.get(), [this](engine::Object* sender) { activateUpgrade(sender, true); });
    setItemCallback(upgradeButtonUn.get(), [this](engine::Object* sender) { activateUpgrade(sender, false); });
    setItemCallback(sellButton.get(), [this](engine::Object* sender) { activateSell(sender, true); });
    setItemCallback(lockButton.get(), [this](engine::Object* sender) { lockClick(sender); });
    setItemCallback(flagButton.get(), [this](engine::Object* sender) { flagClick(sender); });

    desc = getChildByName("desc");
    if (desc) {
        descName = desc->childByName("name");
        descText = desc->childByName("text");
        descDmg = desc->childByName("dmg");
        descRng = desc->childByName("rng");
        descSpd = desc->childByName("spd");
    }

    const std::string disableSell = ABTestHook::stringValue("DisableSellTower");
    int64_t from = 0;
    const char* const end = disableSell.data() + disableSell.size();
    // The whole text must be consumed to count as a number: "12" is readable, while "12a" stops at
    // the letter and is not.
    const bool readable = !disableSell.empty() && std::from_chars(disableSell.data(), end, from).ptr == end;
    if (!disableSell.empty() && !readable)
        log_once("MenuTower: the A/B value DisableSellTower \"%s\" is no level index; the sell button keeps its look",
                 disableSell.c_str());
    if (readable && sellButton) {
        const GameBoard* board = layer ? layer->getGameBoard() : nullptr;
        // The index is capped at the 32-bit maximum before the cast, so the + 1 below cannot
        // overflow. Without a board it is 0.
        const int64_t index = board ? static_cast<int64_t>(std::min<uint64_t>(board->getLevel().getPrimaryIndex(),
                                                                              std::numeric_limits<int32_t>::max()))
                                    : 0;
        // With the value 3, index 2 gives 3 > 3 and hides the button, while index 3 gives 4 > 3
        // and shows it.
        sellButton->setVisible(index + 1 > from);
    }
    setVisible(false);
    return true;
}

unsigned MenuTower::upgradePrice() const {
    // The table is asked for the level being bought: a tower at level 2 is priced at 3. Without a
    // tower the price is 0.
    return tower ? qxTowersInfo::shared()->getCost(tower->name(), tower->getLevel() + 1) : 0;
}

void MenuTower::setUnit(const IntrusivePtr<Unit>& unit) {
    tower = unit;
    if (!tower) return;
    const std::string price = std::to_string(upgradePrice());
    if (upgradeButton) setLabel(upgradeButton->childByName("cost"), price);
    if (upgradeButtonUn) setLabel(upgradeButtonUn->childByName("cost"), price);
    if (sellButton)
        setLabel(sellButton->childByName("cost"),
                 std::to_string(qxTowersInfo::shared()->getSellCost(tower->name(), tower->getLevel())));
    // The field position is only a starting point; once updates run, update replaces it with the
    // position on the screen.
    setPosition(tower->position());
    buildDescription(tower->getLevel());
}

void MenuTower::buildDescription(unsigned level) {
    if (!tower) return;
    qxTowersInfo* info = qxTowersInfo::shared();
    const std::string name = tower->name();
    // activateUpgrade asks for the level after the current one. The cap keeps the lookup within
    // the tower's own levels: with a maximum of 4, a request for 5 shows the numbers of 4.
    const unsigned shown = std::min(level, tower->getMaxLevel());
    setLabel(descName.get(), Language::shared()->string(name + "_name"));
    setLabel(descDmg.get(), std::to_string(info->get_dmg(name, shown)));
    setLabel(descRng.get(), std::to_string(info->get_rng(name, shown)));
    setLabel(descSpd.get(), std::to_string(info->get_spd(name, shown)));
    // The text is read at level 1 whatever level is shown; only the damage, range and speed labels
    // follow the level.
    setLabel(descText.get(), info->get_desc(name, 1));
}

void MenuTower::hideConfirmButtons() {
    show(confirmButton.get(), false);
    show(confirmButtonUn.get(), false);
}

void MenuTower::appearance() {
    setEnabled(true);
    setVisible(true);
    runEvent("appearance");
    closed = false;
    ScoreCounter::shared()->observer(mg::Resource::Level).add(objectId(), [this](int value) { onChangeMoney(value); });
    observing = true;
    onChangeMoney(gold());
    // Comes after onChangeMoney, which can show a confirm button while upgradeConfirmShown is set;
    // the menu has to open with none.
    hideConfirmButtons();
    show(flagButton.get(), tower && tower->getParamCollection().isExist("basePointFlagNode"));
    scheduleUpdate();
    if (IntrusivePtr<GameLayer> layer = lock(gameLayer))
        if (tower) showRadius(layer->getObjectsNode(), tower->position(), tower->getRadius());
}

void MenuTower::disappearance() {
    // closed starts out true and is set again at the end, so closing a menu that is not open does
    // nothing.
    if (closed) return;
    setEnabled(false);
    IntrusivePtr<engine::Node> keep(this);
    runEvent("disappearance");
    // The binding ends here. Code that still needs the tower must use it before closing, as the
    // confirm handlers do, or hold its own reference, as flagClick does.
    tower = nullptr;
    ScoreCounter::shared()->observer(mg::Resource::Level).remove(objectId());
    observing = false;
    hideConfirmButtons();
    if (IntrusivePtr<GameLayer> layer = lock(gameLayer)) hideRadius(layer->getObjectsNode());
    unscheduleUpdate();
    closed = true;
}

void MenuTower::onChangeMoney(int value) {
    // Gold is signed and the price unsigned: compared directly, -1 would turn into 4294967295 and
    // pass as enough. The wider signed type keeps the sign.
    const int64_t money = value;
    const bool affordable = money >= upgradePrice();
    show(upgradeButton.get(), affordable);
    show(upgradeButtonUn.get(), !affordable);
    // Only a pending upgrade swaps the confirm pair. A sale needs no gold, so its confirm button
    // must not change with the balance.
    if (!sellConfirmShown && upgradeConfirmShown) {
        show(confirmButton.get(), affordable);
        show(confirmButtonUn.get(), !affordable);
    }
    // Must stay last: it hides the upgrade button shown above when the tower's level forbids an
    // upgrade.
    checkLockedUpgrade();
}

void MenuTower::checkLockedUpgrade() {
    if (!tower) return;
    const unsigned level = tower->getLevel();
    // The tower's own maximum is tested first, so a finished tower shows no lock even when the
    // battle's cap is the same level. With maximum 5 and cap 3, level 2 keeps the button chosen by
    // price, level 3 shows the lock, and level 5 shows none of the three.
    if (level == tower->getMaxLevel()) {
        show(lockButton.get(), false);
        show(upgradeButton.get(), false);
        show(upgradeButtonUn.get(), false);
    } else if (level == tower->getMaxLevelForLevel()) {
        show(lockButton.get(), true);
        show(upgradeButton.get(), false);
        show(upgradeButtonUn.get(), false);
    } else {
        show(lockButton.get(), false);
    }
}

void MenuTower::activateUpgrade(engine::Object* sender, bool affordable) {
    if (closed) return;
    if (Config::shared()->get<bool>("instanttowerbuild")) {
        confirmUpgrade(sender, affordable);
        return;
    }
    if (!tower) return;
    buildDescription(tower->getLevel() + 1);
    // Set on each tap, because an earlier tap on "sell" may have pointed confirmButton at
    // confirmSell.
    setItemCallback(confirmButton.get(), [this](engine::Object* s) { confirmUpgrade(s, true); });
    setItemCallback(confirmButtonUn.get(), [this](engine::Object* s) { confirmUpgrade(s, false); });
    show(confirmButton.get(), true);
    if (upgradeButton) {
        if (confirmButton) confirmButton->setPosition(upgradeButton->position());
        if (confirmButtonUn) confirmButtonUn->setPosition(upgradeButton->position());
    }
    // Both flags must be set before onChangeMoney, which then picks the confirm button that fits
    // the present gold and so overrides the plain show above.
    upgradeConfirmShown = true;
    sellConfirmShown = false;
    onChangeMoney(gold());
    // Previews the radius the tower would have after the upgrade, not its present one.
    if (IntrusivePtr<GameLayer> layer = lock(gameLayer))
        showRadius(layer->getObjectsNode(), tower->position(),
                   qxTowersInfo::shared()->radiusInPixels(tower->name(), tower->getLevel() + 1));
    runEvent("onclick");
}

void MenuTower::activateSell(engine::Object* sender, bool) {
    if (closed) return;
    if (Config::shared()->get<bool>("instanttowerbuild")) {
        confirmSell(sender, true);
        return;
    }
    setItemCallback(confirmButton.get(), [this](engine::Object* s) { confirmSell(s, true); });
    // confirmButtonUn may still be up from a pending upgrade; a sale uses confirmButton alone.
    show(confirmButtonUn.get(), false);
    if (confirmButton) {
        if (sellButton) confirmButton->setPosition(sellButton->position());
        confirmButton->setVisible(true);
    }
    sellConfirmShown = true;
    upgradeConfirmShown = false;
    if (IntrusivePtr<GameLayer> layer = lock(gameLayer)) hideRadius(layer->getObjectsNode());
}

void MenuTower::confirmUpgrade(engine::Object*, bool affordable) {
    if (closed) return;
    IntrusivePtr<engine::Node> keep(this);
    IntrusivePtr<GameLayer> layer = lock(gameLayer);
    // The board must get the tower before disappearance clears the binding.
    if (layer && tower)
        if (GameBoard* board = layer->getGameBoard()) board->upgradeTower(tower, false, true);
    hideConfirmButtons();
    disappearance();
    // Dispatched after closing, so the tutorials react when the menu has already let go of the
    // tower and its radius.
    if (!affordable) TutorialManager::shared()->dispatch("level_haventgear_upgrade");
}

void MenuTower::confirmSell(engine::Object*, bool) {
    if (closed) return;
    IntrusivePtr<engine::Node> keep(this);
    IntrusivePtr<GameLayer> layer = lock(gameLayer);
    if (layer && tower)
        if (GameBoard* board = layer->getGameBoard()) board->removeTower(tower, true, false);
    show(confirmButton.get(), false);
    runEvent("on_sale");
    disappearance();
}

void MenuTower::lockClick(engine::Object*) { disappearance(); }

// The cast gives null for an empty binding or another kind of tower; the click then only closes
// the menu.
void MenuTower::flagClick(engine::Object*) {
    // Closing lets the tower go: it is kept here for the switch that follows.
    IntrusivePtr<Unit> bound = tower;
    disappearance();
    // A barracks tower takes the next point the player touches as its soldiers' gathering point.
    if (auto* barracks = dynamic_cast<TowerSpawner*>(bound.get())) barracks->activateChangeBasePointMode();
}

void MenuTower::update(float) {
    if (!tower) return;
    IntrusivePtr<GameLayer> layer = lock(gameLayer);
    if (layer && radiusTowerIsHidden()) showRadius(layer->getObjectsNode(), tower->position(), tower->getRadius());
    Scroller* scroller = layer ? layer->getScroller() : nullptr;
    const engine::Vec2 p = scroller ? scroller->convertToWorldSpace(tower->position()) : tower->position();
    const float height = engine::Director::shared().designSize().height;
    float shift = 0;
    // Item boxes are relative to the menu, so p.y is added to bring them to the screen. The
    // correction largest in size wins: needs of 0, 12 and -20 give a shift of -20. Hidden items
    // count too, since visibility is not tested.
    for (const IntrusivePtr<engine::MenuItem>& item : itemsOnScreen) {
        const engine::Rect box = item->boundingBox();
        const float needed = shiftIntoScreen(box.minY() + p.y, box.maxY() + p.y, height);
        if (std::fabs(needed) > std::fabs(shift)) shift = needed;
    }
    setPosition(engine::Vec2(p.x, p.y + shift));
    placeDescription(desc.get(), p.x, engine::Director::shared().designSize().width);
}

}  // namespace game
