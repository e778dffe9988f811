// The air strike on a small board: ten bombs around the chosen point, each exploding at the end of
// its fall with the unit's area damage on the earth creeps near where it lands (sparing the others),
// a shake of the field and the event "on_damage"; the air bomb leaving at the end of its lifetime.
// The land mine: a unit of its own file that waits on the road and blows up under an earth creep.

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Convert.h"
#include "battle/GameLayer.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/LogCapture.h"
#include "engine/testkit/TempDir.h"
#include "framework/Macros.h"
#include "framework/XmlLoader.h"
#include "tests/support/BattleTest.h"
#include "tests/support/SampleBattleTest.h"
#include "units/Airbomb.h"
#include "units/LandMine.h"

namespace game {
namespace {

using testing_support::journal;

// <blast mark="..."/>: the mark and where the last bomb landed.
class BlastEvent : public testing_support::RecordEvent {
public:
    TDG_CREATE_FUNC(BlastEvent)
    void execute(NodeExt*) override { journal().push_back(mark + " " + Macros::get("airbomb_pos")); }
};

// The recording layer that also notes each shake.
class ShakingLayer : public testing_support::RecordingLayer {
public:
    void shake(float power) override { journal().push_back("shake " + floatToStr(power)); }
};

// An air bomb's description: radius and damage, the fall of each bomb (i + "_bomb_move" of the
// given text, none when empty) and its lifetime ("7_place", none when empty). Each bomb node sits on
// its landing point.
std::string bombFile(const std::vector<std::string>& falls, const std::string& lifetime,
                     const std::string& attributes = R"(radius="100" damage="10" allowtargets="earth")") {
    std::string text = R"(<unit unittype="airbomb" unitlayer="earth" )" + attributes + ">";
    for (int i = 1; i <= Airbomb::kBombs; ++i)
        text += "<node type=\"node\" name=\"b" + std::to_string(i) + "\" pos=\"##airplane_bomb_posx" + std::to_string(i) +
                "##x##airplane_bomb_posy" + std::to_string(i) + "##\"/>";
    text += "<actions>";
    for (size_t i = 0; i < falls.size(); ++i)
        if (!falls[i].empty())
            text += "<action name=\"" + std::to_string(i + 1) + "_bomb_move\" value=\"" + falls[i] + "\"/>";
    if (!lifetime.empty()) text += "<action name=\"7_place\" value=\"" + lifetime + "\"/>";
    text += R"(</actions><events><e name="run"><record mark="run"/></e><e name="on_damage"><blast mark="blast"/></e></events></unit>)";
    return text;
}

// Ten falls of 0.1 s, 0.2 s, ... 1.0 s.
std::vector<std::string> tenFalls() {
    std::vector<std::string> falls;
    for (int i = 1; i <= Airbomb::kBombs; ++i) falls.push_back("DelayTime[" + floatToStr(0.1f * i) + "]");
    return falls;
}

class AirbombTest : public testing_support::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        Factory::shared()->book<BlastEvent>("blast");
        engine::FileSystem::shared().setSearchPaths({dir.path(), "battle"});
        layer = std::make_unique<ShakingLayer>();
        board = makeBoard();
        // Actions run on the stage only.
        scene = engine::Scene::create();
        host.run(scene.get());
        scene->addChild(layer->field.get());
    }
    void TearDown() override {
        // What a test leaves on the field goes with the layer.
        layer->field->removeFromParent();
        scene = nullptr;
        BattleTest::TearDown();
    }
    // A unit of the text on the board, named, at the position, in its party.
    IntrusivePtr<Unit> put(const std::string& name, const std::string& attributes, engine::Vec2 at) {
        IntrusivePtr<Unit> unit = fromXml(attributes, "", board.get());
        unit->setName(name);
        unit->setPosition(at);
        board->addUnit(unit);
        return unit;
    }
    // The air bomb of the file over the point, on the field as the board puts it there.
    IntrusivePtr<Airbomb> drop(const std::string& file, engine::Vec2 point) {
        IntrusivePtr<Airbomb> bomb = Airbomb::create(board.get(), file, point);
        EXPECT_TRUE(bomb);
        if (bomb) layer->field->addChild(bomb.get(), 9999);
        return bomb;
    }
    static int count(const std::vector<std::string>& lines, const std::string& prefix) {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                               [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }

    engine::testkit::TempDir dir;
    IntrusivePtr<engine::Scene> scene;
};

TEST_F(AirbombTest, TenBombsAroundThePointEachHitTheEarthCreepsNearWhereTheyLand) {
    dir.write("ini/units/bomb.xml", bombFile(tenFalls(), "DelayTime[2]"));
    IntrusivePtr<Unit> near = put("near", R"(unittype="creep" health="1000")", {200, 100});
    IntrusivePtr<Unit> far = put("far", R"(unittype="creep" health="1000")", {600, 100});
    IntrusivePtr<Unit> flyer = put("flyer", R"(unittype="creep" unitlayer="sky" health="1000")", {200, 100});
    IntrusivePtr<Unit> hero = put("hero", R"(unittype="hero" health="1000")", {200, 100});
    IntrusivePtr<Unit> ghost = put("ghost", R"(unittype="creep" health="1000" can_be_target="no")", {200, 100});
    takeJournal();

    const engine::Vec2 point(200, 100);
    IntrusivePtr<Airbomb> bomb = drop("ini/units/bomb.xml", point);
    ASSERT_TRUE(bomb);
    EXPECT_EQ(bomb->getTargetPoint(), point);
    EXPECT_EQ(takeJournal(), std::vector<std::string>{"run"});
    // The landing points were there while the file loaded, and are gone after it.
    for (int i = 1; i <= Airbomb::kBombs; ++i) {
        engine::Node* b = bomb->childByName("b" + std::to_string(i));
        ASSERT_TRUE(b);
        EXPECT_LE(std::abs(b->position().x - point.x), 50) << i;
        EXPECT_LE(std::abs(b->position().y - point.y), 50) << i;
        const std::string x = "airplane_bomb_posx" + std::to_string(i);
        EXPECT_EQ(Macros::get(x), x) << "unset";
    }
    EXPECT_NE(bomb->childByName("b1")->position(), bomb->childByName("b2")->position());

    const engine::Vec2 rest = bomb->position();
    const int z = bomb->localZOrder();
    host.advance(0.55);
    std::vector<std::string> lines = takeJournal();
    EXPECT_EQ(count(lines, "blast "), 5);
    EXPECT_EQ(count(lines, "shake 1.00"), 5);
    // The first blast is at the first bomb's landing point, noted before its event runs.
    auto first = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("blast ", 0) == 0; });
    ASSERT_NE(first, lines.end());
    EXPECT_EQ(*first, "blast " + pointToStr(bomb->childByName("b1")->position()));
    EXPECT_FLOAT_EQ(near->getCurrentHealth(), 950);
    EXPECT_EQ(bomb->position(), rest) << "back where it stood between blasts";
    EXPECT_EQ(bomb->localZOrder(), z);

    host.advance(0.5);
    EXPECT_EQ(count(takeJournal(), "blast "), 5);
    // Ten separate hits on the creep under the bombs; none on what the air strike spares: a creep out
    // of range, a flying creep (earth targets only), a hero (not a creep), a creep that is no target.
    EXPECT_FLOAT_EQ(near->getCurrentHealth(), 900);
    EXPECT_FLOAT_EQ(far->getCurrentHealth(), 1000);
    EXPECT_FLOAT_EQ(flyer->getCurrentHealth(), 1000);
    EXPECT_FLOAT_EQ(hero->getCurrentHealth(), 1000);
    EXPECT_FLOAT_EQ(ghost->getCurrentHealth(), 1000);

    EXPECT_TRUE(bomb->parent());
    host.advance(1.1);
    EXPECT_FALSE(bomb->parent()) << "gone at the end of its lifetime";
}

