#pragma once
// A menu item showing a Label (its child). The content size is the label's; while disabled the label
// is grey (126, 126, 126).

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/menu/MenuItem.h"

namespace engine {

class Label;

class LabelMenuItem : public MenuItem {
public:
    static LabelMenuItem* create(Label* label, Callback callback = nullptr);
    // False (logged) for a null label or one that already has a parent.
    using MenuItem::init;
    bool init(Label* label, Callback callback);

    Label* label() const { return label_.get(); }
    // Sets the label's text and takes its new size.
    void setString(const std::string& text);
    void setEnabled(bool enabled) override;

    static constexpr Color3B kDisabledColor{126, 126, 126};

    const char* kindName() const override { return "LabelMenuItem"; }

private:
    void fitLabel();

    RefPtr<Label> label_;
    Color3B enabledColor_ = Color3B::White;
};

}  // namespace engine
