#pragma once
// A label that takes typed text, with a delegate that may veto each change. The placeholder shows
// while the text is empty; string() stays "" then.

#include <cstddef>
#include <string>

#include "engine/text/Label.h"

namespace engine {

class TextInputLabel;

// Each call returns true to veto the field's own change (the delegate may have made its own).
class TextInputDelegate {
public:
    virtual ~TextInputDelegate() = default;
    virtual bool onAttach(TextInputLabel* field) { (void)field; return false; }
    virtual bool onDetach(TextInputLabel* field) { (void)field; return false; }
    virtual bool onInsertText(TextInputLabel* field, const char* text, size_t len) {
        (void)field, (void)text, (void)len;
        return false;
    }
    // `text` is the last code point, the one about to go.
    virtual bool onDeleteBackward(TextInputLabel* field, const char* text, size_t len) {
        (void)field, (void)text, (void)len;
        return false;
    }
};

class TextInputLabel : public Label {
public:
    static TextInputLabel* create();
    // A field on a system font.
    static TextInputLabel* create(const std::string& placeholder, const std::string& fontName, float fontSize);

    void setPlaceholder(const std::string& text);
    const std::string& placeholder() const { return placeholder_; }
    // Kept for the widget that shows the field; measuring does not depend on it.
    void setPlaceholderColor(const Color4B& color) { placeholderColor_ = color; }
    const Color4B& placeholderColor() const { return placeholderColor_; }

    // True when the field ends attached (or detached) and the delegate did not veto. The delegate is
    // asked only when the state would change.
    bool attachWithIME();
    bool detachWithIME();
    bool isAttached() const { return attached_; }

    // The typing path: appends the text unless the delegate vetoes.
    void insertText(const std::string& utf8);
    // Removes the last code point unless the text is empty or the delegate vetoes.
    void deleteBackward();

    // Not owned; the owner clears it before the delegate goes.
    void setDelegate(TextInputDelegate* delegate) { delegate_ = delegate; }
    TextInputDelegate* delegate() const { return delegate_; }

    const char* kindName() const override { return "TextInputLabel"; }

protected:
    const std::string& displayedText() const override;

private:
    std::string placeholder_;
    Color4B placeholderColor_{127, 127, 127, 255};
    bool attached_ = false;
    TextInputDelegate* delegate_ = nullptr;
};

}  // namespace engine
