/*
 * A menu button with a cooldown bar, an optional cancel image and a sparkle when the bar is full.
 * init builds the bar and a stored action sequence; run plays a copy of that sequence on the bar,
 * which disables the button, fills from 0 to 100, enables the button and calls onFull. stop breaks
 * the sequence off. The bar exists only when a forward image is given, so the methods that use it
 * check for it first.
 */
#include "widgets/MenuItemCooldown.h"

#include <vector>

#include "core/Config.h"
#include "core/Convert.h"
#include "core/ImageManager.h"
#include "core/LogOnce.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "core/IntrusivePtr.h"
#include "engine/nodes/ProgressActions.h"
#include "engine/sprites/Animate.h"
#include "framework/ActionLanguage.h"
#include "framework/XmlLoader.h"

namespace game {

namespace {

// Opacities run to 255, so the bar is drawn at about 36 percent and the back image at about half.
constexpr uint8_t kBarOpacity = 92;
constexpr uint8_t kBackOpacity = 128;
constexpr float kCancelPressedScale = 0.8f;
constexpr float kCancelPressSeconds = 0.3f;
constexpr float kCancelReleaseSeconds = 0.2f;
constexpr float kCancelEaseRate = 2.0f;
constexpr int kSparkleZ = 99;
const engine::Vec2 kSparkleShift(1.5f, -1.5f);

}  // namespace

MenuItemCooldown::~MenuItemCooldown() = default;

IntrusivePtr<MenuItemCooldown> MenuItemCooldown::create(const std::string& back, const std::string& forward,
                                                        float duration, const Callback& callback,
                                                        const std::string& cancel) {
    IntrusivePtr<MenuItemCooldown> item = make_intrusive<MenuItemCooldown>();
    if (!item->init(back, forward, duration, callback, cancel)) return nullptr;
    return item;
}

bool MenuItemCooldown::init(const std::string& back, const std::string& forward, float duration_,
                            const Callback& callback, const std::string& cancel) {
    // The forward image serves as the normal state and the back image as the disabled one.
    if (!initWithNormalImage(forward, std::string(), back, std::string(), std::string(), callback)) return false;

    if (!forward.empty()) {
        IntrusivePtr<engine::Sprite> bar = ImageManager::sprite(forward);
        if (bar) bar->setOpacity(kBarOpacity);
        progress = engine::ProgressTimer::create(bar.get());
        if (!progress) return false;
        bar->setAnchorPoint(engine::Vec2::Zero);
        progress->setAnchorPoint(engine::Vec2::Zero);
        progress->setType(engine::ProgressTimer::Type::Bar);
        // Together these two make the bar grow from the bottom edge upwards at full width: at 25
        // percent the lowest quarter shows.
        progress->setMidpoint(engine::Vec2(0.5f, 0));
        progress->setBarChangeRate(engine::Vec2(0, 1));
        progress->setPercentage(0);
        if (engine::Node* disabled = disabledImage()) {
            // As a child of the disabled image, the bar appears and disappears with it.
            disabled->addChild(progress.get(), 1);
            disabled->setOpacity(kBackOpacity);
        } else {
            // A bar that hangs on nothing never runs its cooldown, and the button would stay
            // disabled for good; over the item itself it still fills.
            log_once("MenuItemCooldown: no back image '%s'; the bar fills over the button itself", back.c_str());
            addChild(progress.get(), 1);
        }

        duration = duration_;
        // The item owns the sequence, so a strong pointer in its steps would form a cycle and the
        // item would not be freed.
        engine::WeakPtr<MenuItemCooldown> self(this);
        cooldownAction = engine::Sequence::create({
            engine::CallFunc::create([self] {
                if (IntrusivePtr<MenuItemCooldown> item = lock(self)) item->setEnabled(false);
            }),
            engine::ProgressFromTo::create(duration, 0, 100),
            engine::CallFunc::create([self] {
                if (IntrusivePtr<MenuItemCooldown> item = lock(self)) item->setEnabled(true);
            }),
            engine::CallFunc::create([self] {
                if (IntrusivePtr<MenuItemCooldown> item = lock(self)) item->onFull();
            }),
        });
    }

    if (cancel != cancelImage) cancelImage = cancel;
    // The normal image is needed because its size gives the centre where the cancel sprite is
    // placed.
    if (!cancelImage.empty() && normalImage()) {
        // A repeated init must not leave the earlier sprite behind as a second child.
        if (cancelSprite) cancelSprite->removeFromParent();
        cancelSprite = ImageManager::sprite(cancelImage);
        if (cancelSprite) {
            addChild(cancelSprite.get());
            const engine::Size size = normalImage()->contentSize();
            cancelSprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            cancelSprite->setPosition(engine::Vec2(size.width / 2, size.height / 2));
            cancelSprite->setCascadeColorEnabled(true);
            cancelSprite->setCascadeOpacityEnabled(true);
            cancelSprite->setVisible(false);
        }
    }
    return true;
}

void MenuItemCooldown::showNormalByProgress() {
    // Ties the normal image to the bar: shown at 100 percent, hidden below that, and left as it is
    // when there is no bar.
    if (engine::Node* normal = normalImage(); normal && progress) normal->setVisible(progress->percentage() >= 100);
}

void MenuItemCooldown::run() {
    cancelShown = false;
    if (cancelSprite) cancelSprite->setVisible(false);
    // Without a bar there is no cooldown, and the button keeps its enabled state.
    if (!progress) return;
    showNormalByProgress();
    // The cooldown's first step disables the button only at the next frame; until then a second
    // press could still use the skill again.
    setEnabled(false);
    // A running action carries its own time and target, so the stored sequence stays a pattern and
    // each run plays a fresh clone.
    IntrusivePtr<engine::Action> cooldown(cooldownAction->clone());
    progress->runAction(cooldown.get());
    running = true;
}

void MenuItemCooldown::stop() {
    cancelShown = false;
    if (cancelSprite) cancelSprite->setVisible(false);
    // Must come before the bar is set to 0, since it judges by the fill at the moment of stopping:
    // a full bar leaves the normal image shown, one at 60 hides it. After the reset it would hide
    // the image in every case.
    showNormalByProgress();
    if (progress) {
        // Ends the sequence along with its last steps, so neither the enabling nor onFull follows.
        // The button stays disabled until something enables it.
        progress->stopAllActions();
        progress->setPercentage(0);
    }
    setEnabled(false);
}

void MenuItemCooldown::showCancel(bool show) {
    cancelShown = show;
    if (cancelSprite) cancelSprite->setVisible(show);
    showNormalByProgress();
}

void MenuItemCooldown::setPercentage(float percent) {
    // Moves the bar alone; the enabled state and the normal image are not adjusted to the new
    // value.
    if (progress) progress->setPercentage(percent);
}

void MenuItemCooldown::selected() {
    qxMenuItem::selected();
    if (!getScaleEffect() || !cancelSprite) return;
    // Press and release share one tag, so a new scaling replaces the one under way and the two do
    // not pull against each other.
    cancelSprite->stopActionByTag(kCancelScaleTag);
    // Easing in at rate 2 starts slowly: from scale 1, half the time (0.15 s) covers 0.5 squared,
    // a quarter of the way, which is scale 0.95.
    engine::Action* press = engine::EaseIn::create(engine::ScaleTo::create(kCancelPressSeconds, kCancelPressedScale),
                                                   kCancelEaseRate);
    press->setTag(kCancelScaleTag);
    cancelSprite->runAction(press);
}

void MenuItemCooldown::unselected() {
    qxMenuItem::unselected();
    if (!getScaleEffect() || !cancelSprite) return;
    cancelSprite->stopActionByTag(kCancelScaleTag);
    engine::Action* release =
        engine::EaseIn::create(engine::ScaleTo::create(kCancelReleaseSeconds, 1.0f), kCancelEaseRate);
    release->setTag(kCancelScaleTag);
    cancelSprite->runAction(release);
}

bool MenuItemCooldown::setProperty(const std::string& name, const std::string& value) {
    if (name == "midpoint" || name == "barchangerate" || name == "radialtype") {
        // The three bar properties count as handled even without a bar and are not passed on to
        // the mixin.
        if (!progress) return true;
        const std::string v = xmlLoader::macros::parse(value);
        if (name == "midpoint") progress->setMidpoint(strTo<engine::Vec2>(v));
        else if (name == "barchangerate") progress->setBarChangeRate(strTo<engine::Vec2>(v));
        else progress->setType(v == "radial" ? engine::ProgressTimer::Type::Radial : engine::ProgressTimer::Type::Bar);
        return true;
    }
    return NodeExt::setProperty(name, value);
}

void MenuItemCooldown::onFull() {
    // Cleared ahead of the early returns, so the cooldown counts as over even when no sparkle can
    // be shown.
    running = false;
    if (animationOnFull.empty()) return;
    // The number of the last frame, counted from 1; the configuration selects the shorter or the
    // longer animation.
    const int last = Config::shared()->get<bool>("desertBuild") ? 7 : 17;
    std::vector<std::string> frames;
    for (int i = 1; i <= last; ++i) {
        std::string index = std::to_string(i);
        // Pads to four digits, 7 to "0007" and 17 to "0017". The subtraction relies on numbers of
        // at most four digits, because the size is unsigned and would wrap.
        index.insert(0, 4 - index.size(), '0');
        frames.push_back(kFramePrefix + animationOnFull + "_" + index + ".png");
    }
    engine::SpriteFrame* first = ImageManager::shared()->spriteFrame(frames.front());
    engine::Node* normal = normalImage();
    // The first frame stands for the whole set: if it is not found, no sparkle is made.
    if (!first || !normal) return;
    IntrusivePtr<engine::Sprite> sparkle(engine::Sprite::createWithFrame(first));
    const engine::Size size = normal->contentSize();
    normal->addChild(sparkle.get(), kSparkleZ);
    // Slightly right of and below the centre: on an image of 80 by 80 the sparkle sits at (41.5,
    // 38.5).
    sparkle->setPosition(engine::Vec2(size.width / 2, size.height / 2) + kSparkleShift);
    // The sparkle removes itself after its last frame, so repeated cooldowns do not pile up
    // sprites on the image.
    sparkle->runAction(engine::Sequence::create(
        {engine::Animate::create(createAnimation(frames, kFullAnimationSeconds)), engine::RemoveSelf::create()}));
}

}  // namespace game
