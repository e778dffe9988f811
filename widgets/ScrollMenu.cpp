/*
 * Runs a clipped menu whose items can be laid out in a grid or a line, pressed, and scrolled by
 * finger, wheel or arrow keys. A touch first presses the item under it; once it travels far enough
 * the press is dropped and the same touch scrolls instead. Scrolling moves the children of the
 * scissor area themselves and records the offset in scrollPosition_, so the two have to change
 * together. Layout sets the content size, from which the scroll range and the indicator bar are
 * worked out, so align has to follow a change of the items.
 */
#include "widgets/ScrollMenu.h"

#include <algorithm>
#include <cmath>

#include "core/NodePaths.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "framework/Factory.h"

namespace game {

namespace {

[[maybe_unused]] const bool kSupplied = (Factory::supply("scrollmenu", Factory::defaultCreator<ScrollMenu>()), true);

constexpr float kSnapDuration = 0.2f;
constexpr float kWheelDuration = 0.2f;
constexpr char kScrollIndicatorPath[] = "scroll_indicator/bar";

// Gives null for null and for a node that is not a menu item. Plain nodes may therefore be items
// too, and the callers skip the pressed look and the activation for them.
engine::MenuItem* asMenuItem(engine::Node* node) { return dynamic_cast<engine::MenuItem*>(node); }

}  // namespace

ScrollMenu::~ScrollMenu() = default;

bool ScrollMenu::init() {
    if (!Scissor::init() || !NodeExt::init()) return false;
    const engine::Size visible = engine::Director::shared().visibleSize();
    setContentSize(visible);
    setScissorRect(engine::Rect(0, 0, visible.width, visible.height));
    getScissorArea()->setContentSize(visible);
    setScissorEnabled(false);
    setTouchEnabled(true);
    setScrollEnabled(false);
    return true;
}

// --- items ---

void ScrollMenu::addItem(engine::Node* node) {
    // A null node is ignored. The new item gets its place in the grid from the next align, not
    // here.
    if (!node) return;
    addChild(node);
    items_.emplace_back(node);
    sortItems();
}

// Stable, so that items of one z keep the order they were pushed in, which is the order of the grid.
void ScrollMenu::sortItems() {
    std::stable_sort(items_.begin(), items_.end(), [](const IntrusivePtr<engine::Node>& a, const IntrusivePtr<engine::Node>& b) {
        return a->localZOrder() < b->localZOrder();
    });
}

IntrusivePtr<qxMenuItem> ScrollMenu::push(const std::string& imageN, const std::string& imageS,
                                          const std::string& imageD, const std::string& font, const std::string& text,
                                          const Callback& callback) {
    IntrusivePtr<qxMenuItem> item = qxMenuItem::create(imageN, imageS, imageD, font, text, callback);
    // A failed creation leaves the menu unchanged and returns null.
    if (item) addItem(item.get());
    return item;
}

IntrusivePtr<qxMenuItem> ScrollMenu::push(const std::string& imageN, const std::string& imageS,
                                          const Callback& callback) {
    return push(imageN, imageS, std::string(), std::string(), std::string(), callback);
}

IntrusivePtr<qxMenuItem> ScrollMenu::push(const std::string& imageN, const Callback& callback) {
    return push(imageN, std::string(), std::string(), std::string(), std::string(), callback);
}

engine::Node* ScrollMenu::pushMenuItem(const std::string& imageN, const std::string& imageS, const std::string& imageD,
                                       const std::string& font, const std::string& text) {
    // The raw pointer stays valid after the temporary is gone because items_ holds the item; it
    // lasts until the item is removed.
    return push(imageN, imageS, imageD, font, text, nullptr).get();
}

void ScrollMenu::removeItem(engine::Node* node) {
    auto it = std::find_if(items_.begin(), items_.end(), [node](const IntrusivePtr<engine::Node>& item) {
        return item.get() == node;
    });
    if (it == items_.end()) return;
    // Holds the node past the erase, as it is still compared and detached below. The other items
    // keep their places, and rows_ its contents, until the next align.
    IntrusivePtr<engine::Node> keep = *it;
    items_.erase(it);
    if (selectedItem_ == keep) selectedItem_ = nullptr;
    if (touchedItem_ == keep) touchedItem_ = nullptr;
    keep->removeFromParentAndCleanup(true);
}

void ScrollMenu::removeAllItems() {
    // The list and the press state are emptied before the nodes are detached, so code that runs on
    // their removal finds an empty menu. The row breaks stay; clearDivide drops them.
    std::vector<IntrusivePtr<engine::Node>> items = std::move(items_);
    items_.clear();
    rows_.clear();
    selectedItem_ = nullptr;
    touchedItem_ = nullptr;
    for (const auto& item : items) item->removeFromParentAndCleanup(true);
    setContentSize(engine::Size::Zero);
    scrollPosition_ = engine::Vec2::Zero;
}

// With equal names, the item with the lowest z order is returned.
engine::Node* ScrollMenu::getItemByName(const std::string& name) const {
    for (const auto& item : items_)
        if (item->name() == name) return item.get();
    return nullptr;
}

// The index must be below the number of items. Gives null if the item there is not a menu item.
engine::MenuItem* ScrollMenu::getMenuItem(size_t index) const { return asMenuItem(items_[index].get()); }

engine::MenuItem* ScrollMenu::getMenuItemByName(const std::string& name) { return asMenuItem(getItemByName(name)); }

// Knows the rows of the last grid align; a node not placed by it gives -1.
int ScrollMenu::getItemRowIndex(const engine::Node* node) const {
    for (size_t r = 0; r < rows_.size(); ++r)
        for (const auto& item : rows_[r])
            if (item.get() == node) return static_cast<int>(r);
    return -1;
}

// Counts whole rows: a clip 500 high with cells of 120 gives 4. A cell height of 0 gives 0 instead
// of a division by zero.
int ScrollMenu::getVisibleRowsCount() const {
    const float cell = std::fabs(gridSize_.height);
    if (cell == 0) return 0;
    return static_cast<int>(getScissorRect().size.height / cell);
}

// Looks among the scissor area's children first, then leaves the search to the base class.
engine::Node* ScrollMenu::childByName(const std::string& name) const {
    for (engine::Node* child : getScissorArea()->children())
        if (child->name() == name) return child;
    return Scissor::childByName(name);
}

// --- layout ---

void ScrollMenu::divide() { rowBreaks_.push_back(static_cast<int>(items_.size())); }

void ScrollMenu::clearDivide() { rowBreaks_.clear(); }

void ScrollMenu::align(int columns) {
    // Without a grid the items stay where they are and the content size is taken from their edges;
    // rows_ is not touched.
    if (gridSize_.width == 0 && gridSize_.height == 0) {
        engine::Size size;
        for (size_t i = 0; i < items_.size(); ++i) {
            const engine::Node* item = items_[i].get();
            const float right = item->position().x + item->contentSize().width;
            const float top = item->position().y + item->contentSize().height;
            // The first item sets the size outright, so edges below 0 are not lost against a
            // starting 0.
            size.width = i == 0 ? right : std::max(size.width, right);
            size.height = i == 0 ? top : std::min(size.height, top);
        }
        setContentSize(size);
        refreshScrollIndicator();
        return;
    }

    setAlignedColums(columns);
    rows_.clear();
    int column = 0;
    int row = 0;
    int columnsUsed = 1;
    size_t nextBreak = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        // With 3 columns, items 0 to 2 fill row 0, 3 to 5 row 1, and 6 starts row 2. A column
        // count of 1 or less puts each item on its own row.
        if (i > 0 && ++column >= columns) {
            column = 0;
            ++row;
        }
        // A break that falls on an item already starting a row does not leave an empty row behind.
        if (nextBreak < rowBreaks_.size() && rowBreaks_[nextBreak] <= static_cast<int>(i)) {
            // A break holds the number of items there were when divide was called. Called after 2
            // items with 3 columns, it moves item 2 from the third column to the start of row 1. A
            // break after the last item has no effect.
            ++nextBreak;
            if (column != 0) {
                column = 0;
                ++row;
            }
        }
        engine::Node* item = items_[i].get();
        // Items are put at the centre of their cells. A negative grid height makes rows grow
        // downward: with -100 and a start at 0, row 0 lies at -50 and row 1 at -150.
        item->setPosition(alignedStartPosition_.x + gridSize_.width * column + gridSize_.width / 2,
                          alignedStartPosition_.y + gridSize_.height * row + gridSize_.height / 2);
        if (static_cast<int>(rows_.size()) <= row) rows_.resize(row + 1);
        rows_[row].push_back(items_[i]);
        columnsUsed = std::max(columnsUsed, column + 1);
    }
    // An empty menu still gets the size of one cell. The size is positive whichever way the grid
    // grows: 7 items in 3 columns of 100 by -120 make 300 by 360.
    const int rowsUsed = std::max(1, static_cast<int>(rows_.size()));
    setContentSize(engine::Size(std::fabs(gridSize_.width) * columnsUsed, std::fabs(gridSize_.height) * rowsUsed));
    refreshScrollIndicator();
}

