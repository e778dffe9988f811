#pragma once
// The skill button of the battle screen. Once used it is disabled and shows its dimmed back image
// with the icon growing over it from the bottom for the cooldown time; when the bar is full the
// button is usable again and plays a short sparkle. While the player picks where to use the skill it
// can show a "cancel" overlay.
//
// XML properties: "midpoint" and "barchangerate" (points) shape the bar, "radialtype" ("radial", or
// anything else for a bar) its kind; without a bar they do nothing.

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/actions/Action.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/sprites/Sprite.h"
#include "widgets/qxMenuItem.h"

namespace game {

class MenuItemCooldown : public qxMenuItem {
public:
    // The tag of the overlay's press and release scaling.
    static constexpr int kCancelScaleTag = 291;
    // The sparkle's frames: kFramePrefix + animation name + "_0001.png" ... "_0017.png" (to "_0007"
    // with the setting "desertBuild"), together lasting kFullAnimationSeconds.
    static constexpr const char* kFramePrefix = "buttoln_skills::button_";
    static constexpr float kFullAnimationSeconds = 0.5f;

    MenuItemCooldown() = default;
    ~MenuItemCooldown() override;

    // Empty when init fails.
    static IntrusivePtr<MenuItemCooldown> create(const std::string& back, const std::string& forward, float duration,
                                                 const Callback& callback, const std::string& cancel);
    // back: the image while disabled, dimmed to half; forward: the icon, also drawn as the bar over
    // the back image (init fails when no bar can be made of it); cancel: the overlay, hidden at
    // first. Image names as ImageManager takes them; callback may be empty.
    using engine::ImageMenuItem::init;
    using NodeExt::init;
    bool init(const std::string& back, const std::string& forward, float duration, const Callback& callback,
              const std::string& cancel);

    // A cooldown from 0: disabled, the bar fills over the duration, then enabled and onFull().
    void run();
    // Ends a cooldown: disabled with an empty bar. isRunning() keeps its answer.
    void stop();
    void showCancel(bool show);
    void setAnimationOnFull(const std::string& name) { animationOnFull = name; }
    // Nothing without a bar.
    void setPercentage(float percent);

    // True from run() until a cooldown completes (stop() does not change it). Answers only code that
    // holds the button as a MenuItemCooldown; the engine's own bookkeeping never asks it.
    bool isRunning() const override { return running; }

    // The item's press and release, then the overlay scales with them when the item scales.
    void selected() override;
    void unselected() override;

    using qxMenuItem::setProperty;
    bool setProperty(const std::string& name, const std::string& value) override;

    // A cooldown completed: the sparkle of animationOnFull, when its first frame is loaded.
    virtual void onFull();

    engine::ProgressTimer* getProgress() const { return progress.get(); }
    engine::Sprite* getCancelSprite() const { return cancelSprite.get(); }
    bool isCancelShown() const { return cancelShown; }

    const char* kindName() const override { return "MenuItemCooldown"; }

private:
    // The normal image shows only over a full bar.
    void showNormalByProgress();

    IntrusivePtr<engine::ProgressTimer> progress;
    IntrusivePtr<engine::Action> cooldownAction;
    float duration = 0;
    bool cancelShown = false;
    IntrusivePtr<engine::Sprite> cancelSprite;
    std::string cancelImage;
    std::string animationOnFull;
    bool running = false;
};

}  // namespace game
