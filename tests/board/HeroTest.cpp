// Heroes on a small board over the sample's data: their level and skill levels scale them, they
// regenerate, start their active skill where they stand, and come back to life after their death
// state while their icon watches the health refill. Bad values in their files are logged and left.

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/testkit/LogCapture.h"
#include "tests/support/SampleBattleTest.h"
#include "units/Hero.h"
#include "units/HeroExp.h"
#include "units/UnitActiveSkillRunTasks.h"

namespace game {
namespace {

using testing_support::journal;

// A machine a hero can walk, stand, fight and die with.
constexpr char kMachine[] = R"(<machine_unit><params><state_death duration="1"/></params><transitions>
    <sleep move="move"/><sleep die="death"/><move stop="stop"/><move die="death"/><stop move="move"/>
    <stop die="death"/><death stop="stop"/></transitions></machine_unit>)";

class HeroTest : public testing_support::SampleBattleTest {
protected:
    // A hero of the text (the attributes of its root and the body inside it), on the board, not added.
    IntrusivePtr<Hero> hero(const std::string& attributes, const std::string& body) {
        const std::string text = "<unit " + attributes + ">" + body + "</unit>";
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text.c_str())) << text;
        IntrusivePtr<Hero> made = Hero::create();
        made->setGameBoard(board.get());
        pugi::xml_node root = doc.document_element();
        made->load(root);
        return made;
    }
    bool inParty(const IntrusivePtr<Unit>& unit) const {
        const auto& others = board->getAllUnits().at(GameBoard::UnitParty::others);
        return std::find(others.begin(), others.end(), unit) != others.end();
    }
};

// The skill levels decide which skills stay; the rate skills that stay scale the hero; its level
// comes from its experience when not given. A skill needing a hero skill the hero has no level for
// stays as it is, logged.
TEST_F(HeroTest, SkillLevelsAndTheLevelScaleTheHero) {
    const std::string skills = R"(<effects><positive damage="10" fireRate="2" armor="2"/></effects><skills>
        <rateparameter parameter="health" rate="1.5" add="10" unitskill="0" unitskilllevel="2"/>
        <rateparameter parameter="damage" rate="5" add="5" unitskill="2" unitskilllevel="2"/>
        <rateparameter parameter="damage" rate="1.2" add="0.1" unitskill="2" unitskilllevel="1"/>
        <rateparameter parameter="critical" rate="2" add="0.05"/>
        <rateparameter parameter="armor" rate="3" unitskill="9" unitskilllevel="0"/>
        <rateparameter parameter="speed" rate="9"/>
      </skills>)";
    engine::testkit::LogCapture log;
    IntrusivePtr<Hero> h = hero(R"(name="hero7" unittype="hero" health="200" critical="0.1")", skills);
    ASSERT_EQ(h->getSkills().size(), 6u);
    h->initSkills({2, 0, 1}, 3);
    EXPECT_EQ(h->getLevel(), 3u);
    EXPECT_EQ(h->getSkills().size(), 5u);
    EXPECT_FLOAT_EQ(h->getHealth(), 310);
    EXPECT_FLOAT_EQ(h->getDefaultHealth(), 310);
    EXPECT_FLOAT_EQ(h->getCurrentHealth(), 310);
    EXPECT_FLOAT_EQ(h->getEffect().damage, 13);
    EXPECT_FLOAT_EQ(h->getEffect().fireRate, 2.6f);
    EXPECT_FLOAT_EQ(h->getCriticalChance(), 0.25f);
    EXPECT_FLOAT_EQ(h->getEffect().armor, 6);
    EXPECT_TRUE(log.contains("hero7")) << "the skill needing hero skill 9 is logged";

    // The level from the stored experience (thresholds 0, 100, 300, 600: 150 is level 2), the skill
    // levels stored (none yet: five zeros, so the skills needing level 2 and 1 go).
    HeroExp::shared()->setEXP("hero7", 150, false);
    IntrusivePtr<Hero> stored = hero(R"(name="hero7" unittype="hero" health="200")", skills);
    stored->initSkills({}, -1);
    EXPECT_EQ(stored->getLevel(), 2u);
    EXPECT_EQ(stored->getSkills().size(), 3u);
    EXPECT_FLOAT_EQ(stored->getHealth(), 200);
}

