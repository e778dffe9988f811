/*
 * Keeps what a sprite shows as a texture, a rect and, if it came from one, a sprite frame, and
 * turns them into a quad command in draw. The setters that change the image by texture or rect
 * drop the held frame, so frame_ is set only while texture and rect are the ones taken from it.
 */
#include "engine/sprites/Sprite.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/ShaderProgram.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

Sprite* Sprite::create() { return engine::create<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    if (!s->initWithFile(file)) {
        // The reference from new is given up on exactly one path: released here on failure, or
        // handed to the autorelease pool below.
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    if (!s->initWithSpriteFrame(frame)) {
        s->release();
        return nullptr;
    }
    s->autorelease();
    return s;
}

Sprite::Sprite() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

bool Sprite::initWithFile(const std::string& file) {
    Texture* t = TextureCache::shared().load(file);
    if (!t) return false;
    setTexture(t);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    setSpriteFrame(frame);
    return true;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Sprite::setSpriteFrame: null frame; the sprite keeps its image");
        return;
    }
    // Holds the frame for the whole call, since it is still read while the members that may own it
    // are being replaced.
    RefPtr<SpriteFrame> keep(frame);
    texture_ = frame->texture();
    rect_ = frame->rect();
    frame_ = frame;
    setContentSize(frame->originalSize());
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    return frame && texture_ && frame->texture() == texture_.get() && frame->rect() == rect_;
}

void Sprite::setTexture(const std::string& file) {
    Texture* t = TextureCache::shared().load(file);
    if (!t) {
        texture_.reset();
        frame_.reset();
        return;
    }
    setTexture(t);
}

void Sprite::setTexture(Texture* texture) {
    frame_.reset();
    texture_ = texture;
    // With a null texture the rect and content size stay as they were, and draw skips the sprite.
    if (!texture) return;
    rect_ = Rect(Vec2::Zero, texture->contentSize());
    setContentSize(texture->contentSize());
}

void Sprite::setTextureRect(const Rect& rect) {
    // The sprite no longer shows a frame as such, only part of a texture.
    frame_.reset();
    // Call this after setTexture, which sets the rect back to the whole texture. A rect of (10, 0,
    // 20, 30) makes the content size 20 x 30.
    rect_ = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& renderer, const Affine& world, uint32_t) {
    if (!texture_ || !renderer.recording()) return;
    DrawCommand c = renderer.commandFor(DrawKind::Quad, *this, world);
    c.texture = drawnames::internFor(texture_.get(), texture_->path());
    // A sprite set from a file or a texture rect has no frame, so the command then keeps the frame
    // value commandFor gave it.
    if (frame_) c.frame = drawnames::internFor(frame_.get(), frame_->name());
    c.centerRect = centerRect_;
    c.blend = blend_;
    renderer.add(c);
}

}  // namespace engine
