#pragma once
// A textured quad: an image file, a sprite frame, or nothing (an action carrier).

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/Texture.h"

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite: no texture, no size; it draws nothing.
    static Sprite* create();
    // Null when the file cannot be loaded.
    static Sprite* create(const std::string& file);
    // Null when the frame is null.
    static Sprite* createWithFrame(SpriteFrame* frame);

    Sprite();
    bool init() override { return true; }
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);

    // The texture and rect become the frame's, the content size its original size.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* spriteFrame() const { return frame_.get(); }
    // True when the sprite shows that frame's texture rect, whichever frame object it came from.
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // The whole texture; the content size becomes its size. On failure the sprite has no texture
    // and draws nothing, and its content size stays.
    void setTexture(const std::string& file);
    void setTexture(Texture* texture);
    Texture* texture() const { return texture_.get(); }
    // The part of the texture shown; the content size becomes the rect's size.
    void setTextureRect(const Rect& rect);
    const Rect& textureRect() const { return rect_; }

    // Nine-slice on a plain sprite; (0, 0, 1, 1) is not sliced.
    void setCenterRectNormalized(const Rect& r) { centerRect_ = r; }
    const Rect& centerRectNormalized() const { return centerRect_; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& blendFunc() const { return blend_; }
    void setFlippedX(bool on) { flippedX_ = on; }
    void setFlippedY(bool on) { flippedY_ = on; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    void draw(Renderer& renderer, const Affine& worldTransform, uint32_t flags) override;
    const char* kindName() const override { return "Sprite"; }

private:
    RefPtr<Texture> texture_;
    RefPtr<SpriteFrame> frame_;
    Rect rect_;
    Rect centerRect_{0, 0, 1, 1};
    BlendFunc blend_ = BlendFunc::AlphaPremultiplied;
    bool flippedX_ = false, flippedY_ = false;
};

}  // namespace engine
