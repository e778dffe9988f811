#pragma once
// A text node. Its content size comes from measuring the text, done when the size (or the line count,
// the rendered size, a draw) is first asked for after a change, so whoever asks sees the right size
// as soon as a setter returns, and a run of setters (font, size, text) measures once:
//  - the UTF-8 text is split into lines at '\n', and each line is wrapped at the wrap width, at the
//    last space that fits, else between code points;
//  - width = the widest line; height = lines x line height + (lines - 1) x line spacing; dimensions
//    greater than 0 replace the measured width or height.
// Advances and line heights come from the font: TrueType (FreeType), a bitmap .fnt font, or the
// fixed system-font metrics, which also stand in for a font file that cannot be loaded.

#include <cstdint>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/TTFConfig.h"
#include "engine/text/TextProtocol.h"

namespace engine {

class FontFace;

class Label : public Node, public TextProtocol {
public:
    enum class Overflow { None, Clamp, Shrink, ResizeHeight };
    enum class Effect { Shadow, Outline, Glow };
    struct Shadow {
        Color4B color;
        Size offset;
        int blur = 0;
    };
    struct Outline {
        Color4B color;
        int width = 0;
    };
    struct Glow {
        Color4B color;
    };
    struct Effects {
        std::optional<Shadow> shadow;
        std::optional<Outline> outline;
        std::optional<Glow> glow;
    };

    // System-font metrics per point of size.
    static constexpr float kSystemAdvancePerSize = 0.5f;
    static constexpr float kSystemLineHeightPerSize = 1.25f;
    // Shrink lowers the size by this much per try.
    static constexpr float kShrinkStep = 0.5f;

    Label();
    ~Label() override;

    // An empty label on the default system font.
    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size::Zero, TextHAlign h = TextHAlign::Left,
                                       TextVAlign v = TextVAlign::Top);
    // A missing font file gives a label on system-font metrics at the configured size.
    static Label* createWithTTF(const TTFConfig& config, const std::string& text, TextHAlign h = TextHAlign::Left,
                                float maxLineWidth = 0);
    // A missing .fnt file gives a label on system-font metrics.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlign h = TextHAlign::Left, float maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::Zero);

    // --- text ---
    // Setting the text it already has returns at once.
    void setString(const std::string& text) override;
    std::string string() const override { return text_; }

    // --- fonts ---
    // Either switches the label to system-font metrics.
    void setSystemFontName(const std::string& name);
    const std::string& systemFontName() const { return systemFontName_; }
    void setSystemFontSize(float size);
    float systemFontSize() const { return systemFontSize_; }
    // False, keeping the current font, when the file cannot be loaded.
    bool setTTFConfig(const TTFConfig& config);
    const TTFConfig& ttfConfig() const { return ttfConfig_; }
    // False, keeping the current font, when the file cannot be loaded. A size of 0 is the font's
    // native size.
    virtual bool setBMFontFilePath(const std::string& file, const Vec2& imageOffset = Vec2::Zero, float fontSize = 0);
    const std::string& bmFontFilePath() const { return bmFontFile_; }
    bool hasBitmapFont() const { return kind_ == FontKind::Bitmap; }
    void setBMFontSize(float size);

    // --- layout ---
    void setDimensions(float width, float height);
    const Size& dimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    void setMaxLineWidth(float width);
    float maxLineWidth() const { return maxLineWidth_; }
    void setAlignment(TextHAlign h) { hAlign_ = h; }
    void setAlignment(TextHAlign h, TextVAlign v) { hAlign_ = h, vAlign_ = v; }
    void setHorizontalAlignment(TextHAlign h) { hAlign_ = h; }
    void setVerticalAlignment(TextVAlign v) { vAlign_ = v; }
    TextHAlign horizontalAlignment() const { return hAlign_; }
    TextVAlign verticalAlignment() const { return vAlign_; }
    // Added between lines.
    void setLineSpacing(float spacing);
    float lineSpacing() const { return lineSpacing_; }
    // Shrink lowers the size in steps of 0.5 until the text fits the dimensions; ResizeHeight lets
    // the height follow the text whatever the dimensions say.
    void setOverflow(Overflow overflow);
    Overflow overflow() const { return overflow_; }
    // The size the text is measured and drawn at: the font's size, or what Shrink chose.
    float renderedFontSize() const {
        const_cast<Label*>(this)->updateContent();
        return renderedSize_;
    }

    // --- effects and colour (kept for the draw record; they do not change measuring) ---
    void enableShadow(const Color4B& color = Color4B::Black, const Size& offset = Size(2, -2), int blur = 0);
    void enableOutline(const Color4B& color, int width = 1);
    void enableGlow(const Color4B& color);
    void disableEffect(Effect effect);
    void disableAllEffects() { effects_ = Effects{}; }
    const Effects& effects() const { return effects_; }
    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& textColor() const { return textColor_; }

    int lineCount() const {
        const_cast<Label*>(this)->updateContent();
        return lineCount_;
    }
    // Measures again when something changed since the last measuring; otherwise does nothing.
    void refresh() { updateContent(); }

    void draw(Renderer& renderer, const Affine& world, uint32_t flags) override;
    const char* kindName() const override { return "Label"; }

protected:
    // The text that is measured and drawn; a text field shows its placeholder here.
    virtual const std::string& displayedText() const { return text_; }
    // Marks the measurement stale; the next reader of the size measures.
    void textChanged();
    void settleContentSize() override;

private:
    enum class FontKind { System, TTF, Bitmap };
    struct Measured {
        float width = 0;
        float height = 0;
        int lines = 0;
    };

    float baseFontSize() const;
    const std::string& fontName() const;
    void updateContent();
    Measured measure(float size);

    std::string text_;
    FontKind kind_ = FontKind::System;
    std::string systemFontName_ = "Arial";
    float systemFontSize_ = 12;
    TTFConfig ttfConfig_;
    std::shared_ptr<FontFace> face_;
    // FontLibrary::faceEpoch() when face_ was found by ttfConfig_.file.
    uint64_t faceEpoch_ = UINT64_MAX;
    std::string bmFontFile_;
    std::shared_ptr<const BitmapFont> bmFont_;
    Vec2 imageOffset_;
    float bmFontSize_ = 0;

    Size dimensions_;
    float maxLineWidth_ = 0;
    TextHAlign hAlign_ = TextHAlign::Left;
    TextVAlign vAlign_ = TextVAlign::Top;
    float lineSpacing_ = 0;
    Overflow overflow_ = Overflow::None;
    float renderedSize_ = 12;
    int lineCount_ = 0;
    Effects effects_;
    Color4B textColor_ = Color4B::White;

    bool dirty_ = true;
    std::vector<char32_t> codePoints_;  // scratch, kept to spare an allocation per measuring
};

}  // namespace engine
