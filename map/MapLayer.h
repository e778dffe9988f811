#pragma once
// The level map: a window named "maplayer" described by "ini/map/maplayer.xml", shown in the scene
// "MapScene" under the currency strip. A missing description is logged once and leaves the map
// empty; a description without the child "map" makes no map.

#include "core/IntrusivePtr.h"
#include "engine/scene/Scene.h"
#include "framework/LayerExt.h"

namespace game {

class MapLayer : public LayerExt {
public:
    TDG_CREATE_FUNC(MapLayer)
    MapLayer();

    // The map layer and the currency strip (made while the map answers the strip's callbacks) in a
    // SmartScene named "MapScene", the strip at z 999; empty when either cannot be made.
    static IntrusivePtr<engine::Scene> scene();

    bool init() override;

    // Unless the A/B value "RemoveRateUs" reads true, and when the game situation suits the rate-us
    // dialog, pushes a new one onto the map's scene 0.3 s later. Nothing while the rate-us dialog
    // is not part of the game.
    void openRateMeWindowIfNeeded();
    // The laboratories' way to the shop when gold is short: the tutorial event "lab_haventgold";
    // when no tutorial takes it, the "shop" action and true, else false.
    bool openShopFromLaboratory();
    // The "shop" action: with "shop_unlocked" (default on) the shop with no preselected resource,
    // then the tutorial event "map_openshop".
    void cb_shop(engine::Object* sender, int, int);
    // "survival": a new survival screen pushed onto the map's scene (nothing when it cannot be
    // made). Everything else as a window.
    MenuCallback get_callback_by_description(const std::string& description) override;

    const char* kindName() const override { return "MapLayer"; }
};

}  // namespace game
