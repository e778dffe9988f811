/*
 * Keeps a retained tree of nodes and carries transforms, opacity, colour, lifecycle calls and
 * drawing through it. Two child lists, the public one and the internal one, share a single insert
 * path and a single detach path, and are merged into one cached draw order. Setters mostly mark
 * cached state dirty, and the next reader or visit recomputes it. Timers and actions live in the
 * Director's services, keyed by the node's address, so a node withdraws from them on clean-up and
 * again on destruction. Entering and leaving the stage walk copies of the lists, because callbacks
 * may edit the tree.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "engine/actions/ActionRunner.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/Thread.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Shared by all nodes, so an observer compares one number to learn whether any tree changed,
// though not which one.
uint64_t g_treeVersion = 0;
// Source of the unique arrival numbers that break ties between siblings of equal z.
uint64_t g_arrival = 0;
// Set while a visit is in progress; the tree must not change then.
int g_visiting = 0;

// The check exists in debug builds only. A visit holds a reference to the cached draw order while
// it iterates, so the rule matters in release builds too.
void assertNotVisiting(const char* what) {
#ifndef NDEBUG
    if (g_visiting) Log::fatal(std::string("node tree changed during a visit: ") + what);
#else
    (void)what;
#endif
}

template <class F>
void forSnapshot(const std::vector<Node*>& list, F&& fn) {
    // Children may add or remove siblings from their callbacks: walk a retained copy.
    std::vector<Node*> snap(list);
    // All references are taken before the first callback runs, so a callback that removes a later
    // sibling cannot leave a dangling pointer in the copy.
    for (Node* n : snap) n->retain();
    for (Node* n : snap) fn(n);
    for (Node* n : snap) n->release();
}
}  // namespace

// Maps a name to the first child bearing it. Keys are views into the children's own strings, so an
// entry is usable only while that child lives and keeps its name.
struct Node::NameIndex {
    // The names are the children's own; a child leaves the index before its name changes.
    std::unordered_map<std::string_view, Node*> first;
    // children_.size() as indexed: a list changed behind the node's back makes the index stale.
    size_t children = 0;
};

Node::Node() = default;

Node* Node::create() { return engine::create<Node>(); }

// Scheduler and runner entries hold this node's address, and the update entry captures it in a
// lambda, so they must go before the memory does. Children get neither exit nor clean-up calls
// here, only the release of the list's reference.
Node::~Node() {
    Director& director = Director::shared();
    if (listenersBound_) director.dispatcher().removeListenersFor(this);
    director.scheduler().unscheduleAll(this);
    director.actionRunner().stopAll(this);
    for (auto* list : {&children_, &internal_}) {
        for (Node* c : *list) {
            // A child that someone else still retains outlives this node, so its parent pointer is
            // cleared before the release.
            c->parent_ = nullptr;
            c->release();
        }
        list->clear();
    }
}

uint64_t Node::treeVersion() { return g_treeVersion; }
void Node::bumpTreeVersion() { ++g_treeVersion; }

// --- tree ---

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZ) {
    if (!child) {
        log("addChild: null child");
        return;
    }
    insertChild(child, localZ, children_);
}

void Node::addChild(Node* child, int localZ, int tag) {
    // Only a child without a parent is tagged, so one that insertChild() is about to refuse keeps
    // its old tag.
    if (child && !child->parent_) child->tag_ = tag;
    addChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
    // The name is set before insertion because the parent's name index reads it there. A child
    // that already has a parent is left alone: writing its name here would bypass setName() and
    // corrupt that parent's index.
    if (child && !child->parent_) child->name_ = name;
    addChild(child, localZ);
}

void Node::addInternalChild(Node* child, int localZ) {
    if (!child) return;
    insertChild(child, localZ, internal_);
}

// Common path for both lists. The list owns one reference to the child, and a refused child is
// neither retained nor changed here.
void Node::insertChild(Node* child, int z, std::vector<Node*>& list) {
    ENGINE_ASSERT_THREAD();
    assertNotVisiting("addChild");
    if (child->parent_) {
        log("addChild: node already has a parent");
        return;
    }
    if (child == this) {
        log("addChild: a node cannot be its own child");
        return;
    }
    child->retain();
    list.push_back(child);
    if (nameIndex_ && &list == &children_) {
        // The child is already in the list, so a current index is exactly one short: with 20
        // children after the push it must have counted 19. Any other count means the list was
        // changed directly, and the index is dropped. emplace() keeps an existing entry, so an
        // earlier child with the same name still wins.
        if (nameIndex_->children + 1 == children_.size()) {
            nameIndex_->first.emplace(child->name_, child);
            ++nameIndex_->children;
        } else {
            dropNameIndex();
        }
    }
    child->parent_ = this;
    child->localZ_ = z;
    // A fresh number on each insertion puts a re-added node after its siblings of equal z.
    child->arrival_ = ++g_arrival;
    markOrderDirty();
    // Displayed values are brought up to date before onEnter(), so enter callbacks already see the
    // inherited opacity and colour.
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    // If this node is off stage, the child waits for the walk in this node's own onEnter().
    if (onStage_) child->onEnter();
}

Node* Node::childByName(const std::string& name) const {
    // Short lists are scanned; from kIndexedChildren (16) on, the index answers. Both return the
    // first match in list order.
    if (children_.size() < kIndexedChildren) {
        for (Node* c : children_)
            if (c->name_ == name) return c;
        return nullptr;
    }
    auto* self = const_cast<Node*>(this);
    if (!nameIndex_ || nameIndex_->children != children_.size()) {
        self->nameIndex_ = std::make_unique<NameIndex>();
        self->nameIndex_->first.reserve(children_.size());
        for (Node* c : children_) self->nameIndex_->first.emplace(c->name_, c);
        self->nameIndex_->children = children_.size();
    }
    auto it = nameIndex_->first.find(name);
    return it == nameIndex_->first.end() ? nullptr : it->second;
}

void Node::dropNameIndex() { nameIndex_.reset(); }

void Node::setName(const std::string& n) {
    if (n == name_) return;
    // The parent's whole index goes, not just one entry: another child may now be the first with
    // the old name, or this one the first with the new. It must go before the assignment, since
    // its key points into name_.
    if (parent_) parent_->dropNameIndex();
    name_ = n;
}

Node* Node::childByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

// The parent takes no reference and does not list this node, yet insertChild() will refuse it for
// as long as the pointer is set.
void Node::setParent(Node* p) {
    parent_ = p;
    bumpTreeVersion();
}

Scene* Node::scene() const {
    for (const Node* n = this; n; n = n->parent_)
        if (auto* s = dynamic_cast<const Scene*>(n)) return const_cast<Scene*>(s);
    return nullptr;
}

// Exit and clean-up run while the child is still linked, so its callbacks can reach the parent.
// Only then is it unlinked and the list's reference released. A child that is not in the list is
// ignored.
void Node::detachChild(Node* child, bool cleanup, std::vector<Node*>& list) {
    ENGINE_ASSERT_THREAD();
    assertNotVisiting("removeChild");
    auto it = std::find(list.begin(), list.end(), child);
    if (it == list.end()) return;
    // Keep the child alive through its own exit and clean-up calls.
    child->retain();
    if (child->onStage_) child->onExit();
    if (cleanup) child->cleanup();
    it = std::find(list.begin(), list.end(), child);  // callbacks may have changed the list
    // A callback may have removed the child already; that inner call then gave up the list's
    // reference, so releasing it again here would be one too many.
    if (it != list.end()) {
        list.erase(it);
        if (&list == &children_) dropNameIndex();
        child->parent_ = nullptr;
        child->release();
    }
    markOrderDirty();
    // This may destroy the child, so callers that go on using it need a reference of their own.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    detachChild(child, cleanup, children_);
}

void Node::removeInternalChild(Node* child, bool cleanup) {
    if (!child) return;
    detachChild(child, cleanup, internal_);
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (!parent_) return;
    // The parent is copied because detaching clears parent_. The removal may also destroy this
    // node, so no member is touched after it.
    Node* p = parent_;
    auto& internal = p->internal_;
    if (std::find(internal.begin(), internal.end(), this) != internal.end())
        p->removeInternalChild(this, cleanup);
    else
        p->removeChild(this, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = childByName(name)) removeChild(c, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = childByTag(tag)) removeChild(c, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Removal edits children_, so a retained copy is walked. Internal children stay, and so does a
    // child that a callback adds meanwhile. One that a callback has already removed is simply not
    // found.
    std::vector<Node*> snap(children_);
    for (Node* c : snap) c->retain();
    for (Node* c : snap) removeChild(c, cleanup);
    for (Node* c : snap) c->release();
}

// The arrival number is kept, so a node moved from z 0 to 1 and back returns to its former place
// among the siblings at 0.
void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    if (parent_) parent_->markOrderDirty();
}

void Node::sortChildren() {
    // Reordering can change which of several equally named children comes first. Draw order is not
    // affected, since it depends on z and arrival rather than on list position.
    dropNameIndex();
    std::stable_sort(children_.begin(), children_.end(),
                     [](const Node* a, const Node* b) { return a->localZ_ < b->localZ_; });
    markOrderDirty();
}

const std::vector<Node*>& Node::drawOrder() {
    // Rebuilt only after a change to the lists or to a child's z. The returned reference is to the
    // cache itself, so its contents change with the next rebuild.
    if (orderDirty_) {
        drawOrder_.clear();
        drawOrder_.reserve(children_.size() + internal_.size());
        drawOrder_.insert(drawOrder_.end(), children_.begin(), children_.end());
        drawOrder_.insert(drawOrder_.end(), internal_.begin(), internal_.end());
        auto before = [](const Node* a, const Node* b) {
            return a->localZ_ < b->localZ_ || (a->localZ_ == b->localZ_ && a->arrival_ < b->arrival_);
        };
        if (drawOrder_.size() > 64) {
            // Arrival is unique, so the order is total and a plain sort is deterministic; it keeps
            // large sibling lists with interleaved z (units sorted by depth) from going quadratic.
            std::sort(drawOrder_.begin(), drawOrder_.end(), before);
        } else {
            // Small and nearly sorted after small changes: insertion sort.
            for (size_t i = 1; i < drawOrder_.size(); ++i) {
                Node* n = drawOrder_[i];
                size_t j = i;
                // Shifts larger entries right until n fits. With z values 0, 0, 1 and a newcomer
                // at 0, only the 1 moves, giving 0, 0, 0, 1 with the newcomer third.
                while (j > 0 && before(n, drawOrder_[j - 1])) {
                    drawOrder_[j] = drawOrder_[j - 1];
                    --j;
                }
                drawOrder_[j] = n;
            }
        }
        orderDirty_ = false;
    }
    return drawOrder_;
}

// --- transform ---

void Node::setPosition(const Vec2& p) {
    position_ = p;
    markTransformDirty();
}

void Node::setPosition3D(const Vec3& p) {
    // The depth is only stored and has no part in the 2D transform. The rest goes through the
    // virtual setPosition(), so overrides see this change as well.
    positionZ_ = p.z;
    setPosition(Vec2(p.x, p.y));
}

void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
    markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setScaleX(float sx) {
    scaleX_ = sx;
    markTransformDirty();
}

void Node::setScaleY(float sy) {
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setSkewX(float degrees) {
    skewX_ = degrees;
    markTransformDirty();
}

void Node::setSkewY(float degrees) {
    skewY_ = degrees;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& a) {
    anchor_ = a;
    markTransformDirty();
}

void Node::setContentSize(const Size& s) {
    size_ = s;
    // An explicit size ends a deferred one; otherwise the next reader would run
    // settleContentSize() and could replace it.
    sizePending_ = false;
    markTransformDirty();
}

const Affine& Node::nodeToParentTransform() const {
    if (transformDirty_) {
        // translate(position) . rotate(clockwise) . skew . scale . translate(-anchorInPoints)
        float rad = degreesToRadians(rotation_);
        float c = std::cos(rad), s = std::sin(rad);
        float tanX = std::tan(degreesToRadians(skewX_));
        float tanY = std::tan(degreesToRadians(skewY_));
        // Skew * scale: [sx, tanX*sy; tanY*sx, sy] as (x-from-x, x-from-y; y-from-x, y-from-y).
        float m00 = scaleX_, m01 = tanX * scaleY_;
        float m10 = tanY * scaleX_, m11 = scaleY_;
        // Clockwise rotation R = [c, s; -s, c].
        float r00 = c * m00 + s * m10, r01 = c * m01 + s * m11;
        float r10 = -s * m00 + c * m10, r11 = -s * m01 + c * m11;
        // This can settle a deferred content size, which marks the transform dirty again, so the
        // flag is cleared only at the end.
        Vec2 ap = anchorPointInPoints();
        local_.a = r00;
        local_.b = r10;
        local_.c = r01;
        local_.d = r11;
        // Offsets the node so that its anchor lands on position_. With position (100, 50), size 40
        // by 20, anchor (0.5, 0.5) and no rotation, scale or skew, the translation is (80, 40).
        local_.tx = position_.x - (r00 * ap.x + r01 * ap.y);
        local_.ty = position_.y - (r10 * ap.x + r11 * ap.y);
        transformDirty_ = false;
    }
    return local_;
}

// Composed afresh up the parent chain, so it reflects changes made since the last visit, unlike
// lastWorldTransform().
Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = t.concat(p->nodeToParentTransform());
    return t;
}

Vec2 Node::convertToWorldSpace(const Vec2& p) const {
    // Mapping the point level by level is cheaper than building the world transform.
    Vec2 q = nodeToParentTransform().apply(p);
    for (const Node* n = parent_; n; n = n->parent_) q = n->nodeToParentTransform().apply(q);
    return q;
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->location()) : Vec2::Zero;
}

Rect Node::boundingBox() const {
    const Size& size = contentSize();
    return nodeToParentTransform().applyRect(Rect(0, 0, size.width, size.height));
}

// --- colour and opacity ---

void Node::setOpacity(uint8_t o) {
    realOpacity_ = o;
    // A parent that does not cascade counts as fully opaque.
    uint8_t parentOpacity = (parent_ && parent_->cascadeOpacity_) ? parent_->displayedOpacity_ : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so it does not overflow a byte, and the division truncates:
    // 200 under a parent at 128 gives 25600 / 255 = 100. The real opacity stays untouched, so it
    // can be recombined when the parent changes.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    if (cascadeOpacity_) {
        for (Node* c : children_) c->updateDisplayedOpacity(displayedOpacity_);
        for (Node* c : internal_) c->updateDisplayedOpacity(displayedOpacity_);
    }
}

void Node::setColor(const Color3B& c) {
    realColor_ = c;
    Color3B parentColor = (parent_ && parent_->cascadeColor_) ? parent_->displayedColor_ : Color3B::White;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& p) {
    displayedColor_ = Color3B(static_cast<uint8_t>(realColor_.r * p.r / 255),
                              static_cast<uint8_t>(realColor_.g * p.g / 255),
                              static_cast<uint8_t>(realColor_.b * p.b / 255));
    // Without cascading the walk stops here, and descendants keep the colour they already display.
    if (cascadeColor_) {
        for (Node* c : children_) c->updateDisplayedColor(displayedColor_);
        for (Node* c : internal_) c->updateDisplayedColor(displayedColor_);
    }
}

void Node::setCascadeOpacityEnabled(bool on) {
    if (cascadeOpacity_ == on) return;
    cascadeOpacity_ = on;
    // Switching off pushes the neutral 255, which returns each child to its own opacity instead of
    // leaving the last inherited value in place.
    uint8_t pushed = on ? displayedOpacity_ : 255;
    for (Node* c : children_) c->updateDisplayedOpacity(pushed);
    for (Node* c : internal_) c->updateDisplayedOpacity(pushed);
}

void Node::setCascadeColorEnabled(bool on) {
    if (cascadeColor_ == on) return;
    cascadeColor_ = on;
    Color3B pushed = on ? displayedColor_ : Color3B::White;
    for (Node* c : children_) c->updateDisplayedColor(pushed);
    for (Node* c : internal_) c->updateDisplayedColor(pushed);
}

// --- lifecycle ---

void Node::onEnter() {
    // Set first, so that a child added from a callback during the walk enters through
    // insertChild(). The walk's copy does not contain it, so it is not entered a second time.
    onStage_ = true;
    resume();
    forSnapshot(children_, [](Node* c) { c->onEnter(); });
    forSnapshot(internal_, [](Node* c) { c->onEnter(); });
    if (onEnterCallback_) {
        // A copy is called because the callback may replace or clear onEnterCallback_ while it is
        // running.
        auto fn = onEnterCallback_;
        fn();
    }
}

void Node::onExit() {
    // Mirrors onEnter(): the callback runs first, while the subtree is still on stage, then the
    // children leave, and this node is paused last.
    if (onExitCallback_) {
        auto fn = onExitCallback_;
        fn();
    }
    forSnapshot(children_, [](Node* c) { c->onExit(); });
    forSnapshot(internal_, [](Node* c) { c->onExit(); });
    pause();
    onStage_ = false;
}

// Drops timers and actions for the whole subtree but leaves the tree itself intact. Event
// listeners are not touched here; the destructor removes those.
void Node::cleanup() {
    Director::shared().actionRunner().stopAll(this);
    Director::shared().scheduler().unscheduleAll(this);
    forSnapshot(children_, [](Node* c) { c->cleanup(); });
    forSnapshot(internal_, [](Node* c) { c->cleanup(); });
}

// Listeners need no call: the dispatcher reads isPaused() when it delivers.
void Node::pause() {
    paused_ = true;
    Director::shared().scheduler().pauseTarget(this);
    Director::shared().actionRunner().pauseTarget(this);
}

// The children's own paused flags are left as they are; onEnter() resumes a whole subtree because
// each child's onEnter() calls this in turn.
void Node::resume() {
    paused_ = false;
    Director::shared().scheduler().resumeTarget(this);
    Director::shared().actionRunner().resumeTarget(this);
}

// --- scheduling ---

void Node::scheduleUpdateWithPriority(int priority) {
    // Registered as paused while the node is off stage, so updates scheduled during construction
    // wait for the resume() in onEnter(). The lambda holds a bare pointer, which the destructor's
    // unscheduleAll() keeps from outliving the node.
    Director::shared().scheduler().scheduleUpdate(this, priority, [this](float dt) { update(dt); }, !onStage_ || paused_);
}

void Node::unscheduleUpdate() { Director::shared().scheduler().unscheduleUpdate(this); }

void Node::schedule(TimerFn fn, const std::string& key, float interval, unsigned count, float delay) {
    TimerOptions o;
    o.interval = interval;
    o.count = count;
    o.delay = delay;
    o.paused = !onStage_ || paused_;
    Director::shared().scheduler().schedule(std::move(fn), this, key, o);
}

void Node::scheduleOnce(TimerFn fn, const std::string& key, float delay) {
    schedule(std::move(fn), key, 0, 1, delay);
}

void Node::unschedule(const std::string& key) { Director::shared().scheduler().unschedule(this, key); }

void Node::unscheduleAllCallbacks() { Director::shared().scheduler().unscheduleAll(this); }

bool Node::isScheduled(const std::string& key) const { return Director::shared().scheduler().isScheduled(this, key); }

// --- actions ---

Action* Node::runAction(Action* action) {
    Director::shared().actionRunner().run(action, this);
    return action;
}

void Node::stopAction(Action* action) { Director::shared().actionRunner().stop(action); }

void Node::stopActionByTag(int tag) { Director::shared().actionRunner().stopByTag(this, tag); }

void Node::stopAllActionsByTag(int tag) { Director::shared().actionRunner().stopAllByTag(this, tag); }

void Node::stopAllActions() { Director::shared().actionRunner().stopAll(this); }

Action* Node::actionByTag(int tag) const { return Director::shared().actionRunner().byTag(this, tag); }

size_t Node::runningActionCount() const { return Director::shared().actionRunner().count(this); }

// --- drawing ---

void Node::visit(Renderer& renderer, const Affine& parentTransform, uint32_t flags) {
    visitExcept(renderer, parentTransform, flags, nullptr);
}

void Node::visitExcept(Renderer& renderer, const Affine& parentTransform, uint32_t flags, const Node* skipped) {
    // A hidden node skips its whole subtree, and lastWorldTransform() keeps the value from the
    // last visible visit.
    if (!visible_) return;
    uint32_t f = flags;
    // Must be read before nodeToParentTransform(), which clears the flag. The bit is passed down,
    // so descendants learn that an ancestor moved even if they did not.
    if (transformDirty_) f |= kTransformDirty;
    world_ = nodeToParentTransform().concat(parentTransform);
    // A counter rather than a flag, because visits nest: the tree stays locked until the outermost
    // one finishes.
    ++g_visiting;
    const auto& order = drawOrder();
    size_t i = 0;
    // Children with negative z are drawn beneath the node's own content, the rest above it. With z
    // values -1, 0 and 2, the order is -1, the node itself, 0, 2.
    for (; i < order.size() && order[i]->localZ_ < 0; ++i)
        if (order[i] != skipped) order[i]->visit(renderer, world_, f);
    draw(renderer, world_, f);
    for (; i < order.size(); ++i)
        if (order[i] != skipped) order[i]->visit(renderer, world_, f);
    --g_visiting;
}

void Node::draw(Renderer&, const Affine&, uint32_t) {}

void Node::setShaderProgram(ShaderProgram* program) { shader_ = program; }

}  // namespace engine
