// Rectangles (edges, intersection, union), the inverse of an affine transform, and the key codes the
// game compares as numbers.

#include <cmath>

#include <gtest/gtest.h>

#include "engine/base/KeyCode.h"
#include "engine/base/Types.h"

using namespace engine;

namespace {

// The game stores and compares these numbers; they must not move.
constexpr int code(KeyCode k) { return static_cast<int>(k); }
static_assert(code(KeyCode::None) == 0);
// Two names for one key: code that tests for Escape also reacts to Back, and a switch cannot list
// both.
static_assert(code(KeyCode::Escape) == 6 && code(KeyCode::Back) == 6);
// With the digits in one run, these values put Digit0 at 76, so a key's digit is its code minus
// 76.
static_assert(code(KeyCode::Digit2) == 78 && code(KeyCode::Digit3) == 79 && code(KeyCode::Digit4) == 80);
// Letters follow the alphabet from 124: K is the 11th, 124 + 10, and R the 18th, 124 + 17.
static_assert(code(KeyCode::A) == 124 && code(KeyCode::K) == 134 && code(KeyCode::L) == 135 &&
              code(KeyCode::R) == 141);
static_assert(code(KeyCode::F1) == 47 && code(KeyCode::F2) == 48 && code(KeyCode::F5) == 51 &&
              code(KeyCode::F9) == 55);
// The plain modifiers are the left-hand ones; runs stay contiguous, so "key - first" is an index.
static_assert(KeyCode::Shift == KeyCode::LeftShift && KeyCode::Ctrl == KeyCode::LeftCtrl &&
              KeyCode::Alt == KeyCode::LeftAlt);
// The distance between the ends is checked: Z at 149 leaves room for exactly 26 letters from A, so
// a key inserted into the run breaks the build.
static_assert(code(KeyCode::Z) - code(KeyCode::A) == 25);
static_assert(code(KeyCode::Digit9) - code(KeyCode::Digit0) == 9);
static_assert(code(KeyCode::F12) - code(KeyCode::F1) == 11);
// Enter and Return are separate keys; code that wants either has to test for both.
static_assert(KeyCode::Enter != KeyCode::Return);

// Compares field by field with float tolerance; the text in what tells apart the several calls
// made for one row.
void expectRect(const Rect& got, const Rect& want, const char* what) {
    EXPECT_FLOAT_EQ(got.origin.x, want.origin.x) << what;
    EXPECT_FLOAT_EQ(got.origin.y, want.origin.y) << what;
    EXPECT_FLOAT_EQ(got.size.width, want.size.width) << what;
    EXPECT_FLOAT_EQ(got.size.height, want.size.height) << what;
}

TEST(RectTest, EdgesAndContainmentIncludeTheBorder) {
    // The arguments are origin and size, not two corners: x runs from 2 to 2 + 6 = 8 with its
    // middle at 5. Being constexpr, the edges are checked at compile time.
    constexpr Rect r(2, 4, 6, 8);
    static_assert(r.minX() == 2 && r.midX() == 5 && r.maxX() == 8);
    static_assert(r.minY() == 4 && r.midY() == 8 && r.maxY() == 12);
    struct Row {
        Vec2 p;
        bool inside;
    };
    // Points on a border or corner count as inside, at the far edges as well as the near ones; a
    // hundredth beyond any side is outside.
    const Row rows[] = {
        {{2, 4}, true},  {{8, 12}, true},     {{2, 12}, true},   {{5, 8}, true},
        {{1.99f, 4}, false}, {{8, 12.01f}, false}, {{5, 3.99f}, false}, {{8.01f, 8}, false},
    };
    for (const Row& row : rows)
        EXPECT_EQ(r.containsPoint(row.p), row.inside) << row.p.x << "," << row.p.y;
    EXPECT_TRUE(Rect::Zero.isZero());
    // An empty area is not enough for isZero(): a rectangle of width 0 and height 1 is not zero.
    EXPECT_FALSE(Rect(0, 0, 0, 1).isZero());
}

TEST(RectTest, IntersectionAndUnion) {
    struct Row {
        const char* name;
        Rect a, b;
        bool intersects;
        Rect intersection, unionRect;
    };
    // Touching counts as intersecting, so a shared edge or corner gives true and a rectangle
    // without area at the place of contact, such as {10, 10, 0, 0}. Only disjoint ones give
    // Rect::Zero. With negative origins, a spans -10 to -5 and b -7 to 3 in x, so they share -7 to
    // -5, width 2, and together cover -10 to 3, width 13.
    const Row rows[] = {
        {"overlapping", {0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}, {0, 0, 15, 15}},
        {"one inside the other", {0, 0, 10, 10}, {2, 3, 4, 5}, true, {2, 3, 4, 5}, {0, 0, 10, 10}},
        {"sharing an edge", {0, 0, 10, 10}, {10, 2, 5, 5}, true, {10, 2, 0, 5}, {0, 0, 15, 10}},
        {"sharing a corner", {0, 0, 10, 10}, {10, 10, 5, 5}, true, {10, 10, 0, 0}, {0, 0, 15, 15}},
        {"disjoint", {0, 0, 10, 10}, {20, 30, 5, 5}, false, Rect::Zero, {0, 0, 25, 35}},
        {"disjoint on one axis only", {0, 0, 10, 10}, {2, 11, 4, 4}, false, Rect::Zero, {0, 0, 10, 15}},
        {"negative origins", {-10, -10, 5, 5}, {-7, -8, 10, 10}, true, {-7, -8, 2, 3}, {-10, -10, 13, 12}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.a.intersects(row.b), row.intersects);
        // Each result is asked for both ways round, since neither the test nor the two
        // combinations may depend on the order.
        EXPECT_EQ(row.b.intersects(row.a), row.intersects);
        expectRect(row.a.intersection(row.b), row.intersection, "a with b");
        expectRect(row.b.intersection(row.a), row.intersection, "b with a");
        expectRect(row.a.unionWith(row.b), row.unionRect, "union a with b");
        expectRect(row.b.unionWith(row.a), row.unionRect, "union b with a");
    }
}

TEST(AffineTest, InverseUndoesTheTransform) {
    const float c30 = std::cos(degreesToRadians(30)), s30 = std::sin(degreesToRadians(30));
    struct Row {
        const char* name;
        Affine m;
    };
    // All of these can be inverted; for the skewed one the determinant is 1.5 * 0.75 - 0.25 * -0.5
    // = 1.25, and the mirror's is -1.
    const Row rows[] = {
        {"identity", Affine::Identity},
        {"translation", {1, 0, 0, 1, 5, -3}},
        {"scale and translation", {2, 0, 0, 4, 10, 20}},
        {"mirror", {-1, 0, 0, 1, 0, 0}},
        {"rotation and translation", {c30, s30, -s30, c30, 7, -2}},
        {"skewed and scaled", {1.5f, 0.25f, -0.5f, 0.75f, -4, 9}},
    };
    // The origin shows the translation alone, the two unit points one axis each, and the far point
    // makes small errors in the matrix visible.
    const Vec2 points[] = {{0, 0}, {1, 0}, {0, 1}, {-37.5f, 120.25f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Affine inv = row.m.inverse();
        for (const Vec2& p : points) {
            Vec2 back = inv.apply(row.m.apply(p));
            EXPECT_NEAR(back.x, p.x, 1e-3) << p.x << "," << p.y;
            EXPECT_NEAR(back.y, p.y, 1e-3) << p.x << "," << p.y;
        }
        // Either order of composition gives the identity.
        for (const Affine& id : {row.m.concat(inv), inv.concat(row.m)}) {
            EXPECT_NEAR(id.a, 1, 1e-5);
            EXPECT_NEAR(id.b, 0, 1e-5);
            EXPECT_NEAR(id.c, 0, 1e-5);
            EXPECT_NEAR(id.d, 1, 1e-5);
            // The translation gets a wider tolerance than the other four, because its rounding
            // error grows with the offsets, up to 20 here.
            EXPECT_NEAR(id.tx, 0, 1e-4);
            EXPECT_NEAR(id.ty, 0, 1e-4);
        }
    }
    // The translation's inverse is exact: the negated offset.
    EXPECT_EQ((Affine{1, 0, 0, 1, 5, -3}.inverse()), (Affine{1, 0, 0, 1, -5, 3}));
}

TEST(AffineTest, SingularTransformHasAFiniteInverse) {
    // A zero scale (a node scaled to nothing) has no inverse; the result must not spread inf or NaN.
    for (const Affine& m : {Affine{0, 0, 0, 0, 3, 4}, Affine{2, 4, 1, 2, 0, 0}, Affine{0, 0, 0, 1, 5, 5}}) {
        // The determinant is 0 in all three, in the second because 2 * 2 - 4 * 1 = 0, so a plain
        // division by it would give inf or NaN.
        Affine inv = m.inverse();
        for (float v : {inv.a, inv.b, inv.c, inv.d, inv.tx, inv.ty}) EXPECT_TRUE(std::isfinite(v));
        Vec2 p = inv.apply({10, 10});
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

}  // namespace
