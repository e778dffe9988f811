#pragma once
// The window shown when a battle ends ("levelstatistic"): a victory, a defeat, or in survival and
// league battles a neutral result. It shows the stars, score, waves and kills and the rewards the
// level granted, doubles the rewards once for a watched rewarded video, shows the experience each
// hero gained (one hero per press of "close"), and offers restart, close and the level's
// leaderboard. 2.4 s after it opens it may push an offer window or show an interstitial.
//
// The controller opens it after the battle scene has granted the rewards; the level launch window
// opens it for an instant reward outside a battle. The battle scene calls onNotEnought when a
// restart lacks its price.
//
// Files: "ini/gamescene/defeat2.xml", "victory2.xml", "neutral2.xml"; each reward row from
// "ini/gamescene/survival_reward_score.xml" or "survival_reward_bonusitem.xml" into the layout
// "layout_rewards". A missing file leaves that part empty (the loader logs it).

#include <cstdint>
#include <set>
#include <string>

#include "board/FinishLevelParams.h"
#include "core/IntrusivePtr.h"
#include "engine/base/Object.h"
#include "framework/LayerBlur.h"
#include "framework/LayerExt.h"
#include "map/UniversalAward.h"
#include "player/LevelDescriptor.h"
#include "player/mg/Resource.h"

namespace game {

class GameScene;

class LevelStatisticLayer : public LayerExt, public LayerBlur {
public:
    enum Result { defeat = 0, victory = 1, neutral = 2 };

    static constexpr const char* kDefeatFile = "ini/gamescene/defeat2.xml";
    static constexpr const char* kVictoryFile = "ini/gamescene/victory2.xml";
    static constexpr const char* kNeutralFile = "ini/gamescene/neutral2.xml";
    static constexpr const char* kRewardScoreFile = "ini/gamescene/survival_reward_score.xml";
    static constexpr const char* kRewardItemFile = "ini/gamescene/survival_reward_bonusitem.xml";
    static constexpr const char* kNoAdsDialog = "ini/dialogs/noads.xml";
    static constexpr const char* kNoFuelDialog = "ini/dialogs/nofuel.xml";
    static constexpr const char* kOfferTowersFile = "ini/choose_offer/offer_choose_towers.xml";
    static constexpr const char* kOfferHeroesFile = "ini/choose_offer/offer_choose_heroes.xml";
    static constexpr const char* kVideoPlacement = "LevelStatisticLayer";
    static constexpr float kVideoWaitSeconds = 30.0f;
    static constexpr float kInterstitialDelay = 2.4f;
    static constexpr float kShownDelay = 0.5f;

    LevelStatisticLayer() = default;
    ~LevelStatisticLayer() override;

    // scene may be null (an instant reward outside a battle). Empty when the window base fails.
    static IntrusivePtr<LevelStatisticLayer> create(GameScene* scene, Result result, const UniversalAward& award,
                                                    int cost, const FinishLevelParams& finish);

    using LayerExt::init;
    using LayerBlur::init;
    // cost is the price of a restart, shown through the macro "costfuel". False only when the
    // window base fails.
    bool init(GameScene* scene, Result result, const UniversalAward& award, int cost, const FinishLevelParams& finish);

    // "x2", "close", "restart", "leaderboard_level"; everything else as for any window.
    MenuCallback get_callback_by_description(const std::string& description) override;
    using LayerExt::setProperty;
    // "usedialog": true takes the setting "useDialogs", false turns dialogs off.
    bool setProperty(const std::string& name, const std::string& value) override;

    void onEnter() override;
    // The "appearance" event runs once, while the window opens (before the rank slot is set).
    void appearance() override;

    // A restart the player cannot pay for: the shop, or with dialogs the no-fuel video dialog,
    // whose watched video credits the amount (and restarts again for fuel).
    virtual void onNotEnought(mg::Resource resource, int amount);

    void restart();
    void exit();
    // Doubling by a rewarded video, once per window.
    void x2();

    // The rewards listed in "layout_rewards": each resource in id order, then each bonus item in
    // name order; with x2 every count carries "x2" and the event "show_rewards" runs.
    void buildRewards(const UniversalAward& award, bool x2);
    void buildSurvivalRewards(int rank);
    void buildLeagueRewards();
    // The award handed to init granted once more, the button off, the rewards listed doubled; then
    // the player's state is saved.
    void mulRewardX2();

    // The hero experience display: one hero per call, in name order, skipping heroes that were at
    // the top level already. False when no hero is shown (then exit() has taken over when the
    // window has no "animation_spine").
    bool showNextHero();
    bool showHero(const std::string& hero);

    // An offer window on odd calls of the run, else an interstitial by the advertising rules.
    void showInterstitialVideo();
    // The calls of showInterstitialVideo in this run.
    static int interstitialCounter() { return counter; }
    static void resetInterstitialCounter() { counter = 0; }

    // Removes the running layered scene's "scorelayer", then this window.
    void destroySelf();

    Result getResult() const { return result; }
    const FinishLevelParams& getFinish() const { return finish; }
    const LevelDescriptor& getLevel() const { return level; }
    const UniversalAward& getAward() const { return award; }
    bool isX2Used() const { return x2used; }
    bool isUseDialogs() const { return useDialogs; }
    const std::set<std::string>& getHeroesToShow() const { return heroesToShow; }

    bool isBlurActive() override;
    void visitContent(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override;
    void visit(engine::Renderer& renderer, const engine::Affine& transform, uint32_t flags) override;

    const char* kindName() const override { return "LevelStatisticLayer"; }

private:
    GameScene* battleScene() const;
    bool isHeroTrialAfterDefeat();
    void onVideoResult(bool watched);
    void onVideoFailed();
    void setItemEnabled(const std::string& path, bool enabled);
    void animateBar(float delay, int fromPercent, int toPercent, int fromValue, int toValue, int total);

    FinishLevelParams finish;
    engine::WeakPtr<GameScene> scene;
    Result result = defeat;
    bool useDialogs = false;
    LevelDescriptor level;
    bool x2used = false;
    std::set<std::string> heroesToShow;
    UniversalAward award;
    bool appeared = false;

    static int counter;
};

}  // namespace game
