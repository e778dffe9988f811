#pragma once
// A button with normal, pressed and disabled images and an optional title.
//
// The three renderers are sprites (internal children) that callers may name and give children of
// their own. The content size is the normal image's, unless nine-slice is on and a size was given;
// every image is fitted to the content size. While highlighted the pressed image shows (the normal
// one when there is none) and, with the pressed action on, it and the title are scaled by
// 1 + zoom scale; while disabled the disabled image shows (again falling back to the normal one).

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/TextureSource.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Button : public Widget {
public:
    Button();
    ~Button() override;
    static Button* create();
    bool init() override;

    void loadTextureNormal(const std::string& name, TextureSource source = TextureSource::File);
    void loadTexturePressed(const std::string& name, TextureSource source = TextureSource::File);
    void loadTextureDisabled(const std::string& name, TextureSource source = TextureSource::File);
    Sprite* normalRenderer() const { return normal_.get(); }
    Sprite* pressedRenderer() const { return pressed_.get(); }
    Sprite* disabledRenderer() const { return disabled_.get(); }

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    // All three images.
    void setCapInsets(const Rect& insets);
    void setCapInsetsNormalRenderer(const Rect& insets);
    void setCapInsetsPressedRenderer(const Rect& insets);
    void setCapInsetsDisabledRenderer(const Rect& insets);

    // The title label is made by the first title setter; titleLabel() is null before.
    void setTitleText(const std::string& text);
    std::string titleText() const;
    // A ".ttf" file or a system font name.
    void setTitleFontName(const std::string& name);
    void setTitleFontSize(float size);
    Label* titleLabel() const { return title_.get(); }

    void setZoomScale(float zoom);
    void setPressedActionEnabled(bool on);

    const char* kindName() const override { return "Button"; }

protected:
    Size rendererSize() const override { return normalSize_; }
    bool adaptsToRenderer() const override;
    void onSizeChanged() override;
    void onStateChanged() override;

private:
    Label* ensureTitle();
    void applyTitleFont();

    RefPtr<Sprite> normal_, pressed_, disabled_;
    Size normalSize_, pressedSize_, disabledSize_;
    Rect normalInsets_, pressedInsets_, disabledInsets_;
    bool scale9_ = false;
    RefPtr<Label> title_;
    std::string titleFont_ = "Arial";
    float titleSize_ = 14;
    float zoom_ = 0.1f;
    bool pressedAction_ = false;
};

}  // namespace engine::ui
