#include "engine/ui/EditBox.h"

#include "engine/base/Create.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/TextLimit.h"
#include "engine/ui/WidgetFont.h"

namespace engine::ui {

EditBox::EditBox() = default;

EditBox::~EditBox() = default;

EditBox* EditBox::create(const Size& size, const std::string& normalBg, const std::string& pressedBg,
                         const std::string& disabledBg, TextureSource source) {
    EditBox* box = engine::create<EditBox>();
    box->setContentSize(size);
    box->loadBackgrounds(normalBg, pressedBg, disabledBg, source);
    return box;
}

bool EditBox::init() {
    if (!Widget::init()) return false;
    if (normal_) return true;
    normal_ = Sprite::create();
    pressed_ = Sprite::create();
    disabled_ = Sprite::create();
    addInternalChild(normal_.get());
    addInternalChild(pressed_.get());
    addInternalChild(disabled_.get());
    label_ = Label::create();
    placeholder_ = Label::create();
    for (Label* l : {label_.get(), placeholder_.get()}) {
        l->setAnchorPoint(Vec2(0, 0.5f));
        l->setAlignment(TextHAlign::Left, TextVAlign::Center);
        addInternalChild(l, 1);
    }
    applyFont();
    showText();
    onStateChanged();
    return true;
}

bool EditBox::initWithSizeAndBackground(const Size& size, const std::string& file, TextureSource source) {
    if (!init()) return false;
    setContentSize(size);
    loadBackgrounds(file, "", "", source);
    return true;
}

void EditBox::loadBackgrounds(const std::string& normal, const std::string& pressed, const std::string& disabled,
                              TextureSource source) {
    normalSize_ = loadRendererImage(*normal_, normal, source);
    pressedSize_ = loadRendererImage(*pressed_, pressed, source);
    disabledSize_ = loadRendererImage(*disabled_, disabled, source);
    onStateChanged();
}

void EditBox::setText(const std::string& text) {
    text_ = maxLength_ > 0 ? firstCodePoints(text, static_cast<size_t>(maxLength_)) : text;
    showText();
}

void EditBox::setPlaceHolder(const std::string& text) { placeholder_->setString(text); }

void EditBox::setPlaceholderFontColor(const Color3B& color) { placeholder_->setColor(color); }

void EditBox::setFontName(const std::string& name) {
    font_ = name;
    applyFont();
}

void EditBox::setFontSize(float size) {
    fontSize_ = size;
    applyFont();
}

void EditBox::setFontColor(const Color3B& color) { label_->setColor(color); }

void EditBox::setMaxLength(int n) {
    maxLength_ = n;
    setText(text_);
}

void EditBox::applyFont() {
    applyWidgetFont(*label_, font_, fontSize_);
    applyWidgetFont(*placeholder_, font_, fontSize_);
}

void EditBox::showText() {
    label_->setString(text_);
    label_->setVisible(!text_.empty());
    placeholder_->setVisible(text_.empty());
}

void EditBox::onSizeChanged() {
    if (!normal_) return;
    const Size& s = contentSize();
    fitRendererImage(*normal_, normalSize_, s, true, Rect::Zero);
    fitRendererImage(*pressed_, pressedSize_, s, true, Rect::Zero);
    fitRendererImage(*disabled_, disabledSize_, s, true, Rect::Zero);
    for (Label* l : {label_.get(), placeholder_.get()}) {
        l->setPosition(Vec2(0, s.height / 2));
        l->setDimensions(s.width, 0);
    }
}

void EditBox::onStateChanged() {
    if (!normal_) return;
    const bool hasPressed = pressed_->texture() != nullptr;
    const bool hasDisabled = disabled_->texture() != nullptr;
    const bool showDisabled = !isEnabled() && hasDisabled;
    const bool showPressed = isEnabled() && isHighlighted() && hasPressed;
    normal_->setVisible(!showDisabled && !showPressed);
    pressed_->setVisible(showPressed);
    disabled_->setVisible(showDisabled);
    onSizeChanged();
}

}  // namespace engine::ui