// Which bombs fall, and when the air bomb goes, by the actions its description has.
TEST_F(AirbombTest, TheBombsThatFallAndTheLifetimeComeFromTheDescription) {
    struct Row {
        const char* what;
        std::vector<std::string> falls;
        std::string lifetime;
        int blasts;
        double goneBefore;  // seconds after the drop by which it has left the field
        bool logsNoLifetime;
    };
    std::vector<std::string> noThird = tenFalls();
    noThird[2].clear();
    std::vector<std::string> instantFifth = tenFalls();
    instantFifth[4] = "Show[]";
    std::vector<std::string> longTenth = tenFalls();
    longTenth[9] = "DelayTime[5]";
    const Row rows[] = {
        {"no action for bomb 3: nine bombs", noThird, "DelayTime[2]", 9, 2.1, false},
        {"an instant action is no fall", instantFifth, "DelayTime[2]", 9, 2.1, false},
        {"a bomb falling past the lifetime never lands", longTenth, "DelayTime[2]", 9, 2.1, false},
        {"no lifetime: it goes after its last blast", tenFalls(), "", 10, 1.1, true},
        {"neither bombs nor lifetime: it goes at once", {}, "", 0, 0.05, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string file = "ini/units/bomb" + std::to_string(&row - rows) + ".xml";
        dir.write(file, bombFile(row.falls, row.lifetime));
        IntrusivePtr<Unit> creep = put("creep", R"(unittype="creep" health="1000")", {200, 100});
        engine::testkit::LogCapture log;
        takeJournal();
        IntrusivePtr<Airbomb> bomb = drop(file, {200, 100});
        ASSERT_TRUE(bomb);
        host.advance(row.goneBefore);
        EXPECT_FALSE(bomb->parent());
        host.advance(4);
        EXPECT_EQ(count(takeJournal(), "blast "), row.blasts);
        EXPECT_FLOAT_EQ(creep->getCurrentHealth(), 1000 - 10.0f * row.blasts);
        EXPECT_EQ(log.contains("no timed action \"7_place\""), row.logsNoLifetime);
        board->remove(creep, true);
    }
}

TEST_F(AirbombTest, BadInputGivesAnAirBombThatDropsNothing) {
    engine::testkit::LogCapture log;
    IntrusivePtr<Unit> creep = put("creep", R"(unittype="creep" health="1000")", {200, 100});
    struct Row {
        const char* what;
        const char* text;  // null: no file
    };
    const Row rows[] = {
        {"missing file", nullptr},
        {"malformed file", "<unit unittype=\"airbomb\"><actions>"},
        {"a lifetime that is no number", R"(<unit unittype="airbomb"><actions><action name="7_place" value="DelayTime[x]"/></actions></unit>)"},
        {"a lifetime below 0", R"(<unit unittype="airbomb"><actions><action name="7_place" value="DelayTime[-5]"/></actions></unit>)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string path = std::string("ini/units/bad") + std::to_string(&row - rows) + ".xml";
        if (row.text) dir.write(path, row.text);
        IntrusivePtr<Airbomb> bomb = drop(path, {200, 100});
        ASSERT_TRUE(bomb);
        host.advance(3);
        EXPECT_FALSE(bomb->parent());
    }
    EXPECT_FLOAT_EQ(creep->getCurrentHealth(), 1000);
    EXPECT_TRUE(log.contains("bad0.xml"));
}

// The field may let go of the board while bombs still fall (the battle is left): they land on no
// board.
TEST_F(AirbombTest, BombsThatLandAfterTheBoardIsGoneHurtNoOne) {
    dir.write("ini/units/bomb.xml", bombFile(tenFalls(), "DelayTime[2]"));
    IntrusivePtr<Airbomb> bomb = drop("ini/units/bomb.xml", {200, 100});
    ASSERT_TRUE(bomb);
    board = nullptr;
    EXPECT_FALSE(bomb->getGameBoard());
    takeJournal();
    host.advance(1.1);
    EXPECT_EQ(count(takeJournal(), "blast "), 10);
}

TEST_F(AirbombTest, ALandMineIsAUnitOfItsFile) {
    dir.write("ini/units/mine.xml", R"(<unit unittype="skill" radius="30" damage="60"/>)");
    IntrusivePtr<LandMine> mine = LandMine::create(board.get(), "ini/units/mine.xml");
    ASSERT_TRUE(mine);
    EXPECT_STREQ(mine->kindName(), "LandMine");
    EXPECT_EQ(mine->getGameBoard(), board.get());
    EXPECT_FLOAT_EQ(mine->getRadius(), 30);
    EXPECT_FLOAT_EQ(mine->getEffect().damage, 60);
    EXPECT_EQ(mine->currentStateId(), MachineUnit::state_sleep);

    engine::testkit::LogCapture log;
    IntrusivePtr<LandMine> none = LandMine::create(board.get(), "ini/units/nosuchmine.xml");
    ASSERT_TRUE(none) << "a unit with every default";
    EXPECT_TRUE(log.contains("nosuchmine.xml"));
    EXPECT_FLOAT_EQ(none->getRadius(), 0);
}

// The sample's air strike and land mine on a board of their own.
class SampleAirStrikeTest : public testing_support::SampleBattleTest {
protected:
    void SetUp() override {
        SampleBattleTest::SetUp();
        TripleRoute road;
        road.main = {{0, 100}, {800, 100}};
        board->setCreepsRoutes({road});
        scene = engine::Scene::create();
        host.run(scene.get());
        scene->addChild(layer->field.get());
    }
    void TearDown() override {
        layer->field->removeFromParent();
        scene = nullptr;
        SampleBattleTest::TearDown();
    }
    int mines() const {
        int n = 0;
        for (const auto& [party, list] : board->getAllUnits())
            for (const IntrusivePtr<Unit>& u : list) n += u->name() == "landmine";
        return n;
    }
    size_t all() const {
        size_t n = 0;
        for (const auto& [party, list] : board->getAllUnits()) n += list.size();
        return n;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) board->update(0.05f);
    }
    IntrusivePtr<engine::Scene> scene;
};

TEST_F(SampleAirStrikeTest, TheSampleAirStrikeHitsTheEarthCreepsUnderItsBombs) {
    IntrusivePtr<Unit> scout = add("brute", {400, 100}, "under");
    IntrusivePtr<Unit> wasp = add("wasp", {400, 100}, "flyer");
    IntrusivePtr<Unit> tower = add("crossbow1", {400, 100}, "tower");
    const float full = scout->getCurrentHealth();
    IntrusivePtr<Airbomb> bomb = Airbomb::create(board.get(), "ini/units/airstrike.xml", engine::Vec2(400, 100));
    ASSERT_TRUE(bomb);
    layer->field->addChild(bomb.get(), 9999);
    // The file's bomb i stands where bomb i lands; the bombs that land within the radius 60 of the
    // brute each take 40 less its armour 4.
    int reaching = 0;
    for (int i = 1; i <= Airbomb::kBombs; ++i) {
        engine::Node* b = bomb->childByName("bomb" + std::to_string(i));
        ASSERT_TRUE(b);
        reaching += board->checkTargetByRadius(scout.get(), b->position(), 60);
    }
    ASSERT_GT(reaching, 0);
    host.advance(2.5);
    EXPECT_FALSE(bomb->parent());
    EXPECT_FLOAT_EQ(full - scout->getCurrentHealth(), 36.0f * reaching);
    EXPECT_FLOAT_EQ(wasp->getCurrentHealth(), 45);
    EXPECT_FLOAT_EQ(tower->getCurrentHealth(), tower->getHealth());
}

TEST_F(SampleAirStrikeTest, TheSampleMineBlowsUpUnderAnEarthCreepAndSparesTheFlyers) {
    IntrusivePtr<Unit> mine = add("landmine", {200, 100});
    IntrusivePtr<Unit> flyer = add("wasp", {205, 100}, "flyer");
    IntrusivePtr<Unit> far = add("scout", {300, 100}, "far");
    frames(10);
    EXPECT_EQ(mines(), 1) << "no earth creep within its radius";
    EXPECT_EQ(mine->currentStateId(), MachineUnit::state_sleep);

    IntrusivePtr<Unit> first = add("scout", {210, 100}, "first");
    IntrusivePtr<Unit> second = add("scout", {190, 100}, "second");
    frames(20);
    EXPECT_EQ(mines(), 0) << "gone after its blast";
    EXPECT_FALSE(mine->parent());
    EXPECT_FLOAT_EQ(first->getCurrentHealth(), 0) << "60 on a scout of 60";
    EXPECT_FLOAT_EQ(second->getCurrentHealth(), 0) << "the whole circle";
    EXPECT_FLOAT_EQ(flyer->getCurrentHealth(), 45);
    EXPECT_FLOAT_EQ(far->getCurrentHealth(), 60);

    // Once: a creep that comes later walks over nothing.
    IntrusivePtr<Unit> later = add("scout", {200, 100}, "later");
    frames(10);
    EXPECT_FLOAT_EQ(later->getCurrentHealth(), 60);
}

// The battlefield layer is the board's layer: a blast reaches its shake through the board.
TEST_F(SampleAirStrikeTest, ABlastShakesTheBattlefieldLayer) {
    IntrusivePtr<GameBoard> own = make_intrusive<GameBoard>();
    IntrusivePtr<GameLayer> field = GameLayer::create(nullptr, own);
    ASSERT_TRUE(field);
    own->setLayer(field.get());
    const size_t before = field->runningActionCount();
    own->shake(1.0f);
    EXPECT_EQ(field->runningActionCount(), before + 1);
    field->stopAllActions();
    own->setLayer(nullptr);
}

// The catapult's upgrade lays the sample's mines on the road; bad data lays none, with a log line.
TEST_F(SampleAirStrikeTest, TheCatapultsUpgradeLaysTheSampleMine) {
    struct Row {
        const char* what;
        const char* attributes;
        bool earthRoad;
        int laid;
        const char* logged;
    };
    const Row rows[] = {
        {"the sample's mine", R"(skill_mine_duration="1" skill_mine_path="ini/units/landmine.xml")", true, 1, ""},
        {"a duration of 0", R"(skill_mine_duration="0" skill_mine_path="ini/units/landmine.xml")", true, 0,
         "a mine duration of 0 lays no mines"},
        {"a missing mine file", R"(skill_mine_duration="1" skill_mine_path="ini/units/nosuchmine.xml")", true, 0,
         "no mine file 'ini/units/nosuchmine.xml'"},
        {"no earth road", R"(skill_mine_duration="1" skill_mine_path="ini/units/landmine.xml")", false, 0,
         "no earth route to lay a mine on"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (!row.earthRoad) {
            TripleRoute sky;
            sky.layer = static_cast<int>(UnitLayer::sky);
            sky.main = {{0, 100}, {800, 100}};
            board->setCreepsRoutes({sky});
        }
        engine::testkit::LogCapture log;
        IntrusivePtr<Unit> catapult = over("catapult1", row.attributes);
        catapult->setPosition({200, 140});
        board->addUnit(catapult);
        const size_t before = all();
        catapult->start(MachineUnit::state_waittarget);
        catapult->waittarget_update(1.0f);
        EXPECT_EQ(all() - before, static_cast<size_t>(row.laid));
        if (*row.logged) {
            EXPECT_TRUE(log.contains(row.logged));
        }
        for (const auto& [party, list] : std::map<GameBoard::UnitParty, GameBoard::Units>(board->getAllUnits()))
            for (const IntrusivePtr<Unit>& u : list) board->remove(u, true);
    }
}

}  // namespace
}  // namespace game
