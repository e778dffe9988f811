#pragma once
// Sprite-sheet property lists (formats 0 to 3) read into plain frame descriptions.
//
// Format 0 gives x, y, width, height, offsetX, offsetY, originalWidth, originalHeight as numbers;
// formats 1 and 2 give "frame" ("{{x,y},{w,h}}"), "offset" ("{x,y}") and "sourceSize" ("{w,h}"),
// format 2 also "rotated"; format 3 gives "textureRect", "spriteOffset", "spriteSourceSize" and
// "textureRotated". The sheet's image is named by the metadata's "textureFileName" or
// "realTextureFileName". Input is never trusted: a frame that does not read is logged and left out.

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/base/Value.h"

namespace engine {

struct AtlasFrame {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

struct AtlasSheet {
    int format = 0;
    // As written in the metadata; "" when the sheet names no image.
    std::string textureName;
    // In name order.
    std::vector<AtlasFrame> frames;
};

AtlasSheet parseAtlas(const ValueMap& root, const std::string& origin);

}  // namespace engine
