#pragma once
// The scene of one battle: a SmartScene named "gameScene" that holds its level, reads
// "ini/gamescene/scene.xml" and charges the level's price as it starts.

#include "core/IntrusivePtr.h"
#include "framework/NodeExt.h"
#include "framework/SmartScene.h"
#include "player/LevelDescriptor.h"

namespace game {

class GameScene : public SmartScene, public NodeExt {
public:
    TDG_CREATE_FUNC(GameScene)
    GameScene();

    using SmartScene::init;
    bool init() override;
    // The scene without a main layer, its description, then runLevel(). False when the base scene
    // fails.
    bool init(const LevelDescriptor& level);
    // Charges the level's price ("level_pay"), so that every start of the level pays.
    void runLevel();

    const LevelDescriptor& getLevel() const { return level; }

    const char* kindName() const override { return "GameScene"; }

private:
    LevelDescriptor level;
};

}  // namespace game
