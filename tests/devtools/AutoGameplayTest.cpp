// The gameplay bot: its weighted pick, its cadence, and the sample's second level played by it in
// the battle scene (waves called, towers of the equipped set built on open places and improved),
// the same way each time for one seed.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "battle/Decoration.h"
#include "battle/GameInterface.h"
#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "battle/TutorialManager.h"
#include "battle/WaveIcon.h"
#include "devtools/AutoGameplay.h"
#include "engine/base/Random.h"
#include "engine/testkit/LogCapture.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/DataStorage.h"
#include "shops/TowersEquipment.h"
#include "tests/support/SampleAssetsTest.h"
#include "units/qxTowersInfo.h"

namespace game {
namespace {

using mg::Resource;

// --- the weighted pick ---

class WeightedPickTest : public testing_support::GameTest {};

// For a fixed seed the draws r of the random source are known: each case maps them to names, the
// names taken in ascending order, and a draw is made only where there is a choice.
TEST_F(WeightedPickTest, TheDrawFallsOnTheNameWhoseRunningTotalPassesIt) {
    struct Case {
        const char* what;
        std::map<std::string, int> weights;
        // The name for r modulo the sum (index = r % sum); empty for no draw at all.
        std::vector<std::string> byDraw;
        // The name when no draw is made.
        std::string fixed;
    };
    const std::vector<Case> cases = {
        {"1 and 3", {{"b_second", 3}, {"a_first", 1}}, {"a_first", "b_second", "b_second", "b_second"}, ""},
        {"three names", {{"x", 2}, {"y", 0}, {"z", 1}}, {"x", "x", "z"}, ""},
        {"a negative weight counts 0", {{"a", -5}, {"b", 2}}, {"b", "b"}, ""},
        {"one name, whatever its weight", {{"only", 0}}, {}, "only"},
        {"all weights 0: no pick", {{"a", 0}, {"b", 0}}, {}, ""},
        {"no names: no pick", {}, {}, ""},
    };
    for (const Case& c : cases) {
        for (const uint32_t seed : {1u, 77u}) {
            engine::Random::shared().csrand(seed);
            std::vector<int> draws;
            for (int i = 0; i < 40; ++i) draws.push_back(engine::Random::shared().crand());
            engine::Random::shared().csrand(seed);
            for (int i = 0; i < 40; ++i) {
                const std::string picked = generate_random_item(c.weights);
                if (c.byDraw.empty()) {
                    EXPECT_EQ(picked, c.fixed) << c.what;
                } else {
                    EXPECT_EQ(picked, c.byDraw[static_cast<size_t>(draws[static_cast<size_t>(i)]) % c.byDraw.size()])
                        << c.what << ", seed " << seed << ", draw " << i;
                }
            }
            // Without a choice the random source is left alone.
            if (c.byDraw.empty()) {
                EXPECT_EQ(engine::Random::shared().crand(), draws[0]) << c.what;
            }
        }
    }
}

// --- the bot on a board without a battlefield ---

class AutoGameplayCadenceTest : public testing_support::SampleAssetsTest {};

// One action per gathered second of game time, at most one per step, the remainder carried; on a
// board without its battlefield layer the actions find nothing to do.
TEST_F(AutoGameplayCadenceTest, OneActionPerSecondOfGameTimeTheRemainderCarried) {
    IntrusivePtr<GameBoard> board = make_intrusive<GameBoard>();
    AutoGameplay bot(board.get());
    EXPECT_EQ(bot.getWeights(), (std::map<std::string, int>{{"barracks", 2}, {"catapult", 3}, {"crossbow", 5}}));
    struct Step {
        float dt;
        int actions;
        float timer;
    };
    for (const Step& s : {Step{0.4f, 0, 0.4f}, Step{0.5f, 0, 0.9f}, Step{0.25f, 1, 0.15f}, Step{2.5f, 2, 1.65f},
                          Step{0, 3, 0.65f}, Step{0, 3, 0.65f}, Step{0.35f, 4, 0.0f}}) {
        bot.update(s.dt);
        EXPECT_EQ(bot.getActions(), s.actions) << "after a step of " << s.dt;
        EXPECT_NEAR(bot.getTimer(), s.timer, 1e-5) << "after a step of " << s.dt;
    }
    EXPECT_FALSE(bot.startWave());
    EXPECT_FALSE(bot.buildRandomTower());
    EXPECT_FALSE(bot.upgradeRandomTower());
    // The board's own bot: made through the board's hook, advanced by the board's frame step.
    board->runAutoGameplay();
    EXPECT_TRUE(board->isAutoGameplay());
    board->update(1.5f);
    board->stopAutoGameplay();
    EXPECT_FALSE(board->isAutoGameplay());
}

// A missing file, one that does not parse, and one without "towers" leave no weights, each logged; a
// name given twice keeps its later weight, and a weight that is no number is 0.
TEST_F(AutoGameplayCadenceTest, TheWeightsFileBrokenOrMissingLeavesNoWeights) {
    engine::FileSystem& files = engine::FileSystem::shared();
    const std::string over = files.writableDirectory() + "/over";
    ASSERT_TRUE(files.createDirectory(over + "/ini/gamescene"));
    files.addSearchPath(over, true);
    const std::string path = over + "/" + AutoGameplay::kWeightsFile;
    struct Case {
        const char* text;  // null: no file
        std::map<std::string, int> weights;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"<autoplay><towers><a name=\"crossbow\" weight=\"4\"/><b name=\"crossbow\" weight=\"7\"/>"
         "<c name=\"catapult\" weight=\"many\"/><!-- a note --></towers></autoplay>",
         {{"catapult", 0}, {"crossbow", 7}},
         nullptr},
        {"<autoplay><towers><tower name=\"crossbow\" weight=\"2\"/></autoplay>", {}, "does not load"},
        {"<autoplay><tower name=\"crossbow\" weight=\"2\"/></autoplay>", {}, "has no \"towers\" element"},
        {nullptr, {}, "no ini/gamescene/autoplay.xml"},
    };
    IntrusivePtr<GameBoard> board = make_intrusive<GameBoard>();
    for (const Case& c : cases) {
        if (c.text) {
            ASSERT_TRUE(files.writeText(path, c.text));
        } else {
            files.removeFile(path);
            files.setResourceRoot(writable.path());
        }
        engine::testkit::LogCapture log;
        AutoGameplay bot(board.get());
        EXPECT_EQ(bot.getWeights(), c.weights) << (c.text ? c.text : "no file");
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        }
        bot.update(3);
    }
}

