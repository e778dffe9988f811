// Walking along a route frame by frame: the position, the segment, the view angle, the isometric
// speed, the guards against a speed that is not above 0, the finish; the choice of a view angle from
// a direction; a creep made as a copy of another taking over its place on the route; and a creep of
// the sample game walking its route in the state move.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "tests/support/BattleTest.h"
#include "tests/support/SampleAssetsTest.h"
#include "units/Mover.h"
#include "units/Unit.h"

namespace game {
namespace {

using engine::Vec2;

// A mover with the four views right, down, left and up, and a note of every report.
struct Walker {
    Walker() {
        mover.setAllowAngles({0, 90, 180, 270});
        mover.setAngleThresold(45);
        mover.setOnChangePosition([this](const Vec2& p, const Vec2&) { reports.push_back(p); });
        mover.setOnFinish([this] { ++finished; });
    }
    Mover mover;
    std::vector<Vec2> reports;
    int finished = 0;
};

class MoverTest : public testing_support::GameTest {};

TEST_F(MoverTest, ACreepWalksItsRouteFrameByFrameAndCutsTheCorners) {
    Walker w;
    w.mover.setVelocity(100);
    w.mover.setRoute({{0, 0}, {100, 0}, {100, -50}, {40, -50}});
    EXPECT_EQ(w.reports, std::vector<Vec2>{Vec2(0, 0)});
    EXPECT_EQ(w.mover.getCurrentAngle(), 0u);

    struct Frame {
        Vec2 position;
        unsigned angle;
        unsigned long segment;
    };
    // Frames of 0.25 s: 25 a frame across, 12.5 a frame down (engine y points up, so down is 90).
    // Within a step of a corner the mover heads for the next point at once; the last step overshoots
    // the end and finishes the route.
    const Frame frames[] = {
        {{25, 0}, 0, 1},           {{50, 0}, 0, 1},          {{75, 0}, 0, 1},          {{100, 0}, 0, 1},
        {{100, -12.5f}, 90, 2},    {{100, -25}, 90, 2},      {{100, -37.5f}, 90, 2},
        {{75.783f, -42.545f}, 180, 3}, {{51.565f, -47.591f}, 180, 3}, {{27.348f, -52.636f}, 180, 4},
    };
    int index = 0;
    for (const Frame& f : frames) {
        ++index;
        w.mover.update(0.25f);
        EXPECT_NEAR(w.mover.getPosition().x, f.position.x, 1e-3) << "frame " << index;
        EXPECT_NEAR(w.mover.getPosition().y, f.position.y, 1e-3) << "frame " << index;
        EXPECT_EQ(w.mover.getCurrentAngle(), f.angle) << "frame " << index;
        EXPECT_EQ(w.mover.getRouteCurrentSegment(), f.segment) << "frame " << index;
        EXPECT_EQ(w.finished, index == 10 ? 1 : 0) << "frame " << index;
    }
    EXPECT_EQ(w.reports.size(), 11u);
    EXPECT_EQ(w.reports.back(), w.mover.getPosition());
    // A finished route goes no further.
    w.mover.update(0.25f);
    EXPECT_EQ(w.reports.size(), 11u);
    EXPECT_EQ(w.finished, 1);
}

TEST_F(MoverTest, AcrossAtFullSpeedUpAndDownAtHalf) {
    struct Row {
        Vec2 to;
        float velocity;
        float rate;
        float covered;
    };
    const Row rows[] = {
        {{1000, 0}, 100, 1, 100},
        {{-1000, 0}, 100, 1, 100},
        {{0, 1000}, 100, 1, 50},
        {{0, -1000}, 100, 1, 50},
        // (|cos 45°| + 1) / 2 of the speed.
        {{1000, 1000}, 100, 1, 85.355f},
        // The rate scales the velocity (a slowing effect).
        {{1000, 0}, 100, 0.5f, 50},
        {{0, 1000}, 80, 1.5f, 60},
    };
    for (const Row& r : rows) {
        Walker w;
        w.mover.setVelocity(r.velocity);
        w.mover.setVelocityRate(r.rate);
        w.mover.setRoute({{0, 0}, r.to});
        for (int i = 0; i < 10; ++i) w.mover.update(0.1f);
        EXPECT_NEAR(w.mover.getPosition().length(), r.covered, 1e-2) << r.to.x << "," << r.to.y << " rate " << r.rate;
    }
}

TEST_F(MoverTest, NoSpeedNoStepAndNoReport) {
    struct Row {
        float velocity;
        float rate;
        float dt;
    };
    const Row rows[] = {{0, 1, 0.1f}, {100, 0, 0.1f}, {-100, 1, 0.1f}, {100, -1, 0.1f}, {100, 1, 0}, {100, 1, -0.1f},
                        {std::nanf(""), 1, 0.1f}, {INFINITY, 1, 0.1f}, {3e38f, 3e38f, 0.1f}};
    for (const Row& r : rows) {
        Walker w;
        w.mover.setVelocity(r.velocity);
        w.mover.setVelocityRate(r.rate);
        w.mover.setRoute({{0, 0}, {100, 0}});
        w.mover.update(r.dt);
        EXPECT_EQ(w.mover.getPosition(), Vec2(0, 0)) << r.velocity << " x " << r.rate << " dt " << r.dt;
        EXPECT_EQ(w.reports.size(), 1u) << r.velocity << " x " << r.rate << " dt " << r.dt;
        EXPECT_EQ(w.mover.getRouteCurrentSegment(), 0u);
        EXPECT_EQ(w.finished, 0);
    }
}

TEST_F(MoverTest, ShortAndEmptyRoutes) {
    // One point: the mover jumps there, turning towards it; the first step finds it at distance 0,
    // stays, reports and finishes.
    Walker one;
    one.mover.setVelocity(100);
    one.mover.setLocation({0, 100});
    one.mover.setRoute({{0, 0}});
    EXPECT_EQ(one.mover.getCurrentAngle(), 90u);
    EXPECT_EQ(one.reports, (std::vector<Vec2>{{0, 100}, {0, 0}}));
    one.mover.update(0.1f);
    EXPECT_EQ(one.reports, (std::vector<Vec2>{{0, 100}, {0, 0}, {0, 0}}));
    EXPECT_EQ(one.finished, 1);

    // An empty route finishes from setRoute itself and reports nothing.
    Walker none;
    none.mover.setVelocity(100);
    none.mover.setRoute({});
    EXPECT_EQ(none.finished, 1);
    EXPECT_TRUE(none.reports.empty());
    none.mover.update(0.1f);
    EXPECT_EQ(none.finished, 1);

    // Two points on one spot give no first direction: only the way there turns the mover (up).
    Walker still;
    still.mover.setCurrentAngle(90);
    still.mover.setRoute({{0, 5}, {0, 5}});
    EXPECT_EQ(still.mover.getCurrentAngle(), 270u);
}

TEST_F(MoverTest, AViewAngleIsChosenFromTheDirection) {
    // Directions in the engine's axes (y up): (1, -1) points right and down, 45 degrees clockwise.
    const float c10 = std::cos(10 * static_cast<float>(M_PI) / 180);
    const float s10 = std::sin(10 * static_cast<float>(M_PI) / 180);
    struct Row {
        std::vector<unsigned> angles;
        unsigned threshold;
        Vec2 direction;
        unsigned after;
    };
    const Row rows[] = {
        {{0, 90, 180, 270}, 45, {c10, -s10}, 0},   // 10
        {{0, 90, 180, 270}, 45, {c10, s10}, 0},    // 350: the sector of 0 wraps round
        {{0, 90, 180, 270}, 45, {0, 1}, 270},      // up
        {{0, 90, 180, 270}, 45, {1, -1}, 77},      // 45, on a border: no view, the angle stays
        {{0, 180}, 90, {0, -1}, 77},               // straight down, between the two views
        {{0, 180}, 90, {-s10, -c10}, 180},         // 100
        {{90, 0}, 90, {1, -1}, 90},                // both hold 45: the first in list order wins
        {{0, 90}, 0, {1, 0}, 77},                  // no width: nothing matches
        {{}, 45, {1, 0}, 77},                      // no views
    };
    for (const Row& r : rows) {
        Mover m;
        m.setAllowAngles(r.angles);
        m.setAngleThresold(r.threshold);
        m.setCurrentAngle(77);
        m.setDirection(r.direction);
        EXPECT_EQ(m.getCurrentAngle(), r.after) << r.direction.x << "," << r.direction.y << " / " << r.threshold;
        m.setDirection({0, 0});
        EXPECT_EQ(m.getCurrentAngle(), r.after) << "the zero vector";
    }
    // Without views the angle is 0 for ever.
    Walker bare;
    bare.mover.setAllowAngles({});
    bare.mover.setVelocity(100);
    bare.mover.setRoute({{0, 0}, {0, 100}, {-100, 100}});
    for (int i = 0; i < 10; ++i) bare.mover.update(0.5f);
    EXPECT_EQ(bare.mover.getCurrentAngle(), 0u);
    EXPECT_EQ(bare.finished, 1);
}

TEST_F(MoverTest, TheDescriptionsViewsAndARandomOne) {
    struct Row {
        const char* xml;
        std::vector<unsigned> angles;
        unsigned threshold;
    };
    const Row rows[] = {
        {R"(<mover><params><thresold value="45.7"/><allowangles value="0,90,180,270"/></params></mover>)",
         {0, 90, 180, 270}, 45},
        {R"(<mover><params><allowangles value="-90,450"/></params></mover>)", {270, 90}, 30},
        {R"(<mover><params><thresold value="-5"/></params></mover>)", {10}, 0},
        {R"(<mover/>)", {10}, 30},
    };
    for (const Row& r : rows) {
        Mover m;
        m.setAllowAngles({10});
        m.setAngleThresold(30);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(r.xml));
        m.load(doc.document_element());
        EXPECT_EQ(m.getAllowAngles(), r.angles) << r.xml;
        EXPECT_EQ(m.getAngleThresold(), r.threshold) << r.xml;
    }

