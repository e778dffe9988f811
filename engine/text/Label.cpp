/*
 * Stores the text, font and layout of a text node and turns them into a content size and a draw
 * command. Setters that affect measuring call textChanged(), which marks the text dirty;
 * updateContent() later decodes it, runs measure(), repeatedly for Shrink, and sets the size.
 * measure() reaches the three font kinds through Metrics, so one line breaker serves them all.
 * kind_ picks the font in use and becomes TTF or Bitmap only once a loaded font is held.
 */
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"
#include "engine/text/FontFace.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// Shrink gives up after this many steps (8192 points of size), whatever the text.
constexpr int kMaxShrinkSteps = 16384;

// One font at one size, as the line breaker sees it.
struct Metrics {
    // Decides which fields count: fixedAdvance for Fixed, sized for TrueType, bitmap with scale
    // for Bitmap. Both pointers are borrowed from fonts the label holds.
    enum class Kind { Fixed, TrueType, Bitmap } kind = Kind::Fixed;
    float fixedAdvance = 0;
    FontFace::Sized* sized = nullptr;
    const BitmapFont* bitmap = nullptr;
    float scale = 1;
    float lineHeight = 0;

    float advance(char32_t cp) const {
        switch (kind) {
            case Kind::Fixed: return fixedAdvance;
            case Kind::TrueType: return static_cast<float>(sized->advance(cp));
            case Kind::Bitmap: {
                const BitmapFont::Glyph* g = bitmap->glyph(cp);
                // A character the font lacks takes no width here, while TrueType uses the advance
                // of glyph 0.
                return g ? g->xadvance * scale : 0.f;
            }
        }
        return 0;
    }
    float kerning(char32_t left, char32_t right) const {
        switch (kind) {
            case Kind::Fixed: return 0;
            case Kind::TrueType: return static_cast<float>(sized->kerning(left, right));
            case Kind::Bitmap: return bitmap->kerning(left, right) * scale;
        }
        return 0;
    }
};

float usableSize(float size) { return std::isfinite(size) && size > 0 ? size : 0.f; }

}  // namespace

Label::Label() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

Label::~Label() = default;

Label* Label::create() { return engine::create<Label>(); }

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlign h, TextVAlign v) {
    Label* l = create();
    // Fields are written directly, so creation marks the text changed just once, at the end.
    l->systemFontName_ = fontName;
    l->systemFontSize_ = fontSize;
    l->dimensions_ = dimensions;
    l->hAlign_ = h;
    l->vAlign_ = v;
    l->text_ = text;
    l->textChanged();
    return l;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlign h, float maxLineWidth) {
    Label* l = create();
    l->hAlign_ = h;
    l->maxLineWidth_ = maxLineWidth;
    l->ttfConfig_ = config;
    // Read before the lookup: if the file system changes while the face loads, the stored epoch is
    // already out of date and setTTFConfig() asks the library again.
    const uint64_t epoch = FontLibrary::shared().faceEpoch();
    if (auto face = FontLibrary::shared().face(config.file)) {
        l->face_ = std::move(face);
        l->faceEpoch_ = epoch;
        l->kind_ = FontKind::TTF;
    } else {
        l->systemFontName_ = config.file;
        l->systemFontSize_ = config.size;
    }
    l->text_ = text;
    l->textChanged();
    return l;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlign h,
                               float maxLineWidth, const Vec2& imageOffset) {
    Label* l = create();
    l->hAlign_ = h;
    l->maxLineWidth_ = maxLineWidth;
    l->imageOffset_ = imageOffset;
    if (auto font = FontLibrary::shared().bitmapFont(fntFile)) {
        l->bmFont_ = std::move(font);
        l->bmFontFile_ = fntFile;
        l->kind_ = FontKind::Bitmap;
    } else {
        l->systemFontName_ = fntFile;
    }
    l->text_ = text;
    l->textChanged();
    return l;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    textChanged();
}

// A label on another font kind switches even when the name is unchanged. face_ is kept, so a later
// setTTFConfig() for the same file can reuse it.
void Label::setSystemFontName(const std::string& name) {
    if (kind_ == FontKind::System && name == systemFontName_) return;
    systemFontName_ = name;
    kind_ = FontKind::System;
    textChanged();
}

void Label::setSystemFontSize(float size) {
    if (kind_ == FontKind::System && size == systemFontSize_) return;
    systemFontSize_ = size;
    kind_ = FontKind::System;
    textChanged();
}

