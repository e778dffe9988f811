// The board's frame: its steps in order, the unit-list lock, the adaptive target interval, the play
// time; the skill parameters; what the board lets go of when it is cleared and destroyed.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "board/GameBoard.h"
#include "engine/base/Clock.h"
#include "engine/testkit/LogCapture.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/Leaderboard.h"
#include "tests/support/BattleTest.h"

namespace game {
namespace {

using testing_support::BattleTest;
using testing_support::journal;
using testing_support::ProbeUnit;
using testing_support::RecordingBoard;

class GameBoardTest : public BattleTest {};

// A bot that notes each of its steps.
class NotingBot : public BoardBot {
public:
    void update(float) override { journal().push_back("bot"); }
};

// Keeps the board's hook for the bot as the library filled it and puts it back.
class BotHook {
public:
    BotHook() : saved_(BoardHooks::shared().createAutoGameplay) {
        BoardHooks::shared().createAutoGameplay = [](GameBoard*) { return std::make_shared<NotingBot>(); };
    }
    ~BotHook() { BoardHooks::shared().createAutoGameplay = saved_; }

private:
    std::function<std::shared_ptr<BoardBot>(GameBoard*)> saved_;
};

TEST_F(GameBoardTest, TheThirteenStepsOfAFrameInOrder) {
    BotHook bot;
    IntrusivePtr<RecordingBoard> b = makeBoard<RecordingBoard>();
    board = b;
    // A creep and a tower that reaches it, a skill unit whose time runs out this frame, a unit of
    // the level file that enters this frame, a wave to announce, a wave just finished.
    IntrusivePtr<ProbeUnit> creep = probe("creep", UnitType::creep, b.get(), engine::Vec2(10, 0));
    IntrusivePtr<ProbeUnit> tower = probe("tower", UnitType::tower, b.get());
    tower->setRadius(100);
    creep->setIsBlockLevelFinish(false);
    IntrusivePtr<ProbeUnit> skill = probe("skill", UnitType::skill, b.get());
    // Its file would lead it from any state into death on "die".
    skill->state(MachineUnit::state_sleep)->add_transition(MachineUnit::event_die, MachineUnit::state_death);
    IntrusivePtr<ProbeUnit> late = probe("late", UnitType::other);
    for (const auto& u : {creep, tower, skill}) b->addUnit(u);
    b->addTimedSkillUnit(skill, 0.1f);
    b->addPreloadedUnit(0.1f, late);
    b->getWaveGenerator().getWaves().emplace_back();
    b->startGame();
    b->onFinishWave();
    b->runAutoGameplay();
    takeJournal();

    b->update(0.2f);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{
                                 "dying skill", "targets skill 0",       // 2: the skill unit's time is out
                                 "announce 0", "first wave",             // 3: the waves
                                 "targets creep 0", "targets tower 1",   // 4: the target pass, creeps first
                                 "bot",                                  // 6: the bot
                                 "add late",                             // 7: the level file's unit
                                 "update skill",                         // 8: the dying
                                 "update creep", "update tower", "update late",  // 9: the living
                                 "deaths",                               // 10
                                 "wave finished",                        // 11
                                 "end check",                            // 12
                             }));
    EXPECT_EQ(late->getGameBoard(), b.get());
    EXPECT_EQ(tower->getTargets().front(), creep);
}

TEST_F(GameBoardTest, PlayTimeRunsFromTheFirstWaveUntilTheEnd) {
    IntrusivePtr<RecordingBoard> b = makeBoard<RecordingBoard>();
    board = b;
    // With no health the level would be lost in the first frame.
    b->setStartHealth(20);
    IntrusivePtr<ProbeUnit> tower = probe("tower", UnitType::tower, b.get());
    b->addUnit(tower);
    b->getWaveGenerator().getWaves().emplace_back();
    b->startGame();
    b->update(0.5f);  // the wave is announced
    EXPECT_FLOAT_EQ(b->getLevelTime(), 0);
    b->update(0.5f);  // and starts: this frame counts
    EXPECT_TRUE(b->isGameStarted());
    EXPECT_FLOAT_EQ(b->getLevelTime(), 0.5f);
    b->update(0.25f);
    EXPECT_FLOAT_EQ(b->getLevelTime(), 0.75f);

    // Once the level is finished the units are still stepped, but no target is assigned and the
    // time stands.
    // (The empty wave ended a frame after it started; the layer hears of it in every frame.)
    b->finish();
    takeJournal();
    b->update(0.5f);
    EXPECT_FLOAT_EQ(b->getLevelTime(), 0.75f);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"update tower", "deaths", "wave finished", "end check"}));
}

