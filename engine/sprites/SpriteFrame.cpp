/*
 * Creates autoreleased sprite frames; the short create passes on to the full one as an unrotated,
 * untrimmed frame. SpriteFrameCache also calls assign directly on frames it allocates itself,
 * which skips the null-texture check, so it must pass a loaded texture.
 */
#include "engine/sprites/SpriteFrame.h"

#include "engine/base/Log.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect) {
    return create(texture, rect, false, Vec2::Zero, rect.size);
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    if (!texture) {
        log("SpriteFrame::create: null texture");
        return nullptr;
    }
    auto* f = new SpriteFrame();
    f->assign(texture, rect, rotated, offset, originalSize);
    f->autorelease();
    return f;
}

void SpriteFrame::assign(Texture* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize) {
    texture_ = texture;
    rect_ = rect;
    rotated_ = rotated;
    offset_ = offset;
    originalSize_ = originalSize;
}

}  // namespace engine
