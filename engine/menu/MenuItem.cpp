/*
 * Holds the callback and the selected and enabled flags that subclasses build their looks on.
 * Selecting only sets a flag; activate() is what runs the callback.
 */
#include "engine/menu/MenuItem.h"

#include "engine/base/Create.h"

namespace engine {

MenuItem::MenuItem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem;
    if (!item->initWithCallback(std::move(callback))) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItem::initWithCallback(Callback callback) {
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    // Asks isEnabled(), which is virtual, so a subclass can decide.
    if (!isEnabled() || !callback_) return;
    // The callback may replace itself or remove this item: both stay alive through the call.
    Callback fn = callback_;
    RefPtr<MenuItem> keep(this);
    fn(this);
}

void MenuItem::selected() { selected_ = true; }

void MenuItem::unselected() { selected_ = false; }

void MenuItem::setEnabled(bool enabled) { enabled_ = enabled; }

Rect MenuItem::rect() const {
    const Size& s = contentSize();
    const Vec2& a = anchorPoint();
    // Position (100, 50), size 40 x 20 and anchor (0.5, 0.5) give the origin (80, 40). Scale and
    // rotation are not counted.
    return Rect(position() - Vec2(a.x * s.width, a.y * s.height), s);
}

}  // namespace engine
