#pragma once
// Counts the number a label shows towards a value: at each update the label reads
// prefix + number + suffix, the number going from what the label showed at the start to `to`.

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/actions/Action.h"

namespace engine {
class TextProtocol;
}

namespace game {

class ActionText : public engine::IntervalAction {
public:
    TDG_CREATE_FUNC(ActionText)
    ActionText() = default;

    // Whole numbers when asInteger, else two decimals.
    bool init(float duration, float to, bool asInteger, const std::string& prefix, const std::string& suffix);

    // A target without a text does nothing.
    void start(engine::Node* target) override;
    void update(float t) override;
    ActionText* clone() const override;
    // The same count again: the ends are not swapped.
    ActionText* reverse() const override;

private:
    engine::TextProtocol* label_ = nullptr;  // the target, while it runs
    float from_ = 0;
    float to_ = 0;
    bool asInteger_ = true;
    std::string prefix_;
    std::string suffix_;
};

}  // namespace game