// --- the bot in the battle ---

// A tower level as it first stood on the field: where, and at which second of the level.
struct Built {
    std::string name;
    unsigned level;
    engine::Vec2 at;
    int second;
};

class AutoGameplayTest : public testing_support::SampleAssetsTest {
protected:
    void SetUp() override {
        testing_support::SampleAssetsTest::SetUp();
        prepare();
    }
    void TearDown() override {
        layer = nullptr;
        scene = nullptr;
        testing_support::SampleAssetsTest::TearDown();
    }
    void prepare() {
        loadSamplePlayer();
        UserData::shared()->clear();
        ScoreCounter::shared()->setMoney(Resource::Fuel, 5, true);
        TutorialManager::shared()->setEnabled(false);
    }
    // The player's equipment: the first slots, the rest emptied.
    static void equip(const std::vector<std::string>& towers) {
        for (int i = 0; i < TowersEquipment::kSlotsCount; ++i)
            UserData::shared()->write("equipment_tower_" + std::to_string(i),
                                      static_cast<size_t>(i) < towers.size() ? towers[static_cast<size_t>(i)] : "");
        TowersEquipment::shared()->load();
    }
    // The sample's second level in its battle scene: its first wave waits for its icon.
    void start() {
        scene = GameScene::create(LevelDescriptor(1, GameMode::normal));
        ASSERT_TRUE(scene);
        host.run(scene.get());
        layer = scene->getGameLayer();
        ASSERT_TRUE(layer);
        board = layer->getGameBoard();
        host.step(3);
    }
    std::vector<Unit*> towers() const {
        std::vector<Unit*> found;
        for (const GameBoard::PartyUnits* all : {&board->getAllUnits(), &board->getPendingUnits()})
            if (auto it = all->find(GameBoard::UnitParty::others); it != all->end())
                for (const IntrusivePtr<Unit>& unit : it->second)
                    if (unit->getType() == UnitType::tower) found.push_back(unit.get());
        return found;
    }
    // Plays the level with the bot to its end, noting every tower level as it first stands.
    std::vector<Built> playToTheEnd() {
        std::vector<Built> seen;
        std::set<std::pair<int, unsigned>> known;
        // The board's own bot, as the interface's autoplay switch starts it.
        board->runAutoGameplay();
        layer->getInterface()->menuFastModeEnabled(8);
        for (int frame = 0; frame < 60 * 600 && !board->isGameFinished(); ++frame) {
            host.step();
            for (Unit* tower : towers())
                if (known.insert({tower->getId(), tower->getLevel()}).second)
                    seen.push_back({tower->name(), tower->getLevel(), tower->position(),
                                    static_cast<int>(board->getLevelTime())});
        }
        return seen;
    }

