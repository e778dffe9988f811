/*
 * Wraps a sprite and draws it as a partial image through the timer's own command. The sprite is an
 * internal child, but visit() leaves it out of the walk, and draw() copies its texture, frame,
 * blend and shader into the record. Blend settings live on the sprite, so they change when the
 * sprite is swapped.
 */
#include "engine/nodes/ProgressTimer.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* t = new ProgressTimer();
    if (!t->initWithSprite(sprite)) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

ProgressTimer::ProgressTimer() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!sprite) {
        log("ProgressTimer::create: null sprite");
        return false;
    }
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (sprite == sprite_.get()) return;
    // Tested before anything changes, so a refused sprite keeps the old one and the content size
    // intact.
    if (sprite && sprite->parent()) {
        log("ProgressTimer: the sprite already has a parent");
        return;
    }
    // sprite_ still holds its reference here, so the old sprite outlives its removal.
    if (sprite_) removeInternalChild(sprite_.get(), true);
    sprite_ = sprite;
    if (sprite) addInternalChild(sprite);
    setContentSize(sprite ? sprite->contentSize() : Size::Zero);
}

void ProgressTimer::setPercentage(float pct) { percentage_ = std::clamp(pct, 0.0f, 100.0f); }

void ProgressTimer::setBlendFunc(const BlendFunc& b) {
    // Without a sprite the value is dropped, not stored for a later one.
    if (sprite_) sprite_->setBlendFunc(b);
}

BlendFunc ProgressTimer::blendFunc() const { return sprite_ ? sprite_->blendFunc() : BlendFunc::AlphaPremultiplied; }

void ProgressTimer::visit(Renderer& renderer, const Affine& parentTransform, uint32_t flags) {
    // The sprite is the timer's image: the timer's own command draws it.
    visitExcept(renderer, parentTransform, flags, sprite_.get());
}

void ProgressTimer::draw(Renderer& renderer, const Affine& world, uint32_t) {
    // A sprite without a texture leaves nothing to show, so no command is recorded.
    if (!sprite_ || !sprite_->texture() || !renderer.recording()) return;
    DrawCommand c = renderer.commandFor(DrawKind::Progress, *this, world);
    c.texture = drawnames::internFor(sprite_->texture(), sprite_->texture()->path());
    // Sprites that use a whole texture have no frame, and the command's frame keeps its default.
    if (SpriteFrame* f = sprite_->spriteFrame()) c.frame = drawnames::internFor(f, f->name());
    c.centerRect = sprite_->centerRectNormalized();
    c.blend = sprite_->blendFunc();
    // The timer's own shader wins, then the sprite's; with neither, the standard shader's name is
    // recorded.
    ShaderProgram* program = shaderProgram() ? shaderProgram() : sprite_->shaderProgram();
    c.shader = program ? drawnames::internFor(program, program->name()) : drawnames::intern(ShaderLibrary::kStandardName);
    DrawExtra& extra = renderer.extraOf(c);
    extra.progressType = static_cast<int>(type_);
    extra.percentage = percentage_;
    renderer.add(c);
}

}  // namespace engine
