// "ini/textures.xml" is edited by hand alongside the art; no table may crash the reader or the inset
// arithmetic, whatever numbers or sizes it holds.

#include <cstddef>
#include <cstdint>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "engine/scene/Runtime.h"
#include "framework/XmlLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::xmlLoader::_nineScaleInfo.clear();
    pugi::xml_document doc;
    // A document that breaks off still counts up to the error, as the reader keeps it.
    doc.load_buffer(data, size);
    game::xmlLoader::readNineScaleInfo(doc.document_element());
    // Frame-sized and empty rectangles: the second has no texture behind it and gets no insets.
    const engine::Rect rects[] = {engine::Rect(0, 0, 100, 40), engine::Rect(3, 4, 1, 0.5f), engine::Rect::Zero};
    for (const auto& [name, info] : game::xmlLoader::_nineScaleInfo) {
        (void)info;
        for (const engine::Rect& rect : rects) {
            game::xmlLoader::getRect9Scale(name, true, rect);
            game::xmlLoader::getRect9Scale(name, false, rect);
        }
    }
    return 0;
}
