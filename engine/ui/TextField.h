#pragma once
// A one-line text entry over a TextInputLabel (an internal child). Typing arrives through
// insertText and deleteBackward; with the max length on, the text never grows past that many code
// points (an insertion is cut there, setString too). The listener hears attaching, detaching, and
// every insertion or deletion that changed the text. The content size is the field's label's.

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

namespace engine {
class TextInputLabel;
}

namespace engine::ui {

enum class TextFieldEvent { AttachWithIME, DetachWithIME, InsertText, DeleteBackward };

class TextField : public Widget {
public:
    using EventCallback = std::function<void(Object* sender, TextFieldEvent event)>;

    TextField();
    ~TextField() override;
    static TextField* create();
    bool init() override;

    // A ".ttf" file or a system font name.
    void setFontName(const std::string& name);
    void setFontSize(float size);
    void setPlaceHolder(const std::string& text);
    const std::string& placeHolder() const;
    void setPlaceHolderColor(const Color4B& color);
    void setTextColor(const Color4B& color);
    void setString(const std::string& text);
    std::string string() const;

    // Kept for callers that read them back: there is no cursor or masking to draw headless.
    void setCursorEnabled(bool on) { cursor_ = on; }
    bool isCursorEnabled() const { return cursor_; }
    void setPasswordEnabled(bool on) { password_ = on; }
    bool isPasswordEnabled() const { return password_; }

    void setMaxLengthEnabled(bool on) { maxLengthEnabled_ = on; }
    bool isMaxLengthEnabled() const { return maxLengthEnabled_; }
    // Code points.
    void setMaxLength(int n) { maxLength_ = n; }
    int maxLength() const { return maxLength_; }

    // True when the field ends attached (detached).
    bool attachWithIME();
    bool detachWithIME();
    bool isAttached() const;
    void insertText(const std::string& utf8);
    void deleteBackward();

    // Replaces the one set before.
    void addEventListener(EventCallback fn) { callback_ = std::move(fn); }

    const char* kindName() const override { return "TextField"; }

protected:
    Size rendererSize() const override;
    void onSizeChanged() override;

private:
    // The text cut to the max length, when it is on.
    std::string limited(const std::string& text) const;
    void emit(TextFieldEvent event);

    RefPtr<TextInputLabel> field_;
    std::string font_ = "Arial";
    float fontSize_ = 12;
    bool cursor_ = false, password_ = false;
    bool maxLengthEnabled_ = false;
    int maxLength_ = 0;
    EventCallback callback_;
};

}  // namespace engine::ui
