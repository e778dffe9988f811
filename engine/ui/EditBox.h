#pragma once
// A framed text box: a nine-slice background per state and a label showing the text, or the
// placeholder while the text is empty. The content size is the size it was made with. There is no
// keyboard headless; opening and closing it only sets a flag.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/ui/TextureSource.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

namespace engine::ui {

class EditBox : public Widget {
public:
    EditBox();
    ~EditBox() override;
    // Empty background names leave that state without an image.
    static EditBox* create(const Size& size, const std::string& normalBg, const std::string& pressedBg = "",
                           const std::string& disabledBg = "", TextureSource source = TextureSource::File);
    bool init() override;
    virtual bool initWithSizeAndBackground(const Size& size, const std::string& file,
                                           TextureSource source = TextureSource::File);

    // With a max length, the text is cut to that many code points.
    void setText(const std::string& text);
    const std::string& text() const { return text_; }
    void setPlaceHolder(const std::string& text);
    void setPlaceholderFontColor(const Color3B& color);
    // A ".ttf" file or a system font name; the placeholder uses the same font.
    void setFontName(const std::string& name);
    void setFontSize(float size);
    void setFontColor(const Color3B& color);
    // Code points; 0 or less means no limit.
    void setMaxLength(int n);
    int maxLength() const { return maxLength_; }

    void openKeyboard() { keyboardOpen_ = true; }
    void closeKeyboard() { keyboardOpen_ = false; }
    bool isKeyboardOpen() const { return keyboardOpen_; }

    const char* kindName() const override { return "EditBox"; }

protected:
    void onSizeChanged() override;
    void onStateChanged() override;

private:
    void loadBackgrounds(const std::string& normal, const std::string& pressed, const std::string& disabled,
                         TextureSource source);
    void applyFont();
    void showText();

    RefPtr<Sprite> normal_, pressed_, disabled_;
    Size normalSize_, pressedSize_, disabledSize_;
    RefPtr<Label> label_, placeholder_;
    std::string text_;
    std::string font_ = "Arial";
    float fontSize_ = 20;
    int maxLength_ = 0;
    bool keyboardOpen_ = false;
};

}  // namespace engine::ui
