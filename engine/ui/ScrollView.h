#pragma once
// A clipping layout that shows part of a larger inner container and moves it by dragging, by
// jumping to a percentage, or by scrolling there over time.
//
// The inner container is an internal child; addChild, children, childCount, childByName,
// removeChild and removeAllChildren work on it, so callers see the container's children as the
// view's own. The container (anchor 0, 0) is at least as large as the view; growing it keeps its
// top edge where it was. Its position ranges over [view - inner, 0] on each axis: vertical 0 %
// shows the top of the container and 100 % its bottom, horizontal 0 % its left edge and 100 % its
// right edge.
//
// Auto-scrolling advances in the view's update with the scaled frame time; attenuated scrolls ease
// out (cubic). Dragging moves the container along the view's direction, clamped to its range, with
// no inertia. A touch that begins on a widget inside the view turns into a drag once it has moved
// more than Widget::kScrollTakeOverDistance.

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

class ScrollView : public Layout {
public:
    enum class Direction { None, Vertical, Horizontal, Both };

    ScrollView();
    ~ScrollView() override;
    static ScrollView* create();
    bool init() override;

    Layout* innerContainer() const { return inner_.get(); }

    // --- the container stands in for the view's own child list ---
    void addChild(Node* child) override;
    void addChild(Node* child, int localZ) override;
    void addChild(Node* child, int localZ, int tag) override;
    void addChild(Node* child, int localZ, const std::string& name) override;
    const std::vector<Node*>& children() const override;
    std::vector<Node*>& children() override;
    size_t childCount() const override;
    Node* childByName(const std::string& name) const override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    // The container is what gets laid out.
    void setLayoutType(Type type) override;
    Type layoutType() const override;
    void doLayout() override;

    void setContentSize(const Size& size) override;

    void setDirection(Direction d) { direction_ = d; }
    Direction direction() const { return direction_; }
    // At least the view's size on each axis; the container's top edge stays where it was.
    void setInnerContainerSize(const Size& size);
    const Size& innerContainerSize() const;
    // As given, without clamping.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& innerContainerPosition() const;

    // Kept for callers that read them back; dragging has no inertia or bounce.
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    // Scroll bars are not drawn; their settings are kept.
    void setScrollBarWidth(float w) { barWidth_ = w; }
    float scrollBarWidth() const { return barWidth_; }
    void setScrollBarColor(const Color3B& c) { barColor_ = c; }
    const Color3B& scrollBarColor() const { return barColor_; }
    void setScrollBarOpacity(uint8_t o) { barOpacity_ = o; }
    uint8_t scrollBarOpacity() const { return barOpacity_; }
    void setScrollBarAutoHideEnabled(bool on) { barAutoHide_ = on; }
    bool isScrollBarAutoHideEnabled() const { return barAutoHide_; }

    // Percentages are clamped to [0, 100]. A time of 0 or less jumps.
    void scrollToPercentVertical(float percent, float time, bool attenuated);
    void scrollToPercentHorizontal(float percent, float time, bool attenuated);
    void scrollToPercentBothDirection(const Vec2& percent, float time, bool attenuated);
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void jumpToPercentBothDirection(const Vec2& percent);
    // 0 when the container cannot move along that axis.
    float scrolledPercentVertical() const;
    float scrolledPercentHorizontal() const;
    // Stops where it is.
    void stopAutoScroll() { autoScrolling_ = false; }
    bool isAutoScrolling() const { return autoScrolling_; }

    void onEnter() override;
    void update(float dt) override;

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;

    const char* kindName() const override { return "ScrollView"; }

private:
    friend class Widget;
    // A widget inside the view reports each phase of its touch. True on the move that makes the
    // view take the touch over; from then on the moves drag the container.
    bool interceptChildTouch(TouchEventType phase, Touch* touch);
    bool canScroll() const { return direction_ != Direction::None; }
    // Moves the container by a world-space delta along the view's direction, clamped.
    void dragBy(const Vec2& worldDelta);
    Vec2 minPosition() const;
    Vec2 clamped(const Vec2& p) const;
    float verticalPositionFor(float percent) const;
    float horizontalPositionFor(float percent) const;
    void startAutoScroll(const Vec2& target, float time, bool attenuated);

    RefPtr<Layout> inner_;
    Direction direction_ = Direction::Vertical;
    bool inertia_ = true, bounce_ = false;
    float barWidth_ = 4;
    Color3B barColor_ = Color3B::White;
    uint8_t barOpacity_ = 255;
    bool barAutoHide_ = true;

    bool autoScrolling_ = false;
    Vec2 autoStart_, autoTarget_;
    double autoElapsed_ = 0;
    float autoDuration_ = 0;
    bool autoAttenuated_ = false;

    // A child's touch that the view took over.
    bool childDragging_ = false;
};

}  // namespace engine::ui
