#pragma once
// A bitmap font read from the .fnt text format: "info size", "common lineHeight base",
// "page id file", "char id x y width height xoffset yoffset xadvance [page]" and
// "kerning first second amount". A malformed or truncated line is skipped with a log line; a file
// without a usable "common lineHeight" is not a font. Immutable once parsed, so labels share one
// instance per file.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class BitmapFont {
public:
    struct Glyph {
        int x = 0, y = 0, width = 0, height = 0;
        int xoffset = 0, yoffset = 0, xadvance = 0;
        int page = 0;
    };

    // Reads the file through FileSystem. Null, with a log line, when it is missing or not a font.
    static std::shared_ptr<const BitmapFont> createFromFile(const std::string& file);
    // Parses .fnt text. `source` names it in log lines; page files are resolved against `pageDir`
    // (a directory ending with "/", or "" to keep them as written).
    static std::shared_ptr<const BitmapFont> createFromText(const std::string& text, const std::string& source,
                                                            const std::string& pageDir = "");

    // The size the glyphs were drawn at ("info size"; the line height when the file gives none).
    float nativeSize() const { return nativeSize_; }
    float lineHeight() const { return lineHeight_; }
    float base() const { return base_; }
    // Null for a character the font does not have.
    const Glyph* glyph(char32_t id) const {
        auto it = glyphs_.find(id);
        return it == glyphs_.end() ? nullptr : &it->second;
    }
    size_t glyphCount() const { return glyphs_.size(); }
    // 0 when the pair has no entry.
    int kerning(char32_t first, char32_t second) const {
        if (kerning_.empty()) return 0;
        auto it = kerning_.find((uint64_t(first) << 32) | second);
        return it == kerning_.end() ? 0 : it->second;
    }
    bool hasKerning() const { return !kerning_.empty(); }
    // The page image paths by page id, resolved next to the .fnt file.
    const std::map<int, std::string>& pages() const { return pages_; }
    // Page 0, or the lowest page id; "" when the file names no page.
    std::string firstPage() const { return pages_.empty() ? std::string() : pages_.begin()->second; }
    const std::string& path() const { return path_; }

private:
    BitmapFont() = default;
    bool parse(const std::string& text);

    std::string path_;
    std::string pageDir_;
    float nativeSize_ = 0;
    float lineHeight_ = 0;
    float base_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::unordered_map<uint64_t, int> kerning_;
    std::map<int, std::string> pages_;
};

}  // namespace engine
