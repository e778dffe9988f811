/*
 * Wraps the engine's UI slider so that its images are given by name and its value by fraction.
 * Creation ends in init, which starts the engine slider and then passes the callback and the five
 * names through the same setters that can be used later. The image setters share one helper that
 * picks the texture source, while the value itself stays in the engine slider as a whole percent.
 */
#include "widgets/qxSlider.h"

#include <algorithm>
#include <cmath>

#include "core/ImageManager.h"
#include "framework/Factory.h"

namespace game {

namespace {

// Nothing reads this flag: initialising it is what registers the factory entry, and the comma
// expression makes the value true.
[[maybe_unused]] const bool kSupplied =
    (Factory::supply("slider", [] { return IntrusivePtr<engine::Object>(qxSlider::create()); }), true);

using Loader = void (engine::ui::Slider::*)(const std::string&, engine::ui::TextureSource);

// A frame of a sheet loaded through the image service, else the file of that name.
void load(qxSlider& slider, Loader loader, const std::string& name) {
    // The source is chosen at each call, so a sheet loaded afterwards does not change an image
    // already set. An empty name skips the lookup and goes on as a file.
    const bool frame = !name.empty() && ImageManager::shared()->spriteFrame(name) != nullptr;
    (slider.*loader)(name, frame ? engine::ui::TextureSource::Frame : engine::ui::TextureSource::File);
}

}  // namespace

qxSlider::~qxSlider() = default;

IntrusivePtr<qxSlider> qxSlider::create(const std::string& bar, const std::string& progressBar,
                                        const std::string& thumbNormal, const std::string& thumbPressed,
                                        const std::string& thumbDisabled, const Callback& callback) {
    // Five arguments share one type, so a swapped pair would still compile; keep the order of
    // init.
    return createInitialised<qxSlider>(bar, progressBar, thumbNormal, thumbPressed, thumbDisabled, callback);
}

IntrusivePtr<qxSlider> qxSlider::create() {
    return create(std::string(), std::string(), std::string(), std::string(), std::string(), nullptr);
}

bool qxSlider::init(const std::string& bar, const std::string& progressBar, const std::string& thumbNormal,
                    const std::string& thumbPressed, const std::string& thumbDisabled, const Callback& callback) {
    // A failed engine init returns before any setter touches the slider.
    if (!engine::ui::Slider::init()) return false;
    setCallback(callback);
    setBarTexture(bar);
    setProgressBarTexture(progressBar);
    setSlidBallTextureNormal(thumbNormal);
    setSlidBallTexturePressed(thumbPressed);
    setSlidBallTextureDisabled(thumbDisabled);
    return true;
}

void qxSlider::setBarTexture(const std::string& name) { load(*this, &engine::ui::Slider::loadBarTexture, name); }

void qxSlider::setProgressBarTexture(const std::string& name) {
    load(*this, &engine::ui::Slider::loadProgressBarTexture, name);
}

void qxSlider::setSlidBallTextureNormal(const std::string& name) {
    load(*this, &engine::ui::Slider::loadSlidBallTextureNormal, name);
}

void qxSlider::setSlidBallTexturePressed(const std::string& name) {
    load(*this, &engine::ui::Slider::loadSlidBallTexturePressed, name);
}

void qxSlider::setSlidBallTextureDisabled(const std::string& name) {
    load(*this, &engine::ui::Slider::loadSlidBallTextureDisabled, name);
}

void qxSlider::setCallback(const Callback& callback) {
    // The engine slider keeps one callback; an empty one is never called.
    setPercentChangedCallback(callback);
}

void qxSlider::setProgress(float p) {
    // For example, 0.756 gives 75.6 and is stored as 75; 1.5 gives 150 and ends as 100.
    const float percent = std::trunc(p * 100);
    // The slider clamps to 0..100 anyway; clamping first keeps the cast defined for any float.
    setPercent(percent == percent ? static_cast<int>(std::clamp(percent, 0.f, 100.f)) : 0);
}

// The cast comes before the division, since 75 / 100 in integers would be 0.
float qxSlider::getProgress() const { return static_cast<float>(percent()) / 100; }

}  // namespace game
