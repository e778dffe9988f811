/*
 * Redirects draws into an offscreen target and shows the result through a sprite it owns. begin()
 * or beginWithClear() pushes the target on the director's renderer and end() pops it by the same
 * object id, so the calls must be paired. draw() then visits the sprite like an ordinary node.
 */
#include "engine/render/RenderTexture.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height, PixelFormat format) {
    auto* rt = new RenderTexture;
    if (!rt->initWithSize(width, height, format)) {
        rt->release();
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

bool RenderTexture::initWithSize(int width, int height, PixelFormat format) {
    if (width <= 0 || height <= 0) {
        log("RenderTexture: bad size %dx%d", width, height);
        return false;
    }
    format_ = format;
    // The object id makes the texture's name distinct per target; id 7 gives "rt:7".
    Texture* texture = Texture::create("rt:" + std::to_string(objectId()), Size(float(width), float(height)));
    sprite_ = Sprite::create();
    sprite_->setTexture(texture);
    // Centres the image on this node's origin.
    sprite_->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite_->setPosition(Vec2::Zero);
    return true;
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::begin() { open(std::nullopt); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) { open(Color4F(r, g, b, a)); }

void RenderTexture::open(std::optional<Color4F> clear) {
    Renderer& renderer = Director::shared().renderer();
    DrawCommand c;
    if (renderer.recording()) {
        c = renderer.commandFor(DrawKind::TargetBegin, *this, nodeToWorldTransform());
        // Empty for begin(), which thus records no clear colour.
        renderer.extraOf(c).clearColor = clear;
    }
    c.globalZ = globalZOrder();
    // Pushed even when not recording, so that end() has a target to pop.
    renderer.pushTarget(objectId(), std::move(c));
}

void RenderTexture::end() { Director::shared().renderer().popTarget(objectId()); }

void RenderTexture::clear(float r, float g, float b, float a) {
    // An empty begin and end pair is enough, as the clear travels with the begin command.
    beginWithClear(r, g, b, a);
    end();
}

void RenderTexture::draw(Renderer& renderer, const Affine& world, uint32_t flags) {
    // The sprite is not added as a child in initWithSize(), so it is visited here by hand.
    sprite_->visit(renderer, world, flags);
}

}  // namespace engine
