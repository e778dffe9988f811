/*
 * Puts an image on a widget's sprite in two steps: loadRendererImage finds the texture or frame
 * and returns its natural size, and fitRendererImage uses that size to place and stretch the
 * sprite over a target area. Nothing is kept between the calls, so the caller has to carry the
 * natural size from one to the other. A failed or empty load gives a zero size, which the fitting
 * step takes without dividing by it.
 */
#include "engine/ui/TextureSource.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"

namespace engine::ui {

namespace {

void clear(Sprite& sprite) {
    sprite.setTexture(static_cast<Texture*>(nullptr));
    sprite.setContentSize(Size::Zero);
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

}  // namespace

Size loadRendererImage(Sprite& sprite, const std::string& name, TextureSource source) {
    if (name.empty()) {
        clear(sprite);
        return Size::Zero;
    }
    if (source == TextureSource::Frame) {
        SpriteFrame* frame = SpriteFrameCache::global().frame(name);
        if (!frame) {
            log("ui: sprite frame not found: %s", name.c_str());
            clear(sprite);
            return Size::Zero;
        }
        sprite.setSpriteFrame(frame);
        return frame->originalSize();
    }
    // The texture cache gives the "cannot load image" line itself.
    Texture* texture = TextureCache::shared().load(name);
    if (!texture) {
        clear(sprite);
        return Size::Zero;
    }
    sprite.setTexture(texture);
    return texture->contentSize();
}

Rect normalizedCapInsets(const Rect& capInsets, const Size& natural) {
    if (capInsets.size.width <= 0 || capInsets.size.height <= 0 || natural.width <= 0 || natural.height <= 0)
        return Rect(0, 0, 1, 1);
    const float x = clamp01(capInsets.origin.x / natural.width);
    const float y = clamp01(capInsets.origin.y / natural.height);
    // The slice ends at the image's edge at the latest: with a natural width of 100, an inset at x
    // 80 and 40 wide gives x 0.8 and w min(0.4, 0.2) = 0.2.
    const float w = std::min(capInsets.size.width / natural.width, 1 - x);
    const float h = std::min(capInsets.size.height / natural.height, 1 - y);
    return Rect(x, y, w, h);
}

void fitRendererImage(Sprite& sprite, const Size& natural, const Size& target, bool scale9, const Rect& capInsets,
                      float zoom) {
    sprite.setPosition(Vec2(target.width / 2, target.height / 2));
    if (scale9) {
        sprite.setCenterRectNormalized(normalizedCapInsets(capInsets, natural));
        sprite.setContentSize(target);
        sprite.setScale(zoom);
        return;
    }
    // Undoes the slice that an earlier nine-slice call may have left on the same sprite.
    sprite.setCenterRectNormalized(Rect(0, 0, 1, 1));
    sprite.setContentSize(natural);
    // An image 50 wide on a target 200 wide gets 4, and a zoom of 1.1 makes it 4.4; an empty image
    // keeps 1.
    const float sx = natural.width > 0 ? target.width / natural.width : 1;
    const float sy = natural.height > 0 ? target.height / natural.height : 1;
    sprite.setScale(sx * zoom, sy * zoom);
}

}  // namespace engine::ui
