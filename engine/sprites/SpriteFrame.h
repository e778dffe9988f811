#pragma once
// A rectangle of a texture, as an atlas describes it: possibly rotated in the sheet, and trimmed
// (offset from the centre of its original, untrimmed size).

#include <string>

#include "engine/base/Object.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/sprites/Texture.h"

namespace engine {

class SpriteFrame : public Object {
public:
    // Null (logged) for a null texture. The original size is the rect's size, the offset zero.
    static SpriteFrame* create(Texture* texture, const Rect& rect);
    static SpriteFrame* create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                               const Size& originalSize);

    Texture* texture() const { return texture_.get(); }
    // Points.
    const Rect& rect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Vec2& offset() const { return offset_; }
    const Size& originalSize() const { return originalSize_; }

    // The name the frame was last added to a frame cache under ("" before); draw records carry it.
    const std::string& name() const { return name_; }

private:
    friend class SpriteFrameCache;
    SpriteFrame() = default;
    void assign(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize);
    void setName(const std::string& n) { name_ = n; }

    RefPtr<Texture> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

}  // namespace engine
