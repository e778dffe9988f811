/*
 * Does each action's whole work in a single update(), which ignores its time argument. The node
 * actions do nothing without a target, and Show and Hide reverse into each other.
 */
#include "engine/actions/InstantActions.h"

#include "engine/base/Create.h"
#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) { return engine::create<CallFunc>(std::move(fn)); }

bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return true;
}

void CallFunc::update(float) {
    if (fn_) fn_();
}

// Copies the stored function, so values it captured by copy are duplicated as they stand now.
CallFunc* CallFunc::clone() const { return clonedFrom(create(fn_)); }

Show* Show::create() { return engine::create<Show>(); }
void Show::update(float) {
    if (Node* n = target()) n->setVisible(true);
}
Show* Show::clone() const { return clonedFrom(create()); }
InstantAction* Show::reverse() const { return Hide::create(); }

Hide* Hide::create() { return engine::create<Hide>(); }
void Hide::update(float) {
    if (Node* n = target()) n->setVisible(false);
}
Hide* Hide::clone() const { return clonedFrom(create()); }
InstantAction* Hide::reverse() const { return Show::create(); }

RemoveSelf* RemoveSelf::create(bool cleanup) { return engine::create<RemoveSelf>(cleanup); }

bool RemoveSelf::init(bool cleanup) {
    cleanup_ = cleanup;
    return true;
}

void RemoveSelf::update(float) {
    // Nothing here touches the node or this action after the call, since removal may release them.
    if (Node* n = target()) n->removeFromParentAndCleanup(cleanup_);
}

RemoveSelf* RemoveSelf::clone() const { return clonedFrom(create(cleanup_)); }
// The former parent is not recorded, so there is nothing to undo the removal with.
RemoveSelf* RemoveSelf::reverse() const { return noReverse(); }

}  // namespace engine
