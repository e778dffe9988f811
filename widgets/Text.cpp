#include "widgets/Text.h"

#include "core/Language.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "engine/text/TTFConfig.h"
#include "framework/Factory.h"

namespace game {

namespace {

[[maybe_unused]] const bool kSupplied = [] {
    Factory::supply("label", Factory::defaultCreator<Text>());
    Factory::supply("bmlabel", Factory::defaultCreator<Text>());
    return true;
}();

}  // namespace

Text::Text() {
    Language::shared()->languageChanged.add(objectId(), [this] { onChangeLocalisation(); });
}

Text::~Text() {
    // At process exit the localisation may be gone before the last labels.
    if (Language::isLive()) Language::shared()->languageChanged.remove(objectId());
}

bool Text::init() { return engine::Label::init() && NodeExt::init(); }

bool Text::init(const std::string& font, const std::string& text, float width, engine::TextHAlign alignment,
                const engine::Vec2& imageOffset) {
    if (!init()) return false;
    if (!font.empty() && engine::Label::setBMFontFilePath(font, imageOffset)) {
        setMaxLineWidth(width);
        setString(text);
        setAlignment(alignment, verticalAlignment());
    } else {
        setString(text);
        setAlignment(alignment, verticalAlignment());
        setSystemFontName("Arial");
        setSystemFontSize(27);
    }
    return true;
}

void Text::setString(const std::string& text) {
    // The first text is the key for language changes; onChangeLocalisation passes the key itself.
    if (key_.empty() && &text != &key_) key_ = text;
    engine::Label::setString(Language::shared()->string(text));
    // strechNode would hand this label its own stretch again.
    fitToStretch(this, stretch_);
}

void Text::onChangeLocalisation() { setString(Language::shared()->string(key_)); }

void Text::setScale(float x, float y) {
    engine::Label::setScale(x, y);
    rememberedScale_ = engine::Vec2(x, y);
    applyWidth();
}

void Text::setWidth(float width) {
    width_ = width;
    applyWidth();
}

void Text::applyWidth() {
    float x = rememberedScale_.x;
    if (x == 0) {
        // A label scaled to nothing has no width to keep; it wraps at the width as given.
        log_once("Text: x scale 0 while keeping the width %.2f; the width is used as it is", width_);
        x = 1;
    }
    setDimensions(width_ / x, dimensions().height);
}

void Text::setStretch(const Strech& strech) { stretch_ = strech; }

void Text::setFontSize(unsigned size) {
    fontSize_ = size;
    if (!ttfFontName_.empty()) {
        applyTTFFont();
    } else if (!systemFontName_.empty() && !hasBitmapFont()) {
        setSystemFontSize(static_cast<float>(fontSize_));
        engine::Label::setSystemFontName(systemFontName_);
    }
}

void Text::setTTFFontName(const std::string& name) {
    Language* language = Language::shared();
    if (language->useOnlySystemFont()) {
        setSystemFontName(language->getUsingSystemFontDefault());
        return;
    }
    ttfFontName_ = name;
    applyTTFFont();
}

void Text::applyTTFFont() {
    setTTFConfig(engine::TTFConfig(ttfFontName_, static_cast<float>(fontSize_)));
    setString(string());
}

void Text::setSystemFontName(const std::string& name) {
    systemFontName_ = name;
    setSystemFontSize(static_cast<float>(fontSize_));
    engine::Label::setSystemFontName(name);
}

bool Text::setBMFontFilePath(const std::string& file, const engine::Vec2& imageOffset, float fontSize) {
    Language* language = Language::shared();
    if (language->useOnlySystemFont()) {
        setSystemFontName(language->getUsingSystemFontDefault());
        return false;
    }
    return engine::Label::setBMFontFilePath(file, imageOffset, fontSize);
}

}  // namespace game
