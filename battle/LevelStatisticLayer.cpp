/*
 * Runs the window that closes a battle: it publishes the result as macros, loads the layout for
 * victory, neutral or defeat, fills the reward rows and then serves the buttons for leaving,
 * restarting and doubling. Experience gained by heroes waits until the player leaves: exit() shows
 * one waiting hero at a time before it closes the level. Doubling goes from x2() through the ads
 * plugin to onVideoResult() and mulRewardX2(), with x2used as the guard against a second grant. A
 * counter shared by all these windows decides when an offer or an ad banner may follow.
 */
#include "battle/LevelStatisticLayer.h"

#include <algorithm>

#include "battle/BattleHooks.h"
#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "board/GameBoard.h"
#include "core/Config.h"
#include "core/Convert.h"
#include "core/LogOnce.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/FloatAction.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/device/Device.h"
#include "engine/menu/MenuItem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "engine/ui/Layout.h"
#include "framework/Macros.h"
#include "framework/ScreenCallbacks.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"
#include "player/ABTestHook.h"
#include "player/BaseController.h"
#include "player/LevelParams.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "services/Leaderboard.h"
#include "services/PlayServises.h"
#include "units/HeroExp.h"
#include "widgets/DialogLayer.h"
#include "widgets/SpineNode.h"

