#pragma once
// An offscreen target. Commands recorded between begin() and end() go to it; no pixels exist. Its
// sprite shows its texture ("rt:<id>", w x h) and is drawn, centred on the node's origin, into
// whatever target is current when the node is visited.

#include <optional>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"

namespace engine {

class RenderTexture : public Node {
public:
    static RenderTexture* create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);
    // False (logged) for a size that is not positive.
    virtual bool initWithSize(int width, int height, PixelFormat format);
    ~RenderTexture() override;

    Sprite* sprite() const { return sprite_.get(); }
    PixelFormat pixelFormat() const { return format_; }

    // Opens this target on the renderer; nesting is a stack, each end() closing its own begin().
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    void end();
    // An empty begin/end pair that clears the target.
    void clear(float r, float g, float b, float a);

    void draw(Renderer& renderer, const Affine& world, uint32_t flags) override;
    const char* kindName() const override { return "RenderTexture"; }

private:
    void open(std::optional<Color4F> clear);

    RefPtr<Sprite> sprite_;
    PixelFormat format_ = PixelFormat::RGBA8888;
};

}  // namespace engine
