// Every concrete action: its effect at t = 0, 0.5 and 1, its duration, whether it is finite, its reverse
// (or none), and that a clone runs independently of its original.

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"

using namespace engine;

namespace {

using Values = std::vector<float>;
using Probe = std::function<Values(Node*)>;

// Functions stored in actions cannot see their target; they write to the node the harness is stepping.
Node* g_current = nullptr;
// Keyed by node, so an original and its clone record apart although they run the same function.
std::map<const Node*, float> g_values;

// The probes turn node state into plain floats, so one comparison serves all rows. The order of
// the values here must match the order in the table.
Values position(Node* n) { return {n->position().x, n->position().y}; }
Values positionX(Node* n) { return {n->position().x}; }
Values scale(Node* n) { return {n->scaleX(), n->scaleY()}; }
Values rotation(Node* n) { return {n->rotation()}; }
Values skew(Node* n) { return {n->skewX(), n->skewY()}; }
Values visible(Node* n) { return {n->isVisible() ? 1.0f : 0.0f}; }
// Byte channels are probed as stored. Halfway from 255 to 0 is 127.5, and the table expects 127.
Values opacity(Node* n) { return {static_cast<float>(n->opacity())}; }
Values color(Node* n) { return {float(n->color().r), float(n->color().g), float(n->color().b)}; }
// Combines two properties so that the composite rows show how far each child has come, and not
// just that something moved.
Values moveAndTurn(Node* n) { return {n->position().x, n->rotation()}; }
// Looks the node up before reading, because `operator[]` would insert an entry. A node with
// nothing recorded reads 0.
Values recorded(Node* n) { return {g_values.count(n) ? g_values[n] : 0.0f}; }
Values hasParent(Node* n) { return {n->parent() ? 1.0f : 0.0f}; }

// The expected duration of an endless action, checked with `isinf` in the main test.
constexpr float kInf = std::numeric_limits<float>::infinity();

// One action kind with its expected effect. `make` builds a fresh action per call, and `setup`
// prepares each node before the start. The three samples are taken at fractions of the duration,
// so "half" of a 2 s action is at 1 s.
struct Row {
    const char* name;
    std::function<Action*()> make;
    Probe probe;
    Values at0, atHalf, at1;
    float duration;
    // Checked twice: against the type, by a cast to `FiniteAction`, and against `isDone()` once
    // the full span has been stepped.
    bool finite;
    // Running the reverse from where the action left the node; none means "no reverse".
    std::optional<Values> reverseHalf, reverseEnd;
    std::function<void(Node*)> setup = nullptr;
    // After stop(), when it differs from the value at t = 1.
    std::optional<Values> afterStop = std::nullopt;
    // The time that counts as t = 1 for an endless action: one inner iteration.
    float span = -1;
};

// Over a linear move of 100 units the x position reads as the curve's value in percent, for
// example 70.711 for an eased time of 0.70711.
Action* moveBy100() { return MoveBy::create(1, Vec2(100, 0)); }

// Each row gives name, factory, probe, the three samples, duration, finiteness and the two reverse
// samples, then the optional fields. The reverse is measured from where the forward run left the
// node, not from a reset one. `TintTo`, for example, ends at {100, 50, 0} and its reverse
// subtracts the same amounts down to {0, 0, 0}.
std::vector<Row> rows() {
    // Shorthand for the rows whose action has no reverse; the main test then expects a null result
    // and a log message.
    auto none = std::nullopt;
    // Some values worked out. Spawn at half time is 1 s in: its 1 s move is finished at 10 while
    // the 2 s turn stands at 45. `RotateTo` 270 goes the short way to -90, but its reverse turns
    // by -270 from there and ends at -360. `JumpBy` at half is the top of its single jump, 50,
    // plus half the rise of 20. `EaseIn` at rate 2 is reversed at rate 1/2: 100 - 100 * 0.5^0.5 =
    // 29.289.
    return {
        {"Sequence", [] { return Sequence::create({MoveBy::create(1, Vec2(10, 0)), RotateBy::create(1, 90)}); },
         moveAndTurn, {0, 0}, {10, 0}, {10, 90}, 2, true, Values{10, 0}, Values{0, 0}},
        {"Spawn", [] { return Spawn::create({MoveBy::create(1, Vec2(10, 0)), RotateBy::create(2, 90)}); },
         moveAndTurn, {0, 0}, {10, 45}, {10, 90}, 2, true, Values{0, 45}, Values{0, 0}},
        {"DelayTime", [] { return DelayTime::create(1); }, position, {0, 0}, {0, 0}, {0, 0}, 1, true,
         Values{0, 0}, Values{0, 0}},
        {"MoveTo", [] { return MoveTo::create(1, Vec2(10, 20)); }, position, {0, 0}, {5, 10}, {10, 20}, 1, true,
         none, none},
        {"MoveBy", [] { return MoveBy::create(1, Vec2(10, 20)); }, position, {0, 0}, {5, 10}, {10, 20}, 1, true,
         Values{5, 10}, Values{0, 0}},
        {"ScaleTo one factor", [] { return ScaleTo::create(1, 3); }, scale, {1, 1}, {2, 2}, {3, 3}, 1, true, none,
         none},
        {"ScaleTo two factors", [] { return ScaleTo::create(1, 2, 4); }, scale, {1, 1}, {1.5f, 2.5f}, {2, 4}, 1,
         true, none, none},
        {"ScaleBy", [] { return ScaleBy::create(1, 2, 4); }, scale, {2, 2}, {3, 5}, {4, 8}, 1, true,
         Values{3, 5}, Values{2, 2}, [](Node* n) { n->setScale(2); }},
        {"RotateTo", [] { return RotateTo::create(1, 90); }, rotation, {0}, {45}, {90}, 1, true, Values{45},
         Values{0}},
        {"RotateTo takes the shortest way", [] { return RotateTo::create(1, 270); }, rotation, {0}, {-45}, {-90},
         1, true, Values{-225}, Values{-360}},
        {"RotateBy", [] { return RotateBy::create(1, 270); }, rotation, {10}, {145}, {280}, 1, true, Values{145},
         Values{10}, [](Node* n) { n->setRotation(10); }},
        {"SkewTo", [] { return SkewTo::create(1, 20, 40); }, skew, {0, 0}, {10, 20}, {20, 40}, 1, true,
         Values{10, 20}, Values{0, 0}},
        {"SkewBy", [] { return SkewBy::create(1, 20, -40); }, skew, {5, 5}, {15, -15}, {25, -35}, 1, true,
         Values{15, -15}, Values{5, 5}, [](Node* n) { n->setSkewX(5); n->setSkewY(5); }},
        {"JumpTo", [] { return JumpTo::create(1, Vec2(100, 0), 50, 2); }, position, {0, 0}, {50, 0}, {100, 0}, 1,
         true, Values{50, 0}, Values{0, 0}},
        {"JumpBy", [] { return JumpBy::create(1, Vec2(100, 20), 50, 1); }, position, {0, 0}, {50, 60}, {100, 20},
         1, true, Values{50, 60}, Values{0, 0}},
        {"Blink", [] { return Blink::create(1, 1); }, visible, {0}, {1}, {0}, 1, true, Values{1}, Values{0},
         nullptr, Values{1}},
        {"FadeTo", [] { return FadeTo::create(1, 0); }, opacity, {255}, {127}, {0}, 1, true, none, none},
        {"FadeIn", [] { return FadeIn::create(1); }, opacity, {0}, {127}, {255}, 1, true, Values{127}, Values{0},
         [](Node* n) { n->setOpacity(0); }},
        {"FadeOut", [] { return FadeOut::create(1); }, opacity, {255}, {127}, {0}, 1, true, Values{127},
         Values{255}},
        {"TintTo", [] { return TintTo::create(1, 100, 50, 0); }, color, {255, 255, 255}, {177, 152, 127},
         {100, 50, 0}, 1, true, Values{50, 25, 0}, Values{0, 0, 0}},
        {"TintBy", [] { return TintBy::create(1, -100, -50, 20); }, color, {200, 200, 200}, {150, 175, 210},
         {100, 150, 220}, 1, true, Values{150, 175, 210}, Values{200, 200, 200},
         [](Node* n) { n->setColor(Color3B(200, 200, 200)); }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(1, Vec2(10, 0)), 3); }, positionX, {0}, {15}, {30}, 3,
         true, Values{15}, Values{0}},
        {"RepeatForever", [] { return RepeatForever::create(MoveBy::create(1, Vec2(10, 0))); }, positionX, {0},
         {5}, {10}, kInf, false, Values{5}, Values{0}, nullptr, std::nullopt, 1},
        {"EaseIn", [] { return EaseIn::create(moveBy100(), 2); }, positionX, {0}, {25}, {100}, 1, true,
         Values{29.289f}, Values{0}},
        {"EaseOut", [] { return EaseOut::create(moveBy100(), 2); }, positionX, {0}, {70.711f}, {100}, 1, true,
         Values{75}, Values{0}},
        {"EaseInOut", [] { return EaseInOut::create(moveBy100(), 3); }, positionX, {0}, {50}, {100}, 1, true,
         Values{50}, Values{0}},
        {"EaseSineIn", [] { return EaseSineIn::create(moveBy100()); }, positionX, {0}, {29.289f}, {100}, 1, true,
         Values{29.289f}, Values{0}},
        {"EaseSineOut", [] { return EaseSineOut::create(moveBy100()); }, positionX, {0}, {70.711f}, {100}, 1, true,
         Values{70.711f}, Values{0}},
        {"EaseSineInOut", [] { return EaseSineInOut::create(moveBy100()); }, positionX, {0}, {50}, {100}, 1, true,
         Values{50}, Values{0}},
        {"EaseBackIn", [] { return EaseBackIn::create(moveBy100()); }, positionX, {0}, {-8.770f}, {100}, 1, true,
         Values{-8.770f}, Values{0}},
        {"EaseBackOut", [] { return EaseBackOut::create(moveBy100()); }, positionX, {0}, {108.770f}, {100}, 1,
         true, Values{108.770f}, Values{0}},
        {"EaseBackInOut", [] { return EaseBackInOut::create(moveBy100()); }, positionX, {0}, {50}, {100}, 1, true,
         Values{50}, Values{0}},
        {"EaseBounceIn", [] { return EaseBounceIn::create(moveBy100()); }, positionX, {0}, {23.4375f}, {100}, 1,
         true, Values{23.4375f}, Values{0}},
        {"EaseBounceOut", [] { return EaseBounceOut::create(moveBy100()); }, positionX, {0}, {76.5625f}, {100}, 1,
         true, Values{76.5625f}, Values{0}},
        {"EaseBounceInOut", [] { return EaseBounceInOut::create(moveBy100()); }, positionX, {0}, {50}, {100}, 1,
         true, Values{50}, Values{0}},
        // The reverse takes the parameters in reverse order, so it starts at the curve's end value.
        {"EaseBezier", [] { return EaseBezier::create(moveBy100(), 0, 1, 1, 1); }, positionX, {0}, {87.5f}, {100},
         1, true, Values{12.5f}, Values{100}},
        {"FloatAction",
         [] { return FloatAction::create(1, 10, 20, [](float v) { g_values[g_current] = v; }); }, recorded,
         {10}, {15}, {20}, 1, true, Values{15}, Values{10}},
        {"CallFunc", [] { return CallFunc::create([] { g_values[g_current] += 1; }); }, recorded, {0}, {1}, {1},
         0, true, Values{2}, Values{2}},
        {"Show", [] { return Show::create(); }, visible, {0}, {1}, {1}, 0, true, Values{0}, Values{0},
         [](Node* n) { n->setVisible(false); }},
        {"Hide", [] { return Hide::create(); }, visible, {1}, {0}, {0}, 0, true, Values{1}, Values{1}},
        {"RemoveSelf", [] { return RemoveSelf::create(); }, hasParent, {1}, {0}, {0}, 0, true, none, none},
    };
}

