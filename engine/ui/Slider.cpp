/*
 * Three things decide what is drawn: the percent, the content size and the widget state.
 * onSizeChanged fits the two bars and places the balls from the first two, and onStateChanged
 * picks which ball shows. Touches go through percentFromTouch, which calls setPercent and then the
 * listener. The load methods keep each image's size for later fitting, and they need the sprites
 * that init creates.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/events/Touch.h"
#include "engine/sprites/Sprite.h"

namespace engine::ui {

namespace {
// The progress bar over the bar, the ball over both.
constexpr int kProgressZ = 1;
constexpr int kBallZ = 2;
}  // namespace

Slider::Slider() { ignoreSize_ = true; }

Slider::~Slider() = default;

Slider* Slider::create() { return engine::create<Slider>(); }

bool Slider::init() {
    if (!Widget::init()) return false;
    // A second init keeps the existing sprites.
    if (bar_) return true;
    bar_ = Sprite::create();
    progress_ = Sprite::create();
    ballNormal_ = Sprite::create();
    ballPressed_ = Sprite::create();
    ballDisabled_ = Sprite::create();
    // The progress bar grows from the bar's left edge.
    progress_->setAnchorPoint(Vec2(0, 0.5f));
    addInternalChild(bar_.get());
    addInternalChild(progress_.get(), kProgressZ);
    addInternalChild(ballNormal_.get(), kBallZ);
    addInternalChild(ballPressed_.get(), kBallZ);
    addInternalChild(ballDisabled_.get(), kBallZ);
    setTouchEnabled(true);
    onStateChanged();
    return true;
}

void Slider::loadBarTexture(const std::string& name, TextureSource source) {
    // The size is stored first because rendererSize hands it to the content size update.
    barSize_ = loadRendererImage(*bar_, name, source);
    updateContentSize();
}

void Slider::loadProgressBarTexture(const std::string& name, TextureSource source) {
    progressSize_ = loadRendererImage(*progress_, name, source);
    // This image does not affect the content size, so refitting is enough.
    onSizeChanged();
}

void Slider::loadSlidBallTextureNormal(const std::string& name, TextureSource source) {
    ballNormalSize_ = loadRendererImage(*ballNormal_, name, source);
    // Which ball shows depends on which textures exist, so a load can change the choice at once.
    onStateChanged();
}

void Slider::loadSlidBallTexturePressed(const std::string& name, TextureSource source) {
    ballPressedSize_ = loadRendererImage(*ballPressed_, name, source);
    onStateChanged();
}

void Slider::loadSlidBallTextureDisabled(const std::string& name, TextureSource source) {
    ballDisabledSize_ = loadRendererImage(*ballDisabled_, name, source);
    onStateChanged();
}

void Slider::setScale9Enabled(bool on) {
    if (scale9_ == on) return;
    scale9_ = on;
    // Nine-slice decides, through adaptsToRenderer, whether a given size counts, so the content
    // size itself may change.
    updateContentSize();
}

void Slider::setCapInsets(const Rect& insets) {
    insets_ = insets;
    onSizeChanged();
}

void Slider::setPercent(int percent) {
    percent_ = std::clamp(percent, 0, 100);
    onSizeChanged();
}

void Slider::onSizeChanged() {
    // Guards all five sprites, which init creates together; the hook can do nothing before that.
    if (!bar_) return;
    const Size& s = contentSize();
    // The cast avoids integer division, which would give 0 for any percent below 100. At 25 % of a
    // 200-wide bar, the progress bar is 50 wide and the ball sits at x 50.
    const float fraction = static_cast<float>(percent_) / 100;
    fitRendererImage(*bar_, barSize_, s, scale9_, insets_);
    // The progress bar covers the bar's left `fraction`, from the left edge.
    fitRendererImage(*progress_, progressSize_, Size(s.width * fraction, s.height), scale9_, insets_);
    progress_->setPosition(Vec2(0, s.height / 2));
    const Vec2 ballAt(s.width * fraction, s.height / 2);
    // Hidden balls are moved too, so a state change only has to switch visibility.
    for (Sprite* ball : {ballNormal_.get(), ballPressed_.get(), ballDisabled_.get()}) ball->setPosition(ballAt);
}

void Slider::onStateChanged() {
    if (!bar_) return;
    const bool hasPressed = ballPressed_->texture() != nullptr;
    const bool hasDisabled = ballDisabled_->texture() != nullptr;
    // Disabled and pressed exclude each other through isEnabled, so exactly one ball is visible.
    // The normal ball stands in when the wanted one has no texture.
    const bool showDisabled = !isEnabled() && hasDisabled;
    const bool showPressed = isEnabled() && isHighlighted() && hasPressed;
    ballNormal_->setVisible(!showDisabled && !showPressed);
    ballPressed_->setVisible(showPressed);
    ballDisabled_->setVisible(showDisabled);
}

bool Slider::hitTest(const Vec2& worldPoint) const {
    if (Widget::hitTest(worldPoint)) return true;
    // The ball can stick out past the bar, so it is tested separately, in the slider's space,
    // where its bounding box lies.
    const Vec2 local = convertToNodeSpace(worldPoint);
    for (const Sprite* ball : {ballNormal_.get(), ballPressed_.get(), ballDisabled_.get()})
        if (ball->isVisible() && ball->texture() && ball->boundingBox().containsPoint(local)) return true;
    return false;
}

void Slider::percentFromTouch(const Touch* touch) {
    const float width = contentSize().width;
    const float localX = convertToNodeSpace(touch->location()).x;
    // Clamped as a float, before the cast, so a far-off touch still fits an int. On a 200-wide
    // bar, x 51 gives 25 and x -30 gives 0. A bar with no width gives 0.
    const int p = width > 0 ? static_cast<int>(std::clamp(std::trunc(localX / width * 100), 0.0f, 100.0f)) : 0;
    if (p == percent_) return;
    setPercent(p);
    if (callback_) {
        // The copy keeps the function alive if it replaces the callback while running.
        PercentCallback fn = callback_;
        fn(this);
    }
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    percentFromTouch(touch);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    // Done first, so the base handles the move with the percent already updated.
    percentFromTouch(touch);
    Widget::onTouchMoved(touch, event);
}

}  // namespace engine::ui
