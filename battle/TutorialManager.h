#pragma once
// The tutorial manager: the one place every part of the game reports its tutorial moments to by
// name. It knows the property names of tutorial windows (booked with the loader at start-up, in
// TutorialManager.cpp); no tutorials are loaded, so every event is ignored.

#include <string>

#include "core/Singlton.h"
#include "framework/ParamCollection.h"
#include "framework/PropertyIds.h"

namespace game {

class TutorialManager : public Singlton<TutorialManager> {
public:
    // The properties of a tutorial window, with their loader ids.
    enum Property {
        kAutoPos = PropertyId::kFirstSubsystemId,
        kParent = 111,
        kAsBlockingLayer = 112,
        kCloseByTap = 113,
        kNextTutorial = 114,
        kShopGift = 115,
        kSetLevelsScore = 116,
        kSelectHero = 117,
        kResetHeroSkills = 118,
        kHeroMinLevel = 119,
        kCountTapForClose = 120,
    };

    // Handles a game event by name; true when a tutorial opened or closed. With no tutorial loaded,
    // nothing opens or closes (logged at debug level). The parameters are not read.
    bool dispatch(const std::string& event, const ParamCollection* params = nullptr);

    // Tutorials on or off for good: the user-data flag "tutor_enabled" (on by default), read when the
    // manager is made. While off, no event opens anything.
    void onCreate() override;
    void setEnabled(bool on);
    bool isEnabled() const { return enabled; }

protected:
    friend class Singlton<TutorialManager>;
    TutorialManager();

private:
    bool enabled = true;
};

}  // namespace game