void expectValues(const Values& got, const Values& want, const char* what) {
    // The assertion leaves this helper on a size mismatch, which keeps the loop below inside both
    // vectors. The calling test carries on.
    ASSERT_EQ(got.size(), want.size()) << what;
    // The tolerance of 0.01 leaves room for table values rounded to three decimals, and all
    // channels are reported, not just the first wrong one.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 0.01) << what << " [" << i << "]";
}

// Starts the action and shows t = 0 (a timed action gets update(0); an instant one waits for its step).
void startOn(Action* a, Node* n) {
    // Must be set before `start` and `update`, since a stored function may run inside either and
    // looks up its node here.
    g_current = n;
    a->start(n);
    auto* f = dynamic_cast<FiniteAction*>(a);
    // `update(0)` on an instant action could already do its work, while the table expects
    // `CallFunc` to have recorded nothing at t = 0. `RepeatForever` has an inner action but is no
    // `FiniteAction`, so the cast gives null and it is left alone too.
    if (f && f->duration() > 0) f->update(0);
}

// Makes its node current again each time, because the original and the clone take turns.
void stepOn(Action* a, Node* n, float dt) {
    g_current = n;
    // An instant action is done after its first step. Without this check the second half step
    // would fire `CallFunc` again and record 2 instead of 1.
    if (!a->isDone()) a->step(dt);
}

