/*
 * Supplies small copyable values for geometry, colour, blending and texture settings; none of them
 * owns memory. A Rect stores an origin and a size and derives its edges from them, and an Affine
 * maps points, directions or whole rectangles. Transforms compose from child to parent through
 * concat. Colours convert between byte and float channels through explicit constructors, so a
 * change of precision or a lost alpha shows at the call. Equality is exact throughout, except for
 * Vec2::fuzzyEquals.
 */
#pragma once
// Value types: vectors, sizes, rectangles, affine transforms, colours, blend functions and small enums.

#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison; results of float arithmetic that may differ in the last bits belong in
    // fuzzyEquals.
    constexpr bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    // The tolerance applies per axis and includes its limit: with eps 1, (0, 0) and (1, 1) match
    // although they lie about 1.41 apart.
    bool fuzzyEquals(const Vec2& o, float eps) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }

    float length() const { return std::sqrt(x * x + y * y); }
    // Saves the square root when only comparing; compare it with the squared radius.
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    constexpr float distanceSquared(const Vec2& o) const { return (*this - o).lengthSquared(); }
    constexpr float dot(const Vec2& o) const { return x * o.x + y * o.y; }
    // The z part of the 3D cross product. Its sign tells the turn from this vector to o: (1, 0)
    // cross (0, 1) is 1, counter-clockwise with y up.
    constexpr float cross(const Vec2& o) const { return x * o.y - y * o.x; }
    // A zero vector has no direction and stays zero, which avoids dividing by zero and spreading
    // NaN.
    Vec2 normalized() const {
        float l = length();
        return l == 0 ? Vec2{} : Vec2{x / l, y / l};
    }
    constexpr bool isZero() const { return x == 0 && y == 0; }
    // Radians from the positive x axis, between -pi and pi; (0, 1) gives about 1.571.
    float angle() const { return std::atan2(y, x); }
    // Rotates counter-clockwise about the pivot by the angle in radians.
    Vec2 rotated(const Vec2& pivot, float radians) const {
        float c = std::cos(radians), s = std::sin(radians);
        // Rotation works on the offset from the pivot, which is added back afterwards: (2, 0)
        // turned a quarter about (1, 0) has offset (1, 0), which becomes (0, 1), so the result is
        // (1, 1).
        Vec2 d = *this - pivot;
        return {pivot.x + d.x * c - d.y * s, pivot.y + d.x * s + d.y * c};
    }
    // Only declared here, because the type is incomplete inside its own body; the inline
    // definition after the class gives all including files one shared object.
    static const Vec2 Zero;
};
inline constexpr Vec2 Vec2::Zero{0, 0};
inline constexpr Vec2 operator*(float s, const Vec2& v) { return v * s; }

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr bool operator==(const Vec3& o) const { return x == o.x && y == o.y && z == o.z; }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    static const Size Zero;
};
inline constexpr Size Size::Zero{0, 0};

// The edges assume a width and height of zero or more. A negative width puts maxX below minX, and
// containsPoint then fails for any point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    constexpr float minX() const { return origin.x; }
    constexpr float midX() const { return origin.x + size.width / 2; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float minY() const { return origin.y; }
    constexpr float midY() const { return origin.y + size.height / 2; }
    constexpr float maxY() const { return origin.y + size.height; }

    // Edges included.
    constexpr bool containsPoint(const Vec2& p) const {
        // A point on the edge shared by two neighbouring rectangles is inside both, so a hit test
        // over adjacent areas must choose one.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool intersects(const Rect& r) const {
        // Negates the four ways of being apart. Touching counts as meeting: (0, 0, 10, 10) and
        // (10, 0, 5, 5) intersect, in line with intersection(), which returns a zero-width
        // rectangle for them.
        return !(maxX() < r.minX() || r.maxX() < minX() || maxY() < r.minY() || r.maxY() < minY());
    }
    // Empty (all zero) when disjoint.
    Rect intersection(const Rect& r) const;
    // The smallest rectangle covering both, including any gap between them.
    Rect unionWith(const Rect& r) const;
    // Tests the origin too, so an empty rectangle at (5, 5) is not zero. Check the size to ask
    // whether an area is empty.
    constexpr bool isZero() const {
        return origin.x == 0 && origin.y == 0 && size.width == 0 && size.height == 0;
    }
    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    static const Rect Zero;
};
inline constexpr Rect Rect::Zero{0, 0, 0, 0};

