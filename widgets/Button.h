#pragma once
// The game's button widget (type name "ui_button"): the engine's UI button with the node mixin. It
// zooms a little on press, plays a click sound when released over it, and names its state images
// "normal", "selected" and "disabled" so that node paths reach them ("text" reaches the title).

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/ui/Button.h"
#include "framework/NodeExt.h"

namespace game {

class Button : public engine::ui::Button, public NodeExt {
public:
    TDG_CREATE_FUNC(Button)
    Button() = default;
    ~Button() override;

    bool init() override;

    // The sound played when a touch ends on the button; empty silences it. Replaces the button's
    // touch-event listener.
    void setSoundOnClick(const std::string& sound);
    // The click callback with the button as the sender, when one is set; no sound, no touch events.
    void simulateClick();

    // The state images and the title by their names, then the children.
    engine::Node* childByName(const std::string& name) const override;

    const char* kindName() const override { return "GameButton"; }
};

}  // namespace game
