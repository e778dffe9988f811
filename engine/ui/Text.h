#pragma once
// A text widget over a Label (an internal child, reachable for shadows and outlines). The content
// size is the label's after it measured; with content adaptation off, a size given to
// setContentSize becomes the label's text area.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

class Text : public Widget {
public:
    Text();
    ~Text() override;
    static Text* create();
    bool init() override;

    void setString(const std::string& text);
    std::string string() const;
    // A ".ttf" file or a system font name.
    void setFontName(const std::string& name);
    void setFontSize(float size);
    // A height of 0 lets the height follow the text.
    void setTextAreaSize(const Size& size);
    void setTextHorizontalAlignment(TextHAlign h);
    void setTextVerticalAlignment(TextVAlign v);
    void setTextColor(const Color4B& color);
    Label* virtualRenderer() const { return label_.get(); }

    void setContentSize(const Size& size) override;
    void ignoreContentAdaptWithSize(bool ignore) override;

    const char* kindName() const override { return "Text"; }

protected:
    Size rendererSize() const override;
    bool adaptsToRenderer() const override { return true; }
    void onSizeChanged() override;

private:
    RefPtr<Label> label_;
    std::string font_ = "Arial";
    float fontSize_ = 12;
};

}  // namespace engine::ui