// x' = a*x + c*y + tx, y' = b*x + d*y + ty
struct Affine {
    // The defaults form the identity. Brace initialisers fill the fields in this order, so
    // reordering them would silently change the transforms built that way.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // For directions and offsets, which translation must not shift: with tx 10 and no other
    // change, apply moves (1, 0) to (11, 0) while this leaves it alone.
    constexpr Vec2 applyVector(const Vec2& v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // Gives the axis-aligned bounds of the transformed corners. Under rotation these can be larger
    // than the shape, so applying the inverse afterwards need not restore the original rectangle.
    Rect applyRect(const Rect& r) const;
    // The transform that applies this one first, then `then` (world = local.concat(parentWorld)).
    Affine concat(const Affine& then) const;
    // Returns all zeros when the determinant is exactly 0, so a caller that may hold a zero scale
    // has to expect that.
    Affine inverse() const;
    constexpr bool operator==(const Affine& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
    static const Affine Identity;
};
inline constexpr Affine Affine::Identity{};

// Declared ahead because Color3B's constructors take these types before their definitions.
struct Color4B;
struct Color4F;

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    // Explicit because the alpha is dropped.
    explicit Color3B(const Color4B& c);
    explicit Color3B(const Color4F& c);
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    static const Color3B White, Black;
};
inline constexpr Color3B Color3B::White{255, 255, 255};
inline constexpr Color3B Color3B::Black{0, 0, 0};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Opaque unless an alpha is given, as a Color3B carries none.
    constexpr explicit Color4B(const Color3B& c, uint8_t a_ = 255) : r(c.r), g(c.g), b(c.b), a(a_) {}
    explicit Color4B(const Color4F& c);
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static const Color4B White, Black;
};
inline constexpr Color4B Color4B::White{255, 255, 255, 255};
// Black is opaque here; only the colour channels are zero.
inline constexpr Color4B Color4B::Black{0, 0, 0, 255};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    // Maps 0..255 onto 0..1, so 51 becomes 0.2; converting back rounds to 51 again.
    constexpr explicit Color4F(const Color3B& c, float a_ = 1)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(a_) {}
    constexpr explicit Color4F(const Color4B& c)
        : r(c.r / 255.f), g(c.g / 255.f), b(c.b / 255.f), a(c.a / 255.f) {}
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    static const Color4F White, Black;
};
inline constexpr Color4F Color4F::White{1, 1, 1, 1};
inline constexpr Color4F Color4F::Black{0, 0, 0, 1};

// GL blend factors as numbers: ZERO 0, ONE 1, SRC_ALPHA 0x302, ONE_MINUS_SRC_ALPHA 0x303.
struct BlendFunc {
    // The defaults equal AlphaPremultiplied.
    uint32_t src = 1, dst = 0x303;
    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    static const BlendFunc Disable, AlphaPremultiplied, AlphaNonPremultiplied, Additive;
};
// Source times one plus destination times zero: the source simply replaces what is there.
inline constexpr BlendFunc BlendFunc::Disable{1, 0};
// Expects colour already multiplied by its alpha; straight-alpha colour would come out too bright
// at soft edges.
inline constexpr BlendFunc BlendFunc::AlphaPremultiplied{1, 0x303};
// Here the blend multiplies the source colour by its alpha, so premultiplied colour would be
// darkened twice.
inline constexpr BlendFunc BlendFunc::AlphaNonPremultiplied{0x302, 0x303};
// Leaves the destination at full weight and adds the source scaled by its alpha, so drawing can
// only brighten.
inline constexpr BlendFunc BlendFunc::Additive{0x302, 1};

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };
enum class PixelFormat { RGBA8888, RGBA4444, RGB565, RGB888, A8, AI88, RGB5A1 };
enum class MinFilter { Nearest, Linear, LinearMipmapLinear };
enum class MagFilter { Nearest, Linear };
enum class Wrap { ClampToEdge, Repeat };
struct TexParams {
    MinFilter minFilter = MinFilter::Linear;
    MagFilter magFilter = MagFilter::Linear;
    Wrap wrapS = Wrap::ClampToEdge;
    Wrap wrapT = Wrap::ClampToEdge;
    // Defaulted, so a field added later joins the comparison by itself.
    constexpr bool operator==(const TexParams&) const = default;
};
enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

constexpr float degreesToRadians(float deg) { return deg * 3.14159265358979323846f / 180.f; }
constexpr float radiansToDegrees(float rad) { return rad * 180.f / 3.14159265358979323846f; }

}  // namespace engine
