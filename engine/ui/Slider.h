#pragma once
// A horizontal slider: a bar, a progress bar over its left part, and a ball at the percent.
//
// A touch on the bar or the ball, and every move of it after, sets
// percent = clamp(trunc(localX / barWidth x 100), 0, 100), localX measured from the bar's left edge.
// The one percent-changed callback runs after each touch that changed the percent; setPercent from
// code does not call it. The content size is the bar's, unless nine-slice is on and a size was given.

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/ui/TextureSource.h"
#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class Slider : public Widget {
public:
    using PercentCallback = std::function<void(Object* sender)>;

    Slider();
    ~Slider() override;
    static Slider* create();
    bool init() override;

    void loadBarTexture(const std::string& name, TextureSource source = TextureSource::File);
    void loadProgressBarTexture(const std::string& name, TextureSource source = TextureSource::File);
    void loadSlidBallTextureNormal(const std::string& name, TextureSource source = TextureSource::File);
    void loadSlidBallTexturePressed(const std::string& name, TextureSource source = TextureSource::File);
    void loadSlidBallTextureDisabled(const std::string& name, TextureSource source = TextureSource::File);

    // The bar and the progress bar.
    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& insets);

    // Clamped to [0, 100].
    void setPercent(int percent);
    int percent() const { return percent_; }
    // Replaces the one set before.
    void setPercentChangedCallback(PercentCallback fn) { callback_ = std::move(fn); }

    // The bar or the ball.
    bool hitTest(const Vec2& worldPoint) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;

    const char* kindName() const override { return "Slider"; }

protected:
    Size rendererSize() const override { return barSize_; }
    bool adaptsToRenderer() const override { return ignoreSize_ && !(scale9_ && hasCustomSize()); }
    void onSizeChanged() override;
    void onStateChanged() override;

private:
    void percentFromTouch(const Touch* touch);

    RefPtr<Sprite> bar_, progress_, ballNormal_, ballPressed_, ballDisabled_;
    Size barSize_, progressSize_, ballNormalSize_, ballPressedSize_, ballDisabledSize_;
    Rect insets_;
    bool scale9_ = false;
    int percent_ = 0;
    PercentCallback callback_;
};

}  // namespace engine::ui