TEST_F(GameBoardTest, UnitsAddedWhileLockedWaitAndMergeInPartyOrder) {
    board = makeBoard();
    IntrusivePtr<ProbeUnit> first = probe("first", UnitType::tower, board.get());
    board->addUnit(first);
    takeJournal();

    board->lockUnits();
    board->lockUnits();
    IntrusivePtr<ProbeUnit> creep = probe("creep", UnitType::creep, board.get());
    IntrusivePtr<ProbeUnit> tower = probe("tower", UnitType::tower, board.get());
    board->addUnit(tower);
    board->addUnit(creep);
    // Shown at once, listed only when the outermost lock is released.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"add tower", "add creep"}));
    EXPECT_EQ(creep->parent(), layer->field.get());
    EXPECT_TRUE(board->getAllUnits().at(GameBoard::UnitParty::others) == GameBoard::Units{first});
    board->unlockUnits();
    EXPECT_EQ(board->getPendingUnits().size(), 2u);
    board->unlockUnits();
    EXPECT_TRUE(board->getPendingUnits().empty());
    EXPECT_TRUE(board->getAllUnits().at(GameBoard::UnitParty::creeps) == GameBoard::Units{creep});
    EXPECT_TRUE((board->getAllUnits().at(GameBoard::UnitParty::others) == GameBoard::Units{first, tower}));

    // A release too many is logged and changes nothing.
    engine::testkit::LogCapture log;
    board->unlockUnits();
    EXPECT_EQ(board->getUnitsLock(), 0);
    EXPECT_TRUE(log.contains("released more often than taken"));
}

TEST_F(GameBoardTest, ChangesDuringTheLivingPassTakeEffectAfterIt) {
    board = makeBoard();
    IntrusivePtr<ProbeUnit> spawner = probe("spawner", UnitType::tower, board.get());
    IntrusivePtr<ProbeUnit> doomed = probe("doomed", UnitType::tower, board.get());
    IntrusivePtr<ProbeUnit> spawned;
    spawner->onUpdate = [&](ProbeUnit&) {
        if (spawned) return;
        spawned = probe("spawned", UnitType::other, board.get());
        board->addUnit(spawned);
        board->remove(doomed, true);
    };
    board->addUnit(spawner);
    board->addUnit(doomed);
    takeJournal();

    board->update(0.01f);
    // The new unit is on the layer at once but not updated in this frame; the removed one finishes
    // the pass it is in.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"update spawner", "add spawned", "remove doomed",
                                                       "update doomed"}));
    EXPECT_TRUE((board->getAllUnits().at(GameBoard::UnitParty::others) == GameBoard::Units{spawner, spawned}));
    board->update(0.01f);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"update spawner", "update spawned"}));
}

// A step that takes longer than 1/30 s raises the target interval to twice its time, up to 1 s, for
// the rest of the level; the step's time is read from the engine's clock, which the test moves from
// inside the step.
TEST_F(GameBoardTest, ASlowStepRaisesTheTargetInterval) {
    struct Row {
        double seconds;
        float interval;
    };
    const Row rows[] = {{0.0405, 0.1f}, {0.0805, 0.16f}, {0.0105, 0.16f}, {0.7005, 1.0f}, {0.0805, 1.0f}};
    board = makeBoard();
    double stepTime = 0;
    IntrusivePtr<ProbeUnit> slow = probe("slow", UnitType::tower, board.get());
    slow->onUpdate = [&stepTime](ProbeUnit&) { engine::SimClock::shared().advance(stepTime); };
    board->addUnit(slow);
    EXPECT_FLOAT_EQ(board->getTargetInterval(), 0.1f);
    for (const Row& r : rows) {
        // Whole milliseconds from a clock that starts each step on one.
        engine::SimClock::shared().reset(kEpoch);
        stepTime = r.seconds;
        board->update(0.01f);
        EXPECT_FLOAT_EQ(board->getTargetInterval(), r.interval) << r.seconds;
    }
    // A fresh board starts at 0.1 s again.
    EXPECT_FLOAT_EQ(makeBoard()->getTargetInterval(), 0.1f);
}

