#pragma once
// How a label uses a TrueType file. Only the file and the size change measuring; the rest is kept
// for the draw record and for callers that read it back.

#include <string>

namespace engine {

enum class GlyphCollection { Dynamic, Custom };

struct TTFConfig {
    std::string file;
    float size = 12;
    GlyphCollection glyphs = GlyphCollection::Dynamic;
    std::string customGlyphs;
    bool distanceField = false;
    int outlineSize = 0;
    bool italics = false;
    bool bold = false;
    bool underline = false;
    bool strikethrough = false;

    TTFConfig() = default;
    TTFConfig(std::string file_, float size_ = 12, GlyphCollection glyphs_ = GlyphCollection::Dynamic,
              std::string customGlyphs_ = "", bool distanceField_ = false, int outlineSize_ = 0,
              bool italics_ = false, bool bold_ = false, bool underline_ = false, bool strikethrough_ = false)
        : file(std::move(file_)), size(size_), glyphs(glyphs_), customGlyphs(std::move(customGlyphs_)),
          distanceField(distanceField_), outlineSize(outlineSize_), italics(italics_), bold(bold_),
          underline(underline_), strikethrough(strikethrough_) {}

    bool operator==(const TTFConfig&) const = default;
};

}  // namespace engine
