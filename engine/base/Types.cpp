/*
 * Computes rectangle overlaps and bounds, composes and inverts affine transforms, and rounds float
 * colours to bytes.
 */
#include "engine/base/Types.h"

#include <algorithm>
#include <cmath>

namespace engine {

Rect Rect::intersection(const Rect& r) const {
    float x0 = std::max(minX(), r.minX()), y0 = std::max(minY(), r.minY());
    float x1 = std::min(maxX(), r.maxX()), y1 = std::min(maxY(), r.maxY());
    // Strict comparisons keep touching edges: x ranges 0..10 and 10..20 give a zero-width
    // rectangle at x = 10, not Rect::Zero.
    if (x1 < x0 || y1 < y0) return Rect::Zero;
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// An empty rectangle still counts as a point: Zero united with (5, 5, 1, 1) gives (0, 0, 6, 6).
Rect Rect::unionWith(const Rect& r) const {
    float x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
    float x1 = std::max(maxX(), r.maxX()), y1 = std::max(maxY(), r.maxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Rect Affine::applyRect(const Rect& r) const {
    Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                 apply({r.maxX(), r.maxY()})};
    // Rotation or mirroring can make any corner the extreme one, so the bounds are taken over all
    // four.
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x); x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y); y1 = std::max(y1, q.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Affine Affine::concat(const Affine& p) const {
    // Apply this, then p.
    return Affine{a * p.a + b * p.c,       a * p.b + b * p.d,       c * p.a + d * p.c,
                  c * p.b + d * p.d,       tx * p.a + ty * p.c + p.tx, tx * p.b + ty * p.d + p.ty};
}

Affine Affine::inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; the all-zero result sends every point to
    // the origin.
    if (det == 0) return Affine{0, 0, 0, 0, 0, 0};
    float inv = 1.f / det;
    // The translation is negated and passed through the inverted matrix: scale 2 with tx 6 becomes
    // scale 0.5 with tx -3.
    return Affine{d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

namespace {
// Clamping keeps the cast in range and adding 0.5 rounds to nearest: 0.5 becomes 128, and 1
// becomes 255.
uint8_t toByte(float f) { return static_cast<uint8_t>(std::clamp(f, 0.f, 1.f) * 255.f + 0.5f); }
}  // namespace

Color3B::Color3B(const Color4B& c) : r(c.r), g(c.g), b(c.b) {}
Color3B::Color3B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)) {}
Color4B::Color4B(const Color4F& c) : r(toByte(c.r)), g(toByte(c.g)), b(toByte(c.b)), a(toByte(c.a)) {}

}  // namespace engine