// The active skills follow the hero's stored skill levels, whatever levels the board passes in.
TEST_F(HeroTest, ActiveSkillsFollowTheStoredSkillLevels) {
    HeroExp::shared()->setSkills("hero7", {0, 0, 0, 1, 2});
    engine::testkit::LogCapture log;
    IntrusivePtr<Hero> h = hero(R"(name="hero7" unittype="hero")", R"(<active_skills>
        <active_skill_run_tasks duration="1" unitskill="4" unitskilllevel="1"/>
        <active_skill_run_tasks duration="2" unitskill="4" unitskilllevel="2"/>
        <active_skill_run_tasks duration="3" unitskill="x" unitskilllevel="2"/>
        <fireball/>
      </active_skills>)");
    ASSERT_EQ(h->getActiveSkills().size(), 3u);
    EXPECT_TRUE(log.contains("fireball")) << "an unknown kind of active skill is logged";
    h->initSkills({0, 0, 0, 0, 1}, 1);
    EXPECT_EQ(h->getActiveSkills().size(), 2u);
    EXPECT_TRUE(log.contains("\"x\""));

    h->removeActiveSkill(h->getActiveSkills().back());
    EXPECT_EQ(h->getActiveSkills().size(), 1u);
    h->removeActiveSkill(nullptr);
    EXPECT_EQ(h->getActiveSkills().size(), 1u);
}

// The player's skill: without an active skill nothing happens; with one the hero stops where it
// stands, makes that point its base and starts the skill, which holds it: it takes no targets and
// refuses orders while it lasts.
TEST_F(HeroTest, TheActiveSkillStopsTheHeroWhereItStands) {
    IntrusivePtr<Hero> plain = hero(R"(unittype="hero" velocity="100")", kMachine);
    plain->setPosition({100, 100});
    plain->getMover().setRoute({{100, 100}, {500, 100}});
    plain->move();
    plain->activateSkill();
    EXPECT_EQ(plain->currentStateName(), "move");

    IntrusivePtr<Hero> h = hero(R"(unittype="hero" velocity="100")", std::string(kMachine) + R"(<active_skills>
        <active_skill_run_tasks duration="2" stop_on_execute="yes"/></active_skills>)");
    board->addUnit(h);
    h->setPosition({100, 100});
    h->getMover().setRoute({{100, 100}, {500, 100}});
    h->move();
    h->update(0.5f);
    const engine::Vec2 here = h->position();
    EXPECT_GT(here.x, 100);
    h->activateSkill();
    EXPECT_EQ(h->currentStateName(), "stop");
    EXPECT_EQ(h->getBasePosition(), here);
    auto* skill = dynamic_cast<UnitActiveSkillRunTasks*>(h->getActiveSkills().front().get());
    ASSERT_TRUE(skill);
    EXPECT_TRUE(skill->isActive());
    EXPECT_EQ(skill->getActivator(), h.get());

    IntrusivePtr<Unit> creep = add("scout", {110, 100}, "creep");
    h->capture_targets({creep});
    EXPECT_TRUE(h->getTargets().empty());
    EXPECT_FALSE(h->moveTo({300, 100}));
    h->update(0.5f);
    EXPECT_EQ(h->position(), here);
    // Over: it takes targets again.
    for (int i = 0; i < 4; ++i) h->update(0.5f);
    EXPECT_FALSE(skill->isActive());
    h->capture_targets({creep});
    EXPECT_FALSE(h->getTargets().empty());
}

