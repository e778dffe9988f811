#pragma once
// A tower place on the battlefield: the slot of the level file where the player may build a tower.
// A sprite with the node mixin; its look comes from "ini/gamescene/towerplace.xml" when the file
// exists (the events "activeSelf", "activeOpponent", "unactiveSelf", "unactiveOpponent"), else from
// the images of the game scene's folder. The battlefield layer makes one per place of the level,
// asks each whether a touch hit it and picks the nearest.

#include <set>

#include "board/BoardLayer.h"
#include "board/TowerPlaseDef.h"
#include "core/IntrusivePtr.h"
#include "framework/NodeExt.h"

namespace game {

class TowerPlace : public SpriteExt, public BoardTowerPlace {
public:
    static constexpr const char* kDescription = "ini/gamescene/towerplace.xml";
    // A touch within this radius (the vertical distance times the isometric ratio) hits the place.
    static constexpr float kTouchRadius = 50;

    static IntrusivePtr<TowerPlace> create(const TowerPlaseDef& def);

    using SpriteExt::init;
    // The description when it exists, the definition's state and angles, the look, the position.
    // False only when the sprite or the mixin fails.
    bool init(const TowerPlaseDef& def);

    // The look of the state: the description's event, or the folder's image without one.
    void changeView();
    // The plain distance from the point to the place goes into distance; true when the point lies in
    // the touch ellipse (boundary included).
    bool checkClick(const engine::Vec2& point, float& distance) const;
    // The selection moves to or from the place; the look does not change.
    void selected() {}
    void unselected() {}

    unsigned getCost() const { return cost; }
    void setCost(unsigned value) { cost = value; }
    int getIndex() const { return index; }
    void setIndex(int value) { index = value; }
    bool getActive() const { return active; }
    // Opened (by the dig price): the look follows at once.
    void setActive(bool value) override;
    bool getOpponent() const { return opponent; }
    bool isLoadedFromXml() const { return loadedFromXml; }

    // --- what the board asks ---
    engine::Vec2 getPlacePosition() const override { return position(); }
    const std::set<int>& getPossibleAngles() const override { return possibleAngles; }
    engine::Vec2 getWorldOrigin() const override { return convertToWorldSpace(engine::Vec2()); }
    bool isActive() const override { return active; }

    const char* kindName() const override { return "TowerPlace"; }

private:
    void changeViewByEvents();
    void changeViewHard();

    unsigned cost = 0;
    int index = 0;
    bool active = true;
    std::set<int> possibleAngles;
    bool opponent = false;
    bool loadedFromXml = false;
};

}  // namespace game
