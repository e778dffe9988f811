#pragma once
// Image names in node files. A name is either a sprite frame that the image manager knows
// ("ui::button.png", from a loaded sheet) or an image file; setImage tells them apart and calls the
// matching setter. Images drawn with stretchable borders take their insets from "ini/textures.xml"
// (xmlLoader::loadNineScaleInfo and its relatives).
//
// Engine thread only.

#include <functional>
#include <string>

#include "engine/base/Types.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"

namespace game {

enum class ImageResType { LocalFile, SpriteFrame };

using ImageFrameSetter = std::function<void(engine::SpriteFrame* frame)>;
using ImageFileSetter = std::function<void(const std::string& name)>;
using ImageRectSetter = std::function<void(const engine::Rect& rect)>;
using ImageResTypeSetter = std::function<void(const std::string& name, ImageResType type)>;

// Exactly one of onFrame, onFile and onResType runs: onResType when given, else onFrame for a frame
// name and onFile for anything else (also for a name that is no readable file: what the engine then
// shows is its own affair). onRect, when given, then gets the frame's rectangle, or the zero
// rectangle for a file.
void setImage(const std::string& name, const ImageFrameSetter& onFrame, const ImageFileSetter& onFile,
              const ImageRectSetter& onRect = nullptr, const ImageResTypeSetter& onResType = nullptr);

// The sprite shows the frame or the file; a listed image also gets its nine-slice centre.
void setTexture(engine::Sprite* sprite, const std::string& name);

}  // namespace game
