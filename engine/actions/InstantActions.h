#pragma once
// Actions of duration 0: a function call, visibility, and removal from the parent.

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

// Calls its function in its step, only while one is stored.
class CallFunc : public InstantAction {
public:
    static CallFunc* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override { return clone(); }

private:
    std::function<void()> fn_;
};

class Show : public InstantAction {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override;
    InstantAction* reverse() const override;  // Hide
};

class Hide : public InstantAction {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override;
    InstantAction* reverse() const override;  // Show
};

// Removes the target from its parent, with clean-up unless told otherwise.
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float t) override;
    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;  // none

private:
    bool cleanup_ = true;
};

}  // namespace engine
