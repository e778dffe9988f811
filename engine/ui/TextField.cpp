/*
 * Wraps an input label, adding a length limit and events. Edits are cut to the limit, handed to
 * the label and, if the text really changed, followed by a content size update and then the event,
 * so listeners see the finished state. setString takes the same limit but emits nothing. init must
 * run before the setters, which use the label unchecked.
 */
#include "engine/ui/TextField.h"

#include "engine/base/Create.h"
#include "engine/text/TextInputLabel.h"
#include "engine/ui/TextLimit.h"
#include "engine/ui/WidgetFont.h"

namespace engine::ui {

TextField::TextField() { ignoreSize_ = true; }

TextField::~TextField() = default;

TextField* TextField::create() { return engine::create<TextField>(); }

bool TextField::init() {
    if (!Widget::init()) return false;
    if (!field_) {
        field_ = TextInputLabel::create();
        applyWidgetFont(*field_, font_, fontSize_);
        addInternalChild(field_.get());
        updateContentSize();
    }
    return true;
}

void TextField::setFontName(const std::string& name) {
    font_ = name;
    applyWidgetFont(*field_, font_, fontSize_);
    updateContentSize();
}

void TextField::setFontSize(float size) {
    fontSize_ = size;
    applyWidgetFont(*field_, font_, fontSize_);
    updateContentSize();
}

void TextField::setPlaceHolder(const std::string& text) {
    field_->setPlaceholder(text);
    updateContentSize();
}

const std::string& TextField::placeHolder() const { return field_->placeholder(); }

void TextField::setPlaceHolderColor(const Color4B& color) { field_->setPlaceholderColor(color); }

void TextField::setTextColor(const Color4B& color) { field_->setTextColor(color); }

void TextField::setString(const std::string& text) {
    // The limit is applied only when text comes in; turning it on or lowering it later leaves the
    // present text uncut.
    field_->setString(limited(text));
    updateContentSize();
}

std::string TextField::string() const { return field_->string(); }

std::string TextField::limited(const std::string& text) const {
    if (!maxLengthEnabled_) return text;
    // A limit of 0 or less allows no text. Cast directly, a negative one would become a huge
    // size_t and lift the limit.
    return firstCodePoints(text, maxLength_ > 0 ? static_cast<size_t>(maxLength_) : 0);
}

bool TextField::attachWithIME() {
    // Read before the call, which may change it. Attaching an already attached field can thus
    // return true without a second event.
    const bool was = field_->isAttached();
    const bool ok = field_->attachWithIME();
    if (ok && !was) emit(TextFieldEvent::AttachWithIME);
    return ok;
}

bool TextField::detachWithIME() {
    const bool was = field_->isAttached();
    const bool ok = field_->detachWithIME();
    if (ok && was) emit(TextFieldEvent::DetachWithIME);
    return ok;
}

bool TextField::isAttached() const { return field_->isAttached(); }

void TextField::insertText(const std::string& utf8) {
    std::string text = utf8;
    if (maxLengthEnabled_) {
        const size_t have = codePointCount(field_->string());
        const size_t max = maxLength_ > 0 ? static_cast<size_t>(maxLength_) : 0;
        // The text can already be longer than a limit set later; without this return, the
        // subtraction below would wrap round to a huge count.
        if (have >= max) return;
        // With a limit of 5 and 3 code points present, inserting "abcd" adds "ab".
        text = firstCodePoints(text, max - have);
    }
    if (text.empty()) return;
    const std::string before = field_->string();
    field_->insertText(text);
    // Comparing the text, not trusting the call, keeps the event to real changes.
    if (field_->string() == before) return;
    updateContentSize();
    emit(TextFieldEvent::InsertText);
}

void TextField::deleteBackward() {
    // Copied so that a deletion with no effect, as on empty text, stays silent.
    const std::string before = field_->string();
    field_->deleteBackward();
    if (field_->string() == before) return;
    updateContentSize();
    emit(TextFieldEvent::DeleteBackward);
}

void TextField::emit(TextFieldEvent event) {
    if (!callback_) return;
    // A listener may replace itself during the call; the copy keeps the running one alive.
    EventCallback fn = callback_;
    fn(this, event);
}

Size TextField::rendererSize() const { return field_ ? field_->contentSize() : Size::Zero; }

void TextField::onSizeChanged() {
    if (!field_) return;
    const Size& s = contentSize();
    field_->setPosition(Vec2(s.width / 2, s.height / 2));
}

}  // namespace engine::ui
