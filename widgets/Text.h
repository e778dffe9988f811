#pragma once
// The game's text label (type names "label" and "bmlabel"): an engine label with the node mixin.
//
// Whatever it is given is a localisation key and shows as the localised text (Language::string).
// The first non-empty text is remembered as the label's key, and a language change shows the new
// language's text of that key, even when other texts were set after it. After every text change the
// label fits itself again to its stretch. Its wrapping width is kept in the parent's units whatever
// the label's own scale (the two-argument setScale). When the current language allows only system
// fonts, every TrueType or bitmap font request turns into the language's default system font.

#include <string>

#include "core/IntrusivePtr.h"
#include "core/Strech.h"
#include "engine/base/Types.h"
#include "engine/text/Label.h"
#include "framework/NodeExt.h"
#include "framework/PropertyHooks.h"

namespace game {

class Text : public engine::Label, public NodeExt, public TextProperties, public StretchReceiver {
public:
    TDG_CREATE_FUNC(Text)
    // Joins the labels told of language changes (and so makes the localisation when it does not exist
    // yet). Labels are told in the order they were made; one made during a change is told from the
    // next change on, and one destroyed during a change is not told any more.
    Text();
    ~Text() override;

    // The plain initialisation of the factory.
    bool init() override;
    // For code that makes a label with a font and a text: a bitmap font that loads gets the text
    // wrapped at the width; otherwise the text shows in the system font "Arial" at 27.
    bool init(const std::string& font, const std::string& text, float width = 0,
              engine::TextHAlign alignment = engine::TextHAlign::Left, const engine::Vec2& imageOffset = engine::Vec2::Zero);

    // Shows Language::string(text), remembers the first non-empty text as the key, and fits the
    // label to its stretch again.
    void setString(const std::string& text) override;
    // The language changed: shows the new text of the remembered key.
    void onChangeLocalisation();

    // The node's scale; the wrapping width is applied again against the new x scale. The engine's
    // one-argument setScale leaves the remembered scale as it was.
    void setScale(float x, float y) override;
    using engine::Label::setScale;
    // Wraps at this width in the parent's units.
    void setWidth(float width) override;
    float getWidth() const { return width_; }

    // Takes effect at the next setString.
    void setStretch(const Strech& strech) override;
    const Strech& getStretch() const { return stretch_; }

    // Applies the size to the TrueType font, else to the system font unless a bitmap font is in use.
    void setFontSize(unsigned size) override;
    unsigned getFontSize() const { return fontSize_; }
    virtual std::string getTTFFontName() const { return ttfFontName_; }
    void setTTFFontName(const std::string& name) override;
    void setSystemFontName(const std::string& name) override;
    virtual std::string getSystemFontName() const { return systemFontName_; }
    // False, with the default system font in place, while only system fonts are allowed.
    bool setBMFontFilePath(const std::string& file, const engine::Vec2& imageOffset = engine::Vec2::Zero,
                           float fontSize = 0) override;

    const char* kindName() const override { return "GameText"; }

private:
    friend struct LiveTexts;

    void applyTTFFont();
    void applyWidth();

    // The live labels in creation order, told of language changes through one subscription.
    Text* previousLive_ = nullptr;
    Text* nextLive_ = nullptr;

    Strech stretch_;
    engine::Vec2 rememberedScale_{1, 1};
    float width_ = 0;
    std::string key_;
    std::string ttfFontName_;
    std::string systemFontName_ = "Tahoma";
    unsigned fontSize_ = 40;
};

}  // namespace game