TEST_F(GameBoardTest, OneTargetPassPerFrameAndTheRestCarriesOver) {
    board = makeBoard();
    board->setStartHealth(20);
    IntrusivePtr<ProbeUnit> tower = probe("tower", UnitType::tower, board.get());
    board->addUnit(tower);
    takeJournal();
    board->update(0.25f);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"targets tower 0", "update tower"}));
    EXPECT_FLOAT_EQ(board->getTargetTimer(), 0.15f);
    board->update(0.01f);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"targets tower 0", "update tower"}));
    board->update(0.01f);
    EXPECT_EQ(takeJournal(), std::vector<std::string>{"update tower"});
}

TEST_F(GameBoardTest, TheSkillParametersOfTheFile) {
    board = makeBoard();
    const SkillParams& params = board->getSkillParams();
    EXPECT_FLOAT_EQ(params.distanceToRoad, 35);
    const SkillParams::Params* air = params.get("airstrike");
    ASSERT_TRUE(air);
    EXPECT_TRUE(air->active);
    EXPECT_EQ(air->count, (std::vector<unsigned>{1, 2, 3}));
    EXPECT_EQ(air->cooldown, (std::vector<float>{20, 18.5f, 15}));
    EXPECT_EQ(air->lifetime, (std::vector<float>{0, 1.5f, 2}));
    const SkillParams::Params* none = params.get("reinforcement");
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->active);
    EXPECT_TRUE(none->count.empty() && none->cooldown.empty() && none->lifetime.empty());
    EXPECT_EQ(params.get("medkit")->count, std::vector<unsigned>{1});
    EXPECT_FALSE(params.get("nothing"));

    // Without the file: no skill and no distance, and no message.
    engine::FileSystem::shared().setSearchPaths({"player"});
    engine::testkit::LogCapture log;
    IntrusivePtr<GameBoard> bare = make_intrusive<GameBoard>();
    EXPECT_TRUE(bare->getSkillParams().params.empty());
    EXPECT_FLOAT_EQ(bare->getSkillParams().distanceToRoad, 0);
    EXPECT_FALSE(log.contains("skills.xml"));
}

// Units that hold one another (targets, the last damager, a skill), dying, waiting and timed ones:
// when the board goes, none of them is left alive, and the process-wide set is empty. The engine's
// live-object check at the end of the test sees every object gone.
TEST_F(GameBoardTest, ADestroyedBoardLeavesNoUnitAlive) {
    board = makeBoard();
    IntrusivePtr<Unit> creep = fromXml(R"(name="creep" health="50")", "", board.get());
    IntrusivePtr<Unit> tower = fromXml(R"(name="tower" unittype="tower" radius="200")",
                                       R"(<skills><runeventsbytime frequence="1"/></skills>)", board.get());
    IntrusivePtr<Unit> hero = fromXml(R"(name="hero" unittype="hero" radius="200")", "", board.get());
    for (const auto& u : {creep, tower, hero}) board->addUnit(u);
    board->update(0.2f);
    ASSERT_EQ(tower->getTargets().size(), 1u);
    ASSERT_EQ(creep->getTargets().size(), 1u);  // the creep fights the hero, the hero the creep
    creep->setCurrentDamager(tower);
    IntrusivePtr<Unit> dying = fromXml(R"(name="dying" health="0")", "", board.get());
    board->addUnit(dying);
    board->update(0.01f);
    ASSERT_EQ(board->getDyingUnits().size(), 1u);
    board->lockUnits();
    board->addUnit(fromXml(R"(name="waiting")", "", board.get()));
    board->addTimedSkillUnit(fromXml(R"(name="timed")", "", board.get()), 30);
    board->addPreloadedUnit(30, fromXml(R"(name="later")"));
    creep = tower = hero = dying = nullptr;

    board = nullptr;
    layer.reset();
    EXPECT_TRUE(all_units().empty());
}