bool Label::setTTFConfig(const TTFConfig& config) {
    FontLibrary& library = FontLibrary::shared();
    const uint64_t epoch = library.faceEpoch();
    // The face of the same file, while the library would give the same one again.
    if (face_ && epoch == faceEpoch_ && config.file == ttfConfig_.file) {
        const bool same = kind_ == FontKind::TTF && config.size == ttfConfig_.size;
        ttfConfig_ = config;
        kind_ = FontKind::TTF;
        if (!same) textChanged();
        return true;
    }
    auto face = library.face(config.file);
    if (!face) return false;
    // Compares the face object, not the file name: after a library reset the same file yields a
    // new face and the text is measured again.
    const bool same = kind_ == FontKind::TTF && face == face_ && config.size == ttfConfig_.size;
    ttfConfig_ = config;
    face_ = std::move(face);
    faceEpoch_ = epoch;
    kind_ = FontKind::TTF;
    if (!same) textChanged();
    return true;
}

bool Label::setBMFontFilePath(const std::string& file, const Vec2& imageOffset, float fontSize) {
    auto font = FontLibrary::shared().bitmapFont(file);
    if (!font) return false;
    // imageOffset is not compared, as measuring does not use it.
    const bool same = kind_ == FontKind::Bitmap && font == bmFont_ && fontSize == bmFontSize_;
    bmFont_ = std::move(font);
    bmFontFile_ = file;
    imageOffset_ = imageOffset;
    bmFontSize_ = fontSize;
    kind_ = FontKind::Bitmap;
    if (!same) textChanged();
    return true;
}

void Label::setBMFontSize(float size) {
    if (size == bmFontSize_) return;
    bmFontSize_ = size;
    if (kind_ == FontKind::Bitmap) textChanged();
}

void Label::setDimensions(float width, float height) {
    if (dimensions_ == Size(width, height)) return;
    dimensions_ = Size(width, height);
    textChanged();
}

void Label::setMaxLineWidth(float width) {
    if (width == maxLineWidth_) return;
    maxLineWidth_ = width;
    textChanged();
}

void Label::setLineSpacing(float spacing) {
    if (spacing == lineSpacing_) return;
    lineSpacing_ = spacing;
    textChanged();
}

void Label::setOverflow(Overflow overflow) {
    if (overflow == overflow_) return;
    overflow_ = overflow;
    textChanged();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blur) {
    effects_.shadow = Shadow{color, offset, blur};
}

void Label::enableOutline(const Color4B& color, int width) { effects_.outline = Outline{color, width}; }

void Label::enableGlow(const Color4B& color) { effects_.glow = Glow{color}; }

void Label::disableEffect(Effect effect) {
    switch (effect) {
        case Effect::Shadow: effects_.shadow.reset(); break;
        case Effect::Outline: effects_.outline.reset(); break;
        case Effect::Glow: effects_.glow.reset(); break;
    }
}

float Label::baseFontSize() const {
    switch (kind_) {
        case FontKind::System: return systemFontSize_;
        case FontKind::TTF: return ttfConfig_.size;
        case FontKind::Bitmap: return bmFontSize_ > 0 ? bmFontSize_ : bmFont_->nativeSize();
    }
    return 0;
}

const std::string& Label::fontName() const {
    switch (kind_) {
        case FontKind::System: return systemFontName_;
        case FontKind::TTF: return ttfConfig_.file;
        case FontKind::Bitmap: return bmFontFile_;
    }
    return systemFontName_;
}

// A subclass whose displayedText() changes has to call this itself, or the old measurement stays
// in use.
void Label::textChanged() {
    dirty_ = true;
    deferContentSize();
}

void Label::settleContentSize() {
    updateContent();
    Node::settleContentSize();
}

void Label::updateContent() {
    if (!dirty_) return;
    // Cleared before the work, so a getter that comes back here from setContentSize() returns at
    // once instead of measuring again.
    dirty_ = false;
    utf8::decodeAll(displayedText(), codePoints_);

    float size = baseFontSize();
    Measured m = measure(size);
    const Size& dim = dimensions_;
    if (overflow_ == Overflow::Shrink && (dim.width > 0 || dim.height > 0)) {
        const auto fits = [&](const Measured& r) {
            // A dimension of 0 or less sets no limit. A positive width is also the wrap width, so
            // only a single code point wider than it can fail the width test.
            return (dim.width <= 0 || r.width <= dim.width) && (dim.height <= 0 || r.height <= dim.height);
        };
        // Each step measures the whole text again: a size of 12 that first fits at 10.5 takes
        // three steps. The size must exceed the step to be lowered, so it stays above 0 even when
        // the text never fits.
        for (int steps = 0; !fits(m) && size > kShrinkStep && steps < kMaxShrinkSteps; ++steps) {
            size -= kShrinkStep;
            m = measure(size);
        }
    }
    renderedSize_ = size;
    lineCount_ = m.lines;
    const float width = dim.width > 0 ? dim.width : m.width;
    const float height = dim.height > 0 && overflow_ != Overflow::ResizeHeight ? dim.height : m.height;
    // A size set since the change stands, as it would have over a size measured at once.
    if (contentSizePending()) setContentSize(Size(width, height));
}

