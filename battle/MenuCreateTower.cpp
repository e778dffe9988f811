/*
 * Turns the equipped towers into menu buttons and carries a tap from selection through
 * confirmation to GameBoard::createTower. init loads the menu file and one item file per tower,
 * then sortItems files the items into two maps keyed by tower name, one for affordable buttons and
 * one for their "_un" twins. appearance opens the menu, observes the gold and starts the per-frame
 * update; disappearance undoes these. In between, onActivate stores the selection that
 * confirmSelect reads. The flag closed makes taps on tower and confirm buttons do nothing outside
 * that span.
 */
#include "battle/MenuCreateTower.h"

#include <algorithm>
#include <cmath>
#include <vector>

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
#include "engine/text/Label.h"
#include "framework/Macros.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "units/qxTowersInfo.h"
#include "widgets/qxMenuItem.h"

namespace game {

namespace {

using namespace towermenus;

// Caps the text only: a price of 1250 reads "999", while onChangeMoney still compares the gold
// with 1250.
std::string shownCost(unsigned price) {
    return std::to_string(std::min(price, MenuCreateTower::kMaxShownCost));
}

}  // namespace

IntrusivePtr<MenuCreateTower> MenuCreateTower::create(GameLayer* layer) {
    return createInitialised<MenuCreateTower>(layer);
}

MenuCreateTower::~MenuCreateTower() {
    // The observer's callback captures this, so a menu destroyed while open must take it out of
    // the shared counter first. After disappearance the flag is false and nothing is left to
    // remove.
    if (observing) ScoreCounter::shared()->observer(mg::Resource::Level).remove(objectId());
}

int MenuCreateTower::gold() const { return ScoreCounter::shared()->getMoney(mg::Resource::Level); }

bool MenuCreateTower::init(GameLayer* layer) {
    gameLayer = layer;
    if (!ScrollMenu::init()) return false;

    std::vector<std::string> playable;
    qxTowersInfo::shared()->fetch_playable_tower_names(playable);
    // The macros have to be set before the files load. They count from 1, unlike the parameters
    // "pos_0", "pos_1", which count from 0.
    for (size_t n = 0; n < playable.size(); ++n) xmlLoader::macros::set("tower_name_" + std::to_string(n + 1), playable[n]);

    const auto& equippedTowers = BaseController::screens().equippedTowers;
    std::vector<std::string> equipped;
    // equippedTowers is a callable that may be unset; the list then stays empty and no tower item
    // is loaded.
    if (equippedTowers) equipped = equippedTowers();
    else log_once("MenuCreateTower: no tower equipment is known; the build menu offers no towers");
    for (size_t n = 0; n < equipped.size(); ++n) xmlLoader::macros::set("slot_" + std::to_string(n + 1), equipped[n]);

    const std::string path = std::string(kFolder) + "/" + kFile;
    if (engine::FileSystem::shared().exists(path)) NodeExt::load(kFolder, kFile);
    else log_once("MenuCreateTower: no %s; the build menu has only its tower buttons", path.c_str());

    // Has to run before sortItems, which sees only items already in the menu, and after the menu
    // file, whose "pos_" parameters it reads.
    loadTowerItems(equipped);

    for (size_t n = 0; n < playable.size(); ++n) xmlLoader::macros::erase("tower_name_" + std::to_string(n + 1));

    sortItems();

    preview = getChildByName("preview");
    desc = getChildByName("desc");
    if (desc) {
        descName = desc->childByName("name");
        descText = desc->childByName("text");
        descDmg = desc->childByName("dmg");
        descRng = desc->childByName("rng");
        descSpd = desc->childByName("spd");
    }
    setVisible(false);
    return true;
}

void MenuCreateTower::loadTowerItems(const std::vector<std::string>& equipped) {
    if (!engine::FileSystem::shared().exists(kItemFile)) {
        log_once("MenuCreateTower: no %s; the build menu offers no towers", kItemFile);
        return;
    }
    for (size_t i = 0; i < equipped.size(); ++i) {
        const std::string& name = equipped[i];
        // A skipped slot still uses up its index, so the other buttons keep their places: with the
        // slots "a", "" and "b", the tower "b" is put at "pos_2".
        if (name.empty() || UserData::shared()->tower_upgradeLevel(name) == 0) continue;
        IntrusivePtr<engine::Node> holder;
        {
            // The inner block ends the macro's life right after the load, before the next tower
            // sets its own.
            const xmlLoader::macros::Temporal macro({{"tower", name}});
            holder = xmlLoader::load_node(kItemFile);
        }
        if (!holder) continue;
        const std::string key = "pos_" + std::to_string(i);
        const bool placed = getParamCollection().isExist(key);
        if (!placed) log_once("MenuCreateTower: no parameter %s for the button of %s; it keeps its own position",
                              key.c_str(), name.c_str());
        const engine::Vec2 position = placed ? strTo<engine::Vec2>(getParamCollection().get(key)) : engine::Vec2();
        // Iterates over a copy, because taking a child out changes the holder's own list. The item
        // pointer keeps the child alive between its removal from the holder and addItem. All
        // children of one holder, such as a button and its twin, get the same position.
        for (engine::Node* child : std::vector<engine::Node*>(holder->children())) {
            IntrusivePtr<engine::Node> item(child);
            child->removeFromParentAndCleanup(false);
            addItem(item.get());
            if (placed) item->setPosition(position);
        }
    }
}

void MenuCreateTower::sortItems() {
    for (size_t i = 0; i < getItemsCount(); ++i) {
        auto* item = dynamic_cast<engine::MenuItem*>(getItem(i));
        if (!item) continue;
        const std::string name = item->name();
        // Both confirm names are handled before the suffix test; otherwise "confirm_un" would be
        // filed as the twin of a tower called "confirm".
        if (name == "confirm") {
            confirmButton = item;
            item->setVisible(false);
            setItemCallback(item, [this](engine::Object* sender) { confirmSelect(sender, true); });
            continue;
        }
        if (name == "confirm_un") {
            confirmButtonUn = item;
            item->setVisible(false);
            setItemCallback(item, [this](engine::Object* sender) { confirmSelect(sender, false); });
            continue;
        }
        const bool unaffordable = endsWithUnaffordable(name);
        const std::string tower = unaffordable ? name.substr(0, name.size() - 3) : name;
        if (unaffordable) {
            buttonsUn[tower] = item;
            setItemCallback(item, [this](engine::Object* sender) { onActivate(sender, false); });
        } else {
            buttons[tower] = item;
            setItemCallback(item, [this](engine::Object* sender) { onActivate(sender, true); });
        }
        // Comes after the callbacks above because it replaces them. The item stays in its map, so
        // its price and visibility are still updated like the others.
        if (UserData::shared()->tower_upgradeLevel(tower) == 0) setBlockButton(item);
    }
}

void MenuCreateTower::setBlockButton(engine::MenuItem* item) {
    // addExludedTower passes the result of a lookup by name, which may be null.
    if (!item) return;
    setItemCallback(item, [this](engine::Object* sender) { onBlocked(sender); });
    if (auto* qx = dynamic_cast<qxMenuItem*>(item)) {
        const std::string image = Config::shared()->get("resourceGameSceneFolder") + "menucreatetower/menu_lock2.png";
        qx->setImageNormal(image);
        qx->setImageSelected(image);
    }
}

void MenuCreateTower::onBlocked(engine::Object*) { disappearance(); }

void MenuCreateTower::addExludedTower(const std::string& name) {
    setBlockButton(getMenuItemByName(name));
    setBlockButton(getMenuItemByName(name + kUnaffordableSuffix));
}

void MenuCreateTower::appearance() {
    IntrusivePtr<GameLayer> layer = lock(gameLayer);
    // Done once, because the factor is multiplied into the scale each preview already has and a
    // second pass would compound it. With a scroller at 0.8 under a parent at 1.5 the zoom is 1.2,
    // and a preview at 0.5 becomes 0.6.
    if (firstAppearance) {
        firstAppearance = false;
        float zoom = 1;
        for (const engine::Node* node = layer ? layer->getScroller() : nullptr; node; node = node->parent())
            zoom *= node->scale();
        for (const auto& entry : buttons)
            if (engine::Node* shown = getChildByPath(entry.first + "_preview")) shown->setScale(shown->scale() * zoom);
    }
    setVisible(true);
    hideConfirmButton();
    if (selectedButton) selectedButton->setVisible(true);
    selectedButton = nullptr;

    runEvent("appearance");
    closed = false;
    if (layer) hideRadius(layer->getObjectsNode());

    ScoreCounter::shared()->observer(mg::Resource::Level).add(objectId(), [this](int value) { onChangeMoney(value); });
    observing = true;

    changeCost();
    // The gold is not observed while the menu is closed, so the twins are matched to the current
    // amount here instead of at the next change. This also corrects the button made visible above
    // if its twin is now the right one.
    onChangeMoney(gold());
    scheduleUpdate();
}

void MenuCreateTower::disappearance() {
    // Makes a second call harmless, so the "disappearance" event runs once per opening. The node's
    // own visibility is not changed here.
    if (closed) return;
    hideConfirmButton();
    if (selectedButton) selectedButton->setVisible(true);
    selectedButton = nullptr;
    runEvent("disappearance");
    closed = true;
    if (IntrusivePtr<GameLayer> layer = lock(gameLayer)) hideRadius(layer->getObjectsNode());
    ScoreCounter::shared()->observer(mg::Resource::Level).remove(objectId());
    observing = false;
    unscheduleUpdate();
}

void MenuCreateTower::setClickPoint(const engine::Vec2& point) {
    // Kept in field coordinates: update converts it to the screen each frame, and onActivate draws
    // the range circle at it unconverted.
    clickPoint = point;
    setPosition(point);
}

void MenuCreateTower::hideConfirmButton() {
    show(confirmButton.get(), false);
    show(confirmButtonUn.get(), false);
}

void MenuCreateTower::changeCost() {
    // A twin gets its label through the affordable button of the same tower, so both show the same
    // level 1 price.
    for (const auto& entry : buttons) {
        const std::string cost = shownCost(qxTowersInfo::shared()->getCost(entry.first, 1));
        setLabel(entry.second->childByName("cost"), cost);
        auto twin = buttonsUn.find(entry.first);
        if (twin != buttonsUn.end()) setLabel(twin->second->childByName("cost"), cost);
    }
}

void MenuCreateTower::onChangeMoney(int value) {
    // Compared with an unsigned price, an int of -1 would turn into a huge positive number and
    // count as enough; 64 bits hold both values unchanged. The two loops are exact opposites: at a
    // price of 70, 70 gold shows the button and 69 shows the twin.
    const int64_t money = value;
    for (const auto& entry : buttons)
        entry.second->setVisible(money >= qxTowersInfo::shared()->getCost(entry.first, 1));
    for (const auto& entry : buttonsUn)
        entry.second->setVisible(money < qxTowersInfo::shared()->getCost(entry.first, 1));
    // While this button is visible its name is the selected tower's, given by onActivate, so it
    // can be used to look up the price. The live confirm appears in the same spot, and the player
    // need not select the tower again.
    if (confirmButtonUn && confirmButtonUn->isVisible() &&
        money >= qxTowersInfo::shared()->getCost(confirmButtonUn->name(), 1)) {
        confirmButtonUn->setVisible(false);
        if (confirmButton) {
            confirmButton->setPosition(confirmButtonUn->position());
            confirmButton->setVisible(true);
        }
    }
}

void MenuCreateTower::onActivate(engine::Object* sender, bool affordable) {
    if (closed) return;
    hideConfirmButton();
    if (selectedButton) selectedButton->setVisible(true);
    selectedButton = nullptr;

    auto* item = dynamic_cast<engine::MenuItem*>(sender);
    if (!item) return;
    // Set before the instant build below, because confirmSelect takes the tower from
    // selectedButton and ignores its sender.
    selectedButton = item;

    if (Config::shared()->get<bool>("instanttowerbuild")) {
        confirmSelect(nullptr, affordable);
        return;
    }

    std::string name = item->name();
    if (affordable) {
        if (confirmButton) {
            confirmButton->setPosition(item->position());
            confirmButton->setVisible(true);
        }
    } else {
        // Cuts the three characters of "_un", so "archer_un" becomes "archer", the name that
        // prices, texts and events use.
        if (endsWithUnaffordable(name)) name.resize(name.size() - 3);
        if (confirmButtonUn) {
            // The live confirm takes over from here once the gold reaches this tower's price.
            confirmButtonUn->setName(name);
            confirmButtonUn->setPosition(item->position());
            confirmButtonUn->setVisible(true);
        }
    }
    // buildDescription reads selectedTower, so it is set first.
    selectedTower = name;
    runEvent("onclick");
    runEvent("onclickby_" + name);
    buildDescription();
    if (IntrusivePtr<GameLayer> layer = lock(gameLayer))
        showRadius(layer->getObjectsNode(), clickPoint, qxTowersInfo::shared()->radiusInPixels(name, 1));
}

void MenuCreateTower::buildDescription() {
    qxTowersInfo* info = qxTowersInfo::shared();
    const std::string& name = selectedTower;
    setLabel(descName.get(), Language::shared()->string(name + "_name"));
    setLabel(descDmg.get(), std::to_string(info->get_dmg(name, 1)));
    setLabel(descRng.get(), std::to_string(info->get_rng(name, 1)));
    setLabel(descSpd.get(), std::to_string(info->get_spd(name, 1)));
    setLabel(descText.get(), info->get_desc(name, 1));
}

void MenuCreateTower::confirmSelect(engine::Object*, bool affordable) {
    if (closed) return;
    if (!affordable) {
        // The menu closes only if the tutorial manager's dispatch returns true; otherwise it stays
        // open with the selection kept.
        if (TutorialManager::shared()->dispatch("level_haventgear_build")) disappearance();
        return;
    }
    if (!selectedButton) {
        log_once("MenuCreateTower: a confirm with no tower selected builds nothing");
        return;
    }
    std::string name = selectedButton->name();
    // The live confirm can still meet an "_un" selection: the twin was tapped first, then the gold
    // reached the price and onChangeMoney swapped the confirm buttons.
    if (endsWithUnaffordable(name)) name.resize(name.size() - 3);
    // Holds the menu until the end of the call, since the event or the build could release the
    // last other reference while disappearance still has to run.
    IntrusivePtr<engine::Node> keep(this);
    hideConfirmButton();
    selectedButton->setVisible(true);
    selectedButton = nullptr;
    runEvent("onconfirm");
    if (IntrusivePtr<GameLayer> layer = lock(gameLayer))
        if (GameBoard* board = layer->getGameBoard()) board->createTower(name, true);
    disappearance();
}

void MenuCreateTower::update(float) {
    IntrusivePtr<GameLayer> layer = lock(gameLayer);
    Scroller* scroller = layer ? layer->getScroller() : nullptr;
    // Recomputed each frame from the field position, so a scroll or zoom moves the menu along.
    // Without a scroller the point is used as it is.
    const engine::Vec2 p = scroller ? scroller->convertToWorldSpace(clickPoint) : clickPoint;
    setPosition(p);
    const float height = engine::Director::shared().designSize().height;
    const float width = engine::Director::shared().designSize().width;

    if (preview) {
        // Cleared first, so an offset from an earlier frame does not stay once the buttons fit
        // again.
        preview->setPosition(engine::Vec2(0, 0));
        for (const auto& entry : buttons) {
            const engine::Rect box = entry.second->boundingBox();
            // The first button in name order that needs a vertical shift decides it for the whole
            // menu. With a shift of 30 the menu moves to p.y + 30 and the preview to -30 inside
            // it, which leaves the preview over the tower place.
            const float shift = shiftIntoScreen(box.minY() + p.y, box.maxY() + p.y, height);
            if (shift == 0) continue;
            setPosition(engine::Vec2(p.x, p.y + shift));
            preview->setPosition(engine::Vec2(0, -shift));
            break;
        }
    }

    placeDescription(desc.get(), p.x, width);
}

}  // namespace game
