#pragma once
// The game's scrollable, clipped menu (type name "scrollmenu"): lists of levels, goods, heroes.
//
// Its items live in the clipped content node and are laid out on a grid of cells ("gridsize"; a
// negative height lays rows downwards from the start position). A drag of more than 20 points
// scrolls the items within the limits of the content and, when it ends, snaps them to whole cells;
// like the engine's menu it presses and activates the menu item under the finger otherwise. The
// mouse wheel and the arrow keys scroll too, when asked for. A node at "scroll_indicator/bar" below
// the menu follows the vertical scroll position.

#include <string>
#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/base/KeyCode.h"
#include "engine/events/EventListener.h"
#include "engine/menu/MenuItem.h"
#include "engine/scene/Scene.h"
#include "framework/NodeExt.h"
#include "framework/PropertyHooks.h"
#include "widgets/Scissor.h"
#include "widgets/qxMenuItem.h"

namespace engine {
class Event;
class MouseEvent;
class Touch;
}  // namespace engine

namespace game {

class ScrollMenu : public Scissor<engine::Layer>, public NodeExt, public ScrollMenuProperties, public ScrollMenuItems {
public:
    using Callback = qxMenuItem::Callback;
    using Row = std::vector<IntrusivePtr<engine::Node>>;

    // The drag that turns a touch into scrolling, in points.
    static constexpr float kScrollStartDistance = 20;

    TDG_CREATE_FUNC(ScrollMenu)
    ScrollMenu() = default;
    ~ScrollMenu() override;

    // The visible size for the content and the clip, touches on, scrolling off.
    bool init() override;

    // --- items ---
    void addItem(engine::Node* node);
    IntrusivePtr<qxMenuItem> push(const std::string& imageN, const std::string& imageS, const std::string& imageD,
                                  const std::string& font, const std::string& text, const Callback& callback);
    IntrusivePtr<qxMenuItem> push(const std::string& imageN, const std::string& imageS, const Callback& callback);
    IntrusivePtr<qxMenuItem> push(const std::string& imageN, const Callback& callback);
    void removeItem(engine::Node* node);
    void removeAllItems();
    size_t getItemsCount() const { return items_.size(); }
    // The index must be below getItemsCount().
    engine::Node* getItem(size_t index) const { return items_[index].get(); }
    engine::Node* getItemByName(const std::string& name) const;
    engine::MenuItem* getMenuItem(size_t index) const;
    engine::MenuItem* getMenuItemByName(const std::string& name) override;
    const std::vector<Row>& getRows() const { return rows_; }
    int getItemRowIndex(const engine::Node* node) const;
    int getVisibleRowsCount() const;
    virtual engine::Vec2 getScrollAreaPos() const { return scrollPosition_; }

    // The content's children first, then the menu's own.
    engine::Node* childByName(const std::string& name) const override;
    // The same lookup under the name the tower menus use.
    engine::Node* getChildByName(const std::string& name) const { return childByName(name); }

    // The next item starts a new row.
    void divide();
    void clearDivide();
    // Grid layout in that many columns (with a grid size of 0x0 only the content size is measured).
    void align(int columns) override;
    // The visible children in one line, `spacing` apart.
    void align(bool horizontal, float spacing);

    // --- scrolling, also for owners that drive the menu themselves ---
    void scrollBegan(engine::Touch* touch);
    void scrollMoved(engine::Touch* touch);
    void scrollMoved(const engine::Vec2& delta, bool animated, float duration = 0);
    void scrollEnded(engine::Touch* touch);
    void scrollCanceled(engine::Touch* touch);
    // Press, release and (for the pressed item only) activate a menu item as the touches do.
    void select(engine::Node* node);
    void unselect(engine::Node* node);
    void activate(engine::Node* node);
    // The position within the scroll limits, and snapped to the grid.
    engine::Vec2 fitPosition(const engine::Vec2& position) const;
    engine::Vec2 fitPositionByGrid() const;