void ScrollMenu::align(bool horizontal, float spacing) {
    const engine::Vec2 previous = scrollPosition_;
    // Undoes the scrolling first, as the line is laid out from the unscrolled origin. The old
    // offset is put back at the end, clamped to the new content size.
    scrollMoved(-scrollPosition_, false);
    const engine::Vec2 direction = horizontal ? engine::Vec2(1, 0) : engine::Vec2(0, 1);
    auto extent = [&](const engine::Node* child) {
        return child->contentSize().width * direction.x + child->contentSize().height * direction.y;
    };
    float total = 0;
    // Works on the visible children of the scissor area, not on items_; hidden ones take no room.
    for (const engine::Node* child : getScissorArea()->children())
        if (child->isVisible()) total += spacing + extent(child);
    // Half the spacing goes before the first child and half after the last. Widths of 100 and 60
    // with spacing 10 give centres at 55 and 145 and a total of 180.
    float offset = spacing / 2;
    for (engine::Node* child : getScissorArea()->children()) {
        if (!child->isVisible()) continue;
        const float at = offset + extent(child) / 2;
        child->setPosition(direction.x * at, direction.y * at);
        offset += extent(child) + spacing;
    }
    setContentSize(engine::Size(direction.x * total, direction.y * total));
    scrollMoved(previous, false);
}

