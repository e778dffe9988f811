#include "widgets/Text.h"

#include <cstdint>
#include <vector>

#include "core/Language.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "core/ObServer.h"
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

// The live labels, a list through the labels themselves: a label joins and leaves it without an
// allocation, and one subscription to the language changes (per localisation object) tells them all.
struct LiveTexts {
    Text* first = nullptr;
    Text* last = nullptr;
    int32_t subscriber = allocateSubscriberId();
    // The changes being told (nested when a label's update changes the language again): the label
    // each tells next and the last label it tells, both moved on when a label leaves.
    struct Telling {
        Text* next;
        Text* last;
    };
    std::vector<Telling*> tellings;

    static LiveTexts& shared() {
        static auto* live = new LiveTexts;  // outlives every label
        return *live;
    }

    void join(Text* text) {
        text->previousLive_ = last;
        if (last) last->nextLive_ = text;
        else first = text;
        last = text;
        Language* language = Language::shared();
        if (!language->languageChanged.has(subscriber))
            language->languageChanged.add(subscriber, [] { LiveTexts::shared().tell(); });
    }

    void leave(Text* text) {
        for (Telling* t : tellings) {
            if (t->last == text) {
                // The labels before it that wait stay; none after it was live when the change began.
                if (t->next == text) t->next = nullptr;
                t->last = text->previousLive_;
                if (!t->last) t->next = nullptr;
            } else if (t->next == text) {
                t->next = text->nextLive_;
            }
        }
        if (text->previousLive_) text->previousLive_->nextLive_ = text->nextLive_;
        else first = text->nextLive_;
        if (text->nextLive_) text->nextLive_->previousLive_ = text->previousLive_;
        else last = text->previousLive_;
        text->previousLive_ = text->nextLive_ = nullptr;
    }

    // Every label live when the change began, in order.
    void tell() {
        Telling telling{first, last};
        tellings.push_back(&telling);
        struct Pop {
            std::vector<Telling*>& v;
            ~Pop() { v.pop_back(); }
        } pop{tellings};
        while (Text* text = telling.next) {
            const bool final = text == telling.last;
            telling.next = final ? nullptr : text->nextLive_;
            text->onChangeLocalisation();
        }
    }
};

Text::Text() { LiveTexts::shared().join(this); }

Text::~Text() { LiveTexts::shared().leave(this); }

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
    std::string storage;
    engine::Label::setString(Language::shared()->string(text, storage));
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
