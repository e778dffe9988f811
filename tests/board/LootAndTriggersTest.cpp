// A level's loot: the entries read from the file, the drops planned over the creeps with the seeded
// sources, the loot node a dying creep leaves and the player taps once to collect it. A level's
// triggers: each runs once for each unit that moves strictly inside it, told apart by its object id.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "board/Loot.h"
#include "board/Trigger.h"
#include "engine/base/Random.h"
#include "engine/scene/Scene.h"
#include "player/UserData.h"
#include "tests/support/RecordEvent.h"
#include "tests/support/SampleBattleTest.h"
#include "units/UnitSkillRunTasksByTrigger.h"

namespace game {
namespace {

using testing_support::journal;

pugi::xml_node parse(pugi::xml_document& doc, const std::string& text) {
    EXPECT_TRUE(doc.load_string(text.c_str())) << text;
    return doc.document_element();
}

class LootAndTriggersTest : public testing_support::SampleBattleTest {
protected:
    // Loot of the text over waves of `creeps` creeps, planned from the seed on a fresh board.
    std::vector<uint64_t> plan(const std::string& lootXml, int creeps, uint32_t seed,
                               GameMode mode = GameMode::normal) {
        board = make_intrusive<GameBoard>();
        board->setLayer(layer.get());
        board->setLevel(LevelDescriptor(0, mode));
        pugi::xml_document waves;
        board->getWaveGenerator().load(
            parse(waves, "<waves><wave defaultname=\"scout\" count=\"" + std::to_string(creeps) + "\"/></waves>"), false,
            1);
        pugi::xml_document loot;
        board->loadLoot(parse(loot, lootXml));
        engine::Random::shared().seed(seed);
        engine::Random::shared().csrand(seed);
        board->planLoot();
        std::vector<uint64_t> deaths;
        auto planned = board->getPlannedLoot();
        for (; !planned.empty(); planned.pop()) deaths.push_back(planned.front().first);
        return deaths;
    }
    // The loot nodes on the field.
    std::vector<LootNode*> lootNodes() {
        std::vector<LootNode*> found;
        for (engine::Node* child : layer->field->children())
            if (auto* node = dynamic_cast<LootNode*>(child)) found.push_back(node);
        return found;
    }
};

// Each child of the loot element is a resource or a bonus item; bad values read their defaults.
TEST_F(LootAndTriggersTest, LootEntriesReadTheirKindAmountAndWeight) {
    struct Row {
        const char* xml;
        int type;
        mg::Resource::Id resource;
        const char* item;
        int amount;
        float weight;
    };
    const Row rows[] = {
        {R"(<score_gears amount="25" shared_probability="3"/>)", Loot::score, mg::Resource::Level, "", 25, 3},
        {R"(<scorefuel/>)", Loot::score, mg::Resource::Fuel, "", 1, 1},
        {R"(<score-tickets amount="2"/>)", Loot::score, mg::Resource::Ticket, "", 2, 1},
        {R"(<score_gold amount="0"/>)", Loot::score, mg::Resource::Crystals, "", 0, 1},
        {R"(<bonusitem_ice amount="2" shared_probability="0.5"/>)", Loot::bonusitem, mg::Resource::Level,
         "bonusitem_ice", 2, 0.5f},
        // An unknown resource gives gold; a negative or broken amount and weight read 1.
        {R"(<score_Crystals amount="-3" shared_probability="-1"/>)", Loot::score, mg::Resource::Crystals, "", 1, 1},
        {R"(<score_diamonds amount="many" shared_probability="nan"/>)", Loot::score, mg::Resource::Crystals, "", 1, 1},
        {R"(<score amount="99999999999"/>)", Loot::score, mg::Resource::Crystals, "", 1, 1},
        {R"(<medal amount="4"/>)", -1, mg::Resource::Level, "", 4, 1},
    };
    for (const Row& r : rows) {
        pugi::xml_document doc;
        const Loot loot(parse(doc, r.xml));
        EXPECT_EQ(loot.getType(), r.type) << r.xml;
        if (r.type == Loot::score) {
            EXPECT_EQ(loot.getScore(), mg::Resource(r.resource)) << r.xml;
        }
        EXPECT_EQ(loot.getBonusitem(), r.item) << r.xml;
        EXPECT_EQ(loot.getAmount(), r.amount) << r.xml;
        EXPECT_FLOAT_EQ(loot.getSharedProbability(), r.weight) << r.xml;
    }

    // The board skips the entries that are neither; a level without loot plans one drop of none.
    pugi::xml_document doc;
    board->loadLoot(parse(doc, R"(<loot count="3" probability="0.5"><medal/><score_gold/><x/><bonusitem_ice/></loot>)"));
    EXPECT_EQ(board->getLootCount(), 3u);
    EXPECT_FLOAT_EQ(board->getLootProbability(), 0.5f);
    ASSERT_EQ(board->getLoot().size(), 2u);
    EXPECT_EQ(board->getLoot()[1].getBonusitem(), "bonusitem_ice");

    IntrusivePtr<GameBoard> bare = make_intrusive<GameBoard>();
    bare->loadLoot(pugi::xml_node());
    bare->planLoot();
    EXPECT_EQ(bare->getLootCount(), 1u);
    EXPECT_FLOAT_EQ(bare->getLootProbability(), 1.0f);
    EXPECT_TRUE(bare->getPlannedLoot().empty());
}

// Drops fall at evenly spaced deaths (every 30th in a league); the same seed plans the same drops;
// weights share the picks; entries of no weight at all, and a probability of 0, plan nothing.
TEST_F(LootAndTriggersTest, LootIsPlannedOverTheCreepsFromTheSeed) {
    const std::string four = R"(<loot count="4"><score_gears amount="5"/></loot>)";
    EXPECT_EQ(plan(four, 100, 7), (std::vector<uint64_t>{20, 40, 60, 80}));
    EXPECT_EQ(plan(four, 3, 7), (std::vector<uint64_t>{0, 0, 0, 0}));
    EXPECT_EQ(plan(four, 100, 7, GameMode::league), (std::vector<uint64_t>{30, 60, 90, 120}));

    const std::string someDrops = R"(<loot count="40" probability="0.5"><score_gears/></loot>)";
    const std::vector<uint64_t> first = plan(someDrops, 410, 12345);
    EXPECT_GT(first.size(), 5u);
    EXPECT_LT(first.size(), 35u);
    EXPECT_EQ(plan(someDrops, 410, 12345), first);

    plan(R"(<loot count="4000"><score_gears shared_probability="1"/><bonusitem_ice shared_probability="3"/></loot>)",
         0, 99);
    std::map<int, int> picks;
    for (auto planned = board->getPlannedLoot(); !planned.empty(); planned.pop()) ++picks[planned.front().second->getType()];
    EXPECT_EQ(picks[Loot::score] + picks[Loot::bonusitem], 4000);
    EXPECT_NEAR(picks[Loot::bonusitem] / 4000.0, 0.75, 0.04);

    EXPECT_TRUE(plan(R"(<loot count="5"><score_gears shared_probability="0"/></loot>)", 50, 1).empty());
    EXPECT_TRUE(plan(R"(<loot count="5" probability="0"><score_gears/></loot>)", 50, 1).empty());
}

// A creep that dies at its planned death leaves a loot node where it fell; a tap on its button grants
// the drop once, runs "on_collect", and the node goes after its collect time.
TEST_F(LootAndTriggersTest, ALootNodeIsCollectedOnceByATap) {
    IntrusivePtr<engine::Scene> scene = engine::Scene::create();
    host.run(scene.get());
    scene->addChild(layer->field.get());
    UserData* user = UserData::shared();
    const int ice = user->bonusitem_count("bonusitem_ice");

    pugi::xml_document doc;
    board->loadLoot(parse(doc, R"(<loot count="2"><score_gears amount="25"/></loot>)"));
    board->planLoot();
    IntrusivePtr<Unit> creep = add("scout", {300, 200}, "creep");
    creep->setCurrentHealth(0);
    board->dispatchDeathUnits();
    std::vector<LootNode*> nodes = lootNodes();
    ASSERT_EQ(nodes.size(), 1u);
    IntrusivePtr<LootNode> node(nodes.front());
    EXPECT_EQ(node->position(), engine::Vec2(300, 200));
    EXPECT_FLOAT_EQ(node->getCollectTime(), 0.3f);

    const int before = money(mg::Resource::Level);
    host.tap(node->convertToWorldSpace(engine::Vec2()));
    EXPECT_TRUE(node->isCollected());
    EXPECT_EQ(money(mg::Resource::Level), before + 25);
    host.tap(node->convertToWorldSpace(engine::Vec2()));
    node->collect();
    EXPECT_EQ(money(mg::Resource::Level), before + 25);
    host.advance(0.5);
    EXPECT_EQ(node->parent(), nullptr);

    // A bonus item goes to the player's stock, once, also when the board let its loot go.
    Loot item;
    item.setBonusitem("bonusitem_ice");
    item.setAmount(2);
    IntrusivePtr<LootNode> gift = LootNode::create(item);
    ASSERT_TRUE(gift);
    item.setAmount(50);
    gift->collect();
    gift->collect();
    EXPECT_EQ(user->bonusitem_count("bonusitem_ice"), ice + 2);

    scene->removeChild(layer->field.get());
}

// A trigger runs for each unit once, by its object id: the unit moving on inside it does not run it
// again, another unit at the same spot does; overlapping triggers both run; the unit's trigger-driven
// skills are armed.
TEST_F(LootAndTriggersTest, ATriggerRunsOncePerUnitThatPasses) {
    testing_support::bookRecordEvent();
    pugi::xml_document doc;
    board->loadTriggers(parse(doc, R"(<triggers>
        <trigger pos="100x100" radius="20"><events><record mark="first"/></events></trigger>
        <trigger pos="110x100"><events><record mark="second"/><nosuchevent/></events></trigger>
        <trigger pos="400x400" radius="-5"><events><record mark="far"/></events></trigger>
    </triggers>)"));
    ASSERT_EQ(board->getTriggers().size(), 3u);
    EXPECT_FLOAT_EQ(board->getTriggers()[2].getRadius(), 10);
    EXPECT_EQ(board->getTriggers()[1].getEvents().size(), 1u);

    IntrusivePtr<Unit> scout = over("scout", "", R"(<skills><runeventsbytrigger><eventlist><record mark="skill"/></eventlist>
        </runeventsbytrigger></skills>)", "scout");
    journal().clear();
    scout->setPosition({80, 100});  // on the first circle's edge
    board->onMove(scout.get());
    EXPECT_TRUE(journal().empty());
    scout->setPosition({105, 100});  // inside both
    board->onMove(scout.get());
    scout->setPosition({108, 100});
    board->onMove(scout.get());
    EXPECT_EQ(journal(), (std::vector<std::string>{"first", "second"}));
    journal().clear();
    scout->update(0.1f);
    EXPECT_EQ(journal(), (std::vector<std::string>{"skill"}));

    // The next unit, also one made where the last one was freed, runs them for itself.
    journal().clear();
    const int gone = scout->objectId();
    scout = nullptr;
    IntrusivePtr<Unit> next = unit("scout", {105, 100}, "next");
    EXPECT_NE(next->objectId(), gone);
    board->onMove(next.get());
    board->onMove(next.get());
    EXPECT_EQ(journal(), (std::vector<std::string>{"first", "second"}));
}

// The second sample level drops its three kinds of loot and shades the units on its second stretch.
TEST_F(LootAndTriggersTest, TheSecondSampleLevelHasLootAndATrigger) {
    board->loadLevel(LevelDescriptor(1, GameMode::normal));
    ASSERT_EQ(board->getLoot().size(), 3u);
    EXPECT_EQ(board->getLoot()[0].getScore(), mg::Resource(mg::Resource::Level));
    EXPECT_EQ(board->getLoot()[2].getBonusitem(), "bonusitem_ice");
    EXPECT_EQ(board->getLootCount(), 3u);
    EXPECT_LE(board->getPlannedLoot().size(), 3u);
    ASSERT_EQ(board->getTriggers().size(), 1u);
    IntrusivePtr<Unit> scout = unit("scout", {820, 340});
    board->onMove(scout.get());
    EXPECT_EQ(scout->opacity(), 170);
}

}  // namespace
}  // namespace game
