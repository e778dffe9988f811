#pragma once
// A prop of a level: a sprite built from its own description and placed by the level file. The
// battlefield layer makes them while loading the level and sorts them with the units by height on
// screen; others find them by node name (the board's hero start points are named "base_point").

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/actions/Action.h"
#include "engine/sprites/Sprite.h"

namespace game {

class Decoration : public engine::Sprite {
public:
    TDG_CREATE_FUNC(Decoration)
    Decoration() = default;

    virtual const std::string& getActionDescription() const { return actionDescription; }
    virtual void setActionDescription(const std::string& text) { actionDescription = text; }
    virtual const engine::Vec2& getStartPosition() const { return startPosition; }
    virtual void setStartPosition(const engine::Vec2& at) { startPosition = at; }
    // Keeps the action and runs a copy of it, so the kept one stays untouched.
    void setAction(const IntrusivePtr<engine::Action>& value);
    engine::Action* getAction() const { return action.get(); }

    const char* kindName() const override { return "Decoration"; }

private:
    IntrusivePtr<engine::Action> action;
    std::string actionDescription;
    engine::Vec2 startPosition;
};

}  // namespace game
