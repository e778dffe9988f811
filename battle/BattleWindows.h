#pragma once
// The score node of a battle, as far as the battle scene needs it (the pause dialog is
// battle/GamePauseLayer.h, the result window battle/LevelStatisticLayer.h).

#include <string>

#include "core/IntrusivePtr.h"
#include "framework/NodeExt.h"

namespace game {

class GameLayer;

// The counters of the battle (money, health, waves, survival score) over the field.
class ScoreNode : public NodeExt_ {
public:
    static IntrusivePtr<ScoreNode> create(GameLayer* layer, const std::string& path);

    using NodeExt_::init;
    bool init(GameLayer* layer, const std::string& path);
    // The survival score's node "survival" shows only in survival mode.
    void setVisibleSurvivalScore(bool visible);
    bool getVisibleSurvivalScore() const { return survivalVisible; }

    const char* kindName() const override { return "ScoreNode"; }

private:
    GameLayer* layer = nullptr;
    bool survivalVisible = false;
};

}  // namespace game
