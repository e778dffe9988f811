#pragma once
// A menu item that the player picks up with one finger and drags, or taps (type name "draggable").
// It listens to touches itself, so it needs no menu. While dragged it eases towards the finger at a
// rate of 20 per second; on release it jumps to the finger's point.
//
// XML events: "ondrop_began", "ondrop_moved", "ondrop_ended" for the drag, "ontap", "enabled" and
// "disabled" when the item is switched, "show" and "hide" for runVisible. The observer lists hear
// the same moments with the item and the finger's point in world coordinates (the start point for
// the beginning of a drag).
//
// A new item is disabled and reacts to nothing until it is enabled (the property "enabled"). A
// switch takes effect at the next action step.

#include <functional>
#include <string>

#include "core/IntrusivePtr.h"
#include "core/ObServer.h"
#include "engine/base/Types.h"
#include "engine/events/EventListener.h"
#include "widgets/qxMenuItem.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

namespace game {

class DraggableItem : public qxMenuItem {
public:
    TDG_CREATE_FUNC(DraggableItem)
    // The tag of the action that applies a switch of the enabled state.
    static constexpr int kEnableActionTag = 1;
    // A press becomes a drag once the finger is further than this from where it went down (squared
    // points: about 14.1 points).
    static constexpr float kDragStartDistanceSq = 200;
    // Per second: the share of the way to the finger the item covers, up to all of it in one frame.
    static constexpr float kFollowRate = 20;

    DraggableItem() = default;
    ~DraggableItem() override;

    using engine::ImageMenuItem::init;
    bool init() override;
    void update(float dt) override;

    ObServer<void, std::function<void(DraggableItem*)>> observerOnTap;
    ObServer<void, std::function<void(DraggableItem*, const engine::Vec2&)>> observerOnDragBegan;
    ObServer<void, std::function<void(DraggableItem*, const engine::Vec2&)>> observerOnDragMoved;
    ObServer<void, std::function<void(DraggableItem*, const engine::Vec2&)>> observerOnDragEnded;

    // "enabled" (by id or by name) switches the item with its events; everything else as in the
    // menu item.
    bool setProperty(int id, const std::string& value) override;
    bool setProperty(const std::string& name, const std::string& value) override;

    // Nothing when the state does not change. With runEvents the event "enabled" or "disabled" runs
    // when the switch takes effect.
    using qxMenuItem::setEnabled;
    virtual void setEnabled(bool enabled, bool runEvents);
    bool isEnabled() const override { return enabled_; }
    virtual void setDragEnabled(bool on) { dragEnabled_ = on; }
    virtual bool isDragEnabled() const { return dragEnabled_; }

    // Both are a tap: "ontap" and the tap observers.
    void activate() override;
    void onTap();
    // "show" or "hide".
    void runVisible(bool visible);
    void onDragBegan(const engine::Vec2& point);
    void onDragMoved(const engine::Vec2& point);
    void onDragEnded(const engine::Vec2& point);

    const char* kindName() const override { return "DraggableItem"; }

private:
    enum State : int { Idle = 0, Pressed = 1, Dragging = 2 };

    bool touchBegan(engine::Touch* touch, engine::Event* event);
    void touchMoved(engine::Touch* touch, engine::Event* event);
    void touchEnded(engine::Touch* touch, engine::Event* event);
    // The parent's transform from world coordinates; the identity without a parent.
    engine::Affine worldToParent() const;
    bool containsLocal(const engine::Vec2& worldPoint) const;

    int state_ = Idle;
    int touchId_ = -1;
    // Where the item is to be, in its parent's coordinates.
    engine::Vec2 target_;
    bool enabled_ = false;
    bool dragEnabled_ = true;
    IntrusivePtr<engine::TouchOneByOneListener> touchListener_;
};

}  // namespace game
