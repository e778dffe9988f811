#pragma once
// A creep that shows its running fire, ice and electric effects: its colour pulses from white to the
// effect's colour and back once a second ("color_fire", "color_ice", "color_electro", six hex
// digits; an empty value gives red, cyan and yellow), and its children "effects/electro",
// "effects/fire" and "effects/freeze" are visible while their effect shows. An effect shows only
// while it runs on a unit that does not resist it (resist exactly 1). With two or three at once,
// fire shows for about its first second, then ice for as long as it lasts, otherwise electro.

#include <map>
#include <string>

#include "engine/base/Types.h"
#include "units/Unit.h"

namespace game {

class UnitWithFadeEffects : public Unit {
public:
    TDG_CREATE_FUNC(UnitWithFadeEffects)

    // The kinds of the effect nodes.
    enum EffectKind { kElectro = 0, kFire = 1, kFreeze = 3 };

    using Unit::init;
    // As Unit, then the unit's colour reaches its children.
    bool init(UnitBoard* board, const std::string& path) override;
    // As Unit, then the effect nodes are looked up.
    void onLoaded() override;
    // The unit's step, then the pulse and the effect nodes.
    void update(float dt) override;
    bool setProperty(int id, const std::string& value) override;
    bool setProperty(const std::string& name, const std::string& value) override;

    bool getFireShown() const { return fireShown; }
    bool getIceShown() const { return iceShown; }
    bool getElectroShown() const { return electroShown; }
    const engine::Color3B& getFireColor() const { return fireColor; }
    const engine::Color3B& getIceColor() const { return iceColor; }
    const engine::Color3B& getElectroColor() const { return electroColor; }

    const char* kindName() const override { return "UnitWithFadeEffects"; }

private:
    void chooseShown();
    // The colour of the pulse of dt of the shown effect; white when none shows.
    engine::Color3B pulse(float dt);
    void showEffectNodes();

    float icePulseTimer = 0;
    float firePulseTimer = 0;
    float electroPulseTimer = 0;
    bool fireShown = false;
    bool iceShown = false;
    bool electroShown = false;
    engine::Color3B fireColor = engine::Color3B::Black;
    engine::Color3B iceColor = engine::Color3B::Black;
    std::map<int, IntrusivePtr<engine::Node>> effectNodes;
    engine::Color3B electroColor = engine::Color3B::Black;
};

}  // namespace game