// Standing, a hero regenerates up to its full health; the extra regeneration runs while its time
// lasts, and a death takes it away.
TEST_F(HeroTest, AHeroRegeneratesWhileItStands) {
    IntrusivePtr<Hero> h = hero(R"(unittype="hero" health="100" regeneration="4")", kMachine);
    // Told to walk with nowhere to go, it stands.
    h->move();
    ASSERT_EQ(h->currentStateName(), "stop");
    h->setCurrentHealth(50);
    h->update(1);
    EXPECT_FLOAT_EQ(h->getCurrentHealth(), 54);
    for (int i = 0; i < 20; ++i) h->update(1);
    EXPECT_FLOAT_EQ(h->getCurrentHealth(), 100);

    h->setCurrentHealth(50);
    h->setProperty("extraRegenerationValue", "10");
    h->setProperty("extraRegenerationTime", "1.5");
    h->update(1);
    EXPECT_FLOAT_EQ(h->getCurrentHealth(), 64);
    h->update(1);
    EXPECT_FLOAT_EQ(h->getExtraRegenerationTime(), 0);
    EXPECT_FLOAT_EQ(h->getExtraRegenerationValue(), 0);
    EXPECT_FLOAT_EQ(h->getCurrentHealth(), 78);

    h->setProperty("extraRegenerationValue", "10");
    h->setProperty("extraRegenerationTime", "5");
    h->die();
    h->update(0.1f);
    EXPECT_FLOAT_EQ(h->getExtraRegenerationValue(), 0);
    EXPECT_FLOAT_EQ(h->getExtraRegenerationTime(), 0);

    // Bad values are logged and change nothing.
    engine::testkit::LogCapture log;
    h->setProperty("regeneration", "fast");
    h->setProperty("extraRegenerationValue", "nan");
    EXPECT_FLOAT_EQ(h->getRegeneration(), 4);
    EXPECT_FLOAT_EQ(h->getExtraRegenerationValue(), 0);
    EXPECT_TRUE(log.contains("fast"));
    EXPECT_TRUE(log.contains("nan"));
}

// The sample's second hero dies on the board: its icon (a health observer) sees the health refill
// over the death duration while the hero's own health stays 0; when the death state ends it is
// whole, the board takes it back into play ("on_ressurection") and it can fight again.
TEST_F(HeroTest, AHeroComesBackToLifeAfterItsDeath) {
    const std::string text = R"(<unit template="ini/units/hero/hero2.xml">
        <events><e name="on_ressurection"><record mark="hero back"/></e></events></unit>)";
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(text.c_str()));
    IntrusivePtr<Hero> h = Hero::create();
    h->setGameBoard(board.get());
    pugi::xml_node root = doc.document_element();
    h->load(root);
    ASSERT_EQ(h->getSkill(), "hero2_warcry");
    ASSERT_EQ(h->getActiveSkills().size(), 1u);
    h->initSkills({}, 1);
    const float full = h->getHealth();
    ASSERT_FLOAT_EQ(full, 360);
    h->setPosition({200, 200});
    h->stop();
    board->addUnit(h);

    std::vector<float> seen;
    h->observerHealth.add(1, [&seen](float health, float) { seen.push_back(health); });
    h->setCurrentHealth(0);
    board->update(0.1f);
    ASSERT_EQ(h->currentStateName(), "death");
    EXPECT_FALSE(inParty(h));
    seen.clear();
    // Three seconds of death.
    float last = -1;
    bool rising = true;
    for (int frame = 0; frame < 29; ++frame) {
        board->update(0.1f);
        EXPECT_FLOAT_EQ(h->getCurrentHealth(), 0) << frame;
        if (!seen.empty()) {
            rising = rising && seen.back() > last;
            last = seen.back();
        }
    }
    EXPECT_TRUE(rising);
    EXPECT_GT(last, full * 0.8f);
    EXPECT_LE(last, full);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "hero back"), 0);

    for (int frame = 0; frame < 5 && !inParty(h); ++frame) board->update(0.1f);
    EXPECT_TRUE(inParty(h));
    EXPECT_EQ(h->currentStateName(), "stop");
    EXPECT_GT(h->getCurrentHealth(), full - 1);
    EXPECT_EQ(std::count(journal().begin(), journal().end(), "hero back"), 1);
    // The observers hear it again.
    seen.clear();
    h->setCurrentHealth(300);
    EXPECT_EQ(seen, std::vector<float>{300});
}

