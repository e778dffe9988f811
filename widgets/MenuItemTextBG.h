#pragma once
// A small text menu item on a coloured rectangle, for the developer menus: the engine's label menu
// item over a system-font label ("Arial" at 16), with "images/square.png" scaled to the label's size
// behind it.

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/base/Types.h"
#include "engine/menu/LabelMenuItem.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"

namespace game {

class MenuItemTextBG : public engine::LabelMenuItem {
public:
    using Callback = engine::MenuItem::Callback;

    // Colours: the background as RGBA in 0..1, the text as RGB bytes. Empty when the item cannot be
    // made.
    static IntrusivePtr<MenuItemTextBG> create(const std::string& text, const engine::Color4F& background,
                                               const engine::Color3B& textColor, const Callback& callback);
    bool initWithText(const std::string& text, const engine::Color4F& background, const engine::Color3B& textColor,
                      const Callback& callback);

    // The label shows the text and the background follows its new size.
    void setText(const std::string& text);
    engine::Label* getText() const { return label_.get(); }
    engine::Sprite* getBG() const { return background_.get(); }

    const char* kindName() const override { return "MenuItemTextBG"; }

private:
    void fitBackground();

    IntrusivePtr<engine::Label> label_;
    IntrusivePtr<engine::Sprite> background_;
};

}  // namespace game
