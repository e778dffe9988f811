// The unstoppable unit keeps walking its route whatever its machine does; the fading unit pulses its
// colour towards the colour of the effect it shows and shows that effect's node.

#include <string>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/testkit/LogCapture.h"
#include "tests/support/BattleTest.h"
#include "units/UnitUnstoppable.h"
#include "units/UnitWithFadeEffects.h"

namespace game {
namespace {

class UnstoppableAndFadingTest : public testing_support::BattleTest {
protected:
    template <class T>
    static IntrusivePtr<T> made(const std::string& attributes, const std::string& body = {}) {
        const std::string text = "<unit " + attributes + ">" + body + "</unit>";
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text.c_str())) << text;
        IntrusivePtr<T> unit = T::create();
        pugi::xml_node root = doc.document_element();
        unit->load(root);
        return unit;
    }
    // Fire, ice or electro running on the unit for the time, with the amount.
    static void burn(Unit& unit, float fire, float ice, float electro, float time = 5) {
        qxEffect& e = unit.getEffect();
        e.fireAmount = fire;
        e.fireTimeLeft = fire > 0 ? time : 0;
        e.iceAmount = ice;
        e.iceTimeLeft = ice > 0 ? time : 0;
        e.electroAmount = electro;
        e.electroTimeLeft = electro > 0 ? time : 0;
    }
};

// It walks its route while its machine fires and recharges, and stops only at the route's end.
TEST_F(UnstoppableAndFadingTest, AnUnstoppableUnitWalksWhileItFires) {
    IntrusivePtr<UnitUnstoppable> unit = made<UnitUnstoppable>(
        R"(unittype="unstoppable" velocity="100")", R"(<machine_unit><params><state_readyfire charge_volume="1" delay="0.5"/>
          <state_charging duration="0.5"/></params><transitions><sleep move="move"/><move seetarget="readyfire"/>
          <readyfire charge="charging"/><charging ready="readyfire"/><move stop="stop"/><readyfire stop="stop"/>
          <charging stop="stop"/></transitions></machine_unit>)");
    unit->moveByRoute({{0, 0}, {300, 0}});
    unit->update(0.01f);
    ASSERT_EQ(unit->currentStateName(), "move");
    EXPECT_TRUE(unit->isMoving());
    unit->push_event(MachineUnit::event_seetarget);
    float x = unit->position().x;
    for (int i = 0; i < 10; ++i) {
        unit->update(0.1f);
        EXPECT_NE(unit->currentStateName(), "move") << i;
        EXPECT_GT(unit->position().x, x) << i;
        x = unit->position().x;
    }
    for (int i = 0; i < 40; ++i) unit->update(0.1f);
    EXPECT_FALSE(unit->isMoving());
    EXPECT_TRUE(unit->getMoveFinished());
    EXPECT_EQ(unit->currentStateName(), "stop");
    x = unit->position().x;
    unit->update(0.5f);
    EXPECT_FLOAT_EQ(unit->position().x, x);
}

// One effect: the colour goes from white to the effect's colour in half a second and back in the
// other half, and the effect's node shows. A unit that resists the effect does not pulse.
TEST_F(UnstoppableAndFadingTest, AFadingUnitPulsesTheColourOfItsEffect) {
    const std::string nodes = R"(<node name="effects" type="node"><node name="fire" type="node"/><node name="freeze" type="node"/>
        <node name="electro" type="node"/></node>)";
    struct Row {
        const char* what;
        float fire, ice, electro, fireResist;
        engine::Color3B half;
        const char* node;
    };
    const Row rows[] = {
        {"fire", 3, 0, 0, 1, {255, 0, 0}, "effects/fire"},
        {"ice", 0, 3, 0, 1, {0, 255, 255}, "effects/freeze"},
        {"electro", 0, 0, 3, 1, {255, 255, 0}, "effects/electro"},
        {"resisted fire", 3, 0, 0, 2, {255, 255, 255}, nullptr},
    };
    for (const Row& r : rows) {
        IntrusivePtr<UnitWithFadeEffects> unit =
            made<UnitWithFadeEffects>(R"(color_fire="" color_ice="" color_electro="")", nodes);
        unit->getEffect().fireResist = r.fireResist;
        burn(*unit, r.fire, r.ice, r.electro);
        unit->update(0.25f);
        const engine::Color3B quarter = unit->color();
        EXPECT_EQ(quarter.r, static_cast<uint8_t>((1 + 0.5f * (r.half.r / 255.0f - 1)) * 255)) << r.what;
        EXPECT_EQ(quarter.g, static_cast<uint8_t>((1 + 0.5f * (r.half.g / 255.0f - 1)) * 255)) << r.what;
        unit->update(0.25f);
        EXPECT_EQ(unit->color(), r.half) << r.what;
        unit->update(0.5f);
        EXPECT_EQ(unit->color(), engine::Color3B::White) << r.what;
        for (const char* path : {"effects/fire", "effects/freeze", "effects/electro"}) {
            engine::Node* node = unit->getChildByPath(path);
            ASSERT_TRUE(node) << path;
            EXPECT_EQ(node->isVisible(), r.node && std::string(r.node) == path) << r.what << " " << path;
        }
        // Over: white, nothing shown.
        burn(*unit, 0, 0, 0);
        unit->update(0.25f);
        EXPECT_EQ(unit->color(), engine::Color3B::White) << r.what;
        EXPECT_FALSE(unit->getFireShown() || unit->getIceShown() || unit->getElectroShown()) << r.what;
    }
}

// Two effects at once: fire for about its first second, then ice for as long as it lasts.
TEST_F(UnstoppableAndFadingTest, FireShowsFirstThenIceHoldsTheTurn) {
    IntrusivePtr<UnitWithFadeEffects> unit = made<UnitWithFadeEffects>(R"(color_fire="" color_ice="")");
    burn(*unit, 2, 2, 0, 10);
    unit->update(0.5f);
    EXPECT_TRUE(unit->getFireShown());
    unit->update(0.6f);
    unit->update(0.1f);
    EXPECT_FALSE(unit->getFireShown());
    EXPECT_TRUE(unit->getIceShown());
    for (int i = 0; i < 30; ++i) unit->update(0.1f);
    EXPECT_TRUE(unit->getIceShown());
    // Without ice, electro takes over from fire.
    burn(*unit, 2, 0, 2, 10);
    unit->update(0.1f);
    EXPECT_TRUE(unit->getElectroShown());
}

// The colours: black until set, an empty value gives red, cyan and yellow, six hex digits their
// colour; any other text is logged.
TEST_F(UnstoppableAndFadingTest, FadingColoursFromTheirProperties) {
    IntrusivePtr<UnitWithFadeEffects> unset = made<UnitWithFadeEffects>("");
    EXPECT_EQ(unset->getFireColor(), engine::Color3B::Black);
    EXPECT_EQ(unset->getIceColor(), engine::Color3B::Black);
    EXPECT_EQ(unset->getElectroColor(), engine::Color3B::Black);
    engine::testkit::LogCapture log;
    IntrusivePtr<UnitWithFadeEffects> set =
        made<UnitWithFadeEffects>(R"(color_fire="" color_ice="102030" color_electro="red")");
    EXPECT_EQ(set->getFireColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(set->getIceColor(), engine::Color3B(0x10, 0x20, 0x30));
    EXPECT_TRUE(log.contains("red"));
}

}  // namespace
}  // namespace game
