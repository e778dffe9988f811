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

    const char* kindName() const override { return "MapLayer"; }
};

}  // namespace game
