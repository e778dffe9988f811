#pragma once
// The splash: the first scene of a launch when the game has "splash/splash.xml", named "SplashScene".
// It loads the description, runs its event "appearance" and, after as many seconds as the
// description's action "delay" lasts (the action itself is not run), replaces itself with the title
// screen and its start-up jobs. A description without that action makes no splash: the launch then
// starts at the title screen.

#include "core/IntrusivePtr.h"
#include "engine/scene/Scene.h"
#include "framework/NodeExt.h"

namespace game {

class SplashScene : public engine::Scene, public NodeExt {
public:
    TDG_CREATE_FUNC(SplashScene)

    static constexpr char kFile[] = "splash/splash.xml";
    static constexpr char kName[] = "SplashScene";

    // True when the game has a splash description.
    static bool exists();

    // False without the action "delay" (logged).
    bool init() override;
    // The seconds the splash stays: the "delay" action's duration.
    float getDelay() const { return delay; }

    const char* kindName() const override { return "SplashScene"; }

private:
    void showTitle();

    float delay = 0;
};

}  // namespace game
