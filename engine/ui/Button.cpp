#include "engine/ui/Button.h"

#include "engine/base/Create.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/WidgetFont.h"

namespace engine::ui {

namespace {
// Above the images.
constexpr int kTitleZ = 1;
}  // namespace

Button::Button() { ignoreSize_ = true; }

Button::~Button() = default;

Button* Button::create() { return engine::create<Button>(); }

bool Button::init() {
    if (!Widget::init()) return false;
    if (normal_) return true;
    normal_ = Sprite::create();
    pressed_ = Sprite::create();
    disabled_ = Sprite::create();
    addInternalChild(normal_.get());
    addInternalChild(pressed_.get());
    addInternalChild(disabled_.get());
    setTouchEnabled(true);
    onStateChanged();
    return true;
}

void Button::loadTextureNormal(const std::string& name, TextureSource source) {
    normalSize_ = loadRendererImage(*normal_, name, source);
    updateContentSize();
}

void Button::loadTexturePressed(const std::string& name, TextureSource source) {
    pressedSize_ = loadRendererImage(*pressed_, name, source);
    onStateChanged();
}

void Button::loadTextureDisabled(const std::string& name, TextureSource source) {
    disabledSize_ = loadRendererImage(*disabled_, name, source);
    onStateChanged();
}

bool Button::adaptsToRenderer() const { return ignoreSize_ && !(scale9_ && hasCustomSize()); }

void Button::setScale9Enabled(bool on) {
    if (scale9_ == on) return;
    scale9_ = on;
    updateContentSize();
}

void Button::setCapInsets(const Rect& insets) {
    normalInsets_ = pressedInsets_ = disabledInsets_ = insets;
    onSizeChanged();
}

void Button::setCapInsetsNormalRenderer(const Rect& insets) {
    normalInsets_ = insets;
    onSizeChanged();
}

void Button::setCapInsetsPressedRenderer(const Rect& insets) {
    pressedInsets_ = insets;
    onSizeChanged();
}

void Button::setCapInsetsDisabledRenderer(const Rect& insets) {
    disabledInsets_ = insets;
    onSizeChanged();
}

void Button::onSizeChanged() {
    // Not yet built: the constructor chain can set sizes before init.
    if (!normal_) return;
    const Size& s = contentSize();
    const bool zoomed = isHighlighted() && pressedAction_;
    const float zoom = zoomed ? 1 + zoom_ : 1;
    const bool hasPressed = pressed_->texture() != nullptr;
    fitRendererImage(*normal_, normalSize_, s, scale9_, normalInsets_, zoomed && !hasPressed ? zoom : 1);
    fitRendererImage(*pressed_, pressedSize_, s, scale9_, pressedInsets_, zoom);
    fitRendererImage(*disabled_, disabledSize_, s, scale9_, disabledInsets_);
    if (title_) {
        title_->setPosition(Vec2(s.width / 2, s.height / 2));
        title_->setScale(zoom);
    }
}

void Button::onStateChanged() {
    if (!normal_) return;
    const bool hasPressed = pressed_->texture() != nullptr;
    const bool hasDisabled = disabled_->texture() != nullptr;
    bool showNormal = true, showPressed = false, showDisabled = false;
    if (!isEnabled()) {
        showDisabled = hasDisabled;
        showNormal = !hasDisabled;
    } else if (isHighlighted()) {
        showPressed = hasPressed;
        showNormal = !hasPressed;
    }
    normal_->setVisible(showNormal);
    pressed_->setVisible(showPressed);
    disabled_->setVisible(showDisabled);
    onSizeChanged();
}

// --- title ---

Label* Button::ensureTitle() {
    if (!title_) {
        title_ = Label::create();
        title_->setAlignment(TextHAlign::Center, TextVAlign::Center);
        applyWidgetFont(*title_, titleFont_, titleSize_);
        addInternalChild(title_.get(), kTitleZ);
        onSizeChanged();
    }
    return title_.get();
}

void Button::setTitleText(const std::string& text) { ensureTitle()->setString(text); }

std::string Button::titleText() const { return title_ ? title_->string() : std::string(); }

void Button::setTitleFontName(const std::string& name) {
    titleFont_ = name;
    applyWidgetFont(*ensureTitle(), titleFont_, titleSize_);
}

void Button::setTitleFontSize(float size) {
    titleSize_ = size;
    applyWidgetFont(*ensureTitle(), titleFont_, titleSize_);
}

// --- pressed action ---

void Button::setZoomScale(float zoom) {
    zoom_ = zoom;
    onSizeChanged();
}

void Button::setPressedActionEnabled(bool on) {
    pressedAction_ = on;
    onSizeChanged();
}

}  // namespace engine::ui
