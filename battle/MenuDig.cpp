/*
 * Drives the menu over a closed tower place, from the tap to the opening. setClickPoint stores the
 * field position, appearance starts the gold observer and the per-frame updates, and onChangeMoney
 * decides from the gold which button of each pair shows. activate reveals a confirm button;
 * confirmSelect closes the menu, then asks the board to open the place at clickPoint or reports
 * the shortage. observing records whether the gold callback is registered, so the destructor knows
 * whether to remove it.
 */
#include "battle/MenuDig.h"

#include "battle/GameLayer.h"
#include "battle/TowerMenuHelpers.h"
#include "battle/TutorialManager.h"
#include "core/LogOnce.h"
#include "engine/files/FileSystem.h"
#include "player/ScoreCounter.h"
#include "units/qxTowersInfo.h"

namespace game {

using namespace towermenus;

IntrusivePtr<MenuDig> MenuDig::create(GameLayer* layer) { return createInitialised<MenuDig>(layer); }

MenuDig::~MenuDig() {
    // The callback holds a bare this under objectId(). A menu destroyed while open must take it
    // out, or the next gold change would call into a dead object.
    if (observing) ScoreCounter::shared()->observer(mg::Resource::Level).remove(objectId());
}

bool MenuDig::init(GameLayer* layer) {
    gameLayer = layer;
    if (!ScrollMenu::init()) return false;
    const std::string path = std::string(kFolder) + "/" + kFile;
    if (engine::FileSystem::shared().exists(path)) NodeExt::load(kFolder, kFile);
    else log_once("MenuDig: no %s; closed tower places cannot be opened", path.c_str());

    digButton = getMenuItemByName("dig");
    digButtonUn = getMenuItemByName("dig_un");
    confirmButton = getMenuItemByName("confirm");
    confirmButtonUn = getMenuItemByName("confirm_un");
    // Each button passes a fixed flag, so the handler learns from the button tapped, not from the
    // gold, whether the price was met.
    setItemCallback(digButton.get(), [this](engine::Object* sender) { activate(sender, true); });
    setItemCallback(digButtonUn.get(), [this](engine::Object* sender) { activate(sender, false); });
    setItemCallback(confirmButton.get(), [this](engine::Object* sender) { confirmSelect(sender, true); });
    setItemCallback(confirmButtonUn.get(), [this](engine::Object* sender) { confirmSelect(sender, false); });

    const std::string price = std::to_string(qxTowersInfo::shared()->getDigCost());
    if (digButton) setLabel(digButton->childByName("cost"), price);
    if (digButtonUn) setLabel(digButtonUn->childByName("cost"), price);
    setEnabled(false);
    setVisible(false);
    return true;
}

void MenuDig::hideButtons() {
    show(digButton.get(), false);
    show(digButtonUn.get(), false);
    show(confirmButton.get(), false);
    show(confirmButtonUn.get(), false);
}

void MenuDig::appearance() {
    setVisible(true);
    setEnabled(true);
    runEvent("appearance");
    ScoreCounter* score = ScoreCounter::shared();
    score->observer(mg::Resource::Level).add(objectId(), [this](int value) { onChangeMoney(value); });
    observing = true;
    // Must come before onChangeMoney, which takes a visible confirm button as a sign that a
    // confirmation is pending and would keep it on screen.
    hideButtons();
    onChangeMoney(score->getMoney(mg::Resource::Level));
    scheduleUpdate();
}

void MenuDig::disappearance() {
    setEnabled(false);
    ScoreCounter::shared()->observer(mg::Resource::Level).remove(objectId());
    observing = false;
    runEvent("disappearance");
    hideButtons();
    unscheduleUpdate();
}

void MenuDig::setClickPoint(const engine::Vec2& point) {
    clickPoint = point;
    // The zero step places the menu at once, without waiting for the next scheduled frame.
    update(0);
}

void MenuDig::onChangeMoney(int gold) {
    // Gold equal to the price is enough: at a price of 100, 100 shows digButton and 99 shows
    // digButtonUn.
    const bool affordable = gold >= qxTowersInfo::shared()->getDigCost();
    show(digButton.get(), affordable);
    show(digButtonUn.get(), !affordable);
    const bool confirming = (confirmButton && confirmButton->isVisible()) || (confirmButtonUn && confirmButtonUn->isVisible());
    if (confirming) {
        show(confirmButton.get(), affordable);
        show(confirmButtonUn.get(), !affordable);
    }
}

void MenuDig::activate(engine::Object*, bool affordable) {
    if (!isEnabled()) return;
    show(affordable ? confirmButton.get() : confirmButtonUn.get(), true);
    runEvent("onclick");
}

void MenuDig::confirmSelect(engine::Object*, bool affordable) {
    if (!isEnabled()) return;
    // disappearance and the events run below may drop the last outside reference; this one keeps
    // the menu alive to the end of the method.
    IntrusivePtr<engine::Node> keep(this);
    disappearance();
    IntrusivePtr<GameLayer> layer = lock(gameLayer);
    // The board takes the price without looking at the balance: the gold is checked here, when the
    // place is opened, not only when the button was shown.
    const bool paid = affordable && ScoreCounter::shared()->getMoney(mg::Resource::Level) >= qxTowersInfo::shared()->getDigCost();
    if (!paid) {
        TutorialManager::shared()->dispatch("level_haventgear_dig");
    } else if (layer) {
        if (GameBoard* board = layer->getGameBoard()) board->activateTowerPlace(layer->getTowerPlaceInLocation(clickPoint));
        layer->resetSelectedPlace();
    }
    runEvent("onconfirm");
}

void MenuDig::update(float) {
    IntrusivePtr<GameLayer> layer = lock(gameLayer);
    Scroller* scroller = layer ? layer->getScroller() : nullptr;
    // Without a layer or scroller the field point is used unconverted.
    setPosition(scroller ? scroller->convertToWorldSpace(clickPoint) : clickPoint);
}

}  // namespace game
