/*
 * Runs the bonus-item box as a state machine driven by menu callbacks and touches. A pressed item
 * goes through onItem(), which stores its number and queues the move to "wait"; the next touch
 * beside the items goes through onTouchBegan() to createItem(), which asks the board for the unit
 * and takes one from the stock. Stock changes come back through an observer to
 * displayCountItems(). Item numbers start at 1, so itemNames is read at the number minus 1, and 0
 * stands for no item.
 */
#include "battle/BoxMenu.h"

#include <cctype>
#include <set>

#include <pugixml.hpp>

#include "battle/BattleHooks.h"
#include "battle/GameInterface.h"
#include "battle/GameLayer.h"
#include "battle/TutorialManager.h"
#include "board/GameBoard.h"
#include "core/Config.h"
#include "core/Convert.h"
#include "core/Language.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "engine/events/Touch.h"
#include "engine/files/FileSystem.h"
#include "engine/menu/Camera.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "framework/Macros.h"
#include "framework/SmartScene.h"
#include "player/BaseController.h"
#include "player/BonusItemsStorage.h"
#include "player/UserData.h"
#include "player/mg/ModelUser.h"
#include "player/mg/SystemBonusUpgrade.h"
#include "widgets/DialogLayer.h"
#include "widgets/qxMenuItem.h"

namespace game {

namespace {

void dispatchTutorial(const std::string& event) { TutorialManager::shared()->dispatch(event); }

void setLabel(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) label->setString(text);
}

// Whether the player may use the bonus item: its bonus upgrade is unlocked. An item the player's
// model has no upgrade for counts as available (logged once): the data lacks the entry.
bool isAvailable(const std::string& name) {
    const mg::ModelUser* user = BaseController::shared()->getUser();
    // With no user or no upgrade table, every item counts as unlocked too.
    if (!user || !user->system_bonus_upgrade) return true;
    const auto& models = user->system_bonus_upgrade->models;
    auto it = models.find(name);
    if (it == models.end() || !it->second) {
        log_once("boxmenu: the bonus item %s has no bonus upgrade in the player's model; it is shown unlocked",
                 name.c_str());
        return true;
    }
    return it->second->unlock;
}

// "item" + a positive number, else 0.
int itemIndexOf(const std::string& description) {
    static const std::string prefix = "item";
    if (description.size() <= prefix.size() || description.compare(0, prefix.size(), prefix) != 0) return 0;
    const std::string digits = description.substr(prefix.size());
    // At most six digits keep std::stoi within the range of int, so it cannot throw. "item12"
    // gives 12, "item1234567" gives 0, and "itemshop" fails the digit test below, which leaves it
    // to its own branch in get_callback_by_description().
    if (digits.size() > 6) return 0;
    for (char c : digits)
        if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    return std::stoi(digits);
}

}  // namespace

IntrusivePtr<BoxMenu> BoxMenu::create(GameLayer* layer, const std::string& path) {
    IntrusivePtr<BoxMenu> box = make_intrusive<BoxMenu>();
    if (!box->init(layer, path)) return nullptr;
    return box;
}

// The observer list belongs to the shared user data, which can outlive the box, so the entry is
// removed under the same id that init() added it with.
BoxMenu::~BoxMenu() { UserData::shared()->bonusItemChanged.remove(objectId()); }

bool BoxMenu::init(GameLayer* layer, const std::string& path) {
    if (!engine::Menu::init()) return false;
    gameLayer = layer;
    // The machine has to stand before the end of init(), where "openonstart" may send the first
    // event.
    buildMachine();
    start(state_close);

    {
        // The player's selected items, lowest index first, fill the slots; the rest are stubs.
        Macros::Temporal::Pairs pairs;
        const std::set<int> selected = BonusItemsStorage::shared()->getSelectedItems();
        auto it = selected.begin();
        // With items 2 and 5 selected, "bonus1_index" is "2", "bonus2_index" is "5", and slots 3
        // to 10 get "_stub" and "false". An eleventh selected item would get no slot.
        for (int k = 1; k <= kSlots; ++k) {
            const std::string slot = "bonus" + std::to_string(k);
            const bool filled = it != selected.end();
            pairs.emplace_back(slot + "_index", filled ? std::to_string(*it) : "_stub");
            pairs.emplace_back(slot + "_visible", filled ? "true" : "false");
            if (filled) ++it;
        }
        Macros::Temporal macros(pairs);
        if (engine::FileSystem::shared().probe(path)) NodeExt::load(path);
        else log_once("boxmenu: no %s; the bonus-item box is empty", path.c_str());
    }
    // displayCountItems() loops over itemNames, so the names must be read before it is called
    // below. An "update_count" property met while the description loads finds the list still empty
    // and changes nothing.
    loadItemNames();

    for (int index = 1; index <= kSlots; ++index) {
        auto* button = dynamic_cast<qxMenuItem*>(item(index));
        if (!button) continue;
        // The listener sits in a button inside the box. A strong pointer here would make the box
        // keep itself alive through its own child; the weak one simply yields null once the box is
        // gone.
        engine::WeakPtr<BoxMenu> self(this);
        button->observerOnSelected.add(objectId(), [self, index] {
            if (IntrusivePtr<BoxMenu> box = lock(self)) box->startTimerDesc(index);
        });
        button->observerOnUnselected.add(objectId(), [self, index] {
            if (IntrusivePtr<BoxMenu> box = lock(self)) box->stopTimerDesc(index);
        });
    }
    scheduleUpdate();
    displayCountItems();
    alwaysOpen = param("alwaysopen");
    if (param("openonstart")) send(event_open);

    engine::WeakPtr<BoxMenu> self(this);
    UserData::shared()->bonusItemChanged.add(objectId(), [self](int) {
        if (IntrusivePtr<BoxMenu> box = lock(self)) box->displayCountItems();
    });
    return true;
}

