/*
 * Collects line segments in node space and replays them as draw commands on every recorded draw.
 * Segments stay until cleared, so they need drawing only once.
 */
#include "engine/nodes/ShapeNode.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/render/Renderer.h"

namespace engine {

ShapeNode* ShapeNode::create() { return engine::create<ShapeNode>(); }

void ShapeNode::drawLine(const Vec2& from, const Vec2& to, const Color4F& color) {
    // The width is stored with the segment, so a later setLineWidth() does not alter it.
    lines_.push_back(Line{from, to, color, lineWidth_});
}

void ShapeNode::drawRect(const Vec2& origin, const Vec2& dest, const Color4F& color) {
    // The two remaining corners: (0, 0) and (10, 5) give b = (10, 0) and d = (0, 5).
    Vec2 b(dest.x, origin.y), d(origin.x, dest.y);
    drawLine(origin, b, color);
    drawLine(b, dest, color);
    drawLine(dest, d, color);
    drawLine(d, origin, color);
}

void ShapeNode::draw(Renderer& renderer, const Affine& world, uint32_t) {
    if (!renderer.recording() || lines_.empty()) return;
    DrawCommand base = renderer.commandFor(DrawKind::Line, *this, world);
    for (const Line& l : lines_) {
        DrawCommand c = base;
        DrawExtra& x = renderer.extraOf(c);
        x.from = world.apply(l.from);
        x.to = world.apply(l.to);
        x.lineColor = l.color;
        x.lineWidth = l.width;
        // Endpoints may come in any order: (10, 2) to (4, 8) gives origin (4, 2) and size 6x6.
        c.worldBounds = Rect(std::min(x.from.x, x.to.x), std::min(x.from.y, x.to.y), std::fabs(x.to.x - x.from.x),
                             std::fabs(x.to.y - x.from.y));
        renderer.add(c);
    }
}

}  // namespace engine