    IntrusivePtr<GameScene> scene;
    IntrusivePtr<GameLayer> layer;
    GameBoard* board = nullptr;
};

// The bot starts the level at its first wave icon, builds equipped towers only, on open places,
// improves them, and plays the level to its end.
TEST_F(AutoGameplayTest, TheBotPlaysTheSecondLevelToItsEnd) {
    equip({"crossbow", "catapult"});
    start();
    ASSERT_FALSE(layer->getInterface()->getWaveIcons().empty());
    const std::vector<Built> built = playToTheEnd();
    ASSERT_TRUE(board->isGameFinished());
    // Without its icon pressed the first wave would wait for ever.
    EXPECT_GT(board->getFinishParams().wavesFinished, 0);
    std::set<std::string> names;
    bool improved = false;
    for (const Built& b : built) {
        names.insert(b.name);
        improved = improved || b.level > 1;
        // Never on the closed place at (600, 130).
        EXPECT_FALSE(b.at.x == 600 && b.at.y == 130) << b.name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"catapult", "crossbow"}));
    EXPECT_TRUE(improved);
    EXPECT_GE(towers().size(), 3u);
}

// A battle plays the same for the same seed: the same towers at the same seconds, the same result.
TEST_F(AutoGameplayTest, TwoRunsWithOneSeedGiveTheSameBattle) {
    struct Run {
        std::vector<Built> built;
        FinishLevelParams result;
        int money = 0;
    };
    const auto play = [this](uint32_t seed) {
        engine::Random::shared().csrand(seed);
        engine::Random::shared().seed(seed);
        equip({"crossbow", "catapult", "barracks"});
        Run run;
        start();
        run.built = playToTheEnd();
        run.result = board->getFinishParams();
        run.money = ScoreCounter::shared()->getMoney(Resource::Level);
        layer = nullptr;
        scene = nullptr;
        board = nullptr;
        host.step(2);
        // What the first run left in the process-wide state (the tower table's unlocks, the
        // player's store) goes, as between two processes.
        resetSingletons();
        prepare();
        return run;
    };
    const Run first = play(5);
    const Run second = play(5);
    ASSERT_FALSE(first.built.empty());
    ASSERT_EQ(first.built.size(), second.built.size());
    for (size_t i = 0; i < first.built.size(); ++i) {
        EXPECT_EQ(first.built[i].name, second.built[i].name) << i;
        EXPECT_EQ(first.built[i].level, second.built[i].level) << i;
        EXPECT_EQ(first.built[i].at, second.built[i].at) << i;
        EXPECT_EQ(first.built[i].second, second.built[i].second) << i;
    }
    EXPECT_EQ(first.result.score, second.result.score);
    EXPECT_EQ(first.result.healthLeft, second.result.healthLeft);
    EXPECT_EQ(first.result.stars, second.result.stars);
    EXPECT_EQ(first.result.kills, second.result.kills);
    EXPECT_EQ(first.money, second.money);
    // Another seed, another battle.
    const Run other = play(6);
    bool differs = other.built.size() != first.built.size() || other.result.score != first.result.score;
    for (size_t i = 0; !differs && i < first.built.size(); ++i)
        differs = other.built[i].name != first.built[i].name || other.built[i].at != first.built[i].at ||
                  other.built[i].second != first.built[i].second;
    EXPECT_TRUE(differs);
}

// Before the game starts the icon is pressed at once; a later wave's icon only once 40 % of its
// countdown (10 s on this level) has passed.
TEST_F(AutoGameplayTest, TheNextWaveIsCalledAfterFortyPercentOfItsCountdown) {
    equip({"crossbow"});
    start();
    AutoGameplay bot(board);
    GameInterface* interface = layer->getInterface();
    EXPECT_TRUE(bot.startWave());
    EXPECT_TRUE(interface->getWaveIcons().empty());
    ASSERT_TRUE(host.stepUntil([&] { return !interface->getWaveIcons().empty(); }, 60 * 120));
    IntrusivePtr<WaveIcon> icon = interface->getWaveIcons().front();
    ASSERT_EQ(icon->getDuration(), 10.0f);
    EXPECT_FALSE(bot.startWave());
    ASSERT_TRUE(host.stepUntil([&] { return icon->getTimer() > 3.9f; }, 60 * 10));
    EXPECT_FALSE(bot.startWave());
    EXPECT_EQ(interface->getWaveIcons().size(), 1u);
    ASSERT_TRUE(host.stepUntil([&] { return icon->getTimer() > 4.0f; }, 60 * 10));
    EXPECT_TRUE(bot.startWave());
    EXPECT_TRUE(interface->getWaveIcons().empty());
}

