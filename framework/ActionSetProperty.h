#pragma once
// Sets one property of its target by name, as a node file would, when it starts; done after that.

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/actions/Action.h"

namespace game {

class ActionSetProperty : public engine::InstantAction {
public:
    TDG_CREATE_FUNC(ActionSetProperty)
    ActionSetProperty() = default;

    bool init(const std::string& property, const std::string& value);

    void start(engine::Node* target) override;
    void step(float) override {}
    void update(float) override {}
    bool isDone() const override { return done_; }
    ActionSetProperty* clone() const override;
    ActionSetProperty* reverse() const override { return clone(); }

private:
    std::string property_;
    std::string value_;
    bool done_ = false;
};

}  // namespace game