// The set of every unit also holds the units of a board made after this one (a restart): destroying
// the old board leaves them as they are.
TEST_F(GameBoardTest, AnOldBoardDestroyedAfterTheNewOneLeavesTheNewUnitsAlone) {
    IntrusivePtr<GameBoard> old = makeBoard();
    IntrusivePtr<Unit> oldCreep = fromXml(R"(name="old_creep")", "", old.get());
    old->addUnit(oldCreep);
    board = makeBoard();
    IntrusivePtr<Unit> creep = fromXml(R"(name="creep")", "", board.get());
    IntrusivePtr<Unit> tower = fromXml(R"(name="tower" unittype="tower" radius="100")",
                                       R"(<skills><skillcounter time="3"/></skills>)", board.get());
    board->addUnit(creep);
    board->addUnit(tower);
    board->update(0.2f);
    ASSERT_EQ(tower->getTargets().size(), 1u);

    old = nullptr;
    EXPECT_EQ(tower->getTargets().size(), 1u);
    EXPECT_EQ(tower->getSkills().size(), 1u);
    EXPECT_EQ(tower->getGameBoard(), board.get());
    EXPECT_EQ(all_units().count(tower.get()), 1u);
    EXPECT_EQ(all_units().count(creep.get()), 1u);
    // The old board's unit, still on the field, no longer reaches its board.
    EXPECT_EQ(oldCreep->getGameBoard(), nullptr);
    EXPECT_EQ(all_units().size(), 3u);
}

// Whatever takes a unit off the board, every attacker loses it, also one that is aiming (which keeps
// its targets against the target pass), and the unit lets go of its own.
TEST_F(GameBoardTest, AUnitThatLeavesIsLostByEveryAttacker) {
    board = makeBoard();
    ScoreCounter::shared()->setMoney(mg::Resource::Health, 20, false);
    IntrusivePtr<Unit> creep = fromXml(R"(name="creep" lifecost="2")", "", board.get());
    IntrusivePtr<Unit> other = fromXml(R"(name="other")", "", board.get());
    IntrusivePtr<Unit> aiming = fromXml(R"(name="aiming" unittype="tower")", "", board.get());
    IntrusivePtr<Unit> shooting = fromXml(R"(name="shooting" unittype="tower" maxtargets="2")", "", board.get());
    for (const auto& u : {creep, other, aiming, shooting}) board->addUnit(u);
    IntrusivePtr<Unit> hero = fromXml(R"(name="hero" unittype="hero")", "", board.get());
    creep->capture_targets({hero});
    aiming->capture_targets({creep});
    aiming->start(MachineUnit::state_cocking);
    aiming->capture_targets({other});  // aiming: kept
    ASSERT_EQ(aiming->getTargets().front(), creep);
    shooting->capture_targets({creep, other});
    ASSERT_EQ(creep->getTargetFor().size(), 2u);
    takeJournal();

    board->remove(creep, true);
    EXPECT_TRUE(aiming->getTargets().empty());
    EXPECT_EQ(aiming->get_target(), nullptr);
    EXPECT_TRUE(shooting->getTargets().empty());  // it takes all new ones in the next pass
    EXPECT_TRUE(creep->getTargets().empty());
    EXPECT_TRUE(creep->getTargetFor().empty());
    EXPECT_TRUE(hero->getTargetFor().empty());
    EXPECT_TRUE(other->getTargetFor().empty());
    EXPECT_TRUE(creep->isRemovedFromGameBoard());
    EXPECT_TRUE(board->getAllUnits().at(GameBoard::UnitParty::creeps) == GameBoard::Units{other});
    EXPECT_EQ(ScoreCounter::shared()->getMoney(mg::Resource::Health), 18);
    EXPECT_EQ(takeJournal(), std::vector<std::string>{"remove creep"});
}

