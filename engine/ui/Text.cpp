/*
 * Keeps a label and the widget's content size in step: changes that can alter the text's measure
 * go to the label first, then updateContentSize reads the result back through rendererSize.
 * onSizeChanged then centres the label. The setters use the label unchecked, so init must come
 * first.
 */
#include "engine/ui/Text.h"

#include "engine/base/Create.h"
#include "engine/text/Label.h"
#include "engine/ui/WidgetFont.h"

namespace engine::ui {

Text::Text() { ignoreSize_ = true; }

Text::~Text() = default;

Text* Text::create() { return engine::create<Text>(); }

bool Text::init() {
    if (!Widget::init()) return false;
    if (!label_) {
        label_ = Label::create();
        // The font is applied before the first measurement, so the content size starts from the
        // right one.
        applyWidgetFont(*label_, font_, fontSize_);
        addInternalChild(label_.get());
        updateContentSize();
    }
    return true;
}

void Text::setString(const std::string& text) {
    label_->setString(text);
    updateContentSize();
}

std::string Text::string() const { return label_->string(); }

void Text::setFontName(const std::string& name) {
    font_ = name;
    // Name and size are applied together, so each setter passes the stored other value.
    applyWidgetFont(*label_, font_, fontSize_);
    updateContentSize();
}

void Text::setFontSize(float size) {
    fontSize_ = size;
    applyWidgetFont(*label_, font_, fontSize_);
    updateContentSize();
}

void Text::setTextAreaSize(const Size& size) {
    label_->setDimensions(size.width, size.height);
    updateContentSize();
}

void Text::setTextHorizontalAlignment(TextHAlign h) { label_->setHorizontalAlignment(h); }

void Text::setTextVerticalAlignment(TextVAlign v) { label_->setVerticalAlignment(v); }

void Text::setTextColor(const Color4B& color) { label_->setTextColor(color); }

void Text::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    // The label is still null if this runs before init. While the widget adapts to its text, the
    // given size does not limit the label.
    if (label_ && !ignoreSize_) setTextAreaSize(size);
}

void Text::ignoreContentAdaptWithSize(bool ignore) {
    // Stored even without a label, so a choice made before init is kept.
    ignoreSize_ = ignore;
    if (!label_) return;
    // Off: the given size is the text area. On: the text measures freely again.
    if (ignore)
        setTextAreaSize(Size::Zero);
    else if (hasCustomSize())
        setTextAreaSize(customSize());
}

// Zero until init has made the label.
Size Text::rendererSize() const { return label_ ? label_->contentSize() : Size::Zero; }

void Text::onSizeChanged() {
    if (!label_) return;
    const Size& s = contentSize();
    label_->setPosition(Vec2(s.width / 2, s.height / 2));
}

}  // namespace engine::ui