void BoxMenu::buildMachine() {
    FiniteState::State* closed = add_state(state_close, [this] {
        runEvent("close");
        dispatchTutorial("boxmenu_did_close");
    });
    closed->set_string_name("close");
    // The only way out of "close" leads to "open", so leaving it means the box opens. Coming back
    // from "wait" to "open" passes by this callback and runs only "open2".
    closed->add_onDeactivateCallBack([this] {
        runEvent("open");
        dispatchTutorial("boxmenu_did_open");
    });
    FiniteState::State* open = add_state(state_open, [this] {
        runEvent("open2");
        selectedItem = 0;
    });
    open->set_string_name("open");
    // The index is read when the state is entered, so selectedItem must be set before event_wait
    // is processed.
    FiniteState::State* wait = add_state(state_wait, [this] { runEvent("item" + std::to_string(selectedItem)); });
    wait->set_string_name("wait");
    for (int event : {event_open, event_close, event_wait, event_back}) add_event(event);
    // No transition leads from "wait" to itself or from "close" to "wait"; changing the chosen
    // item therefore goes by way of "open", as onItem() does.
    closed->add_transition(event_open, state_open);
    open->add_transition(event_close, state_close);
    wait->add_transition(event_close, state_close);
    open->add_transition(event_wait, state_wait);
    wait->add_transition(event_back, state_open);
}

void BoxMenu::loadItemNames() {
    itemNames.clear();
    engine::FileSystem& files = engine::FileSystem::shared();
    if (!files.probe(kItemsFile)) {
        log_once("boxmenu: no %s; the box's items have no names and place nothing", kItemsFile);
        return;
    }
    pugi::xml_document doc;
    const std::string text = files.readText(kItemsFile);
    const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    if (!parsed) {
        log_once("boxmenu: %s does not parse (%s); the box's items have no names and place nothing", kItemsFile,
                 parsed.description());
        return;
    }
    std::vector<pugi::xml_node> items;
    for (pugi::xml_node node = doc.document_element().first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element) items.push_back(node);
    // The list has one place per element, including elements that are left out below. Three
    // elements allow the numbers 1 to 3, and a place nobody fills stays empty, which createItem()
    // takes as an item that cannot be placed.
    itemNames.assign(items.size(), std::string());
    for (const pugi::xml_node& node : items) {
        const std::string number = node.attribute("default").value();
        const int index = strTo<int>(number);
        // Turning the number back into text and comparing accepts only the plain spelling: "2"
        // passes, while "02" or "2x" is left out.
        if (index < 1 || index > static_cast<int>(items.size()) || toStr<int>(index) != number) {
            log_once("boxmenu: %s: the item %s has the number '%s', not one of 1..%zu; it is left out", kItemsFile,
                     node.name(), number.c_str(), items.size());
            continue;
        }
        // An element's name is not empty, so an empty place is a free one. Of two entries with the
        // same number, the first in the file wins.
        if (!itemNames[index - 1].empty()) {
            log_once("boxmenu: %s: the number %d is taken by %s already; %s is left out", kItemsFile, index,
                     itemNames[index - 1].c_str(), node.name());
            continue;
        }
        itemNames[index - 1] = node.name();
    }
}

void BoxMenu::onEnter() {
    engine::Menu::onEnter();
    displayCountItems();
}