Label::Measured Label::measure(float fontSize) {
    const float size = usableSize(fontSize);
    Metrics m;
    switch (kind_) {
        case FontKind::System:
            m.kind = Metrics::Kind::Fixed;
            m.fixedAdvance = kSystemAdvancePerSize * size;
            m.lineHeight = kSystemLineHeightPerSize * size;
            break;
        case FontKind::TTF:
            m.kind = Metrics::Kind::TrueType;
            m.sized = &face_->at(size);
            m.lineHeight = m.sized->lineHeight();
            break;
        case FontKind::Bitmap: {
            m.kind = Metrics::Kind::Bitmap;
            m.bitmap = bmFont_.get();
            const float native = bmFont_->nativeSize();
            // Size 24 on a font drawn at 32 gives 0.75, so a line height of 40 becomes 30. The
            // guard avoids dividing by 0.
            m.scale = native > 0 ? size / native : 1.f;
            m.lineHeight = bmFont_->lineHeight() * m.scale;
            break;
        }
    }

    Measured out;
    const std::vector<char32_t>& cps = codePoints_;
    const size_t n = cps.size();
    // Empty text has no lines and no size, while a lone '\n' counts as two lines.
    if (n == 0) return out;
    const float wrap = dimensions_.width > 0 ? dimensions_.width : (maxLineWidth_ > 0 ? maxLineWidth_ : 0.f);

    float widest = 0;
    int lines = 0;
    size_t start = 0;
    bool wrapped = false;
    // Each pass lays out one line from start. With advance 10 and wrap width 35, "aa bb" reaches
    // 30 after the space and the first b would make 40, so the line ends at the space with width
    // 20 and "bb" is the second line.
    for (;;) {
        if (wrapped) {
            wrapped = false;
            // The break used up the last space of the text, or of its paragraph.
            if (start >= n) break;
            // With advance 10 and wrap width 30, "abc \nde" breaks at the space. Skipping the '\n'
            // gives two lines; keeping it would put an empty one between them.
            if (cps[start] == '\n') ++start;
        }
        float w = 0, lineWidth = 0, widthAtSpace = 0;
        size_t lastSpace = 0;  // 0 = none: a break at a line's first code point would not progress
        size_t next = 0;
        size_t i = start;
        for (; i < n && cps[i] != '\n'; ++i) {
            const char32_t cp = cps[i];
            const float add = m.advance(cp) + (i > start ? m.kerning(cps[i - 1], cp) : 0.f);
            // The test i > start lets a line keep its first code point however wide it is, so each
            // pass moves forward.
            if (wrap > 0 && i > start && w + add > wrap) {
                if (cp == ' ') {
                    lineWidth = w, next = i + 1;
                } else if (lastSpace > start) {
                    // The line ends before its last space, and the word after that space is
                    // measured again on the next line.
                    lineWidth = widthAtSpace, next = lastSpace + 1;
                } else {
                    lineWidth = w, next = i;
                }
                wrapped = true;
                break;
            }
            // Keeps the width before the space, so a break here leaves the space out of the line.
            if (cp == ' ' && i > start) lastSpace = i, widthAtSpace = w;
            w += add;
        }
        if (!wrapped) lineWidth = w;
        widest = std::max(widest, lineWidth);
        ++lines;
        if (wrapped) {
            start = next;
            continue;
        }
        if (i >= n) break;
        // This may equal n; the next pass then counts the empty line after a trailing '\n'.
        start = i + 1;
    }
    out.width = widest;
    out.lines = lines;
    // Three lines of 25 with spacing 4 give 75 + 8 = 83. Negative spacing can push the sum below
    // 0, hence the clamp.
    out.height = std::max(0.f, lines * m.lineHeight + (lines - 1) * lineSpacing_);
    return out;
}

void Label::draw(Renderer& renderer, const Affine& world, uint32_t) {
    if (!renderer.recording()) return;
    // Has to run before renderedSize_ is read below, or changed text would be recorded at the old
    // size.
    updateContent();
    DrawCommand cmd = renderer.commandFor(DrawKind::Text, *this, world);
    DrawExtra& extra = renderer.extraOf(cmd);
    extra.text = displayedText();
    extra.font = fontName();
    extra.fontSize = renderedSize_;
    if (kind_ == FontKind::Bitmap) cmd.texture = drawnames::intern(bmFont_->firstPage());
    renderer.add(cmd);
}

}  // namespace engine
