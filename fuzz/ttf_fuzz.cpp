// TrueType fonts come from asset folders and from the system's font folders; no file may crash the
// font library, and a font it accepts must measure labels at any size: wrapped, shrunk to fit, with
// kerning pairs, code points the font lacks and ones above the BMP.
//
// The library loads fonts by path, so every input is written to one file in a scratch folder in
// memory (/dev/shm) and the library's caches are emptied before it is read.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileSystem.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/Label.h"
#include "engine/text/TTFConfig.h"
#include "fuzz/FuzzSupport.h"

using namespace engine;

namespace {

std::string g_font;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    const std::string dir = fuzz::scratchDir("ttf");
    // The font is named by its absolute path, so its folder is one the game reads.
    FileSystem::shared().addReadableDirectory(dir);
    g_font = dir + "/input.ttf";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(g_font, data, size);
    // The library keeps a face (or its failure) per path: read the new bytes.
    FontLibrary::shared().reset();

    volatile float sum = 0;
    if (auto face = FontLibrary::shared().face(g_font)) {
        constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
        for (float s : {12.f, 0.f, -3.f, kNaN, 0.01f, 1e9f}) {
            FontFace::Sized& sized = face->at(s);
            sum = sum + sized.lineHeight();
            for (char32_t cp : {U'A', U'V', U'\0', char32_t(0x1F600), char32_t(0x10FFFF), char32_t(0xFFFFFFFF)}) {
                sum = sum + static_cast<float>(sized.advance(cp));
                sum = sum + static_cast<float>(sized.kerning(cp, U'A'));
            }
        }
    }
    {
        AutoreleaseScope scope;
        // Kerning pairs, a line break, a space run, code points above the BMP and outside ASCII.
        const std::string text = "AVA To\n\xF0\x9F\x98\x80 2 \xC3\xA9t\xC3\xA9  end";
        for (float s : {20.f, 0.5f, 300.f}) {
            Label* l = Label::createWithTTF(TTFConfig(g_font, s), text, TextHAlign::Left, 60);
            sum = sum + l->contentSize().width + l->contentSize().height + static_cast<float>(l->lineCount());
        }
        // Shrinking measures again at every step down (some ten steps here: every setting after
        // the overflow would shrink once more).
        Label* fit = Label::createWithTTF(TTFConfig(g_font, 16), text);
        fit->setLineSpacing(2);
        fit->setDimensions(50, 30);
        fit->setOverflow(Label::Overflow::Shrink);
        sum = sum + fit->renderedFontSize() + fit->contentSize().height;
        fit->setTTFConfig(TTFConfig(g_font, 7.5f));
        fit->setString("VA");
        sum = sum + fit->contentSize().width;
    }
    (void)sum;
    return 0;
}
