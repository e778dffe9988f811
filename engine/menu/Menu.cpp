/*
 * Turns touches into selection and activation of menu items. A touch that begins on an item sets
 * tracking_; moves shift the selection, and the end, a cancel or leaving the stage clears both.
 * The selected item is held weakly, so it may be destroyed in the middle of a touch.
 */
#include "engine/menu/Menu.h"

#include "engine/base/Create.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"

namespace engine {

Menu::Menu() = default;

Menu* Menu::create() { return engine::create<Menu>(); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu;
    if (!menu->initWithItems(items)) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::init() {
    if (!Layer::init()) return false;
    // A repeated init() must not register a second listener.
    if (listener_) return true;
    listener_ = TouchOneByOneListener::create();
    listener_->setSwallowTouches(true);
    // The handlers capture a plain this; a counted reference would form a cycle, as the menu holds
    // the listener.
    listener_->onBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    listener_->onMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    listener_->onEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    listener_->onCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::shared().dispatcher().addListener(listener_.get(), this);
    return true;
}

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!init()) return false;
    // Null entries are skipped.
    for (MenuItem* item : items)
        if (item) addChild(item);
    return true;
}

bool Menu::isShown() const {
    for (const Node* n = this; n; n = n->parent())
        if (!n->isVisible()) return false;
    return true;
}

// A null item means the touch has left the items. Tracking goes on, so sliding back selects again.
void Menu::select(MenuItem* item) {
    MenuItem* current = selected_.get();
    if (current == item) return;
    if (current) current->unselected();
    selected_ = item;
    if (item) item->selected();
}

bool Menu::onTouchBegan(Touch* touch, Event*) {
    // While one finger is tracked, a second one is refused.
    if (!enabled_ || tracking_ || !isShown()) return false;
    MenuItem* item = itemForTouch(touch, Camera::defaultCamera());
    if (!item) return false;
    selected_ = item;
    item->selected();
    tracking_ = true;
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event*) {
    if (!tracking_) return;
    select(itemForTouch(touch, Camera::defaultCamera()));
}

void Menu::onTouchEnded(Touch*, Event*) {
    if (!tracking_) return;
    tracking_ = false;
    // The strong reference keeps the item alive through its callback. tracking_ and selected_ are
    // cleared first, so a callback that takes the menu off the stage finds nothing left to undo in
    // onExit(). With the touch off the items there is no activation.
    RefPtr<MenuItem> item = selected_.lock();
    selected_.reset();
    if (!item) return;
    item->unselected();
    item->activate();
}

void Menu::onTouchCancelled(Touch*, Event*) {
    if (!tracking_) return;
    tracking_ = false;
    RefPtr<MenuItem> item = selected_.lock();
    selected_.reset();
    if (item) item->unselected();
}

MenuItem* Menu::itemForTouch(const Touch* touch, const Camera* camera) {
    if (!touch) return nullptr;
    Vec2 world = camera ? camera->worldPoint(touch->location()) : touch->location();
    for (Node* child : children()) {
        auto* item = dynamic_cast<MenuItem*>(child);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space makes its rotation and scale count. Where items overlap,
        // the first child wins.
        Vec2 local = item->worldToNodeTransform().apply(world);
        const Size& s = item->contentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::onExit() {
    Layer::onExit();
    if (!tracking_) return;
    tracking_ = false;
    RefPtr<MenuItem> item = selected_.lock();
    selected_.reset();
    if (item) item->unselected();
}

}  // namespace engine