class ActionTableTest : public testkit::EngineTest {
protected:
    // Both globals refer to nodes by address and outlive the test, so they are emptied before the
    // base class tears down.
    void TearDown() override {
        g_values.clear();
        g_current = nullptr;
        EngineTest::TearDown();
    }
};

TEST_F(ActionTableTest, EveryActionAtStartHalfwayAndEnd) {
    // The loop keeps the returned vector alive until it ends, so references and pointers into a
    // row are valid throughout the body.
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.name);
        // Entries are keyed by address, and a node of this row may be allocated where one of an
        // earlier row used to be.
        g_values.clear();
        // The nodes need a parent for `RemoveSelf`, whose effect is read through `hasParent`.
        RefPtr<Node> root = Node::create();
        RefPtr<Node> n1 = Node::create(), n2 = Node::create();
        root->addChild(n1);
        root->addChild(n2);
        // Both nodes get the same starting state, since the original and the clone are held to the
        // same expected values.
        if (row.setup) {
            row.setup(n1);
            row.setup(n2);
        }

        RefPtr<Action> a = row.make();
        ASSERT_TRUE(a);
        // Set before cloning, so that the copy can be checked for it.
        a->setTag(7);
        RefPtr<Action> c = a->clone();
        ASSERT_TRUE(c);
        EXPECT_NE(c.get(), a.get());
        EXPECT_EQ(c->tag(), 7) << "a clone keeps the tag";

        if (std::isinf(row.duration)) EXPECT_TRUE(std::isinf(a->duration()));
        else EXPECT_FLOAT_EQ(a->duration(), row.duration);
        EXPECT_EQ(dynamic_cast<FiniteAction*>(a.get()) != nullptr, row.finite);
        // A negative `span` means the duration itself is used. The 3 s `Repeat` is thus stepped by
        // 1.5 s and reaches 15 at half time, whereas the endless repeat names 1 s, as half of
        // infinity is no usable step. Instant actions are stepped by 0.
        float span = row.span >= 0 ? row.span : row.duration;

        // The original and its clone run side by side on two nodes, stepped alternately.
        startOn(a, n1);
        startOn(c, n2);
        expectValues(row.probe(n1), row.at0, "t = 0");
        expectValues(row.probe(n2), row.at0, "clone, t = 0");
        // Holds pointers into the row, so the loop can treat the two later samples alike.
        const Values* samples[] = {&row.atHalf, &row.at1};
        const char* names[] = {"t = 0.5", "t = 1"};
        for (int k = 0; k < 2; ++k) {
            // The original moves ahead before the clone catches up. Progress or a start value
            // shared between the two would put one of them off its sample.
            stepOn(a, n1, span / 2);
            expectValues(row.probe(n1), *samples[k], names[k]);
            stepOn(c, n2, span / 2);
            expectValues(row.probe(n2), *samples[k], names[k]);
        }
        // After a full span a finite action has to be done, and the endless one, having finished
        // one iteration, must not be.
        EXPECT_EQ(a->isDone(), row.finite);
        // An action without a target has been stopped already and is not stopped twice.
        if (a->target()) a->stop();
        if (c->target()) c->stop();
        // For `Blink` the two values differ: it ends hidden at t = 1, and stopping it makes the
        // node visible again.
        expectValues(row.probe(n1), row.afterStop.value_or(row.at1), "after stop");

        // Created after the forward run, so the message looked for below can come from `reverse()`
        // alone.
        testkit::LogCapture capture;
        RefPtr<Action> r = a->reverse();
        // The end sample decides whether a reverse is expected, so a row must give both reverse
        // samples or neither.
        if (!row.reverseEnd) {
            EXPECT_FALSE(r) << "this kind has no reverse";
            EXPECT_TRUE(capture.contains("action has no reverse"));
            continue;
        }
        ASSERT_TRUE(r);
        // Holds for the endless repeat as well, because infinity compares equal to itself.
        EXPECT_EQ(r->duration(), a->duration());
        // Uses the first node as the forward run and `stop()` left it. The second node takes no
        // part in the reverse.
        startOn(r, n1);
        stepOn(r, n1, span / 2);
        expectValues(row.probe(n1), *row.reverseHalf, "reverse, t = 0.5");
        stepOn(r, n1, span / 2);
        expectValues(row.probe(n1), *row.reverseEnd, "reverse, t = 1");
        if (r->target()) r->stop();
    }
}

