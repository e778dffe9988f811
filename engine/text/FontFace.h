#pragma once
// One FreeType face over the bytes of a font file, with the metrics labels measure by, cached per
// size. Engine thread only (FontLibrary hands these out).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace engine {

class FontFace {
public:
    // The face's metrics at one pixel size.
    class Sized {
    public:
        // (ascender - descender) scaled to the size.
        float lineHeight() const { return lineHeight_; }
        // The glyph's horizontal advance in whole pixels (its 26.6 value, rounded).
        int advance(char32_t cp) {
            if (cp < kDirect) {
                int32_t& slot = directAdvance_[cp];
                if (slot == kUnset) slot = loadAdvance(cp);
                return slot;
            }
            auto it = advances_.find(cp);
            if (it != advances_.end()) return it->second;
            return advances_[cp] = loadAdvance(cp);
        }
        // The kerning between two neighbours in whole pixels; 0 for fonts without kerning.
        int kerning(char32_t left, char32_t right) {
            if (!kerned_) return 0;
            const uint64_t key = (uint64_t(left) << 32) | right;
            auto it = kerning_.find(key);
            if (it != kerning_.end()) return it->second;
            return kerning_[key] = loadKerning(left, right);
        }

    private:
        friend class FontFace;
        static constexpr char32_t kDirect = 256;
        static constexpr int32_t kUnset = INT32_MIN;

        Sized(FontFace& face, int32_t size26_6);
        int loadAdvance(char32_t cp);
        int loadKerning(char32_t left, char32_t right);

        FontFace& face_;
        int32_t size26_6_;
        float lineHeight_ = 0;
        bool kerned_ = false;
        std::array<int32_t, kDirect> directAdvance_;
        std::unordered_map<char32_t, int32_t> advances_;
        std::unordered_map<uint64_t, int32_t> kerning_;
    };

    // Null, with the reason in `error`, when FreeType does not take the bytes as a font.
    static std::shared_ptr<FontFace> load(FT_LibraryRec_* library, std::vector<uint8_t> bytes,
                                          const std::string& path, std::string& error);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    // Sizes that are not positive or not finite measure as zero; very large ones are capped.
    Sized& at(float size);
    const std::string& path() const { return path_; }

private:
    FontFace() = default;
    // Makes `size26_6` the face's active size (FreeType scales by the active one).
    bool select(int32_t size26_6);
    uint32_t glyphIndex(char32_t cp);

    FT_FaceRec_* face_ = nullptr;
    std::vector<uint8_t> bytes_;  // FreeType reads the face from this buffer for the face's life
    std::string path_;
    int32_t activeSize_ = -1;
    bool activeOk_ = false;
    std::unordered_map<int32_t, std::unique_ptr<Sized>> sizes_;
    std::unordered_map<char32_t, uint32_t> glyphs_;
};

}  // namespace engine