    // A random view is one of the views, the same ones again from the same seed; 0 without views.
    Mover m;
    m.setAllowAngles({0, 90, 180, 270});
    auto draw = [&m] {
        engine::Random::shared().csrand(7);
        std::vector<float> out;
        for (int i = 0; i < 20; ++i) out.push_back(m.getRandomAngle());
        return out;
    };
    const std::vector<float> first = draw();
    EXPECT_EQ(draw(), first);
    for (float a : first) EXPECT_TRUE(a == 0 || a == 90 || a == 180 || a == 270) << a;
    m.filterAlowedAngles({180, 0, 45});
    EXPECT_EQ(m.getAllowAngles(), (std::vector<unsigned>{0, 180}));
    m.filterAlowedAngles({});
    EXPECT_EQ(m.getAllowAngles(), (std::vector<unsigned>{0, 180}));
    EXPECT_EQ(Mover().getRandomAngle(), 0);
}

TEST_F(MoverTest, TheSegmentPercentIsARatioOfSquaresAndPacesAGroup) {
    Walker w;
    w.mover.setVelocity(100);
    EXPECT_EQ(w.mover.getRouteCurrentSegmentPercent(), 0);
    w.mover.setRoute({{0, 0}, {100, 0}, {200, 0}, {300, 0}});
    EXPECT_EQ(w.mover.getRouteCurrentSegmentPercent(), 0);  // not yet on a segment
    for (int i = 0; i < 2; ++i) w.mover.update(0.25f);
    EXPECT_EQ(w.mover.getRouteCurrentSegment(), 1u);
    EXPECT_FLOAT_EQ(w.mover.getRouteCurrentSegmentPercent(), 0.25f);  // half way: (50/100)^2

    // Behind the segment it is asked to keep pace with it speeds up by 1.1, ahead it slows down;
    // the value handed in is not used.
    struct Row {
        unsigned long target;
        float velocity;
    };
    const Row rows[] = {{3, 110}, {1, 100}, {0, 100 / 1.1f}};
    for (const Row& r : rows) {
        w.mover.setVelocity(100);
        w.mover.setRouteCurrentSegment(r.target, false);
        w.mover.setRouteCurrentSegmentPercent(0.99f);
        EXPECT_FLOAT_EQ(w.mover.getVelocity(), r.velocity) << r.target;
        EXPECT_EQ(w.mover.getRouteCurrentSegment(), 1u);
    }
    // Before the route starts or after it ends nothing changes.
    Mover idle;
    idle.setVelocity(100);
    idle.setRouteCurrentSegment(5, false);
    idle.setRouteCurrentSegmentPercent(0);
    EXPECT_EQ(idle.getVelocity(), 100);
    // A segment of no length is walked at once.
    Walker flat;
    flat.mover.setRoute({{0, 0}, {0, 0}, {10, 0}});
    flat.mover.setRouteCurrentSegment(1, true);
    EXPECT_EQ(flat.mover.getRouteCurrentSegmentPercent(), 0);
}

TEST_F(MoverTest, ACopyStartsAtTheStartOfItsSourcesSegment) {
    const std::vector<Vec2> route{{0, 0}, {100, 0}, {200, 0}, {200, 100}};
    Walker source;
    source.mover.setVelocity(100);
    source.mover.setRoute(route);
    for (int i = 0; i < 6; ++i) source.mover.update(0.25f);
    ASSERT_EQ(source.mover.getRouteCurrentSegment(), 2u);
    ASSERT_EQ(source.mover.getPosition(), Vec2(150, 0));

    // The copy as a battle event makes it: the source's route, placed where the source stands, its
    // segment taken over (also as the one to keep pace with) and its progress handed in, which
    // changes nothing: the copy walks the rest of the segment from where it stands.
    Walker copy;
    copy.mover.setVelocity(100);
    copy.mover.setRoute(route);
    copy.mover.setLocation(source.mover.getPosition());
    copy.mover.setRouteCurrentSegment(source.mover.getRouteCurrentSegment(), true);
    copy.mover.setRouteCurrentSegmentPercent(source.mover.getRouteCurrentSegmentPercent());
    EXPECT_EQ(copy.mover.getRouteCurrentSegment(), 2u);
    EXPECT_EQ(copy.mover.getVelocity(), 100);
    EXPECT_FLOAT_EQ(copy.mover.getRouteCurrentSegmentPercent(), 0.25f);
    // From then on the two walk together to the end.
    while (!source.finished) {
        source.mover.update(0.25f);
        copy.mover.update(0.25f);
        EXPECT_EQ(copy.mover.getPosition(), source.mover.getPosition());
        EXPECT_EQ(copy.mover.getRouteCurrentSegment(), source.mover.getRouteCurrentSegment());
    }
    EXPECT_EQ(copy.finished, 1);
}

// --- a unit walking ---

class WalkingUnitTest : public testing_support::BasicSampleAssetsTest<testing_support::BattleTest> {};

TEST_F(WalkingUnitTest, TheSampleScoutWalksItsRouteAndStopsAtItsEnd) {
    IntrusivePtr<Unit> scout = Unit::create(nullptr, "ini/units/scout.xml");
    ASSERT_TRUE(scout);
    scout->getMover().setRoute({{0, 200}, {140, 200}, {140, 130}});
    EXPECT_EQ(scout->position(), Vec2(0, 200));
    EXPECT_EQ(scout->localZOrder(), -200);
    scout->move();
    ASSERT_EQ(scout->currentStateName(), "move");
    struct Frame {
        Vec2 position;
        unsigned angle;
        const char* state;
    };
    // 70 a second across; down the screen at half speed, and drawn over what stands higher.
    const Frame frames[] = {
        {{70, 200}, 0, "move"},
        {{140, 200}, 0, "move"},
        {{140, 165}, 90, "move"},
        {{140, 130}, 90, "stop"},
    };
    for (const Frame& f : frames) {
        scout->update(1.0f);
        EXPECT_EQ(scout->position(), f.position);
        EXPECT_EQ(scout->localZOrder(), -static_cast<int>(f.position.y));
        EXPECT_EQ(scout->getMover().getCurrentAngle(), f.angle);
        EXPECT_EQ(scout->currentStateName(), f.state);
    }
    EXPECT_TRUE(scout->getMoveFinished());
    // Standing, it goes nowhere.
    scout->update(1.0f);
    EXPECT_EQ(scout->position(), Vec2(140, 130));
}

TEST_F(WalkingUnitTest, AWalkingCreepRunsItsRotationEvents) {
    struct Row {
        const char* events;
        std::vector<std::string> marks;
    };
    const Row rows[] = {
        // Placed on its route (0), its view forgotten when it starts walking (0 again), down (90).
        {R"(<e name="on_rotate0"><record mark="r0"/></e><e name="on_rotate90"><record mark="r90"/></e>)",
         {"r0", "r0", "r90"}},
        // While it walks, the turn "from idle" is tried first.
        {R"(<e name="on_rotate0"><record mark="r0"/></e><e name="on_rotate90"><record mark="r90"/></e>
            <e name="on_rotate_from_idle90"><record mark="idle90"/></e>)",
         {"r0", "r0", "idle90"}},
    };
    for (const Row& r : rows) {
        IntrusivePtr<Unit> creep = fromXml(R"(name="c" velocity="100")",
                                           std::string("<events>") + r.events + R"(</events>
            <mover><params><thresold value="45"/><allowangles value="0,90,180,270"/></params></mover>
            <machine_unit><transitions><sleep move="move"/><move stop="stop"/></transitions></machine_unit>)");
        testing_support::journal().clear();
        creep->getMover().setRoute({{0, 0}, {50, 0}, {50, -50}});
        creep->move();
        for (int i = 0; i < 6; ++i) creep->update(0.25f);
        EXPECT_EQ(testing_support::journal(), r.marks);
        EXPECT_EQ(creep->currentStateName(), "stop");
        EXPECT_EQ(creep->getAngle(), -1);  // forgotten when it stops
    }
}

}  // namespace
}  // namespace game
