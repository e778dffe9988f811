#pragma once
// Where a widget's image comes from, and the shared handling of the sprites that show widget images.

#include <string>

#include "engine/base/Types.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

// File: an image path through the texture cache. Frame: a name in SpriteFrameCache::global().
enum class TextureSource { File, Frame };

// Shows the image on the sprite and returns its natural size. An empty name clears the sprite; a
// name that is not found clears it too, with a log line. A cleared sprite has no texture and a
// natural size of zero.
Size loadRendererImage(Sprite& sprite, const std::string& name, TextureSource source);

// Cap insets (the stretchable centre, in the image's points) as the sprite's normalised nine-slice
// rect; (0, 0, 1, 1), unsliced, for empty insets or an empty image.
Rect normalizedCapInsets(const Rect& capInsets, const Size& natural);

// Makes a sprite of the given natural size cover `target`: with nine-slice the sprite itself takes
// the target size, otherwise it keeps its size and is scaled. `zoom` multiplies the result (a
// pressed button). The sprite is centred on the target.
void fitRendererImage(Sprite& sprite, const Size& natural, const Size& target, bool scale9, const Rect& capInsets,
                      float zoom = 1);

}  // namespace engine::ui