// A curve and its expected output. `wrap` takes the inner action and returns it eased, so the same
// inner action can be put under each curve.
struct EaseRow {
    const char* name;
    std::function<Action*(Action*)> wrap;
    float at[5];  // t = 0, 0.25, 0.5, 0.75, 1
};

TEST_F(ActionTableTest, EasingCurvesAtFiveSamplePoints) {
    // Values follow from the formulas: at t = 0.25 `EaseIn` at rate 3 gives 0.25^3 = 0.015625,
    // `EaseOut` at rate 2 gives 0.25^(1/2) = 0.5, and `EaseInOut` at rate 2 gives 0.5 * 0.5^2 =
    // 0.125. The Bezier row 0 1 1 1 gives 1 - 0.75^3 = 0.578125. The back curves leave the range 0
    // to 1 on purpose, so clamping the eased time would break them.
    const EaseRow rows[] = {
        {"EaseIn rate 2", [](Action* a) { return EaseIn::create(a, 2); }, {0, 0.0625f, 0.25f, 0.5625f, 1}},
        {"EaseIn rate 3", [](Action* a) { return EaseIn::create(a, 3); }, {0, 0.015625f, 0.125f, 0.421875f, 1}},
        {"EaseOut rate 2", [](Action* a) { return EaseOut::create(a, 2); }, {0, 0.5f, 0.707107f, 0.866025f, 1}},
        {"EaseInOut rate 2", [](Action* a) { return EaseInOut::create(a, 2); }, {0, 0.125f, 0.5f, 0.875f, 1}},
        {"EaseInOut rate 3", [](Action* a) { return EaseInOut::create(a, 3); }, {0, 0.0625f, 0.5f, 0.9375f, 1}},
        {"EaseSineIn", [](Action* a) { return EaseSineIn::create(a); }, {0, 0.076120f, 0.292893f, 0.617317f, 1}},
        {"EaseSineOut", [](Action* a) { return EaseSineOut::create(a); }, {0, 0.382683f, 0.707107f, 0.923880f, 1}},
        {"EaseSineInOut", [](Action* a) { return EaseSineInOut::create(a); }, {0, 0.146447f, 0.5f, 0.853553f, 1}},
        {"EaseBackIn", [](Action* a) { return EaseBackIn::create(a); }, {0, -0.064137f, -0.087698f, 0.182590f, 1}},
        {"EaseBackOut", [](Action* a) { return EaseBackOut::create(a); }, {0, 0.817410f, 1.087697f, 1.064137f, 1}},
        {"EaseBackInOut", [](Action* a) { return EaseBackInOut::create(a); }, {0, -0.099682f, 0.5f, 1.099682f, 1}},
        {"EaseBounceIn", [](Action* a) { return EaseBounceIn::create(a); }, {0, 0.027344f, 0.234375f, 0.527344f, 1}},
        {"EaseBounceOut", [](Action* a) { return EaseBounceOut::create(a); }, {0, 0.472656f, 0.765625f, 0.972656f, 1}},
        {"EaseBounceInOut", [](Action* a) { return EaseBounceInOut::create(a); }, {0, 0.117188f, 0.5f, 0.882812f, 1}},
        {"EaseBezier 0 1 1 1", [](Action* a) { return EaseBezier::create(a, 0, 1, 1, 1); },
         {0, 0.578125f, 0.875f, 0.984375f, 1}},
        {"EaseBezier 0 0.2 0.9 1", [](Action* a) { return EaseBezier::create(a, 0, 0.2f, 0.9f, 1); },
         {0, 0.226562f, 0.5375f, 0.829688f, 1}},
    };
    RefPtr<Node> node = Node::create();
    for (const EaseRow& row : rows) {
        SCOPED_TRACE(row.name);
        // Lies outside all the curves, so an update that never reaches the inner action fails at
        // the first sample instead of passing as 0.
        float seen = -99;
        // Running from 0 to 1 makes the reported value equal to the eased time. The lambda writes
        // to a local of this iteration, which is why the easing is stopped before the iteration
        // ends.
        RefPtr<Action> ease = row.wrap(FloatAction::create(1, 0, 1, [&](float v) { seen = v; }));
        ASSERT_TRUE(ease);
        ease->start(node);
        for (int k = 0; k < 5; ++k) {
            // `update` takes a fraction of the duration and not a time step, so each sample is set
            // directly and no rounding adds up between them.
            static_cast<FiniteAction*>(ease.get())->update(k * 0.25f);
            EXPECT_NEAR(seen, row.at[k], 1e-4) << "t = " << k * 0.25f;
        }
        ease->stop();
    }
}

