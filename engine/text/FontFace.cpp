/*
 * Measures glyph advances and kerning with FreeType, in whole pixels. load() opens a face over
 * bytes the FontFace owns, and at() gives one Sized per size, which fills its caches through
 * loadAdvance() and loadKerning(). The sizes share one FT_Face with a single active size, so both
 * loaders call select() first.
 */
#include "engine/text/FontFace.h"

#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace engine {

namespace {
// Far beyond any size a screen uses; keeps the 26.6 value and FreeType's scaling in range.
constexpr float kMaxSize = 16384.f;

int roundPixels(FT_Pos v26_6) {
    // Round half up in whole pixels, negative values included (kerning).
    return static_cast<int>((v26_6 + 32) >> 6);
}
}  // namespace

std::shared_ptr<FontFace> FontFace::load(FT_LibraryRec_* library, std::vector<uint8_t> bytes,
                                         const std::string& path, std::string& error) {
    if (!library) {
        error = "FreeType is not available";
        return nullptr;
    }
    if (bytes.empty()) {
        error = "empty or missing file";
        return nullptr;
    }
    std::shared_ptr<FontFace> f(new FontFace);
    // FreeType reads this buffer without copying it, so the bytes move into the object before the
    // face is opened on them.
    f->bytes_ = std::move(bytes);
    f->path_ = path;
    FT_Face face = nullptr;
    FT_Error err = FT_New_Memory_Face(library, f->bytes_.data(), static_cast<FT_Long>(f->bytes_.size()), 0, &face);
    if (err || !face) {
        error = "not a font FreeType can read (error " + std::to_string(err) + ")";
        return nullptr;
    }
    // Stored before the check below, so the destructor releases a face that is turned down.
    f->face_ = face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        error = "not a scalable font";
        return nullptr;
    }
    return f;
}

FontFace::~FontFace() {
    if (face_) FT_Done_Face(face_);
}

FontFace::Sized& FontFace::at(float size) {
    float s = std::isfinite(size) && size > 0 ? std::min(size, kMaxSize) : 0.f;
    // Keys are 1/64 pixel: 12 and 12.004 both become 768 and share one Sized. The map holds
    // pointers, so a returned reference stays valid as sizes are added.
    const int32_t key = static_cast<int32_t>(std::lround(s * 64.f));
    auto it = sizes_.find(key);
    if (it != sizes_.end()) return *it->second;
    auto& slot = sizes_[key];
    slot.reset(new Sized(*this, key));
    return *slot;
}

bool FontFace::select(int32_t size26_6) {
    if (size26_6 <= 0) return false;
    if (size26_6 != activeSize_) {
        activeSize_ = size26_6;
        // At 72 dpi one point is one pixel. A failed size is remembered too, and not tried again
        // until another size has been selected.
        activeOk_ = FT_Set_Char_Size(face_, 0, size26_6, 72, 72) == 0;
    }
    return activeOk_;
}

uint32_t FontFace::glyphIndex(char32_t cp) {
    auto it = glyphs_.find(cp);
    if (it != glyphs_.end()) return it->second;
    // An unmapped code point is glyph 0, the font's own "missing glyph", with its advance.
    return glyphs_[cp] = FT_Get_Char_Index(face_, cp);
}

FontFace::Sized::Sized(FontFace& face, int32_t size26_6) : face_(face), size26_6_(size26_6) {
    directAdvance_.fill(kUnset);
    if (size26_6 <= 0) return;
    const FT_Face f = face.face_;
    // The descender is negative below the baseline: 1900 and -500 at 2048 units per em and size 16
    // give 2400 x 16 / 2048 = 18.75.
    lineHeight_ = static_cast<float>(f->ascender - f->descender) * (size26_6 / 64.f) / f->units_per_EM;
    kerned_ = FT_HAS_KERNING(f);
}

int FontFace::Sized::loadAdvance(char32_t cp) {
    if (!face_.select(size26_6_)) return 0;
    FT_Fixed adv16_16 = 0;
    // Unhinted: the scaled design advance, the same on every FreeType build.
    if (FT_Get_Advance(face_.face_, face_.glyphIndex(cp), FT_LOAD_NO_HINTING, &adv16_16) != 0) return 0;
    // From 16.16 to 26.6, rounded: 7.5 pixels is 491520, becomes 480 here, and then rounds to 8.
    const FT_Pos adv26_6 = (adv16_16 + 512) >> 10;
    return roundPixels(adv26_6);
}

int FontFace::Sized::loadKerning(char32_t left, char32_t right) {
    if (!face_.select(size26_6_)) return 0;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(face_.face_, face_.glyphIndex(left), face_.glyphIndex(right), FT_KERNING_DEFAULT, &k) != 0) {
        return 0;
    }
    return roundPixels(k.x);
}

}  // namespace engine
