#pragma once
// The windows of a battle that the battle scene opens or answers, as far as it needs them: the
// pause dialog and the score node (the result window is battle/LevelStatisticLayer.h). Each loads
// its description; a restart that the player cannot pay for reaches the pause dialog
// (onNotEnought), which offers the shop of the missing resource when "useDialogs" is off, else the
// dialog "ini/dialogs/nofuel.xml".

#include <string>

#include "core/IntrusivePtr.h"
#include "framework/LayerExt.h"
#include "framework/NodeExt.h"
#include "player/mg/Resource.h"

namespace game {

class GameScene;
class GameLayer;

// The pause dialog of the battle.
class GamePauseLayer : public LayerExt {
public:
    static IntrusivePtr<GamePauseLayer> create(GameScene* scene, const std::string& path, bool showScoreLayer = true);

    using LayerExt::init;
    bool init(GameScene* scene, const std::string& path, bool showScoreLayer);
    // The restart's price is short: the shop or the no-fuel dialog.
    virtual void onNotEnought(mg::Resource resource, int amount);
    GameScene* getGameScene() const { return scene; }

    const char* kindName() const override { return "GamePauseLayer"; }

private:
    GameScene* scene = nullptr;
};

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
