/*
 * Keeps the item's size and the label's position in step with the label's text, and swaps the
 * label's color when the enabled state changes.
 */
#include "engine/menu/LabelMenuItem.h"

#include "engine/base/Log.h"
#include "engine/text/Label.h"

namespace engine {

LabelMenuItem* LabelMenuItem::create(Label* label, Callback callback) {
    auto* item = new LabelMenuItem;
    if (!item->init(label, std::move(callback))) {
        item->release();
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool LabelMenuItem::init(Label* label, Callback callback) {
    if (!label || label->parent()) {
        log("LabelMenuItem: %s", label ? "the label already has a parent" : "null label");
        return false;
    }
    if (!initWithCallback(std::move(callback))) return false;
    label_ = label;
    addChild(label);
    fitLabel();
    return true;
}

void LabelMenuItem::fitLabel() {
    // The label covers the item's rect (0, 0, content size) whatever its anchor.
    setContentSize(label_->contentSize());
    // A position places the anchor point, so a 100 x 20 label with anchor (0.5, 0.5) goes to (50,
    // 10) and its corner lands on (0, 0).
    label_->setPosition(label_->anchorPointInPoints());
}

void LabelMenuItem::setString(const std::string& text) {
    if (!label_) return;
    label_->setString(text);
    fitLabel();
}

void LabelMenuItem::setEnabled(bool enabled) {
    // Acts on a real change only: a second disable would otherwise save the grey as the enabled
    // color. The base call comes last because isEnabled() must still give the old state here.
    if (label_ && enabled != isEnabled()) {
        if (!enabled) {
            enabledColor_ = label_->color();
            label_->setColor(kDisabledColor);
        } else {
            label_->setColor(enabledColor_);
        }
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace engine