// The nearest open place to the base point drawn, a closed one nearer still left alone; with one
// equipped tower the bot builds it once (never twice in a row) and goes on improving it.
TEST_F(AutoGameplayTest, BuildsNearTheBasePointAndKeepsRunningWithOneEquippedTower) {
    equip({"crossbow"});
    start();
    IntrusivePtr<Decoration> base = Decoration::create();
    base->setName("base_point");
    base->setPosition(engine::Vec2(600, 140));
    layer->getObjectsNode()->addChild(base.get());
    ScoreCounter::shared()->setMoney(Resource::Level, 5000, false);
    const size_t places = layer->getTowerPlaces().size();

    AutoGameplay bot(board);
    ASSERT_FALSE(layer->getInterface()->getWaveIcons().empty());
    EXPECT_TRUE(bot.startWave());
    EXPECT_TRUE(layer->getInterface()->getWaveIcons().empty());
    ASSERT_TRUE(bot.buildRandomTower());
    EXPECT_EQ(bot.getLastTower(), "crossbow");
    ASSERT_EQ(towers().size(), 1u);
    EXPECT_EQ(towers().front()->position(), engine::Vec2(470, 280));
    EXPECT_EQ(layer->getTowerPlaces().size(), places - 1);
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Level), 5000 - 70);

    // The only equipped tower was the last one built: no build, the bot goes on.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(bot.buildRandomTower());
    EXPECT_TRUE(bot.getNextTower().empty());
    for (int i = 0; i < 20; ++i) bot.update(1);
    ASSERT_EQ(towers().size(), 1u);
    EXPECT_EQ(towers().front()->getLevel(), 3u);
    int raises = 0;
    for (int level : towers().front()->getTowerSkillLevels()) raises += level;
    EXPECT_GT(raises, 0);
}

// A tower at its last level with a single skill: the skill draw may fall on the second skill,
// which it lacks, and then nothing happens; its one skill is raised to its end and then it stays in
// the cycle without effect. Money is taken only for what was raised.
TEST_F(AutoGameplayTest, ASingleSkillTowerIsRaisedWithinItsSkills) {
    equip({"crossbow"});
    start();
    BoardTowerPlace* place = layer->getTowerPlaces().front().get();
    IntrusivePtr<Unit> catapult = board->createTower("catapult", place, place->getPlacePosition(), false);
    ASSERT_TRUE(catapult);
    catapult = board->upgradeTower(catapult, true, false);
    ASSERT_TRUE(catapult);
    catapult = board->upgradeTower(catapult, true, false);
    ASSERT_TRUE(catapult);
    ASSERT_EQ(catapult->getLevel(), catapult->getMaxLevel());
    ASSERT_EQ(qxTowersInfo::shared()->getSkills("catapult").size(), 1u);

    AutoGameplay bot(board);
    ASSERT_EQ(bot.getPending().size(), 1u);
    ScoreCounter::shared()->setMoney(Resource::Level, 1000, false);
    for (int i = 0; i < 40; ++i) EXPECT_FALSE(bot.upgradeRandomTower());
    EXPECT_EQ(catapult->getTowerSkillLevels(), (std::vector<int>{2, 0}));
    EXPECT_EQ(catapult->getUpgradeSkills().landMinesDuration, 8.0f);
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Level), 1000 - 150 - 200);
    EXPECT_EQ(bot.getPending().size() + bot.getImproved().size(), 1u);

    // A tower sold meanwhile is dropped from the cycle: nothing is spent on it.
    board->removeTower(catapult, true, false);
    const int left = ScoreCounter::shared()->getMoney(Resource::Level);
    for (int i = 0; i < 4; ++i) bot.upgradeRandomTower();
    EXPECT_EQ(ScoreCounter::shared()->getMoney(Resource::Level), left);
    EXPECT_TRUE(bot.getPending().empty());
    EXPECT_TRUE(bot.getImproved().empty());
}

}  // namespace
}  // namespace game
