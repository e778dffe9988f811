#pragma once
// The pause dialog of a battle: a restart that the player cannot pay for reaches it (onNotEnought),
// which offers the shop of the missing resource when "useDialogs" is off, else the dialog
// "ini/dialogs/nofuel.xml".

#include <string>

#include "core/IntrusivePtr.h"
#include "framework/LayerExt.h"
#include "player/mg/Resource.h"

namespace game {

class GameScene;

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

}  // namespace game
