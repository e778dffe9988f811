#pragma once
// The scene between the map and a battle, named "LoadLevelScene": it holds the level and asks the
// controller to start the battle (BaseController::runSceneLevel) on its first frame as the running
// scene. It also picks what the controller's loading curtain advertises.

#include "core/IntrusivePtr.h"
#include "engine/scene/Node.h"
#include "framework/NodeExt.h"
#include "framework/SmartScene.h"
#include "player/LevelDescriptor.h"

namespace game {

class LoadLevelScene : public SmartScene, public NodeExt {
public:
    TDG_CREATE_FUNC(LoadLevelScene)
    LoadLevelScene();
    ~LoadLevelScene() override;

    // The scene while one exists, else null.
    static LoadLevelScene* getInstance();

    using SmartScene::init;
    bool init() override;
    // A plain main layer named "mainlayer", then the level. False when the base scene fails.
    bool init(const LevelDescriptor& level);

    // Of the curtain's descendant "content", one child is shown: children are drawn at random; a hero
    // the player does not have ("hero..." names) or a tower neither owned nor upgraded is shown, any
    // other is removed, and the last one left is shown.
    void checkContent(engine::Node* curtain);

    const LevelDescriptor& getLevel() const { return level; }
    bool isFinished() const { return finished; }

    const char* kindName() const override { return "LoadLevelScene"; }

private:
    void onLoadingFinished();

    LevelDescriptor level;
    bool finished = false;
};

}  // namespace game