namespace game {

namespace {

constexpr char kX2Shown[] = "x2_shown";
constexpr char kSourceNetwork[] = "source_network";
// Only the start of a key: showHero() appends the hero's name, so each hero has its own "already
// shown" mark.
constexpr char kHeroShown[] = "LevelStatisticLayer_hero_shown";
constexpr float kBarSeconds = 2.0f;
// Longer than kBarSeconds, so the second phase of a level-up starts half a second after the first
// has ended and the two do not write to the bar at once.
constexpr float kSecondPhaseDelay = 2.5f;

// The controller opens the battle's result window; outside a battle (an instant reward) there is
// no battle scene.
[[maybe_unused]] const bool kRegistered =
    (BaseController::screens().createLevelStatistic =
         [](engine::Scene* scene, int result, const UniversalAward& award, int cost, const FinishLevelParams& finish) {
             // A result other than 1 or 2 counts as a defeat. A scene that is not a GameScene
             // becomes null in the cast below, and init() then falls back to the last stored
             // level.
             const auto kind = result == 1   ? LevelStatisticLayer::victory
                               : result == 2 ? LevelStatisticLayer::neutral
                                             : LevelStatisticLayer::defeat;
             return IntrusivePtr<LayerExt>(
                 LevelStatisticLayer::create(dynamic_cast<GameScene*>(scene), kind, award, cost, finish));
         },
     true);

const char* fileOf(LevelStatisticLayer::Result result) {
    switch (result) {
        case LevelStatisticLayer::defeat: return LevelStatisticLayer::kDefeatFile;
        case LevelStatisticLayer::victory: return LevelStatisticLayer::kVictoryFile;
        default: return LevelStatisticLayer::kNeutralFile;
    }
}

// A hero's place on the experience table at x: the whole level, the experience into that level and
// the size of the level. Read from the table alone: the stored experience is not touched.
struct Progress {
    unsigned level = 0;
    float inLevel = 0;
    float size = 0;
};

// With table entries 100 and 300, an experience of 150 at level 1 gives inLevel 50 and size 200.
// At the last level there is no further entry, so size is 0 and a caller must not divide by it
// unchecked; percentOf() takes care of that.
Progress progressAt(const HeroExp& table, float x) {
    Progress p;
    p.level = static_cast<unsigned>(std::max(0, table.wholeLevel(x)));
    const float base = p.level == 0 ? 0.0f : table.getHeroLevelExtValue(p.level - 1);
    const float next = p.level >= table.getMaxLevel() ? base : table.getHeroLevelExtValue(p.level);
    p.inLevel = x - base;
    p.size = next - base;
    return p;
}

// The level's first index, -1 when it has none.
int64_t primaryIndex(const LevelDescriptor& level) { return static_cast<int64_t>(level.getPrimaryIndex()); }

// Works in whole numbers: 50 of 200 gives 25, and 50 of 300 gives 16. A size of zero or less is
// replaced by 100. A size between 0 and 1 is cut to 0, and the second check then returns 0 instead
// of dividing by it.
int percentOf(float value, float size) {
    const int divisor = size > 0 ? static_cast<int>(size) : 100;
    return divisor != 0 ? static_cast<int>(value) * 100 / divisor : 0;
}

}  // namespace

// Lives as long as the process and is shared by all windows; showInterstitialVideo() goes by
// whether it is odd or even.
int LevelStatisticLayer::counter = 0;

// Withdraws this window's request from the ads plugin, under the same objectId() that x2() used.
LevelStatisticLayer::~LevelStatisticLayer() { AdsPlugin::shared()->stopWatchingVideo(objectId()); }

IntrusivePtr<LevelStatisticLayer> LevelStatisticLayer::create(GameScene* scene, Result result,
                                                              const UniversalAward& award, int cost,
                                                              const FinishLevelParams& finish) {
    return createInitialised<LevelStatisticLayer>(scene, result, award, cost, finish);
}

bool LevelStatisticLayer::init(GameScene* battle, Result kind, const UniversalAward& granted, int cost,
                               const FinishLevelParams& record) {
    finish = record;
    scene = engine::WeakPtr<GameScene>(battle);
    result = kind;
    award = granted;
    if (!LayerExt::init() || !LayerBlur::init()) return false;
    setName("levelstatistic");
    initBlockLayer("images/loading.png");

    if (battle) {
        level = battle->getLevel();
    } else {
        // Only the level is taken from the stored result; the figures shown still come from the
        // record passed in.
        FinishLevelParams last;
        GameScene::getLastLevelResult(level, last);
    }
    const GameMode mode = level.getMode();
    LevelParams* params = LevelParams::shared();
    const int maxStars = params->getMaxStars(LevelDescriptor(0, GameMode::normal));
    Config* config = Config::shared();
    // A level without an index counts as -1 here, so it falls below a minimum of 0 or more and
    // shows no heroes.
    const bool withHeroes =
        config->get<bool>("useHero") && primaryIndex(level) >= config->get<int>("minLevelHero");
    const bool survivalOrLeague = mode == GameMode::survival || mode == GameMode::league;

    // The macros have to be set before NodeExt::load() below, because the layout takes their
    // values while it loads.
    Macros::set("costfuel", toStr(cost));
    Macros::set("waves_count", toStr(finish.wavesFinished));
    Macros::set("zombies_count", toStr(finish.kills));
    Macros::set("score_count", toStr(finish.score));
    Macros::set("with_heroes", toStr(withHeroes));
    Macros::set("stars", toStr(finish.stars));
    // Two stars give "action_start2"; survival and league use one animation whatever the stars.
    Macros::set("spine_animation", survivalOrLeague ? std::string("action_survival") : "action_start" + toStr(finish.stars));
    // A star needs both to be earned and to lie within the maximum. With 2 stars of 3, stars 1 and
    // 2 get true and star 3 false.
    for (int k = 1; k <= 3; ++k)
        Macros::set("star" + toStr(k) + "_visible", toStr(k - 1 < finish.stars && k - 1 < maxStars));
    Macros::set("stars_visible", toStr(mode != GameMode::hard));
    Macros::set("stars_hard_visible", toStr(mode == GameMode::hard));

    NodeExt::load(fileOf(result));
    // Whatever the file calls it, the controller and the scene know the window by this name.
    setName("levelstatistic");

    const int rank = params->getRankOnSurvival(finish.wavesFinished);
    // Called before the rank events, so that they run on a window whose appearance has already
    // begun. The flag in appearance() turns later calls into nothing.
    appearance();
    if (mode == GameMode::survival) runEvent("set_rank_slot" + toStr(rank));
    else if (mode == GameMode::league)
        runEvent("set_rank_slot" + toStr(ScoreCounter::shared()->getMoney(mg::Resource::Rank)));

    // Survival and league take their rows from the level's reward table, by rank or at place 1;
    // the other modes show the award passed in.
    if (mode == GameMode::survival) buildSurvivalRewards(rank);
    else if (mode == GameMode::league) buildLeagueRewards();
    else buildRewards(award, false);

    // Only names are kept here; showHero() looks the gained amount up in finish.heroExp.
    for (const auto& [hero, exp] : finish.heroExp) heroesToShow.insert(hero);

    auto* spine = dynamic_cast<SpineNode*>(getChildByPath("animation_spine"));
    // In the first normal level the player can only continue. The spine swaps its button pictures,
    // and the menu items for restart and doubling move far off the screen. They stay in the tree,
    // so lookups by path still find them, while the continue item moves to fit its new picture.
    if (spine && primaryIndex(level) == 0 && mode == GameMode::normal) {
        spine->setSlotAttachment(
            "button_restart:images/button_restart_disable,button_continue:images/button_continue_disable,"
            "button_continue2:images/button_continue,button_x2:images/button_x2_disable");
        if (engine::Node* node = getChildByPath("menu/restart")) node->setPosition(engine::Vec2(99999, 99999));
        if (engine::Node* node = getChildByPath("menu/x2")) node->setPosition(engine::Vec2(99999, 99999));
        if (engine::Node* node = getChildByPath("menu/continue")) node->setPositionX(-7);
    }

    engine::WeakPtr<LevelStatisticLayer> self(this);
    // The window may be closed before the delay is over, so the call holds it weakly and then does
    // nothing.
    runAction(engine::Sequence::create({engine::DelayTime::create(kInterstitialDelay), engine::CallFunc::create([self] {
                                            if (IntrusivePtr<LevelStatisticLayer> window = lock(self))
                                                window->showInterstitialVideo();
                                        })}));
    return true;
}

// Makes the appearance run once per window, although init() already starts it.
void LevelStatisticLayer::appearance() {
    if (appeared) return;
    appeared = true;
    LayerExt::appearance();
}

void LevelStatisticLayer::onEnter() {
    LayerExt::onEnter();
    engine::WeakPtr<LevelStatisticLayer> self(this);
    runAction(engine::Sequence::create({engine::DelayTime::create(kShownDelay), engine::CallFunc::create([self] {
                                            IntrusivePtr<LevelStatisticLayer> window = lock(self);
                                            if (!window) return;
                                            const BattleHooks& hooks = BattleHooks::shared();
                                            // The hook may be unset, and calling an empty
                                            // std::function would throw.
                                            if (hooks.heroTrialResultShown)
                                                hooks.heroTrialResultShown(window->battleScene(),
                                                                           window->result == victory);
                                        })}));
}

NodeExt::MenuCallback LevelStatisticLayer::get_callback_by_description(const std::string& description) {
    using Table = ScreenCallbacks<LevelStatisticLayer>;
    // Built once and shared by all windows, so its entries name no instance; bind() ties the
    // chosen entry to this one. A description that is not in the table goes on to LayerExt.
    static const Table table{
        Table::on("x2", &LevelStatisticLayer::x2),
        Table::on("close", &LevelStatisticLayer::exit),
        Table::on("restart", &LevelStatisticLayer::restart),
        Table::on("leaderboard_level",
                  [](LevelStatisticLayer& window, engine::Object*) {
                      GameScene* battle = window.battleScene();
                      // Each step may be missing, so the chain passes null along and ends in a log
                      // entry instead of a crash.
                      GameLayer* layer = battle ? battle->getGameLayer() : nullptr;
                      GameBoard* board = layer ? layer->getGameBoard() : nullptr;
                      if (board) Leaderboard::shared()->openLevel(board->getLevel().getPrimaryIndex());
                      else log_once("result window: no battle board, so no level leaderboard");
                  }),
    };
    if (MenuCallback callback = table.bind(this, description)) return callback;
    return LayerExt::get_callback_by_description(description);
}

bool LevelStatisticLayer::setProperty(const std::string& name, const std::string& value) {
    if (name == "usedialog") {
        // The layout can only ask for dialogs; the global setting must allow them too. This value
        // decides in onNotEnought() between the video dialog and the shop.
        useDialogs = strTo<bool>(value) && Config::shared()->get<bool>("useDialogs");
        return true;
    }
    return LayerExt::setProperty(name, value);
}

GameScene* LevelStatisticLayer::battleScene() const { return scene.get(); }

// The tests run from left to right, so the hook is called only after a defeat and only when it is
// set.
bool LevelStatisticLayer::isHeroTrialAfterDefeat() {
    const BattleHooks& hooks = BattleHooks::shared();
    return result == defeat && hooks.heroTrialLaunched && hooks.heroTrialLaunched(battleScene());
}

// --- restart and leaving ---

void LevelStatisticLayer::restart() {
    // Removal from the parent may drop the last reference to the window; this one keeps it alive
    // until the method returns.
    IntrusivePtr<LevelStatisticLayer> keep(this);
    // After a lost hero trial the window just goes away, and the battle is not asked to restart.
    if (isHeroTrialAfterDefeat()) {
        destroySelf();
        return;
    }
    GameScene* battle = battleScene();
    if (!battle) {
        log_once("result window: no battle scene to restart");
        return;
    }
    // The window goes only if the restart is accepted; on a refusal it stays open, with its
    // buttons still in reach.
    if (battle->tryRestartLevel(this)) destroySelf();
}

void LevelStatisticLayer::onNotEnought(mg::Resource resource, int amount) {
    if (!useDialogs) {
        BaseController::shared()->openWindowShop(mg::Resource::none);
        return;
    }
    engine::WeakPtr<LevelStatisticLayer> self(this);
    DialogLayer::showForAds(kNoFuelDialog, [self, resource, amount](bool watched) {
        // Without a watched video nothing is added. The amount is added and saved before the
        // window is looked up, so the player keeps it even if the window has closed meanwhile.
        // Fuel is the only resource that leads on to a restart, since that is what the level
        // costs.
        if (!watched) return;
        ScoreCounter::shared()->addMoney(resource, amount, true);
        UserData::shared()->save(PlayServises::isConnected());
        if (resource != mg::Resource::Fuel) return;
        if (IntrusivePtr<LevelStatisticLayer> window = lock(self)) window->restart();
    });
}

void LevelStatisticLayer::exit() {
    IntrusivePtr<LevelStatisticLayer> keep(this);
    GameScene* battle = battleScene();
    // Outside its battle's scene there is no level to close, so the window only removes itself.
    if (!battle || getSmartScene() != battle) {
        removeFromParentAndCleanup(true);
        return;
    }
    if (isHeroTrialAfterDefeat()) return;
    // Each press shows the next waiting hero and leaves the battle open; the level closes when
    // showNextHero() has none left to show.
    if (showNextHero()) return;
    battle->closeLevel();
}

void LevelStatisticLayer::destroySelf() {
    IntrusivePtr<LevelStatisticLayer> keep(this);
    // The score layer belongs to the running scene and not to this window, so it has to be removed
    // separately.
    if (auto* running = dynamic_cast<SmartScene*>(engine::Director::shared().runningScene()))
        if (engine::Node* scoreLayer = running->childByName("scorelayer")) scoreLayer->removeFromParentAndCleanup(true);
    removeFromParentAndCleanup(true);
}

// --- rewards ---

void LevelStatisticLayer::buildRewards(const UniversalAward& shown, bool doubled) {
    auto* layout = dynamic_cast<engine::ui::Layout*>(getChildByPath("layout_rewards"));
    if (!layout) return;
    // Lets the method run again on the same layout: the doubled rows replace the first ones
    // instead of joining them.
    layout->removeAllChildrenWithCleanup(true);
    const std::string times = doubled ? "x2" : "";
    auto addRow = [layout](const char* file) {
        IntrusivePtr<engine::Node> row = xmlLoader::load_node(file);
        if (!row) return;
        layout->addChild(row.get());
        // Named after being added, so the size already counts the new row: the first is "1", the
        // second "2". A row that fails to load takes no number.
        row->setName(toStr(static_cast<int>(layout->children().size())));
    };
    for (const auto& [resource, amount] : shown.resources) {
        // The macros hold only while this row loads, so the next row gets its own values. The
        // amount itself is not multiplied: 50 appears as "50x2" when doubled.
        Macros::Temporal scope{{"score", ::game::toStr<mg::Resource>(resource)}, {"count", toStr(amount) + times}};
        addRow(kRewardScoreFile);
    }
    for (const auto& [item, count] : shown.bonusItems) {
        Macros::Temporal scope{{"item", item}, {"count", toStr(count) + times}};
        addRow(kRewardItemFile);
    }
    // Comes after the last row, so the layout measures all of them together.
    xmlLoader::setProperty(layout, "do_layout", "auto_size");
    if (doubled) runEvent("show_rewards");
}

void LevelStatisticLayer::buildSurvivalRewards(int rank) { buildRewards(LevelParams::shared()->getReward(level, rank), false); }

void LevelStatisticLayer::buildLeagueRewards() { buildRewards(LevelParams::shared()->getReward(level, 1), false); }

// Takes the award once more and marks the doubling as used, which x2() and onVideoResult() both
// check. The rows are then rebuilt with the "x2" mark.
void LevelStatisticLayer::mulRewardX2() {
    x2used = true;
    award.get();
    setItemEnabled("menu/x2", false);
    buildRewards(award, true);
}

void LevelStatisticLayer::x2() {
    if (x2used) return;
    AdsPlugin* ads = AdsPlugin::shared();
    // Without a video the method leaves before it disables the button, so the player can press it
    // again later.
    if (!ads->isVideoAvailabled()) {
        DialogLayer::createAndRun(kNoAdsDialog, nullptr);
        return;
    }
    setItemEnabled("menu/x2", false);
    // The lists may still call a listener removed while they are raised: each holds the window weakly.
    engine::WeakPtr<LevelStatisticLayer> self(this);
    // The block goes up before the request, so an answer that arrives during the call already
    // finds a layer to pop.
    pushBlockLayer(true, kVideoWaitSeconds);
    ads->watchVideo(
        objectId(), kVideoPlacement,
        [self](bool watched) {
            if (IntrusivePtr<LevelStatisticLayer> window = lock(self)) window->onVideoResult(watched);
        },
        [self] {
            if (IntrusivePtr<LevelStatisticLayer> window = lock(self)) window->onVideoFailed();
        });
}

void LevelStatisticLayer::onVideoResult(bool watched) {
    popBlockLayer();
    // A video that was broken off gives the button back for another try; after a grant it stays
    // disabled.
    if (watched && !x2used) mulRewardX2();
    else if (!watched) setItemEnabled("menu/x2", true);
    UserData* data = UserData::shared();
    // Written whether or not the video was watched to its end; showInterstitialVideo() reads it
    // and then leaves out its alternating banner.
    data->write<bool>(kX2Shown, true);
    // Granted, then saved.
    data->save(PlayServises::isConnected());
}

void LevelStatisticLayer::onVideoFailed() {
    popBlockLayer();
    engine::Device::shared().messageBox("Please try again later.", "No ads available");
}

// A missing node, or one that is not a menu item, is passed over, as the layouts need not contain
// every button.
void LevelStatisticLayer::setItemEnabled(const std::string& path, bool enabled) {
    if (auto* item = dynamic_cast<engine::MenuItem*>(getChildByPath(path))) item->setEnabled(enabled);
}

// --- heroes ---

bool LevelStatisticLayer::showNextHero() {
    if (heroesToShow.empty()) return false;
    // Copied, because the erase below destroys the stored name. The hero leaves the list before it
    // is shown, so the calls between this method and showHero() come to an end.
    const std::string hero = *heroesToShow.begin();
    heroesToShow.erase(heroesToShow.begin());
    return showHero(hero);
}

bool LevelStatisticLayer::showHero(const std::string& hero) {
    auto* spine = dynamic_cast<SpineNode*>(getChildByPath("animation_spine"));
    if (!spine) {
        exit();
        return false;
    }
    HeroExp* table = HeroExp::shared();
    const float exp = table->getEXP(hero);
    const auto gainedAt = finish.heroExp.find(hero);
    const float gained = gainedAt != finish.heroExp.end() ? static_cast<float>(gainedAt->second) : 0.0f;
    // The stored experience already includes the gain, so the old state is found by subtracting
    // it, but not below 0. With 350 stored and 200 gained, the bar starts from the place of 150.
    const Progress before = progressAt(*table, std::max(exp - gained, 0.0f));
    const Progress after = progressAt(*table, exp);
    // A hero who was already at the top level has no progress to show, so the turn passes to the
    // next one; false comes back when nobody is left.
    if (before.level == table->getMaxLevel()) return showNextHero();

    const bool levelChanged = before.level != after.level;
    if (!levelChanged) {
        animateBar(0, percentOf(before.inLevel, after.size), percentOf(after.inLevel, after.size),
                   static_cast<int>(before.inLevel), static_cast<int>(after.inLevel), static_cast<int>(before.size));
    } else {
        // A level-up takes two phases. With table entries 100, 300 and 600, going from 150 to 350
        // first runs 25 to 100 percent and 50 to 200 of 200; then, after the delay, 0 to 16
        // percent and 0 to 50 of 300. A gain of several levels shows only the first and the last
        // of them.
        animateBar(0, percentOf(before.inLevel, before.size), 100, static_cast<int>(before.inLevel),
                   static_cast<int>(before.size), static_cast<int>(before.size));
        animateBar(kSecondPhaseDelay, 0, percentOf(after.inLevel, after.size), 0, static_cast<int>(after.inLevel),
                   static_cast<int>(after.size));
    }

    UserData* data = UserData::shared();
    const std::string key = kHeroShown + hero;
    // The mark must be read before the write below, or each hero would count as seen already.
    const bool shownBefore = data->get_string(key, std::string()) != "";
    data->write<bool>(key, true);
    runEvent("show_hero");
    // The first showing of an available hero outranks the other two events, even when the level
    // also changed. Otherwise the event depends on whether a level was gained, and then on whether
    // the new level is below 3.
    if (!shownBefore && table->isHeroAvailabled(hero)) runEvent("show_hero_new");
    else if (!levelChanged) runEvent("show_hero_hp");
    else runEvent(after.level < 3 ? "show_hero_new_level2" : "show_hero_new_level1");

    // Drops the first four characters: "hero2" gives "hero_2". At level 2 the ability number is 2
    // + 3 = 5, so the ability picture is "icon_hero_2_ability_5".
    const std::string name = "hero_" + (hero.size() > 4 ? hero.substr(4) : std::string());
    const std::string ability = toStr(static_cast<int>(after.level) + 3);
    spine->setSlotAttachment("icon_hero:images/icon_" + name + ",icon_ability:images/icon_" + name + "_ability_" +
                             ability + ",text_ability_name:images/text_" + name + "_ability_" + ability);
    return true;
}

// Text, bar and highlight each wait for the same delay and then run for the same time, which keeps
// them in step. Each is optional: one that is missing does not stop the others. They are held
// weakly, since the nodes may go before the animation ends.
void LevelStatisticLayer::animateBar(float delay, int fromPercent, int toPercent, int fromValue, int toValue,
                                     int total) {
    const std::string outOf = "/" + floatToStr(static_cast<float>(total));
    if (auto* text = dynamic_cast<engine::Label*>(getChildByPath("progress/text"))) {
        engine::WeakPtr<engine::Label> label(text);
        auto show = [label, outOf](float value) {
            if (engine::Label* l = label.get()) l->setString(floatToStr(value) + outOf);
        };
        // The starting value is set only after the delay, so a queued second phase does not
        // overwrite the numbers of the first.
        text->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay), engine::CallFunc::create([show, fromValue] { show(static_cast<float>(fromValue)); }),
             engine::FloatAction::create(kBarSeconds, static_cast<float>(fromValue), static_cast<float>(toValue), show)}));
    }
    if (auto* bar = dynamic_cast<engine::ProgressTimer*>(getChildByPath("progress/progress_timer"))) {
        engine::WeakPtr<engine::ProgressTimer> timer(bar);
        bar->runAction(engine::Sequence::create(
            {engine::DelayTime::create(delay),
             engine::FloatAction::create(kBarSeconds, static_cast<float>(fromPercent), static_cast<float>(toPercent),
                                         [timer](float percent) {
                                             if (engine::ProgressTimer* t = timer.get()) t->setPercentage(percent);
                                         })}));
    }
    engine::Node* back = getChildByPath("progress/back");
    auto* blick = dynamic_cast<SpineNode*>(getChildByPath("progress/blick"));
    if (!back || !blick) return;
    const float w = back->contentSize().width;
    engine::WeakPtr<LevelStatisticLayer> self(this);
    engine::WeakPtr<SpineNode> highlight(blick);
    // The wait runs on the window and not on the highlight, so stopping the highlight's actions
    // ends its former move but not a phase still waiting.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(delay), engine::CallFunc::create([self, highlight, w, fromPercent, toPercent] {
             IntrusivePtr<LevelStatisticLayer> window = lock(self);
             SpineNode* node = highlight.get();
             if (!window || !node) return;
             window->runEvent("show_progress");
             node->stopAllActions();
             // Percent becomes a position around the middle of the bar: with a width of 200, 25
             // percent lies at -100 + 50 = -50 and 100 percent at 100.
             node->setPositionX(-w / 2 + w * static_cast<float>(fromPercent) / 100);
             node->runAction(engine::MoveTo::create(
                 kBarSeconds, engine::Vec2(-w / 2 + w * static_cast<float>(toPercent) / 100, 0)));
             node->setAnimation(0, "action", false);
         })}));
}