    // --- touches ---
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // The item under the touch (the last one hit); null when none, or outside the content area.
    engine::Node* getItemForTouch(engine::Touch* touch) const;

    // --- switches ---
    // The touch listener is added at the first change; later changes only set the flag.
    void setTouchEnabled(bool on);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setEnabled(bool on) { setTouchEnabled(on); }
    bool isEnabled() const { return touchEnabled_; }
    void setScrollEnabled(bool on) override { scrollEnabled_ = on; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    // The mouse wheel and the arrow keys.
    void setMouseScrollEnabled(bool on) override;
    bool isMouseScrollEnabled() const { return mouseScrollEnabled_; }

    // --- layout fields ---
    int getAlignedColums() const override { return alignedColums_; }
    virtual void setAlignedColums(int columns) override { alignedColums_ = columns; }
    virtual bool getAllowScrollByX() const { return allowScrollByX_; }
    void setAllowScrollByX(bool on) override { allowScrollByX_ = on; }
    virtual bool getAllowScrollByY() const { return allowScrollByY_; }
    void setAllowScrollByY(bool on) override { allowScrollByY_ = on; }
    virtual const engine::Size& getGrisSize() const { return gridSize_; }
    void setGrisSize(const engine::Size& size) override { gridSize_ = size; }
    virtual const engine::Vec2& getAlignedStartPosition() const { return alignedStartPosition_; }
    void setAlignedStartPosition(const engine::Vec2& position) override { alignedStartPosition_ = position; }
    virtual float getMouseScrollSpeed() const { return mouseScrollSpeed_; }
    void setMouseScrollSpeed(float speed) override { mouseScrollSpeed_ = speed; }

    // --- the clip, for the property setter ---
    void setScissorRect(const engine::Rect& rect) override { Scissor::setScissorRect(rect); }
    void setScissorEnabled(bool on) override { Scissor::setScissorEnabled(on); }
    using Scissor::getScissorArea;
    engine::Node* getScissorArea() override { return Scissor::getScissorArea(); }
    using Scissor::addChildNotScissor;
    void addChildNotScissor(engine::Node* child, int z) override { Scissor::addChildNotScissor(child, z); }
    engine::Node* pushMenuItem(const std::string& imageN, const std::string& imageS, const std::string& imageD,
                               const std::string& font, const std::string& text) override;

    const char* kindName() const override { return "ScrollMenu"; }

private:
    void onMouseScroll(engine::MouseEvent* event);
    void onArrowReleased(engine::KeyCode key);
    void refreshScrollIndicator();
    // Whether the point (in the menu's coordinates) lies in the content area while scrolling is on.
    bool inContentArea(const engine::Vec2& point) const;
    bool isShownWithAncestors() const;
    void sortItems();

    bool touchEnabled_ = false;
    bool scrollEnabled_ = false;
    bool mouseScrollEnabled_ = false;
    IntrusivePtr<engine::Node> selectedItem_;
    IntrusivePtr<engine::Node> touchedItem_;
    std::vector<IntrusivePtr<engine::Node>> items_;
    std::vector<Row> rows_;
    std::vector<int> rowBreaks_;
    bool scrollingNow_ = false;
    engine::Vec2 scrollPosition_;
    int alignedColums_ = 99999;
    bool allowScrollByX_ = true;
    bool allowScrollByY_ = true;
    engine::Size gridSize_;
    engine::Vec2 alignedStartPosition_;
    float mouseScrollSpeed_ = 50;
    // Looked up until found, then kept.
    IntrusivePtr<engine::Node> scrollIndicatorBar_;
    IntrusivePtr<engine::TouchOneByOneListener> touchListener_;
    IntrusivePtr<engine::MouseListener> mouseListener_;
    IntrusivePtr<engine::KeyboardListener> keyboardListener_;
};

}  // namespace game
