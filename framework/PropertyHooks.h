#pragma once
// What the property setter (xmlLoader::setProperty) needs of node classes it cannot name: the game's
// label, menu item, slider and scroll menu live in widgets/, above this folder, and the blur mixin
// of windows comes with the windows. Each of those classes implements its interface here, and the
// setter recognises the kind by it, so the property table stays in one place.
//
// The members carry the names and meanings the classes give them; only what the table calls is here.
// The engine side of each class (its label, menu item or UI widget base) is reached through the
// engine classes themselves.
//
// Texts of the properties "text" and "place_holder" are localisation keys, turned into display text
// through localisePropertyText (core/TextLocaliser.h).

#include <functional>
#include <string>

#include "core/TextLocaliser.h"
#include "engine/base/Object.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace game {

// What a menu item, a slider or a button calls; the sender is the item.
using PropertyCallback = std::function<void(engine::Object* sender)>;

// The game's text label (`Text`, an engine label). Its own font handling and wrapping width replace
// the engine label's under the same names.
class TextProperties {
public:
    virtual ~TextProperties() = default;
    virtual void setTTFFontName(const std::string& name) = 0;
    virtual void setSystemFontName(const std::string& name) = 0;
    virtual void setFontSize(unsigned size) = 0;
    // The wrapping width in the parent's units, whatever the label's own scale.
    virtual void setWidth(float width) = 0;
};

// The game's menu item (`qxMenuItem`, an engine menu item; "enabled" goes to the engine side).
class MenuItemProperties {
public:
    virtual ~MenuItemProperties() = default;
    virtual void setImageNormal(const std::string& name) = 0;
    virtual void setImageSelected(const std::string& name) = 0;
    virtual void setImageDisabled(const std::string& name) = 0;
    // The text arrives localised.
    virtual void setText(const std::string& text) = 0;
    virtual void setFont(const std::string& path) = 0;
    virtual void setTtfFontName(const std::string& name) = 0;
    virtual void setSystemFontSize(int size) = 0;
    // Only called with a non-empty callable.
    virtual void setCallback(const PropertyCallback& callback) = 0;
    // The press and release scale animation.
    virtual void setScaleEffect(bool on) = 0;
    virtual void setSound(const std::string& name) = 0;
    // Around one element's attributes: the text, font and size setters in between may build the
    // item's labels once, at the end (or before anything else that could see them), instead of at
    // each setter. Nested holds count; the last release builds what is due.
    virtual void holdLabels() {}
    virtual void releaseLabels() {}
};

// The game's slider (`qxSlider`, an engine UI slider; "enabled" and "percent" go to the engine side).
class SliderProperties {
public:
    virtual ~SliderProperties() = default;
    virtual void setBarTexture(const std::string& name) = 0;
    virtual void setProgressBarTexture(const std::string& name) = 0;
    virtual void setSlidBallTextureNormal(const std::string& name) = 0;
    virtual void setSlidBallTexturePressed(const std::string& name) = 0;
    virtual void setSlidBallTextureDisabled(const std::string& name) = 0;
    // Only called with a non-empty callable; it replaces the slider's listener.
    virtual void setCallback(const PropertyCallback& callback) = 0;
};

// The game's clipped, scrolling menu (`ScrollMenu`).
class ScrollMenuProperties {
public:
    virtual ~ScrollMenuProperties() = default;
    virtual void setAlignedColums(int columns) = 0;
    virtual void setAlignedStartPosition(const engine::Vec2& position) = 0;
    virtual void setGrisSize(const engine::Size& size) = 0;
    // The clip rectangle in the menu's own coordinates.
    virtual void setScissorRect(const engine::Rect& rect) = 0;
    // The node the clipped items live in.
    virtual engine::Node* getScissorArea() = 0;
    virtual void setScissorEnabled(bool on) = 0;
    virtual void setScrollEnabled(bool on) = 0;
    virtual void setAllowScrollByX(bool on) = 0;
    virtual void setAllowScrollByY(bool on) = 0;
    virtual void setMouseScrollEnabled(bool on) = 0;
    virtual void setMouseScrollSpeed(float speed) = 0;
};

// What the loader's "items" and "children_nonscissor" elements need of the scroll menu.
class ScrollMenuItems {
public:
    virtual ~ScrollMenuItems() = default;
    // The item of that name when it is a menu item, else null.
    virtual engine::Node* getMenuItemByName(const std::string& name) = 0;
    // A new menu item of the game's kind, without a callback, appended to the items.
    virtual engine::Node* pushMenuItem(const std::string& imageN, const std::string& imageS, const std::string& imageD,
                                       const std::string& font, const std::string& text) = 0;
    virtual int getAlignedColums() const = 0;
    // The grid layout of the items.
    virtual void align(int columns) = 0;
    // A child of the menu itself, drawn without the clip.
    virtual void addChildNotScissor(engine::Node* child, int z) = 0;
};

// A window with the blur mixin (`LayerBlur`).
class BlurProperties {
public:
    virtual ~BlurProperties() = default;
    virtual void setIsUseBlur(bool on) = 0;
};

}  // namespace game
