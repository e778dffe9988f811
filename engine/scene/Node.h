#pragma once
// The scene-graph element: tree, transforms, visibility, colour, lifecycle, scheduling and drawing.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Scheduler.h"

namespace engine {

class Action;
class Renderer;
class Scene;
class ShaderProgram;
class Touch;

class Node : public Object {
public:
    Node();
    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- tree ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZ);
    virtual void addChild(Node* child, int localZ, int tag);
    virtual void addChild(Node* child, int localZ, const std::string& name);
    virtual const std::vector<Node*>& children() const { return children_; }
    virtual std::vector<Node*>& children() { return children_; }
    virtual size_t childCount() const { return children_.size(); }
    // Room for this many children of the node's own list in all, so that adding them one by one
    // does not grow the list at every few (a builder that knows how many come). Changes nothing else.
    void reserveChildren(size_t count) {
        if (count > children_.capacity()) children_.reserve(count);
    }
    virtual Node* childByName(const std::string& name) const;
    Node* childByTag(int tag) const;
    Node* parent() const { return parent_; }
    // Sets the pointer only, without joining the parent's list (a content node).
    void setParent(Node* p);
    // The nearest node up the parent chain, this one included, that is a Scene.
    Scene* scene() const;

    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    void setLocalZOrder(int z);
    int localZOrder() const { return localZ_; }
    // Global z takes part in event delivery order, so a change counts as a tree change.
    void setGlobalZOrder(float z) {
        if (z == globalZ_) return;
        globalZ_ = z;
        bumpTreeVersion();
    }
    float globalZOrder() const { return globalZ_; }
    // Stable sort of the child list by local z.
    void sortChildren();
    // Entered, exited, cleaned up and drawn like children, but not listed by children().
    void addInternalChild(Node* child, int localZ = 0);
    void removeInternalChild(Node* child, bool cleanup = true);
    const std::vector<Node*>& internalChildren() const { return internal_; }

    const std::string& name() const { return name_; }
    void setName(const std::string& n);
    int tag() const { return tag_; }
    void setTag(int t) { tag_ = t; }