// --- scrolling ---

engine::Vec2 ScrollMenu::fitPosition(const engine::Vec2& p) const {
    const engine::Size& clip = getScissorRect().size;
    const float dw = clip.width - contentSize().width;
    const float dh = clip.height - contentSize().height;
    // Content that grows downward scrolls through positive offsets, other content through negative
    // ones. For a clip 300 high and content 500 high, y runs from 0 to 200 in the first case and
    // from -200 to 0 in the second. Content smaller than the clip stays at 0.
    const bool downward = (allowScrollByY_ && gridSize_.height <= 0) ||
                          (!allowScrollByY_ && allowScrollByX_ && gridSize_.width < 0);
    if (!downward) return engine::Vec2(std::min(0.f, std::max(p.x, dw)), std::min(0.f, std::max(p.y, dh)));
    return engine::Vec2(std::max(0.f, std::min(p.x, dw)), std::max(0.f, std::min(p.y, -dh)));
}

engine::Vec2 ScrollMenu::fitPositionByGrid() const {
    engine::Vec2 p = scrollPosition_;
    const engine::Size& clip = getScissorRect().size;
    if (gridSize_.width != 0 && allowScrollByX_) {
        // The far end is kept as it is, since it need not fall on a cell: with a clip of 270,
        // content of 400 and cells of 100 the end is -130, and snapping would pull it back to
        // -100. The exact comparison works because fitPosition yields this same difference at the
        // end.
        if (p.x != clip.width - contentSize().width)
            p.x = -gridSize_.width * std::trunc(0.5f - p.x / gridSize_.width);
    }
    if (gridSize_.height != 0 && allowScrollByY_) {
        float end = clip.height - contentSize().height;
        if (gridSize_.height < 0) end = -end;
        // Rounds to the nearest cell. With a cell height of -100, an offset of 130 gives trunc(0.5
        // + 1.3) = 1 and so 100, while 160 gives 200.
        if (p.y != end) p.y = -gridSize_.height * std::trunc(0.5f - p.y / gridSize_.height);
    }
    return fitPosition(p);
}

void ScrollMenu::scrollMoved(const engine::Vec2& delta, bool animated, float duration) {
    // The children move by what is left of the delta after clamping: at -180 with a limit of -200,
    // a delta of -50 shifts them by -20.
    const engine::Vec2 target = fitPosition(scrollPosition_ + delta);
    const engine::Vec2 old = scrollPosition_;
    scrollPosition_ = target;
    const engine::Vec2 shift(allowScrollByX_ ? target.x - old.x : 0, allowScrollByY_ ? target.y - old.y : 0);
    // Goes over a copy of the list, so that a change to the children meanwhile cannot upset the
    // loop.
    for (engine::Node* child : std::vector<engine::Node*>(getScissorArea()->children())) {
        if (animated) child->runAction(engine::MoveTo::create(duration, child->position() + shift));
        else child->setPosition(child->position() + shift);
    }
    refreshScrollIndicator();
}

void ScrollMenu::scrollBegan(engine::Touch*) { scrollingNow_ = true; }

void ScrollMenu::scrollMoved(engine::Touch* touch) { scrollMoved(touch->delta(), false); }

