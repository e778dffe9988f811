#pragma once
// The battle's counter panel at the top left corner: the battle money, the lives, the wave counter
// and, in survival battles, the survival score; the same counters for an opponent's side. It follows
// the score counter (each resource's observer) and the board's wave generator, animates the money and
// the survival score, pulses the lives, and tells the flying currency icons where the money and lives
// counters are.
//
// Parameters of its description (the node paths from the panel, with their defaults):
//   pathto_waves "waves", pathto_health "health", pathto_healthicon "healthicon", pathto_gold "gold",
//   pathto_survivalscore "survivalscore", and the opponent's pathto_health_opponent "health",
//   pathto_healthicon_opponent "healthicon", pathto_gold_opponent "gold",
//   pathto_survivalscore_opponent "survivalscore"; pathto_nickname and pathto_nickname_opponent
//   (their own keys by default) for displayName.
//   waves_format (other modes) and waves_format_infinity (survival): the wave counter's text with
//   exactly two whole-number conversions, the wave index and the waves count ("%d/%d" by default and
//   for a format that is not exactly that, which is logged once). Without waves_format_infinity a
//   survival battle shows an infinity mark in place of the count.
// The own money, lives and waves counters that the description lacks are built with their icons.
// Events: "show_survival" / "hide_survival", "onPlayerDamaged" (without it the lives counter and its
// icon pulse). "ini/gamescene/scores.xml", when it exists, is loaded into the panel after it.
// Engine thread only.

#include <map>
#include <string>

#include "core/IntrusivePtr.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Sprite.h"
#include "framework/NodeExt.h"
#include "player/mg/Resource.h"
#include "widgets/ScoreEntityNode.h"
#include "widgets/Text.h"

namespace game {

class GameBoard;
class GameLayer;

class ScoreNode : public NodeExt_, public ScoreEntityNode::ScorePositionProvider {
public:
    static constexpr const char* kExtraFile = "ini/gamescene/scores.xml";
    static constexpr const char* kDefaultWavesFormat = "%d/%d";
    // Tags of the running counts and pulses.
    static constexpr int kMoneyCountTag = 1;
    static constexpr int kPulseTag = 18;
    static constexpr int kSurvivalCountTag = 291;

    static IntrusivePtr<ScoreNode> create(GameLayer* layer, const std::string& path);
    static IntrusivePtr<ScoreNode> create(const IntrusivePtr<GameLayer>& layer, const std::string& path) {
        return create(layer.get(), path);
    }
    ScoreNode() = default;
    // Leaves the score counter's and the wave generator's lists (the board may be gone by then).
    ~ScoreNode() override;

    using NodeExt_::init;
    // Loads the description, finds or builds the counters and subscribes; always true once the node
    // itself is made.
    bool init(GameLayer* layer, const std::string& path);

    // Runs "show_survival" or "hide_survival"; the child "survival", when there is one, follows.
    void setVisibleSurvivalScore(bool visible);
    bool getVisibleSurvivalScore() const { return survivalVisible; }

    // The observers' callbacks.
    void on_change_money(int value, bool opponent);
    void on_change_lifes(int value, bool opponent);
    void updateSurvivalScore(int value, bool opponent);
    void updateWaves(int index, int count);

    // Puts the name into the label at "pathto_nickname" (or "pathto_nickname_opponent").
    void displayName(const std::string& name, bool opponent);

    // Health: the lives label's origin on the screen; Level: the money label's.
    bool providePosition(mg::Resource resource, engine::Vec2& position) const override;

    GameLayer* getGameLayer() const { return gameLayer.get(); }
    Text* getWavesLabel() const { return wavesLabel.get(); }
    Text* getHealthLabel() const { return healthLabel.get(); }
    Text* getGoldLabel() const { return goldLabel.get(); }
    Text* getSurvivalScoreLabel() const { return survivalScoreLabel.get(); }
    engine::Sprite* getHealthIcon() const { return healthIcon.get(); }
    Text* getHealthOpponentLabel() const { return healthOpponentLabel.get(); }
    Text* getGoldOpponentLabel() const { return goldOpponentLabel.get(); }
    Text* getSurvivalScoreOpponentLabel() const { return survivalScoreOpponentLabel.get(); }
    engine::Sprite* getHealthIconOpponent() const { return healthIconOpponent.get(); }
    bool hasInfinityWaveIcon() const { return infinityWaveIcon; }

    const char* kindName() const override { return "ScoreNode"; }

private:
    void findCounters();
    void buildMissingCounters();
    void subscribe();
    void unsubscribe();
    bool isSurvival() const;
    static void pulse(engine::Node* node);

    // Weak: the panel lives in the scene beside the layer and may outlive it and its board.
    engine::WeakPtr<GameLayer> gameLayer;
    engine::WeakPtr<GameBoard> board;
    std::map<mg::Resource, int> shownValues;
    IntrusivePtr<Text> wavesLabel;
    IntrusivePtr<Text> healthLabel;
    IntrusivePtr<Text> goldLabel;
    IntrusivePtr<Text> survivalScoreLabel;
    IntrusivePtr<engine::Sprite> healthIcon;
    IntrusivePtr<Text> healthOpponentLabel;
    IntrusivePtr<Text> goldOpponentLabel;
    IntrusivePtr<Text> survivalScoreOpponentLabel;
    IntrusivePtr<engine::Sprite> healthIconOpponent;
    bool infinityWaveIcon = false;
    bool survivalVisible = false;
    bool subscribed = false;
};

}  // namespace game
