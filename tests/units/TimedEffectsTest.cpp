// Timed effects over time: a hit leaves fire, ice, electricity, poison or a slowing on its victim,
// which the victim's own step counts down frame by frame, taking the damage of each frame and the
// speed factor from it; stronger and longer effects win over weaker ones, and a unit that dies of
// its burning is reported once, with its attacker as the killer.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/BattleTest.h"
#include "units/qxEffect.h"

namespace game {
namespace {

using testing_support::BattleTest;

class TimedEffectsTest : public BattleTest {};

// A board that notes the kills it hears of.
class KillBoard : public GameBoard {
public:
    void onKill(Unit* killer, Unit* victim) override {
        kills.push_back((killer ? killer->name() : std::string("-")) + " killed " + victim->name());
    }
    std::vector<std::string> kills;
};

// One hit of an attacker whose "effects" give the row's values, then the victim's step in frames of
// 0.1 s: its health after 1 s and after 4 s (every effect over), and its speed factor at 1 s and at
// the end.
TEST_F(TimedEffectsTest, EachEffectRunsItsTimeAtItsRate) {
    struct Row {
        const char* what;
        const char* positive;  // the attacker's given effects
        const char* victim;    // the body of the victim's file (its resistances, a skill)
        float afterOneSecond;
        float atEnd;
        float slowAtOneSecond;
    };
    const std::string fireResist2 = R"(<effects><positive fireResist="2"/></effects>)";
    // Each frame counts the time down before it takes its damage: an effect of T seconds burns for
    // T - 0.1 s in frames of 0.1 s.
    const Row rows[] = {
        {"fire 10 a second for 3 s", R"(fireRate="10" fireTime="3")", "", 90, 71, 1},
        {"fire resistance 2 halves the rate", R"(fireRate="10" fireTime="3")", fireResist2.c_str(), 95, 85.5f, 1},
        {"a fire resistance of 0 divides nothing", R"(fireRate="10" fireTime="3")",
         R"(<effects><positive fireResist="0"/></effects>)", 90, 71, 1},
        {"ice 4 a second for 2 s", R"(iceRate="4" iceTime="2")", "", 96, 92.4f, 1},
        {"ice resistance 4", R"(iceRate="4" iceTime="2")", R"(<effects><positive iceResist="4"/></effects>)", 99,
         98.1f, 1},
        {"electricity 20 for 0.5 s", R"(electroRate="20" electroTime="0.5")", "", 92, 92, 1},
        {"electro resistance 2", R"(electroRate="20" electroTime="0.5")",
         R"(<effects><positive electroResist="2"/></effects>)", 96, 96, 1},
        // Poison knows no resistance.
        {"poison 5 for 2 s", R"(poitonRate="5" poitonTime="2")", R"(<effects><positive fireResist="3"/></effects>)", 95,
         90.5f, 1},
        {"slowing to half for 2 s, then full speed", R"(velocityRate="0.5" velocityTime="2")", "", 100, 100, 0.5f},
        {"a slowing without its time slows nobody", R"(velocityRate="0.5")", "", 100, 100, 1},
        {"armour stops the hit, not the fire", R"(damage="3" fireRate="10" fireTime="1")",
         R"(<effects><positive armor="5"/></effects>)", 91, 91, 1},
        {"damage less armour, then the fire", R"(damage="8" fireRate="10" fireTime="1")",
         R"(<effects><positive armor="5"/></effects>)", 88, 88, 1},
        // The hit itself turns the shield on (a counter of one hit): the burning is halved.
        {"a shield halves the burning too", R"(fireRate="10" fireTime="3")",
         R"(<skills><skillcounter damage="1" skilltype="shield" skillvalue="0.5"/></skills>)", 95, 85.5f, 1},
    };
    for (const Row& r : rows) {
        IntrusivePtr<Unit> attacker =
            fromXml(R"(name="attacker")", std::string("<effects><positive ") + r.positive + "/></effects>");
        IntrusivePtr<Unit> victim = fromXml(R"(name="victim" health="100" velocity="50")", r.victim);
        victim->applyDamage(attacker.get(), 1, false);
        for (int i = 0; i < 10; ++i) victim->update(0.1f);
        EXPECT_NEAR(victim->getCurrentHealth(), r.afterOneSecond, 0.01f) << r.what;
        EXPECT_FLOAT_EQ(victim->getMover().getVelocityRate(), r.slowAtOneSecond) << r.what;
        for (int i = 0; i < 30; ++i) victim->update(0.1f);
        EXPECT_NEAR(victim->getCurrentHealth(), r.atEnd, 0.01f) << r.what;
        EXPECT_FLOAT_EQ(victim->getMover().getVelocityRate(), 1) << r.what;
        const qxEffect& e = victim->getEffect();
        EXPECT_EQ(e.fireAmount + e.iceAmount + e.electroAmount + e.poisonAmount, 0) << r.what << ": amounts end";
        EXPECT_FLOAT_EQ(victim->getEffect().computeMoveVelocityRate(), 1) << r.what;
    }
}

// What the record holds while an effect runs and after: the amounts of fire, ice and electricity
// received, a weaker second hit that changes nothing, a stronger one that takes over, and the
// strongest slowing that stays for a later, milder hit.
TEST_F(TimedEffectsTest, HitsStackToTheStrongestAndTheLongest) {
    IntrusivePtr<Unit> strong =
        fromXml(R"(name="strong")", R"(<effects><positive fireRate="10" fireTime="3" iceRate="2" iceTime="1"
                                        electroRate="6" electroTime="1" velocityRate="0.5" velocityTime="2"/></effects>)");
    IntrusivePtr<Unit> weak = fromXml(R"(name="weak")", R"(<effects><positive fireRate="4" fireTime="1"
                                        velocityRate="0.8" velocityTime="4"/></effects>)");
    IntrusivePtr<Unit> victim = fromXml(R"(name="victim" health="1000" velocity="10")",
                                        R"(<effects><positive fireResist="2"/></effects>)");
    victim->applyDamage(strong.get(), 1, false);
    const qxEffect& e = victim->getEffect();
    EXPECT_FLOAT_EQ(e.fireAmount, 15);
    EXPECT_FLOAT_EQ(e.iceAmount, 2);
    EXPECT_FLOAT_EQ(e.electroAmount, 6);
    EXPECT_FLOAT_EQ(e.fireRateReceived, 5);
    EXPECT_FLOAT_EQ(e.fireTimeLeft, 3);

    victim->update(1.0f);
    victim->applyDamage(weak.get(), 1, false);
    // The weaker fire keeps the rate of 5 and the 2 s left; the amount still grows by the weak hit.
    EXPECT_FLOAT_EQ(e.fireRateReceived, 5);
    EXPECT_FLOAT_EQ(e.fireTimeLeft, 2);
    EXPECT_FLOAT_EQ(e.fireAmount, 17);
    // The milder slowing brings its longer time but keeps the half speed.
    EXPECT_FLOAT_EQ(e.velocityMoveTimeLeft, 4);
    EXPECT_FLOAT_EQ(e.computeMoveVelocityRate(), 0.5f);
    // Ice and electricity ran out with their time: their amounts are gone, fire burns on.
    EXPECT_EQ(e.iceAmount, 0);
    EXPECT_EQ(e.electroAmount, 0);
    EXPECT_GT(e.fireAmount, 0);

    // After every effect ran out the strongest values stay in the record, without effect.
    for (int i = 0; i < 5; ++i) victim->update(1.0f);
    EXPECT_EQ(e.fireAmount, 0);
    EXPECT_FLOAT_EQ(e.computeMoveVelocityRate(), 1);
    EXPECT_FLOAT_EQ(e.velocityMoveRate, 0.5f);
    // A later mild slowing runs at the strongest rate received before.
    victim->applyDamage(weak.get(), 1, false);
    EXPECT_FLOAT_EQ(e.computeMoveVelocityRate(), 0.5f);

    // clear ends every running effect.
    victim->getEffect().clear();
    EXPECT_FLOAT_EQ(e.computeMoveVelocityRate(), 1);
    EXPECT_EQ(e.computeExtendedDamage(1), 0);
}

// A creep that burns to death is reported once, its attacker the killer, and its health goes on
// below 0 without a second report; a unit whose damage is not computed takes none.
TEST_F(TimedEffectsTest, AUnitThatDiesUnderItsBurningIsReportedOnce) {
    IntrusivePtr<KillBoard> kb = make_intrusive<KillBoard>();
    IntrusivePtr<Unit> attacker = fromXml(R"(name="torch")", R"(<effects><positive fireRate="10" fireTime="3"/></effects>)");
    IntrusivePtr<Unit> victim = fromXml(R"(name="victim" health="5")", "", kb.get());
    victim->applyDamage(attacker.get(), 1, false);
    EXPECT_TRUE(kb->kills.empty());
    for (int i = 0; i < 20; ++i) victim->update(0.1f);
    EXPECT_EQ(kb->kills, std::vector<std::string>{"torch killed victim"});
    EXPECT_LT(victim->getCurrentHealth(), -5);
    EXPECT_GT(victim->getEffect().fireAmount, 0);

    IntrusivePtr<Unit> immune = fromXml(R"(name="immune" health="5")", "", kb.get());
    immune->setIsComputeDamage(false);
    immune->applyDamage(attacker.get(), 1, false);
    for (int i = 0; i < 20; ++i) immune->update(0.1f);
    EXPECT_FLOAT_EQ(immune->getCurrentHealth(), 5);
}

// Data faults of an "effects" element: a value that is no number keeps the default; a missing
// element gives the defaults of every field, a velocity time of 0 among them.
TEST_F(TimedEffectsTest, AnEffectsElementReadsEveryFieldWithItsDefault) {
    qxEffect e;
    EXPECT_FLOAT_EQ(e.velocityTime, 1);
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<effects><positive damage="nan" fireRate="x7" fireResist="inf" poitonRate="2"/>
                                   <negative velocityMoveRate="0.3"/></effects>)"));
    e.load(doc.document_element());
    EXPECT_EQ(e.damage, 0);
    EXPECT_FLOAT_EQ(e.fireResist, 1);
    EXPECT_FLOAT_EQ(e.poisonRate, 2);
    EXPECT_FLOAT_EQ(e.velocityTime, 0);
    EXPECT_FLOAT_EQ(e.velocityMoveRate, 0.3f);
    EXPECT_FLOAT_EQ(e.getPureDamage(), 0);
    e.poisonTime = 3;
    EXPECT_FLOAT_EQ(e.getPureDamage(), 6);
    // A copy keeps its own owner.
    IntrusivePtr<Unit> owner = fromXml(R"(name="owner")");
    qxEffect mine(owner.get());
    mine.copyFrom(e);
    EXPECT_EQ(mine.getUnit(), owner.get());
    EXPECT_FLOAT_EQ(mine.poisonTime, 3);
}

}  // namespace
}  // namespace game