void ScrollMenu::scrollEnded(engine::Touch*) {
    // Settles on the nearest cell. The offset takes its final value at once, while the children
    // slide there with a slight overshoot.
    const engine::Vec2 target = fitPositionByGrid();
    const engine::Vec2 shift = target - scrollPosition_;
    for (engine::Node* child : std::vector<engine::Node*>(getScissorArea()->children()))
        child->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kSnapDuration, child->position() + shift)));
    scrollPosition_ = target;
    scrollingNow_ = false;
    refreshScrollIndicator();
}

// Ends like a normal release, so the content is not left between two cells.
void ScrollMenu::scrollCanceled(engine::Touch* touch) { scrollEnded(touch); }

void ScrollMenu::refreshScrollIndicator() {
    // The bar may be added after the menu is made, so the search is repeated until it is found;
    // after that it is kept.
    if (!scrollIndicatorBar_) scrollIndicatorBar_ = getNodeByPath(this, kScrollIndicatorPath);
    if (!scrollIndicatorBar_) return;
    float y = 0;
    if (allowScrollByY_) {
        const float h = scrollIndicatorBar_->contentSize().height;
        const float clipHeight = getScissorRect().size.height;
        const float contentHeight = contentSize().height;
        // Equal heights would divide by zero below; the bar then rests at the top.
        if (contentHeight == clipHeight)
            y = alignedStartPosition_.y - h / 2;
        else
            y = alignedStartPosition_.y - (clipHeight - h) * (scrollPosition_.y / (contentHeight - clipHeight)) - h / 2;
    }
    scrollIndicatorBar_->setPosition(0, y);
}

// --- pressing ---

void ScrollMenu::select(engine::Node* node) {
    // The former item loses its pressed look first, so two items are not shown pressed together. A
    // node that is not a menu item is still remembered as selected.
    if (engine::MenuItem* previous = asMenuItem(selectedItem_.get())) previous->unselected();
    selectedItem_ = node;
    if (engine::MenuItem* item = asMenuItem(node)) item->selected();
}

// Changes the look and leaves selectedItem_ alone; clearing it is up to the caller. onTouchEnded
// relies on this, because activate refuses a node that is not the selected one.
void ScrollMenu::unselect(engine::Node* node) {
    if (engine::MenuItem* item = asMenuItem(node)) item->unselected();
}

void ScrollMenu::activate(engine::Node* node) {
    if (node != selectedItem_.get()) return;
    if (engine::MenuItem* item = asMenuItem(node)) item->activate();
}

// --- touches ---

bool ScrollMenu::inContentArea(const engine::Vec2& point) const {
    // The point comes in the menu's own space, so the origin of the clip rectangle is taken off
    // first.
    return checkPointInNode(getScissorArea(), point - getScissorRect().origin);
}

engine::Node* ScrollMenu::getItemForTouch(engine::Touch* touch) const {
    const engine::Vec2 point = convertToNodeSpace(touch->location());
    // With scrolling on, items can lie outside the clip, where they must not be pressed.
    if (scrollEnabled_ && !inContentArea(point)) return nullptr;
    // Goes backwards through the z order, so of overlapping items the one on top gets the touch.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (checkPointInNode(it->get(), point)) return it->get();
    return nullptr;
}

// A node's own flag says nothing about a hidden parent; without the walk up, a menu in a hidden
// window would still take touches.
bool ScrollMenu::isShownWithAncestors() const {
    for (const engine::Node* node = this; node; node = node->parent())
        if (!node->isVisible()) return false;
    return true;
}

bool ScrollMenu::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!touchEnabled_ || !isShownWithAncestors()) return false;
    IntrusivePtr<engine::Node> keep(this);
    touchedItem_ = getItemForTouch(touch);
    if (touchedItem_) select(touchedItem_.get());
    // With scrolling on, the whole clip area claims the touch, so a drag can start in a gap
    // between items. With it off, touches beside the items are left to others.
    if (scrollEnabled_) return inContentArea(convertToNodeSpace(touch->location()));
    return touchedItem_ != nullptr;
}

