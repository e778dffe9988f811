#pragma once
// The game's slider (type name "slider"): the engine's UI slider whose images come by image name,
// a sprite frame of a loaded sheet first, else an image file, and whose one callback hears every
// change of the value the player makes.

#include <functional>
#include <string>

#include "core/IntrusivePtr.h"
#include "engine/ui/Slider.h"
#include "framework/PropertyHooks.h"

namespace game {

class qxSlider : public engine::ui::Slider, public SliderProperties {
public:
    using Callback = std::function<void(engine::Object* sender)>;

    qxSlider() = default;
    ~qxSlider() override;

    // The bar, the progress bar over its left part, the thumb's three states, and the callback.
    static IntrusivePtr<qxSlider> create(const std::string& bar, const std::string& progressBar,
                                         const std::string& thumbNormal, const std::string& thumbPressed,
                                         const std::string& thumbDisabled, const Callback& callback);
    // No images and no callback: what the factory makes.
    static IntrusivePtr<qxSlider> create();
    using engine::ui::Slider::init;
    bool init(const std::string& bar, const std::string& progressBar, const std::string& thumbNormal,
              const std::string& thumbPressed, const std::string& thumbDisabled, const Callback& callback);

    // An empty name leaves the part without an image.
    void setBarTexture(const std::string& name) override;
    void setProgressBarTexture(const std::string& name) override;
    void setSlidBallTextureNormal(const std::string& name) override;
    void setSlidBallTexturePressed(const std::string& name) override;
    void setSlidBallTextureDisabled(const std::string& name) override;

    // Called with the slider after each change the player makes (not after setProgress); replaces
    // the callback before. An empty callable calls nothing.
    void setCallback(const Callback& callback) override;

    // The value as a fraction: p x 100 truncated to a whole percent, which is all the slider keeps.
    void setProgress(float p);
    float getProgress() const;

    const char* kindName() const override { return "qxSlider"; }
};

}  // namespace game
