#pragma once
// The survival rank on the battle screen (node type "survival_progress", as a rule in
// "ini/gamescene/survival_interface.xml"; it must stand below a battlefield layer): a badge of the
// rank held, a badge of the next one, and a bar with a knob that fills as the wave generator releases
// creeps, up to the creep count at which the next rank is reached. As soon as the finished waves earn
// a higher rank than the stored one (the resource Rank), it stores it.
//
// The ranks' creep counts (thresholds): entry 0 is 0, entry k the creeps of the first k x N loaded
// waves, N being the level table's "count_waves_on_rank"; there are (loaded waves) / N + 1 entries,
// and the creeps of waves beyond the last whole group of N are added to the last entry. With N = 0
// the only entry is 0: rank 0, a full bar.
//
// Parameters of its description (node paths from the node; empty by default, and a missing node or
// one of the wrong class is left out): rank_badge_format (the badge image of a rank, one whole-number
// conversion, as "images/rank_%d.png"; any other format is refused and logged once, and the badges
// keep their images), path_badge_current and path_badge_next (sprites), path_progress_timer (a
// progress bar), path_progress_knob (any node, a sibling of the bar, kept at its filled end).
// Events: "badges_updated" and "badges_updated_" + rank after each badge update, "on_rank_" + rank
// when a rank is raised. Engine thread only.

#include <string>
#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/sprites/Sprite.h"
#include "framework/NodeExt.h"

namespace game {

class GameBoard;
class GameLayer;
class Unit;
class WaveGenerator;

class SurvivalProgressNode : public NodeExt, public engine::Node {
public:
    static constexpr const char* kTypeName = "survival_progress";

    TDG_CREATE_FUNC(SurvivalProgressNode)
    SurvivalProgressNode() = default;
    // Leaves the board's and the generator's lists while the board lives.
    ~SurvivalProgressNode() override;

    bool init() override;
    // Reads the parameters and finds the badges, the bar and the knob.
    void onLoaded() override;
    // The first entry finds the battlefield layer above and subscribes; every entry shows the badges.
    void onEnter() override;

    // The board's count of finished waves.
    void onWaveCompleteCountChanged(int count);
    void onWaveGeneratorLoaded(WaveGenerator* generator);
    void onWaveGeneratorSpawn(Unit* unit);
    void updateBadges();
    void updateProgress();

    bool isRankRaised() const { return rankRaised; }
    int getSpawned() const { return spawned; }
    const std::vector<int>& getThresholds() const { return thresholds; }
    GameLayer* getGameLayer() const { return gameLayer.get(); }
    engine::ProgressTimer* getProgressTimer() const { return progressTimer.get(); }
    engine::Node* getKnob() const { return knob.get(); }
    engine::Sprite* getCurrentBadge() const { return currentBadge.get(); }
    engine::Sprite* getNextBadge() const { return nextBadge.get(); }

    const char* kindName() const override { return "SurvivalProgressNode"; }

private:
    void setBadgeImage(engine::Sprite* badge, int rank);
    void unsubscribe();

    bool rankRaised = false;
    int spawned = 0;
    std::vector<int> thresholds;
    // Weak: the node lives inside the layer's tree, and the layer's board may be freed before it.
    engine::WeakPtr<GameLayer> gameLayer;
    engine::WeakPtr<GameBoard> board;
    bool subscribed = false;
    bool loadedFromGenerator = false;
    std::string rankBadgeFormat;
    IntrusivePtr<engine::ProgressTimer> progressTimer;
    IntrusivePtr<engine::Node> knob;
    IntrusivePtr<engine::Sprite> currentBadge;
    IntrusivePtr<engine::Sprite> nextBadge;
};

}  // namespace game
