#pragma once
// A layer of menu items with one swallowing one-by-one touch listener at scene-graph priority.
// A touch that begins on an item selects it and is tracked; moving over another item moves the
// selection; the end unselects and activates the item under the touch.

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/events/EventListener.h"
#include "engine/menu/Camera.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Scene.h"

namespace engine {

class Event;
class Touch;

class Menu : public Layer {
public:
    Menu();
    static Menu* create();
    static Menu* createWithItems(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithItems(const std::vector<MenuItem*>& items);

    // A disabled menu takes no touches.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item the tracked touch is on, or null.
    MenuItem* selectedItem() const { return selected_.get(); }

    // Refused while disabled, while a touch is tracked, or when the menu or an ancestor is invisible.
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    // Children first to last; only visible, enabled menu items count. A hit is a point inside
    // (0, 0, content size) in the item's own space.
    virtual MenuItem* itemForTouch(const Touch* touch, const Camera* camera);

    // A tracked touch is dropped (its item unselected): the end of a touch is not heard off stage.
    void onExit() override;

    const char* kindName() const override { return "Menu"; }

private:
    void select(MenuItem* item);
    bool isShown() const;

    RefPtr<TouchOneByOneListener> listener_;
    bool enabled_ = true;
    bool tracking_ = false;
    WeakPtr<MenuItem> selected_;
};

}  // namespace engine