// The Captain's war cry holds it still for 3 s and heals it 30 a second meanwhile.
TEST_F(HeroTest, TheCaptainsWarCryHealsIt) {
    IntrusivePtr<Hero> h = Hero::create(board.get(), "ini/units/hero/hero2.xml");
    ASSERT_TRUE(h);
    board->addUnit(h);
    h->move();
    h->setCurrentHealth(100);
    h->activateSkill();
    for (int i = 0; i < 20; ++i) board->update(0.1f);
    EXPECT_GT(h->getCurrentHealth(), 150);
    EXPECT_LT(h->getCurrentHealth(), 200);
    for (int i = 0; i < 30; ++i) board->update(0.1f);
    EXPECT_FALSE(h->getActiveSkills().front()->execution());
    const float after = h->getCurrentHealth();
    // Then it regenerates 4 a second as it stands.
    for (int i = 0; i < 10; ++i) board->update(0.1f);
    EXPECT_NEAR(h->getCurrentHealth(), after + 4, 0.5f);
}

// A death state of no duration is over at once: the observers see the full health at its first frame.
TEST_F(HeroTest, ADeathOfNoDurationShowsTheFullHealthAtOnce) {
    IntrusivePtr<Hero> h = hero(R"(unittype="hero" health="80")", R"(<machine_unit><transitions>
        <sleep die="death"/><death stop="stop"/></transitions></machine_unit>)");
    EXPECT_TRUE(h->is_exist_event(Hero::event_live));
    EXPECT_EQ(h->event(Hero::event_live)->get_string_name(), "live");
    std::vector<float> seen;
    h->observerHealth.add(1, [&seen](float health, float) { seen.push_back(health); });
    h->die();
    seen.clear();
    h->die_update(0.016f);
    EXPECT_EQ(seen, std::vector<float>{80});
    EXPECT_FLOAT_EQ(h->getCurrentHealth(), 0);
}

// When its death ends the hero's machine gets "live", and its file says where that leads.
TEST_F(HeroTest, LiveLeadsWhereTheHerosFileSays) {
    IntrusivePtr<Hero> h = hero(R"(unittype="hero" health="50")", R"(<machine_unit><params><state_death duration="0.2"/>
        </params><transitions><sleep die="death"/><death stop="sleep"/><sleep live="stop"/></transitions></machine_unit>)");
    h->die();
    ASSERT_EQ(h->currentStateName(), "death");
    for (int i = 0; i < 4; ++i) h->update(0.1f);
    EXPECT_EQ(h->currentStateName(), "stop");
    EXPECT_FLOAT_EQ(h->getCurrentHealth(), 50);
}

// A blessed hero is twice as strong.
TEST_F(HeroTest, ABlessedHeroIsTwiceAsStrong) {
    IntrusivePtr<Hero> h = hero(R"(unittype="hero" health="150")", R"(<effects><positive damage="9"/></effects>)");
    h->setCurrentHealth(100);
    h->bless();
    EXPECT_FLOAT_EQ(h->getDefaultHealth(), 300);
    EXPECT_FLOAT_EQ(h->getHealth(), 300);
    EXPECT_FLOAT_EQ(h->getCurrentHealth(), 200);
    EXPECT_FLOAT_EQ(h->getEffect().damage, 18);
}

// The skill execution observers hear the flag.
TEST_F(HeroTest, TheSkillExecutionObserversHearTheFlag) {
    IntrusivePtr<Hero> h = hero(R"(unittype="hero")", "");
    std::vector<bool> heard;
    h->observerSkillExecution.add(1, [&heard](bool on) { heard.push_back(on); });
    h->skillExecution(true);
    h->skillExecution(false);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace game