// A unit at no health begins dying (its bounty paid, the layer told), stays on the field for its
// death state and then leaves for good with its score; one healed in time comes back.
TEST_F(GameBoardTest, DyingThenGoneOrBackToLife) {
    board = makeBoard();
    ScoreCounter::shared()->setMoney(mg::Resource::Level, 0, false);
    IntrusivePtr<Unit> rat = Unit::create(board.get(), "ini/units/rat.xml");
    rat->setName("rat");
    rat->setCost(15);
    rat->getMover().setRoute({{0, 0}, {400, 0}});
    rat->move();
    board->addUnit(rat);
    IntrusivePtr<Unit> lucky = Unit::create(board.get(), "ini/units/rat.xml");
    lucky->setName("lucky");
    lucky->getMover().setRoute({{0, 0}, {400, 0}});
    lucky->move();
    board->addUnit(lucky);
    takeJournal();

    rat->setCurrentHealth(0);
    lucky->setCurrentHealth(-5);
    board->update(0.1f);
    EXPECT_EQ(ScoreCounter::shared()->getMoney(mg::Resource::Level), 15);
    EXPECT_EQ(board->getDyingUnits().size(), 2u);
    EXPECT_EQ(rat->currentStateName(), "death");
    EXPECT_EQ(board->getDeathCount(), 2u);

    lucky->setCurrentHealth(4);
    board->update(0.1f);
    EXPECT_TRUE(board->getAllUnits().at(GameBoard::UnitParty::creeps) == GameBoard::Units{lucky});
    for (int i = 0; i < 5; ++i) board->update(0.1f);
    EXPECT_TRUE(board->getDyingUnits().empty());
    EXPECT_EQ(rat->parent(), nullptr);
    // Its full health (10) times its rate, with no damager.
    EXPECT_EQ(board->getFinishParams().score, 10);
    EXPECT_EQ(ScoreCounter::shared()->getMoney(mg::Resource::Survival), 10);
    const std::vector<std::string> journal = takeJournal();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "dying rat"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "back lucky"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "remove rat"), 1);
}

// A finished level records score x health left (its best is kept until beaten); leaving a level
// mid-way records nothing, whatever the score so far.
TEST_F(GameBoardTest, OnlyAFinishedLevelRecordsItsScore) {
    auto best = [] { return Leaderboard::shared()->getScoreLevel(1); };
    UserData::shared()->write<int>(std::string(Leaderboard::kRecordKey) + "board_second", 500);

    board = makeBoard();
    board->setLevel(LevelDescriptor(1, GameMode::normal));
    board->getFinishParams().score = 300;
    board->getFinishParams().healthLeft = 20;
    board->clear();
    EXPECT_EQ(best(), 500);

    class Finished : public GameBoard {
    public:
        void finish() { gameFinished = true; }
    };
    IntrusivePtr<Finished> finished = makeBoard<Finished>();
    finished->setLevel(LevelDescriptor(1, GameMode::normal));
    finished->getFinishParams().score = 300;
    finished->getFinishParams().healthLeft = 20;
    finished->finish();
    finished->clear();
    EXPECT_EQ(best(), 6000);
    // The board is reset for a new start.
    EXPECT_FALSE(finished->isGameFinished());
    EXPECT_EQ(finished->getFinishParams().score, 0);
    EXPECT_EQ(finished->getStarThresholds()[2], 1);
}

// The first board of an install grants the default bonus items; every board tops up a starting
// stock that was never stored, and leaves a stored one alone.
TEST_F(GameBoardTest, TheDefaultBonusItemsAreGrantedOnce) {
    engine::FileSystem::shared().setSearchPaths({"battle_items", "battle"});
    UserData* user = UserData::shared();
    make_intrusive<GameBoard>();
    EXPECT_EQ(user->bonusitem_count(1), 2);
    EXPECT_EQ(user->bonusitem_count(3), 3);  // no starting stock: the index itself, as written
    user->bonusitem_sub(1, 2);
    make_intrusive<GameBoard>();
    EXPECT_EQ(user->bonusitem_count(1), 0);
    EXPECT_EQ(user->bonusitem_count(3), 3);
}

TEST_F(GameBoardTest, TheBotRunsOnlyWhenTheToolsAreThere) {
    board = makeBoard();
    {
        BotHook bot;
        board->runAutoGameplay();
        EXPECT_TRUE(board->isAutoGameplay());
        board->stopAutoGameplay();
        EXPECT_FALSE(board->isAutoGameplay());
    }
    // The library's own bot: it acts once per gathered second of game time.
    board->runAutoGameplay();
    ASSERT_TRUE(board->isAutoGameplay());
    auto saved = BoardHooks::shared().createAutoGameplay;
    BoardHooks::shared().createAutoGameplay = nullptr;
    engine::testkit::LogCapture log;
    board->runAutoGameplay();
    EXPECT_TRUE(log.contains("the gameplay bot is not part of this build"));
    BoardHooks::shared().createAutoGameplay = saved;
}

}  // namespace
}  // namespace game