    // --- transform ---
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& position() const { return position_; }
    virtual void setPosition3D(const Vec3& p);
    float positionZ() const { return positionZ_; }
    virtual void setScale(float s);
    virtual void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float scale() const { return scaleX_; }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }
    void setRotation(float degrees);  // clockwise positive
    float rotation() const { return rotation_; }
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float skewX() const { return skewX_; }
    float skewY() const { return skewY_; }
    void setAnchorPoint(const Vec2& a);
    const Vec2& anchorPoint() const { return anchor_; }
    Vec2 anchorPointInPoints() const {
        const Size& size = contentSize();
        return {anchor_.x * size.width, anchor_.y * size.height};
    }
    virtual void setContentSize(const Size& s);
    // A node that works its size out only when it is asked for (a label measuring its text) settles
    // it here first, so every reader sees the size that the last change gives.
    const Size& contentSize() const {
        if (sizePending_) const_cast<Node*>(this)->settleContentSize();
        return size_;
    }

    const Affine& nodeToParentTransform() const;
    Affine parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(const Vec2& p) const;
    Vec2 convertToNodeSpace(const Vec2& p) const { return worldToNodeTransform().apply(p); }
    Vec2 convertToWorldSpaceAR(const Vec2& p) const { return convertToWorldSpace(p + anchorPointInPoints()); }
    Vec2 convertToNodeSpaceAR(const Vec2& p) const { return convertToNodeSpace(p) - anchorPointInPoints(); }
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // Axis-aligned bounds of (0, 0, content size) in the parent's space.
    Rect boundingBox() const;

    // --- visibility, colour, opacity ---
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t o);
    uint8_t opacity() const { return realOpacity_; }
    uint8_t displayedOpacity() const { return displayedOpacity_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void setColor(const Color3B& c);
    const Color3B& color() const { return realColor_; }
    const Color3B& displayedColor() const { return displayedColor_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    virtual void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- lifecycle ---
    virtual void onEnter();
    virtual void onExit();
    virtual void cleanup();
    // The engine's own bookkeeping; the virtual isRunning() only reports it and may be overridden.
    bool isOnStage() const { return onStage_; }
    virtual bool isRunning() const { return onStage_; }
    void setOnEnterCallback(std::function<void()> fn) { onEnterCallback_ = std::move(fn); }
    void setOnExitCallback(std::function<void()> fn) { onExitCallback_ = std::move(fn); }
    // Pauses or resumes this node's timers, actions and listeners without lifecycle calls.
    void pause();
    void resume();
    // Set by pause() and onExit(), cleared by resume() and onEnter().
    bool isPaused() const { return paused_; }

    // --- scheduling ---
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt) { (void)dt; }
    void schedule(TimerFn fn, const std::string& key, float interval = 0, unsigned count = 0, float delay = 0);
    void scheduleOnce(TimerFn fn, const std::string& key, float delay);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // --- actions (Director::actionRunner()) ---
    // Starts the action at once; its first step comes in the next frame. Returns the action.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    // The first action with the tag.
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* actionByTag(int tag) const;
    size_t runningActionCount() const;

    // --- drawing ---
    // flags bit 1: the parent's transform changed.
    virtual void visit(Renderer& renderer, const Affine& parentTransform, uint32_t flags);
    virtual void draw(Renderer& renderer, const Affine& worldTransform, uint32_t flags);
    // The world transform of the last visit.
    const Affine& lastWorldTransform() const { return world_; }
    // Children and internal children in draw order: stable by local z, then arrival.
    const std::vector<Node*>& drawOrder();
    // A short name of the node's kind, recorded in draws and printed in tree dumps.
    virtual const char* kindName() const { return "Node"; }
    // Retained. Null means the standard program.
    void setShaderProgram(ShaderProgram* program);
    ShaderProgram* shaderProgram() const { return shader_.get(); }

    // Bumped by every change of any node's child lists or z; lets observers of the tree cache work.
    static uint64_t treeVersion();

    static constexpr uint32_t kTransformDirty = 1;

protected:
    static void bumpTreeVersion();
    // The content size is stale until the next settleContentSize(): the first reader of the size
    // (or of what depends on it: the transform, the bounding box) settles it. setContentSize()
    // ends the wait with the size it is given.
    void deferContentSize() {
        sizePending_ = true;
        transformDirty_ = true;
    }
    bool contentSizePending() const { return sizePending_; }
    // Works the size out (calling setContentSize) or leaves it as it is; the base only ends the wait.
    virtual void settleContentSize() { sizePending_ = false; }
    // The base visit, leaving out one child or internal child that the node draws on its own terms
    // (a clipping node's stencil).
    void visitExcept(Renderer& renderer, const Affine& parentTransform, uint32_t flags, const Node* skipped);

private:
    void insertChild(Node* child, int z, std::vector<Node*>& list);
    void detachChild(Node* child, bool cleanup, std::vector<Node*>& list);
    void markTransformDirty() { transformDirty_ = true; }
    void markOrderDirty() { orderDirty_ = true; bumpTreeVersion(); }
    void dropNameIndex();

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    // childByName over many children: each name's first child in order, made on the first lookup
    // once there are kIndexedChildren, kept up by addChild and dropped by removals, sorting and
    // renames, so a load that looks up every element's name does not scan its siblings each time.
    struct NameIndex;
    static constexpr size_t kIndexedChildren = 16;
    std::unique_ptr<NameIndex> nameIndex_;
    std::vector<Node*> internal_;
    std::vector<Node*> drawOrder_;
    bool orderDirty_ = true;
    uint64_t arrival_ = 0;

    std::string name_;
    int tag_ = -1;
    int localZ_ = 0;
    float globalZ_ = 0;

    Vec2 position_;
    float positionZ_ = 0;
    Vec2 anchor_;
    Size size_;
    bool sizePending_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float skewX_ = 0, skewY_ = 0;
    mutable Affine local_;
    mutable bool transformDirty_ = true;
    Affine world_;

    bool visible_ = true;
    uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
    Color3B realColor_ = Color3B::White, displayedColor_ = Color3B::White;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    bool onStage_ = false;
    bool paused_ = false;
    std::function<void()> onEnterCallback_, onExitCallback_;

    RefPtr<ShaderProgram> shader_;

    // Set by the event dispatcher when it binds a listener to this node (never cleared): a node
    // that never had one skips the dispatcher's look-up when it is destroyed.
    bool listenersBound_ = false;

    friend class NodeTestAccess;
    friend class EventDispatcher;
};

}  // namespace engine