TEST_F(ActionTableTest, ColourAndOpacityReadANaNTimeAsZero) {
    // An easing rate from data can be NaN, and so is every eased time it gives inside (0, 1); a time
    // can also come in as NaN directly. The channels then read 0 instead of converting NaN to a byte.
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    // `want` is checked after a single step or update.
    struct NanRow {
        const char* name;
        std::function<Action*()> make;
        bool eased;  // stepped a quarter into the easing; otherwise updated at a NaN time
        Probe probe;
        Values want;
    };
    const NanRow rows[] = {
        {"FadeTo eased at a NaN rate", [] { return EaseIn::create(FadeTo::create(1, 100), kNaN); }, true, opacity,
         {0}},
        {"FadeIn eased at a NaN rate", [] { return EaseOut::create(FadeIn::create(1), kNaN); }, true, opacity, {0}},
        {"TintTo eased at a NaN rate", [] { return EaseInOut::create(TintTo::create(1, 10, 20, 30), kNaN); }, true,
         color, {0, 0, 0}},
        {"TintBy eased at a NaN rate", [] { return EaseIn::create(TintBy::create(1, 10, 0, -10), kNaN); }, true,
         color, {0, 0, 0}},
        {"FadeOut at a NaN time", [] { return FadeOut::create(1); }, false, opacity, {0}},
        {"TintTo at a NaN time", [] { return TintTo::create(1, 10, 20, 30); }, false, color, {0, 0, 0}},
    };
    for (const NanRow& row : rows) {
        SCOPED_TRACE(row.name);
        RefPtr<Node> node = Node::create();
        // Starting from 200 proves that the 0 expected later was written; a channel left untouched
        // would still read 200.
        node->setOpacity(200);
        node->setColor(Color3B(200, 200, 200));
        RefPtr<Action> a = row.make();
        ASSERT_TRUE(a);
        a->start(node);
        // A quarter of the 1 s duration lies strictly inside the curve, where raising 0.25 to a
        // NaN power gives NaN. At the ends this would not be certain.
        if (row.eased) a->step(0.25f);
        else static_cast<FiniteAction*>(a.get())->update(kNaN);
        expectValues(row.probe(node), row.want, "after the NaN");
        a->stop();
    }
}