// --- after opening ---

void LevelStatisticLayer::showInterstitialVideo() {
    // Counted before the tests, so windows that end up showing nothing also move the alternation
    // on.
    ++counter;
    auto* running = dynamic_cast<SmartScene*>(engine::Director::shared().runningScene());
    const BattleHooks& hooks = BattleHooks::shared();
    auto onOffer = [&hooks](const char* offer) { return hooks.isOfferOnOffer && hooks.isOfferOnOffer(offer); };
    // Only odd counts may show an offer. The one for towers comes first but also needs its test
    // value; the one for heroes is the fallback. An offer that opens ends the method, so no ad
    // covers it; one that fails to load lets the ad rules below decide.
    if (running && counter % 2 == 1) {
        const char* file = nullptr;
        if (strTo<bool>(ABTestHook::stringValue("ChooseOfferTowers")) && onOffer("offer_choose_towers"))
            file = kOfferTowersFile;
        else if (onOffer("offer_choose_heroes"))
            file = kOfferHeroesFile;
        if (file) {
            if (IntrusivePtr<engine::Layer> window = xmlLoader::load_node<engine::Layer>(file)) {
                running->pushLayer(window.get(), true);
                return;
            }
            log_once("result window: %s gives no offer window", file);
        }
    }
    UserData* data = UserData::shared();
    if (data->get<bool>("noads", false) || !Config::shared()->get<bool>("useAds")) return;
    // For this source the banner comes each time this point is reached; the further limits below
    // apply to the others.
    if (data->get_string(kSourceNetwork) == "google") {
        AdsPlugin::shared()->showInterstitialBanner();
        return;
    }
    if (data->get<bool>(kX2Shown, false)) return;
    if (primaryIndex(level) == 1) return;
    // Even counts only, so that banners alternate with the odd counts kept for offers.
    if (counter % 2 == 0) AdsPlugin::shared()->showInterstitialBanner();
}

// --- drawing ---

bool LevelStatisticLayer::isBlurActive() { return !isOnStage(); }

// Goes straight to LayerExt::visit(): calling visit() here would lead back into visitWithBlur()
// while the blur is in use.
void LevelStatisticLayer::visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) {
    LayerExt::visit(renderer, transform, flags);
}

void LevelStatisticLayer::visit(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) {
    if (getIsUseBlur()) visitWithBlur(renderer, transform, flags);
    else LayerExt::visit(renderer, transform, flags);
}

}  // namespace game
