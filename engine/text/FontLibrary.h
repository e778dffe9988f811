#pragma once
// The font caches: one FreeType face per TrueType file and one parsed bitmap font per .fnt file,
// both keyed by full path. A file that cannot be loaded is logged once and then remembered as
// missing until reset(). Engine thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/text/BitmapFont.h"
#include "engine/text/FontFace.h"

struct FT_LibraryRec_;

namespace engine {

class FontLibrary {
public:
    // Process lifetime: never destroyed.
    static FontLibrary& shared();

    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Null when the file is missing or is not a font FreeType can read.
    std::shared_ptr<FontFace> face(const std::string& file);
    // Null when the file is missing or holds no usable bitmap font.
    std::shared_ptr<const BitmapFont> bitmapFont(const std::string& file);

    // Empties both caches and forgets the files already reported. Labels keep the fonts they hold.
    void reset();

    // Changes whenever face(name) may give another face than before for a name it gave one for (the
    // file system's generation moved, or reset()); a holder of a face can skip asking again while
    // it stays the same.
    uint64_t faceEpoch() const;

private:
    FontLibrary();

    FT_LibraryRec_* freetype_ = nullptr;
    std::unordered_map<std::string, std::shared_ptr<FontFace>> faces_;
    // The faces found by the names asked for, while the file system's generation stays what it was
    // (so the name still resolves to the same full path): a label that sets its font often does not
    // resolve the name each time.
    std::unordered_map<std::string, std::shared_ptr<FontFace>> facesByName_;
    uint64_t facesByNameGeneration_ = 0;
    // The entry of facesByName_ given last: labels made in a row ask for the same font.
    const std::pair<const std::string, std::shared_ptr<FontFace>>* lastByName_ = nullptr;
    uint64_t resets_ = 0;
    std::unordered_map<std::string, std::shared_ptr<const BitmapFont>> bitmapFonts_;
    std::unordered_set<std::string> failedFaces_;
    std::unordered_set<std::string> failedBitmapFonts_;
};

}  // namespace engine
