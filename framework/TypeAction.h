#pragma once
// Types a text into a label letter by letter: after each `charDelay` seconds one more byte shows, and
// the action ends with the whole text. Stopped early, it shows the whole text at once.
//
// Bytes, not characters: a multi-byte character may show half-way for a frame; the last frame is
// always the whole text.

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/actions/Action.h"

namespace game {

class TypeAction : public engine::IntervalAction {
public:
    TDG_CREATE_FUNC(TypeAction)
    TypeAction() = default;

    // Lasts bytes x charDelay. A delay of 0 or less shows the whole text at the first update.
    bool init(const std::string& text, float charDelay);

    void start(engine::Node* target) override;
    void update(float t) override;
    // Shows the whole text and ends the action. Safe to call again: the runner may stop an action
    // that already stopped itself.
    void stop() override;
    bool isDone() const override;
    TypeAction* clone() const override;
    TypeAction* reverse() const override;

    // Writes into the target: a widget text, else anything with the label text protocol; other
    // targets are left alone.
    void setString(const std::string& text);

private:
    float charDelay_ = 0;
    bool finished_ = false;
    std::string text_;
};

}  // namespace game
