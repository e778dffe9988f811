#pragma once
// Line drawings for the developer overlay: each segment is recorded as one Line command.

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

class ShapeNode : public Node {
public:
    struct Line {
        Vec2 from, to;  // node space
        Color4F color;
        float width = 1;
    };

    static ShapeNode* create();

    // Applies to the segments drawn afterwards.
    void setLineWidth(float w) { lineWidth_ = w; }
    float lineWidth() const { return lineWidth_; }
    void drawLine(const Vec2& from, const Vec2& to, const Color4F& color);
    // The outline of the axis-aligned rectangle with opposite corners origin and dest: four segments.
    void drawRect(const Vec2& origin, const Vec2& dest, const Color4F& color);
    void clear() { lines_.clear(); }
    const std::vector<Line>& lines() const { return lines_; }

    void draw(Renderer& renderer, const Affine& world, uint32_t flags) override;
    const char* kindName() const override { return "ShapeNode"; }

private:
    std::vector<Line> lines_;
    float lineWidth_ = 1;
};

}  // namespace engine
