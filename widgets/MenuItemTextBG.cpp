/*
 * Builds a text menu item and lays a tinted square behind its words. The label has to exist first,
 * because the base item's init takes it and the rectangle is later sized from it. Later text
 * changes go through setText, which replaces the string and then refits the rectangle.
 */
#include "widgets/MenuItemTextBG.h"

#include "core/ImageManager.h"

namespace game {

namespace {

constexpr char kBackgroundImage[] = "images/square.png";

// A colour component in 0..1 as a byte, truncated; values outside the range are kept inside it.
uint8_t toByte(float component) {
    // Written as a negated test so that NaN also ends at 0 and never reaches the cast.
    if (!(component > 0)) return 0;
    if (component >= 1) return 255;
    // For example 0.5 gives 127.5, which is stored as 127.
    return static_cast<uint8_t>(component * 255);
}

}  // namespace

IntrusivePtr<MenuItemTextBG> MenuItemTextBG::create(const std::string& text, const engine::Color4F& background,
                                                    const engine::Color3B& textColor, const Callback& callback) {
    IntrusivePtr<MenuItemTextBG> item = make_intrusive<MenuItemTextBG>();
    if (!item->initWithText(text, background, textColor, callback)) return nullptr;
    return item;
}

bool MenuItemTextBG::initWithText(const std::string& text, const engine::Color4F& background,
                                  const engine::Color3B& textColor, const Callback& callback) {
    label_ = engine::Label::createWithSystemFont(text, "Arial", 16, engine::Size::Zero, engine::TextHAlign::Left,
                                                 engine::TextVAlign::Top);
    if (!init(label_.get(), callback)) return false;
    label_->setColor(textColor);
    IntrusivePtr<engine::Sprite> sprite = ImageManager::sprite(kBackgroundImage);
    // The item still works as plain text when the picture cannot be had.
    if (sprite) {
        background_ = sprite.get();
        background_->setAnchorPoint(engine::Vec2::Zero);
        background_->setColor(engine::Color3B(toByte(background.r), toByte(background.g), toByte(background.b)));
        background_->setOpacity(toByte(background.a));
        addChild(background_.get(), -1);
        fitBackground();
    }
    return true;
}

void MenuItemTextBG::setText(const std::string& text) {
    setString(text);
    fitBackground();
}

void MenuItemTextBG::fitBackground() {
    if (!background_ || !label_) return;
    // The label's sizes are used directly as scale factors, so a label of 80 by 18 gives scales of
    // 80 and 18.
    background_->setScale(label_->contentSize().width, label_->contentSize().height);
}

}  // namespace game
