/*
 * Lets one finger tap or drag an item, using a touch listener of its own. touchBegan moves the
 * state from Idle to Pressed, touchMoved turns a long enough move into Dragging, and touchEnded
 * decides between drop, tap and nothing before going back to Idle. During a drag the touches move
 * target_ alone, while update brings the item towards it frame by frame. Tap and drag handlers run
 * the XML event first and then tell the observers.
 */
#include "widgets/DraggableItem.h"

#include <algorithm>

#include "core/Convert.h"
#include "engine/actions/InstantActions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "framework/Factory.h"
#include "framework/PropertyIds.h"
#include "framework/XmlLoader.h"

namespace game {

namespace {

[[maybe_unused]] const bool kSupplied =
    (Factory::supply("draggable", Factory::defaultCreator<DraggableItem>()), true);

// The property id of "enabled".
constexpr int kEnabledProperty = PropertyId::Enabled;

}  // namespace

DraggableItem::~DraggableItem() = default;

bool DraggableItem::init() {
    if (!engine::Node::init() || !NodeExt::init()) return false;
    touchListener_ = engine::TouchOneByOneListener::create();
    // A touch accepted by touchBegan is kept from the listeners after this one.
    touchListener_->setSwallowTouches(true);
    // Registered for this node only while the item is enabled; the node drops it when it goes.
    touchListener_->onBegan = [this](engine::Touch* t, engine::Event* e) { return touchBegan(t, e); };
    touchListener_->onMoved = [this](engine::Touch* t, engine::Event* e) { touchMoved(t, e); };
    touchListener_->onEnded = [this](engine::Touch* t, engine::Event* e) { touchEnded(t, e); };
    // A cancelled touch takes the same path as a lifted one, so the z-order, the following and the
    // touch id are reset for it too.
    touchListener_->onCancelled = [this](engine::Touch* t, engine::Event* e) { touchEnded(t, e); };
    touchListener_->setEnabled(false);
    return true;
}

bool DraggableItem::setProperty(int id, const std::string& value) {
    if (id != kEnabledProperty) return qxMenuItem::setProperty(id, value);
    setEnabled(strToBool(value), true);
    return true;
}

bool DraggableItem::setProperty(const std::string& name, const std::string& value) {
    if (name != "enabled") return qxMenuItem::setProperty(name, value);
    // A value set by name is put through the macro parser first; the overload by id uses it as it
    // comes.
    setEnabled(strToBool(xmlLoader::macros::parse(value)), true);
    return true;
}

void DraggableItem::setEnabled(bool enabled, bool runEvents) {
    if (enabled == enabled_) return;
    // The flag changes at once, the listener only when the action runs, so isEnabled can be ahead
    // of the actual touch handling.
    enabled_ = enabled;
    // Drops a switch that is still waiting. Enabled and then disabled before the next action step,
    // the item runs "disabled" alone and the listener is not registered in between.
    stopAllActionsByTag(kEnableActionTag);
    engine::Action* apply = engine::CallFunc::create([this, enabled, runEvents] {
        engine::EventDispatcher& dispatcher = engine::Director::shared().dispatcher();
        if (enabled) {
            if (!touchListener_->isEnabled() || !touchListener_->isRegistered()) {
                touchListener_->setEnabled(true);
                if (!touchListener_->isRegistered()) dispatcher.addListener(touchListener_.get(), this);
            }
            if (runEvents) runEvent("enabled");
        } else {
            touchListener_->setEnabled(false);
            dispatcher.removeListener(touchListener_.get());
            if (runEvents) runEvent("disabled");
        }
    });
    apply->setTag(kEnableActionTag);
    runAction(apply);
}

void DraggableItem::activate() { onTap(); }

void DraggableItem::onTap() {
    runEvent("ontap");
    observerOnTap.pushevent(this);
}

void DraggableItem::runVisible(bool visible) { runEvent(visible ? "show" : "hide"); }

void DraggableItem::onDragBegan(const engine::Vec2& point) {
    runEvent("ondrop_began");
    observerOnDragBegan.pushevent(this, point);
}

void DraggableItem::onDragMoved(const engine::Vec2& point) {
    runEvent("ondrop_moved");
    observerOnDragMoved.pushevent(this, point);
}

void DraggableItem::onDragEnded(const engine::Vec2& point) {
    runEvent("ondrop_ended");
    observerOnDragEnded.pushevent(this, point);
}

void DraggableItem::update(float dt) {
    // At 60 frames per second f is 20/60, so an item 100 points away moves about 33 in the first
    // frame and 22 in the next. From a frame time of 0.05 s on, the cap puts it right on the
    // target instead of past it.
    const float f = std::min(1.f, kFollowRate * dt);
    setPosition(position() + (target_ - position()) * f);
}

engine::Affine DraggableItem::worldToParent() const {
    return parent() ? parent()->worldToNodeTransform() : engine::Affine::Identity;
}

bool DraggableItem::containsLocal(const engine::Vec2& worldPoint) const {
    const engine::Vec2 local = convertToNodeSpace(worldPoint);
    const engine::Size& size = contentSize();
    // The borders count as outside, so an item of zero size cannot be pressed.
    return local.x > 0 && local.y > 0 && local.x < size.width && local.y < size.height;
}

bool DraggableItem::touchBegan(engine::Touch* touch, engine::Event*) {
    // A visible item under a hidden ancestor is not on show either, so the whole chain of parents
    // is checked.
    for (const engine::Node* node = this; node; node = node->parent())
        if (!node->isVisible()) return false;
    if (!containsLocal(touch->location())) return false;
    // A press whose end never came (the item was switched off or left the screen meanwhile) is
    // given up first, so that its raised z-order and its following do not stay behind.
    if (state_ != Idle) {
        if (state_ == Dragging) unscheduleUpdate();
        setLocalZOrder(localZOrder() - 1);
    }
    state_ = Pressed;
    touchId_ = touch->id();
    // The target starts at the finger, not at the item's position, so a drag brings the item's
    // position to the finger whichever spot was pressed.
    target_ = worldToParent().apply(touch->location());
    // Raised by one while held; touchEnded, or the next touchBegan, takes exactly that one back.
    setLocalZOrder(localZOrder() + 1);
    return true;
}

void DraggableItem::touchMoved(engine::Touch* touch, engine::Event*) {
    // Other fingers are ignored. With dragging off the state stays Pressed, so a release over the
    // item is still a tap.
    if (touch->id() != touchId_ || !dragEnabled_) return;
    const engine::Affine toParent = worldToParent();
    // A movement is converted as a vector, without the parent's offset: under a parent scaled by
    // 2, a finger move of 10 adds 5 to the target.
    target_ += toParent.applyVector(touch->delta());
    // The threshold is measured in the parent's coordinates and must be exceeded: a move of (10,
    // 10) gives 200 and is still a press, (11, 10) gives 221 and begins the drag.
    if (state_ == Dragging) {
        onDragMoved(touch->location());
    } else if (state_ == Pressed && toParent.apply(touch->startLocation()).distanceSquared(target_) > kDragStartDistanceSq) {
        state_ = Dragging;
        onDragBegan(touch->startLocation());
        scheduleUpdate();
    }
}

void DraggableItem::touchEnded(engine::Touch* touch, engine::Event*) {
    if (touch->id() != touchId_) return;
    const bool dragging = state_ == Dragging;
    // A drag that is still allowed drops the item on the target, skipping the rest of the easing.
    // A release in any other case is a tap if it lies over the item, including a drag whose
    // permission was withdrawn midway.
    if (dragging && dragEnabled_) {
        setPosition(target_);
        onDragEnded(touch->location());
    } else if (containsLocal(touch->location())) {
        onTap();
    }
    // Also when dragging was switched off during the drag: the item no longer follows.
    if (dragging) unscheduleUpdate();
    state_ = Idle;
    touchId_ = -1;
    setLocalZOrder(localZOrder() - 1);
}

}  // namespace game