void ScrollMenu::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!touchEnabled_) return;
    IntrusivePtr<engine::Node> keep(this);
    if (scrollEnabled_ && !scrollingNow_) {
        const engine::Vec2 start = touch->startLocation();
        const engine::Vec2 now = touch->location();
        float distance = allowScrollByX_ ? start.x - now.x : 0;
        // If both directions are allowed, the vertical distance alone decides when scrolling
        // starts.
        if (allowScrollByY_) distance = now.y - start.y;
        if (std::fabs(distance) > kScrollStartDistance) {
            scrollBegan(touch);
            // The press is given up for good: with touchedItem_ empty, neither returning to the
            // item nor releasing over it can activate it.
            unselect(touchedItem_.get());
            selectedItem_ = nullptr;
            touchedItem_ = nullptr;
        }
    }
    if (scrollEnabled_ && scrollingNow_) scrollMoved(touch);

    engine::Node* hit = getItemForTouch(touch);
    // A finger that slides off takes the pressed look away, but touchedItem_ stays, so sliding
    // back restores it.
    if (hit != selectedItem_.get()) {
        if (selectedItem_) {
            unselect(selectedItem_.get());
            selectedItem_ = nullptr;
        }
        // The finger came back onto the item it went down on.
        if (hit && hit == touchedItem_.get()) select(hit);
    }
}

void ScrollMenu::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touchEnabled_) return;
    // Activating an item may run code that drops the menu, and members are still written after it.
    IntrusivePtr<engine::Node> keep(this);
    if (scrollEnabled_ && scrollingNow_) scrollEnded(touch);
    engine::Node* hit = getItemForTouch(touch);
    // The release counts when it is over the item the finger went down on and that item is still
    // selected.
    if (hit && hit == touchedItem_.get() && hit == selectedItem_.get()) {
        IntrusivePtr<engine::Node> item(hit);
        unselect(hit);
        activate(hit);
    }
    selectedItem_ = nullptr;
    touchedItem_ = nullptr;
}

void ScrollMenu::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    IntrusivePtr<engine::Node> keep(this);
    // A scroll in progress is settled, and the press is undone without activating anything.
    if (scrollingNow_) scrollEnded(touch);
    unselect(touchedItem_.get());
    selectedItem_ = nullptr;
}

// --- switches ---

void ScrollMenu::setTouchEnabled(bool on) {
    if (on == touchEnabled_) return;
    touchEnabled_ = on;
    // One listener for the life of the menu: the handlers read the flag.
    if (touchListener_) return;
    touchListener_ = engine::TouchOneByOneListener::create();
    // A touch claimed by onTouchBegan goes no further to the listeners behind the menu.
    touchListener_->setSwallowTouches(true);
    touchListener_->onBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener_->onMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener_->onEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touchListener_->onCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    engine::Director::shared().dispatcher().addListener(touchListener_.get(), this);
}

void ScrollMenu::setMouseScrollEnabled(bool on) {
    mouseScrollEnabled_ = on;
    engine::EventDispatcher& dispatcher = engine::Director::shared().dispatcher();
    // The old listeners go first, so that enabling twice does not scroll twice for one event.
    if (mouseListener_) dispatcher.removeListener(mouseListener_.get());
    if (keyboardListener_) dispatcher.removeListener(keyboardListener_.get());
    mouseListener_ = nullptr;
    keyboardListener_ = nullptr;
    if (!on) return;
    mouseListener_ = engine::MouseListener::create();
    mouseListener_->onScroll = [this](engine::MouseEvent* event) { onMouseScroll(event); };
    dispatcher.addListener(mouseListener_.get(), this);
    keyboardListener_ = engine::KeyboardListener::create();
    keyboardListener_->onReleased = [this](engine::KeyCode key, engine::Event*) { onArrowReleased(key); };
    dispatcher.addListener(keyboardListener_.get(), this);
}

void ScrollMenu::onMouseScroll(engine::MouseEvent* event) {
    if (!scrollEnabled_) return;
    engine::Vec2 delta;
    if (allowScrollByY_) delta = engine::Vec2(0, event->scrollY());
    else if (allowScrollByX_) delta = engine::Vec2(-event->scrollY(), 0);
    scrollMoved(delta * mouseScrollSpeed_, true, kWheelDuration);
}

void ScrollMenu::onArrowReleased(engine::KeyCode key) {
    engine::Vec2 delta;
    // One press moves by one cell, and the grid's sign sets the direction. With a cell height of
    // -100, Down gives +100, which brings up the next row of a menu that grows downward.
    switch (key) {
        case engine::KeyCode::LeftArrow: delta.x = allowScrollByX_ ? gridSize_.width : 0; break;
        case engine::KeyCode::RightArrow: delta.x = allowScrollByX_ ? -gridSize_.width : 0; break;
        case engine::KeyCode::UpArrow: delta.y = allowScrollByY_ ? gridSize_.height : 0; break;
        case engine::KeyCode::DownArrow: delta.y = allowScrollByY_ ? -gridSize_.height : 0; break;
        default: break;
    }
    // Clamped like any scroll, so at the end of the range an arrow moves nothing further.
    scrollMoved(delta, true, kWheelDuration);
}

}  // namespace game
