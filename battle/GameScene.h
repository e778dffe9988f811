#pragma once
// The scene of one battle: a SmartScene named "gameScene" that builds the battlefield layer with its
// board, the score node and the battle interface for its level, charges the level's price at every
// start, and answers the battle's level-wide requests: restart, leave, pause, shop, switching the
// tutorials off, and booking the reward when the board reports the end of the level. Every window
// of the battle is pushed onto its stack; the interface is off while one covers the battle.
//
// At most one exists; getInstance() returns it. The last finished level and its result outlive it.
// Engine thread only.

#include <vector>

#include "board/FinishLevelParams.h"
#include "core/IntrusivePtr.h"
#include "framework/LayerExt.h"
#include "framework/NodeExt.h"
#include "framework/SmartScene.h"
#include "player/LevelDescriptor.h"

namespace game {

class GameLayer;
class ScoreNode;

class GameScene : public SmartScene, public NodeExt {
public:
    static constexpr const char* kSceneFile = "ini/gamescene/scene.xml";
    static constexpr const char* kScoreNodeFile = "ini/gamescene/scorenode.xml";
    static constexpr const char* kActionsFile = "ini/gamescene/gamelayer_actions.xml";
    static constexpr const char* kPauseFile = "ini/gamescene/pause.xml";

    TDG_CREATE_FUNC(GameScene)
    GameScene();
    ~GameScene() override;

    // The running battle scene, or null.
    static GameScene* getInstance();

    using SmartScene::init;
    bool init() override;
    // The scene without a main layer, its description, then runLevel(). False when the base scene
    // fails.
    bool init(const LevelDescriptor& level);
    // The battlefield layer with a new board, the score node, the interface, the level loaded, and
    // the level's price charged ("level_pay"), so that every start of the level pays.
    void runLevel();
    // clearStack() then runLevel(), without a price check.
    void restartLevel();
    // A restart that checks the balance of the price's resource first: when it is short, the
    // window that asked (a result window or a pause dialog) hears of it and nothing else happens.
    // True when the level restarted.
    bool tryRestartLevel(engine::Node* from);
    // Leaves the battle through the controller, at normal game speed; only the first call acts.
    void closeLevel();

    GameLayer* getGameLayer() const;
    const std::vector<IntrusivePtr<GameLayer>>& getGameLayers() const { return gameLayers; }
    ScoreNode* getScoreNode() const { return scoreNode.get(); }
    virtual const LevelDescriptor& getLevel() const { return level; }

    // The pause dialog, while neither it nor a shop is open.
    void openPause(engine::Node* sender);
    bool isCanOpenPause() const { return !pauseLayer && !shopLayer; }
    // The shop window on the battle money, while none is open.
    void openShop(engine::Node* sender, bool);
    void openShop2(engine::Node* sender, bool);
    bool isCanOpenShop() const { return !shopLayer; }
    engine::Layer* getPauseLayer() const { return pauseLayer.get(); }
    engine::Layer* getShopLayer() const { return shopLayer.get(); }
    // The skip-tutorial button: the tutorials go off for good.
    void disableTutorial(engine::Node* sender);

    // The board's level ended: the result is kept, the award for the stars (or the survival rank)
    // is granted, the best stars grow only by an improvement, and the player's data is saved.
    void onLevelFinished(const FinishLevelParams& result);
    void setLastLevelResult(const FinishLevelParams& result);
    // The last finished level and its result; false until a level finished in this run.
    static bool getLastLevelResult(LevelDescriptor& level, FinishLevelParams& result);
    // The pause advertisement ended (watched or not).
    void show_interstitial_video_finished(bool watched);

    void onEnter() override;
    void clearStack() override;
    void onLayerPushed(engine::Layer* layer) override;
    void onLayerPoped(engine::Layer* layer) override;

    const char* kindName() const override { return "GameScene"; }

private:
    void createGameLayer();
    void createScoreNode();
    void createInterfaceLocal();
    void loadLevel();
    void showAdOnPause();

    std::vector<IntrusivePtr<GameLayer>> gameLayers;
    IntrusivePtr<ScoreNode> scoreNode;
    LevelDescriptor level;
    IntrusivePtr<engine::Layer> pauseLayer;
    IntrusivePtr<engine::Layer> shopLayer;
    bool levelClosed = false;

    static GameScene* instance;
    static LevelDescriptor _lastLevel;
    static FinishLevelParams _lastFinishLevelParams;
    static bool _anyLevelComplete;
};

}  // namespace game
