#pragma once
// Plays a sound effect once when it starts; done after that.

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/actions/Action.h"

namespace game {

class ActionPlaySound : public engine::InstantAction {
public:
    TDG_CREATE_FUNC(ActionPlaySound)
    ActionPlaySound() = default;

    bool init(const std::string& sound);

    void start(engine::Node* target) override;
    void step(float) override {}
    void update(float) override {}
    bool isDone() const override { return done_; }
    ActionPlaySound* clone() const override;
    ActionPlaySound* reverse() const override { return clone(); }

private:
    std::string sound_;
    bool done_ = false;
};

}  // namespace game