void BoxMenu::update(float dt) {
    process();
    // With frames of 0.2 seconds the timer reaches 0.2, 0.4 and 0.6, so the third frame passes the
    // 0.5 limit. Setting descItem back to 0 then makes "desc_show" run once per press instead of
    // every frame.
    if (descItem == 0) return;
    descTimer += dt;
    if (descTimer > kDescriptionDelay) {
        runEvent("desc_show");
        descItem = 0;
    }
}

// A parameter the description does not give reads as "no".
bool BoxMenu::param(const std::string& name) const { return strTo<bool>(getParamCollection().get(name, "no")); }

engine::Node* BoxMenu::item(int index) { return findNodeWithName(this, "item" + std::to_string(index)); }

int BoxMenu::getStateId() const { return current_state() ? current_state()->get_name() : -1; }

void BoxMenu::send(int event) {
    push_event(event);
    process();
}

bool BoxMenu::shown() const {
    // A node keeps its own visible flag when a parent is hidden, so the whole chain up to the root
    // is checked.
    for (const engine::Node* node = this; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

// --- properties and callbacks ---

bool BoxMenu::setProperty(int id, const std::string& value) { return NodeExt::setProperty(id, value); }

bool BoxMenu::setProperty(const std::string& name, const std::string& value) {
    if (name == "usedialog") {
        useDialog = strTo<bool>(Macros::parse(value)) && Config::shared()->get<bool>("useDialogs");
        return true;
    }
    if (name == "update_count") {
        displayCountItems();
        return true;
    }
    return NodeExt::setProperty(name, value);
}

NodeExt::MenuCallback BoxMenu::get_callback_by_description(const std::string& description) {
    engine::WeakPtr<BoxMenu> self(this);
    const auto bind = [self](std::function<void(BoxMenu&)> fn) -> MenuCallback {
        return [self, fn](engine::Object*) {
            // The locked pointer holds the box for the length of the call, even if the callback
            // has it removed from the scene.
            if (IntrusivePtr<BoxMenu> box = lock(self)) fn(*box);
        };
    };
    if (description == "open") return bind([](BoxMenu& box) { box.send(event_open); });
    if (description == "close" && !alwaysOpen) return bind([](BoxMenu& box) { box.send(event_close); });
    if (const int index = itemIndexOf(description)) return bind([index](BoxMenu& box) { box.onItem(index); });
    if (description == "itemshop")
        return [](engine::Object*) {
            const auto& make = BattleHooks::shared().createItemShop;
            IntrusivePtr<engine::Layer> shop = make ? make() : nullptr;
            auto* scene = dynamic_cast<SmartScene*>(engine::Director::shared().runningScene());
            if (!shop || !scene) {
                log_once("boxmenu: the bonus item shop cannot be opened (%s)", shop ? "no window scene" : "no shop");
                return;
            }
            scene->pushLayer(shop.get(), true, false, false);
        };
    if (description == "shop" || description == "openshop2")
        return [](engine::Object*) { BaseController::shared()->openWindowShop(mg::Resource(mg::Resource::none)); };
    return NodeExt::get_callback_by_description(description);
}

// --- operations ---

void BoxMenu::close() { send(alwaysOpen ? event_back : event_close); }

// Closing from "wait" leaves selectedItem as it was until the box opens again, so a box that can
// close needs the separate flag. An always open box clears selectedItem on its way back to "open",
// so there the number is enough.
bool BoxMenu::isItemSelected() const { return alwaysOpen ? selectedItem != 0 : itemSelected; }

void BoxMenu::displayCountItems() {
    UserData* data = UserData::shared();
    for (int i = 1; i <= static_cast<int>(itemNames.size()); ++i) {
        engine::Node* node = item(i);
        if (!node) continue;
        const int count = data->bonusitem_count(i);
        const std::string name = data->bonusitem_index_to_name(i);
        engine::Node* countNode = node->childByName("count");
        if (!name.empty()) {
            const bool available = isAvailable(name);
            if (countNode) countNode->setVisible(available);
            if (engine::Node* lockNode = node->childByName("lock")) lockNode->setVisible(!available);
        }
        // A stock of 0 shows "0" on a disabled button without the dialog, and "+" with it; in the
        // dialog mode the button's enabled state is not touched, so that the press can reach
        // onItem().
        if (!useDialog) {
            if (auto* button = dynamic_cast<engine::MenuItem*>(node)) button->setEnabled(count > 0);
            setLabel(countNode, std::to_string(count));
        } else {
            setLabel(countNode, count < 1 ? std::string("+") : std::to_string(count));
        }
    }
}

void BoxMenu::startTimerDesc(int index) {
    descTimer = 0;
    descItem = index;
    engine::Node* desc = childByName("desc");
    // The timer is already running at this point, so "desc_show" still comes when no text can be
    // set.
    if (!desc || index < 1 || index > static_cast<int>(itemNames.size())) return;
    const std::string& key = itemNames[index - 1];
    setLabel(desc->childByName("desc"), Language::shared()->string(key + "_desc"));
    setLabel(desc->childByName("name"), Language::shared()->string(key + "_name"));
}

void BoxMenu::stopTimerDesc(int) {
    // A release within the half second stops the timer before the description shows; "desc_hide"
    // runs in either case.
    descItem = 0;
    runEvent("desc_hide");
}

bool BoxMenu::createItem(const engine::Vec2& screenPoint) {
    if (selectedItem == 0) return false;
    GameBoard* board = gameLayer ? gameLayer->getGameBoard() : nullptr;
    if (!board) return false;
    IntrusivePtr<Unit> unit;
    if (selectedItem <= static_cast<int>(itemNames.size()) && !itemNames[selectedItem - 1].empty()) {
        engine::Node* field = gameLayer->getScroller();
        // The board takes points in the scroller's space, which moves with the field, while the
        // forbidden mark below takes the untouched screen point.
        const engine::Vec2 point = field ? field->convertToNodeSpace(screenPoint) : screenPoint;
        unit = board->createBonusItem(point, itemNames[selectedItem - 1]);
    } else {
        log_once("boxmenu: the bonus item %d has no name in %s; nothing is placed", selectedItem, kItemsFile);
    }
    if (!unit) {
        if (GameInterface* interface = gameLayer->getInterface()) interface->onForbiddenTouch(screenPoint);
        return false;
    }
    // The stock is charged only after the board has made the unit, so a refused place costs
    // nothing.
    UserData::shared()->bonusitem_sub(selectedItem, 1);
    displayCountItems();
    return true;
}

void BoxMenu::onItem(int index) {
    // Holds the box through the events and tutorial calls below, which may drop the last other
    // reference to it.
    IntrusivePtr<BoxMenu> keep(this);
    const int count = UserData::shared()->bonusitem_count(index);
    // The lock is checked ahead of the stock, so a locked item that has run out does not offer the
    // shop.
    if (engine::Node* node = item(index))
        if (engine::Node* lockNode = node->childByName("lock"); lockNode && lockNode->isVisible()) return;
    if (count < 1) {
        DialogLayer::showForShop("ini/dialogs/boxmenu" + std::to_string(index) + ".xml", mg::Resource(mg::Resource::none));
        return;
    }
    // Pressing the chosen item a second time takes the choice back.
    if (index == selectedItem) {
        itemSelected = false;
        push_event(event_back);
    } else {
        itemSelected = true;
        // This must be processed before selectedItem is set, because entering "open" clears it.
        // With item 2 waiting and item 5 pressed, the box goes back to "open" and forgets 2,
        // stores 5, and event_wait then runs "item5". If the box is already in "open", the event
        // does nothing.
        send(event_back);
        selectedItem = index;
        push_event(event_wait);
        dispatchTutorial("boxmenu_item_did_selected");
    }
    if (gameLayer) gameLayer->onClickBoxMenu();
    // The event pushed above is still queued when the layer is told of the click; this call
    // applies it without waiting for the next update().
    process();
}

// --- touches ---

bool BoxMenu::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (!touch || !isEnabled() || !shown()) return false;
    IntrusivePtr<BoxMenu> keep(this);
    const bool autoclose = param("autoclose") && !alwaysOpen;
    switch (getStateId()) {
        case state_wait: {
            // A touch on an item goes to the menu, so the player can switch or take back the
            // choice instead of placing a unit under the box.
            if (itemForTouch(touch, engine::Camera::defaultCamera())) return engine::Menu::onTouchBegan(touch, event);
            // When nothing could be placed, the box stays in "wait" and the next touch can try
            // another point.
            if (createItem(touch->location())) {
                send(autoclose ? event_close : event_back);
                itemSelected = false;
                dispatchTutorial("boxmenu_item_did_created");
            }
            // The field's own touch handling sees the touch too.
            return false;
        }
        case state_open: {
            const bool claimed = engine::Menu::onTouchBegan(touch, event);
            // The menu gets the touch first; only one that none of its items claimed closes the
            // box.
            if (!claimed && autoclose) send(event_close);
            if (claimed && gameLayer) gameLayer->onClickBoxMenu();
            return claimed;
        }
        default: {
            itemSelected = false;
            const bool claimed = engine::Menu::onTouchBegan(touch, event);
            if (claimed && gameLayer) gameLayer->onClickBoxMenu();
            return claimed;
        }
    }
}

}  // namespace game