TEST_F(ActionTableTest, CompositesAndEasingsRefuseMissingOrEndlessInnerActions) {
    testkit::LogCapture capture;
    // Has no finite end, so nothing could follow it in a sequence and an easing has no total time
    // to map onto its curve.
    RefPtr<Action> endless = RepeatForever::create(DelayTime::create(1));
    // A refused action comes back as null, so code that builds from data has to check the result
    // before using it.
    EXPECT_FALSE(Repeat::create(nullptr, 2));
    EXPECT_FALSE(RepeatForever::create(endless));
    EXPECT_FALSE(EaseIn::create(endless, 2));
    EXPECT_FALSE(EaseSineOut::create(nullptr));
    // A sequence leaves the endless child out and keeps the rest.
    RefPtr<Sequence> seq = Sequence::create({DelayTime::create(1), endless.get(), nullptr, DelayTime::create(2)});
    ASSERT_TRUE(seq);
    // Of the four entries the endless one and the null are dropped. The 1 s and 2 s delays remain,
    // which gives the total of 3 s.
    EXPECT_EQ(seq->actions().size(), 2u);
    EXPECT_FLOAT_EQ(seq->duration(), 3);
    EXPECT_TRUE(capture.contains("endless action left out"));
    EXPECT_TRUE(capture.contains("must be finite"));
}

