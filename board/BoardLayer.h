#pragma once
// What the board asks of the battlefield layer that shows it and owns it: the field's objects, and
// the notifications of what happens in the battle. The battlefield layer implements it; the board
// holds it without owning it and calls nothing while it has none, so a layer that goes while the
// board may live on (another holder of the board) sets the board's layer to null first.

#include <string>

#include "engine/scene/Node.h"

namespace game {

class NodeExt;
class Unit;
struct WaveInfo;

class BoardLayer {
public:
    virtual ~BoardLayer() = default;

    // The node joins the field's objects with the z-order (int)(z - its y).
    virtual void addObject(engine::Node* node, int z) = 0;
    // The node leaves the field's objects, with cleanup.
    virtual void removeObject(engine::Node* node) = 0;
    // The level is loaded and play begins.
    virtual void startGame() = 0;

    virtual void onCreateUnit(Unit* unit) = 0;
    // A unit begins dying, or comes back from its death.
    virtual void onDeathUnit(Unit* unit) = 0;
    virtual void onDeathCanceled(Unit* unit) = 0;

    virtual void onFirstWave() = 0;
    virtual void onStartWave(const WaveInfo& wave) = 0;
    // A wave is over and no creep on the field holds the level back.
    virtual void onWaveFinished() = 0;

    // The node the level's event lists run on (the layer itself).
    virtual NodeExt* eventsNode() = 0;
};

}  // namespace game
