#pragma once
// Shows part of a sprite, radially or as a bar, by a percentage. Headless, it records one Progress
// command with the sprite's image, the type and the percentage; the sprite itself records nothing.

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { Radial = 0, Bar = 1 };

    // Null for a null sprite.
    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer();
    virtual bool initWithSprite(Sprite* sprite);

    // Retained as an internal child, so it enters and exits with the timer. The content size
    // becomes the sprite's.
    void setSprite(Sprite* sprite);
    Sprite* sprite() const { return sprite_.get(); }

    void setType(Type t) { type_ = t; }
    Type type() const { return type_; }
    // Clamped to [0, 100].
    void setPercentage(float pct);
    float percentage() const { return percentage_; }
    void setMidpoint(const Vec2& p) { midpoint_ = p; }
    const Vec2& midpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& r) { barChangeRate_ = r; }
    const Vec2& barChangeRate() const { return barChangeRate_; }
    void setReverseDirection(bool on) { reverse_ = on; }
    bool isReverseDirection() const { return reverse_; }

    // The sprite's blend function.
    void setBlendFunc(const BlendFunc& b);
    BlendFunc blendFunc() const;

    void visit(Renderer& renderer, const Affine& parentTransform, uint32_t flags) override;
    void draw(Renderer& renderer, const Affine& worldTransform, uint32_t flags) override;
    const char* kindName() const override { return "ProgressTimer"; }

private:
    RefPtr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverse_ = false;
};

}  // namespace engine
