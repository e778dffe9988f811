#pragma once
// The title screen: a window described by "mainlayer.xml" in "ini/maings", shown in the scene
// "TitleScene". Its menu "mainmenu" is usable at once; "oncreate", then "showTitle" or "showLogo"
// (the setting "hideMainLogo"), then "resourcesloaded" run as it is made. A missing description is
// logged once and leaves the screen empty.

#include "core/IntrusivePtr.h"
#include "engine/scene/Scene.h"
#include "framework/LayerExt.h"

namespace game {

class MainGS : public LayerExt {
public:
    TDG_CREATE_FUNC(MainGS)

    // A MainGS made with init(withJobs) as the main layer of a SmartScene named "TitleScene"; empty
    // when the screen cannot be made.
    static IntrusivePtr<engine::Scene> scene(bool withJobs);

    using LayerExt::init;
    // The start-up work needs nothing of this screen, so both values of the flag make the same
    // screen. False only when the base window fails.
    bool init(bool withJobs);

    const char* kindName() const override { return "MainGS"; }
};

}  // namespace game
