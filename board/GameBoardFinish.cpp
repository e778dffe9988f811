// The level's goals and its end: the check made every frame, finishing the level once (stars, hero
// experience, progress and achievements, the league's time, the leaderboard, the battle scene's
// booking, the result window, the save) and the analytics of the end.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "board/GameBoard.h"
#include "board/LevelTexts.h"
#include "core/Convert.h"
#include "engine/base/Log.h"
#include "core/LogOnce.h"
#include "engine/scene/Director.h"
#include "framework/ParamCollection.h"
#include "player/ABTestHook.h"
#include "player/Achievements.h"
#include "player/BaseController.h"
#include "player/ScoreByTime.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "services/Analytics.h"
#include "services/MetricaEvents.h"
#include "services/PlayServises.h"
#include "units/HeroExp.h"
#include "units/qxTowersInfo.h"
#include "widgets/ScoreEntityNode.h"

namespace game {

namespace {

// Polls for the end of the level each frame and then settles the result in one pass.
// checkGameFinished looks at the health and the creeps still in the way and calls finishGame,
// whose flags let the pass run only once. That pass fills finishParams step by step, and later
// steps read it, so the health, stars, hero experience and unlocked heroes must be set before the
// hook, the layer and the result window receive them. goalFailed and goalObtained write their part
// of the same struct earlier, during play. The user data is saved last, so that the save covers
// the flags and counters written on the way.
constexpr char kFinishGameUniq[] = "isFinishGameUniq";
// Where the coins of a goal fly to on the screen.
const engine::Vec2 kCoinsTarget(175, 768);
constexpr int kGoalReward = 90;

int health() { return ScoreCounter::shared()->getMoney(mg::Resource(mg::Resource::Health)); }

// Cuts the fraction off, so 59.9 gives 59; negative and non-finite input gives 0. The bound as a
// float is exactly 2 to the power 31, the first value an int cannot hold, so anything from there
// on becomes INT32_MAX instead of an undefined conversion.
int truncatedSeconds(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    return seconds >= 2147483647.0f ? INT32_MAX : static_cast<int>(seconds);
}

// Counts the achievement once per level: its flag (the name followed by the level's key text) is
// read with default false and written true.
void achievementOnce(const std::string& name, const LevelDescriptor& level) {
    UserData* user = UserData::shared();
    const std::string flag = name + levelKeyText(level);
    if (user->get<bool>(flag, false)) return;
    Achievements::shared()->process(name, 1);
    user->write<bool>(flag, true);
}

// A node's position is relative to its parent, so the parent does the conversion; a node without a
// parent is taken as already in world space.
engine::Vec2 worldPosition(const engine::Node& node) {
    const engine::Node* parent = node.parent();
    return parent ? parent->convertToWorldSpace(node.position()) : node.position();
}

}  // namespace

// --- goals ---

bool GameBoard::autoPlayerRunning() const {
    const auto& running = BoardHooks::shared().autoPlayerRunning;
    return running && running();
}

void GameBoard::goalShow(Unit* goal, const std::string& text) {
    std::string shown = text;
    // An explicit text wins; the goal unit's own "goal_text" parameter only fills in for an empty
    // one.
    if (shown.empty() && goal) shown = goal->getParamCollection().get("goal_text");
    if (gameLayer) gameLayer->showGoal(shown);
}

void GameBoard::goalFailed(Unit* goal) {
    if (gameLayer) gameLayer->goalFailed();
    // Health left equals the start health until the level finishes, so during play the penalty
    // always applies.
    if (finishParams.healthLeft == finishParams.startHealth) {
        // The parameter works as a switch and not as an amount: "0" makes the failure free, while
        // "1", "3" or a missing value each cost exactly one health.
        const bool free = goal && strTo<int>(goal->getParamCollection().get("lifecost_as_goal", "1")) < 1;
        if (!free) ScoreCounter::shared()->subMoney(mg::Resource(mg::Resource::Health), 1, false, "game:goal_failed");
    }
    // 1 stands for a failed goal and 2 for an obtained one; with several goals in a level the last
    // call decides what is kept.
    finishParams.goal = 1;
}

void GameBoard::goalObtained(Unit* goal) {
    if (gameLayer) gameLayer->goalObtained();
    finishParams.goal = 2;
    // The outcome is recorded even without a unit, but the reward and its burst of coins are given
    // only with one, since the burst starts at the unit's position.
    if (!goal) return;
    ScoreCounter::shared()->addMoney(mg::Resource(mg::Resource::Level), kGoalReward, false, nullptr, true);
    ScoreEntityNode::createBurst(engine::Director::shared().runningScene(), mg::Resource(mg::Resource::Level),
                                 kGoalReward, worldPosition(*goal), kCoinsTarget, -1);
}

// --- the end of the level ---

bool GameBoard::checkGameFinished() {
    // While waitAfterLose is set, zero health does not end the level by itself. Control then takes
    // the other branch, so the level still ends, as a loss, once the waves are over and no creep
    // blocks it.
    if (health() < 1 && !waitAfterLose) {
        finishGame();
    } else {
        auto it = units.find(UnitParty::creeps);
        // A missing creeps list counts as not blocking.
        const bool blocked = it != units.end() && isExistCreep(it->second);
        if (!blocked && wavesFinished) finishGame();
    }
    return gameFinished;
}

void GameBoard::finishGame() {
    // Two flags are needed: gameFinishing closes the entry at once, so a call made from any step
    // below returns here, while gameFinished turns true only after the results are booked.
    if (gameFinished || gameFinishing) return;
    gameFinishing = true;

    // After the end the units stand still; the dying finish their death.
    lockUnits();
    for (UnitParty party : {UnitParty::creeps, UnitParty::others}) {
        for (const PartyUnits* lists : {&units, &pendingUnits}) {
            auto it = lists->find(party);
            if (it == lists->end()) continue;
            // The loop runs over a copy, so a stop() that changes the board's lists cannot
            // invalidate it, and the copied pointers keep the units alive meanwhile.
            const Units copy = it->second;
            for (const IntrusivePtr<Unit>& unit : copy) unit->stop();
        }
    }
    finishParams.healthLeft = health();
    // Each threshold reached overrides the one before.
    finishParams.stars = 0;
    // The thresholds are expected in ascending order. With 5, 10 and 18 and a health of 12, the
    // first two lines apply and the third does not, which leaves 2 stars.
    if (finishParams.healthLeft >= starThresholds[0]) finishParams.stars = 1;
    if (finishParams.healthLeft >= starThresholds[1]) finishParams.stars = 2;
    if (finishParams.healthLeft >= starThresholds[2]) finishParams.stars = 3;
    unlockUnits();

    // Every hero of the level gains its experience, won or lost.
    HeroExp* exp = HeroExp::shared();
    const uint64_t primary = level.getPrimaryIndex();
    const float factor = strTo<float>(ABTestHook::stringValue("ExpFactor"));
    for (const IntrusivePtr<Hero>& hero : heroes) {
        if (!hero) continue;
        // The index has 64 bits and the call takes an unsigned, so a larger value is capped rather
        // than wrapped round to a low level.
        float gain = exp->getExpOnLevelFinished(primary > UINT32_MAX ? UINT32_MAX : static_cast<unsigned>(primary));
        // A factor that is not finite or is practically zero is ignored, so it cannot wipe out the
        // gain; 1.5 turns a gain of 100 into 150.
        if (std::isfinite(factor) && std::fabs(factor) > 0.0001f) gain *= factor;
        const std::string& name = hero->name();
        exp->setEXP(name, exp->getEXP(name) + gain, true);
        // Only this int record is limited, because converting a float beyond the int range is
        // undefined; the experience stored above uses the unclamped gain.
        finishParams.heroExp[name] = std::isfinite(gain) ? static_cast<int>(std::clamp(gain, -2.0e9f, 2.0e9f)) : 0;
    }

    UserData* user = UserData::shared();
    if (finishParams.healthLeft < 1) {
        // Counted on each loss, unlike the achievements below, which count once per level.
        Achievements::shared()->process("level_failed", 1);
    } else {
        user->level_setComplete(level);
        user->level_setScores(level, finishParams.stars);
        const bool three = finishParams.stars == 3;
        if (level.getMode() == GameMode::normal) {
            achievementOnce("level_successfull", level);
            if (three) achievementOnce("level_star3normal", level);
        } else {
            // Every mode other than normal lands here, so survival and league wins count towards
            // the hard achievements too.
            achievementOnce("level_successfull_hard", level);
            if (three) achievementOnce("level_star3hard", level);
        }
        if (three) achievementOnce("level_3star", level);
    }

    if (level.getMode() == GameMode::league) {
        // This stands outside the win branch, so the time of a lost league level is passed on as
        // well.
        if (const auto& record = BoardHooks::shared().recordLeagueTime) record(truncatedSeconds(levelTime), false);
        else log_once("GameBoard: the league is not part of this build; the level's time is not recorded");
    }
    dispatchLeaderboards();
    qxTowersInfo::shared()->checkAvailabledTowers();
    // Must come after the experience has been raised above, and before finishParams is copied for
    // the hook.
    finishParams.unlockedHeroes = exp->checkUnlockedHeroes();
    if (const auto& booked = BoardHooks::shared().levelFinished) {
        const FinishLevelParams result = finishParams;
        booked(this, result);
    }

    // Set before onFinishGame, so the layer and the observers notified from there already find the
    // board finished.
    gameFinished = true;
    onFinishGame(finishParams.healthLeft > 0);
    engine::logTag("game", "Finish level: %s", level.toString(LevelDescriptor::OneBased | LevelDescriptor::ModeLast, '_').c_str());
    BaseController::shared()->openWindowLevelStatistic(level, finishParams);
    user->save(PlayServises::isConnected());
}

void GameBoard::onFinishGame(bool victory) {
    UserData* user = UserData::shared();
    user->write<bool>(kFinishGameUniq, true);
    if (gameLayer) gameLayer->onFinishGame(finishParams);
    event_levelFinished();
    finishObservers.pushevent(finishParams.stars > 0);
    BaseController::shared()->setLastGameplayLevelResult(victory);

    user->level_incrementPlay();
    const int played = user->getLevelsPlayCount();
    // Reports after 5, 10, 15 and 20 plays, then only at each further multiple of 20, such as 40
    // and 60.
    if (played > 0 && (played % 20 == 0 || (played < 20 && played % 5 == 0))) {
        ParamCollection params;
        params.set("event", "LevelsNumber" + std::to_string(played));
        params.set("progress", std::to_string(user->level_getCompleteCount()));
        AdsPlugin::shared()->sendStatistic_(params);
    }
}

void GameBoard::event_levelFinished() {
    UserData* user = UserData::shared();
    const std::string mode = toStr<GameMode>(level.getMode());
    const std::string flag = "GameBoard_event_levelFinished_flurry" + levelKeyText(level) + "_mode_" + mode;
    // Read before the flag is written below, because the later events also report whether this was
    // the first finish. The flag's name holds level and mode, so each pair has its own first
    // finish, and a lost run uses it up too.
    const bool finishedBefore = user->get<bool>(flag, false);
    const int left = health();
    const int seconds = truncatedSeconds(levelTime);
    // A level played for no time has no share of it played by the bot.
    const int participation = levelTime > 0 ? truncatedSeconds(autoplayTime / levelTime * 100) : 0;

    ParamCollection params;
    params.set("event", left < 2 ? "LevelFailed" : "LevelComplete");
    params.set("level", levelEventText(level));
    params.set("mode", mode);
    params.set("stars", std::to_string(finishParams.stars));
    params.set("health", std::to_string(left));
    params.set("gametime", std::to_string(ScoreByTime::shared()->getTotalGameTime()));
    params.set("leveltime", std::to_string(seconds));
    params.set("autoplay_participation", std::to_string(participation));
    AdsPlugin::shared()->sendStatistic_(params);
    if (!finishedBefore) {
        user->write<bool>(flag, true);
        // The same parameters are sent a second time with the event name replaced and "win" added,
        // so a first finish produces two events.
        params.set("event", "LevelFirstFinish");
        params.set("win", toStr<bool>(left > 1));
        AdsPlugin::shared()->sendStatistic_(params);
    }
    if (left > 1) MetricaEvents::instance().onLevelFinish(static_cast<int>(level.getPrimaryIndex() + 1), !finishedBefore);
    analytics::gameplay::level_finish(levelDottedText(level), seconds, mode, left,
                                      ScoreCounter::shared()->getMoney(mg::Resource(mg::Resource::Level)),
                                      !finishedBefore);
}

}  // namespace game