TEST_F(ActionTableTest, EasedSequenceFollowsTheEasedTimeAcrossItsChildren) {
    // An easing drives its inner composite by time, not by steps: every child still starts and ends.
    RefPtr<Node> node = Node::create();
    int calls = 0;
    // The inner sequence lasts 2 s, with the zero-length call at the 1 s mark between the two
    // moves. At rate 2 the eased time is the square of the elapsed fraction.
    RefPtr<Action> a = EaseIn::create(
        Sequence::create({MoveBy::create(1, Vec2(10, 0)), CallFunc::create([&] { ++calls; }), MoveBy::create(1, Vec2(0, 10))}),
        2);
    a->start(node);
    // Half of the 2 s gives 0.5^2 = 0.25, which is 0.5 s of inner time, so the first move has
    // covered 5 of its 10 units.
    a->step(1);  // eased t = 0.25: a quarter of the way through the first move
    EXPECT_NEAR(node->position().x, 5, 1e-4);
    EXPECT_EQ(calls, 0);
    // 1.5 s of 2 s gives 0.75^2 = 0.5625, or 1.125 s of inner time. The first move is complete,
    // the call has fired, and the second move is 0.125 s in, at y = 1.25.
    a->step(0.5f);  // eased t = 0.5625: past the call, into the second move
    EXPECT_NEAR(node->position().x, 10, 1e-4);
    EXPECT_NEAR(node->position().y, 1.25f, 1e-4);
    EXPECT_EQ(calls, 1);
    // Reaches the end exactly. The call lies behind by now and must not fire again, so the count
    // stays at 1.
    a->step(0.5f);
    EXPECT_TRUE(a->isDone());
    EXPECT_NEAR(node->position().y, 10, 1e-4);
    EXPECT_EQ(calls, 1);
    a->stop();
}

}  // namespace
