#include "engine/text/TextInputLabel.h"

#include "engine/base/Create.h"
#include "engine/text/Utf8.h"

namespace engine {

TextInputLabel* TextInputLabel::create() { return engine::create<TextInputLabel>(); }

TextInputLabel* TextInputLabel::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    TextInputLabel* field = create();
    field->placeholder_ = placeholder;
    field->setSystemFontName(fontName);
    field->setSystemFontSize(fontSize);
    // The system font setters return early for an unchanged font; the placeholder still needs measuring.
    field->textChanged();
    return field;
}

void TextInputLabel::setPlaceholder(const std::string& text) {
    if (text == placeholder_) return;
    placeholder_ = text;
    if (Label::displayedText().empty()) textChanged();
}

const std::string& TextInputLabel::displayedText() const {
    const std::string& text = Label::displayedText();
    return text.empty() ? placeholder_ : text;
}

bool TextInputLabel::attachWithIME() {
    if (attached_) return true;
    if (delegate_ && delegate_->onAttach(this)) return false;
    attached_ = true;
    return true;
}

bool TextInputLabel::detachWithIME() {
    if (!attached_) return true;
    if (delegate_ && delegate_->onDetach(this)) return false;
    attached_ = false;
    return true;
}

void TextInputLabel::insertText(const std::string& utf8) {
    if (utf8.empty()) return;
    if (delegate_ && delegate_->onInsertText(this, utf8.data(), utf8.size())) return;
    setString(string() + utf8);
}

void TextInputLabel::deleteBackward() {
    const std::string text = string();
    const size_t len = utf8::lastCodePointLength(text);
    if (len == 0) return;
    const std::string last = text.substr(text.size() - len);
    if (delegate_ && delegate_->onDeleteBackward(this, last.data(), last.size())) return;
    setString(text.substr(0, text.size() - len));
}

}  // namespace engine
