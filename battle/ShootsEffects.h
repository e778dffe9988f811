#pragma once
// The shot effects drawn between a shooter and its target: what a unit's "effect_on_shoot" names
// (a parameter collection "type:...,path:...,..."). ShootsEffectsCreate builds the sprites of the
// effect and returns them for the battlefield layer to add; they are pictures only and never touch
// health, damage or targets. Lasting effects exist once per unit: a unit burns, glows with electricity
// and is surrounded by one shooter's ice patches at a time (the registries below, process-wide,
// emptied when the battlefield layer is cleared). Engine thread only.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/IntrusivePtr.h"
#include "engine/base/Types.h"
#include "engine/sprites/Sprite.h"
#include "units/Unit.h"

namespace game {

// The effect's sprites for the description; possibly none.
std::vector<IntrusivePtr<engine::Node>> ShootsEffectsCreate(Unit* shooter, Unit* target, const std::string& description);
// Empties the electric glows' registry and the ice registry.
void ShootsEffectsClear();

// A hit: an 11-frame splash near the position, then gone.
class ShootsEffectsBullet : public engine::Sprite {
public:
    TDG_CREATE_FUNC(ShootsEffectsBullet)
    using engine::Sprite::init;
    bool init(const engine::Vec2& position);
};

// A small turned splash of 3 frames near the position, then gone.
class ShootsEffectsSplash : public engine::Sprite {
public:
    TDG_CREATE_FUNC(ShootsEffectsSplash)
    using engine::Sprite::init;
    bool init(const engine::Vec2& position);
};

// A lightning bolt stretched from the shooter to the target for half a second, gone earlier when the
// target dies or leaves the field.
class ShootsEffectsLighting : public engine::Sprite {
public:
    TDG_CREATE_FUNC(ShootsEffectsLighting)
    using engine::Sprite::init;
    bool init(const IntrusivePtr<Unit>& shooter, const IntrusivePtr<Unit>& target, const engine::Vec2& offset,
              const std::string& animatePath, const std::string& colour);
    void update(float dt) override;

private:
    IntrusivePtr<Unit> shooter;
    IntrusivePtr<Unit> target;
    float lifetime = 0.5f;
    engine::Vec2 startOffset;
    engine::Vec2 endOffset;
};

// The electric glow on a unit while it is electrified; at most one per unit.
class ShootsEffectsElectro : public engine::Sprite {
public:
    TDG_CREATE_FUNC(ShootsEffectsElectro)
    enum Size { tank = 0, man = 1 };

    // Nothing when the unit already glows (or is not electrified).
    static IntrusivePtr<ShootsEffectsElectro> make(const IntrusivePtr<Unit>& unit, const engine::Vec2& offset, Size size,
                                                   float scale);
    static std::set<Unit*>& units();

    ~ShootsEffectsElectro() override;
    using engine::Sprite::init;
    bool init(const IntrusivePtr<Unit>& unit, const engine::Vec2& offset, Size size, float scale);
    virtual bool initWithAnimation(Size size);
    // True when the effect on the unit is over (or the unit is gone from the field or dead).
    virtual bool checkClean() const;
    void update(float dt) override;
    Unit* getTarget() const { return unit.get(); }

protected:
    bool baseClean() const;
    IntrusivePtr<Unit> unit;
    engine::Vec2 offset;
    bool registered = false;
};

// The burning of a unit, behind it; at most one per unit.
class ShootsEffectsFire : public ShootsEffectsElectro {
public:
    TDG_CREATE_FUNC(ShootsEffectsFire)
    static IntrusivePtr<ShootsEffectsFire> make(const IntrusivePtr<Unit>& unit, const engine::Vec2& offset, Size size,
                                                float scale);
    static std::set<Unit*>& units();

    ~ShootsEffectsFire() override;
    using ShootsEffectsElectro::init;
    bool init(const IntrusivePtr<Unit>& unit, const engine::Vec2& offset, Size size, float scale);
    bool initWithAnimation(Size size) override;
    bool checkClean() const override;
    void update(float dt) override;
};

// An ice block over a slowed unit (its "skin" hidden, its "freezing_skin" shown while it lasts).
class ShootsEffectsFreezing : public ShootsEffectsElectro {
public:
    TDG_CREATE_FUNC(ShootsEffectsFreezing)
    ~ShootsEffectsFreezing() override;
    using ShootsEffectsElectro::init;
    bool init(const IntrusivePtr<Unit>& unit, const engine::Vec2& offset, const engine::Vec2& anchor, Size size,
              float scale, bool hideUnit, int z);
    bool initWithAnimation(Size size) override;
    bool checkClean() const override;
    void update(float dt) override;

private:
    int zOffset = 0;
    bool hid = false;
};

// A patch of ice on the road around an ice tower, fading in, lasting its duration and fading out
// over its last second.
class ShootsEffectsIce : public engine::Sprite {
public:
    TDG_CREATE_FUNC(ShootsEffectsIce)
    static std::map<Unit*, std::pair<IntrusivePtr<Unit>, std::vector<IntrusivePtr<ShootsEffectsIce>>>>& registry();

    using engine::Sprite::init;
    bool init(Unit* shooter, const engine::Vec2& position, float duration);
    void setDuration(float value) {
        duration = value;
        elapsed = 0;
    }
    void update(float dt) override;
    void death();
    // The patch points on rings 30 apart around the centre, within the tolerance of a road of the
    // layers (earth and water when none are given) of the shooter's board.
    static void computePoints(Unit* shooter, const engine::Vec2& centre, std::vector<engine::Vec2>& out, float radius,
                              float tolerance, std::vector<int> layers);
    static void computePoints(Unit* shooter, const engine::Vec2& centre, std::vector<engine::Vec2>& out, float radius,
                              float tolerance);
    float getDuration() const { return duration; }
    float getElapsed() const { return elapsed; }

private:
    Unit* shooter = nullptr;
    float duration = 0;
    float elapsed = 0;
};

// A laser beam from the shooter to the target, shown for 0.2 s.
class ShootsEffectLaser : public engine::Node {
public:
    TDG_CREATE_FUNC(ShootsEffectLaser)
    using engine::Node::init;
    bool init(Unit* shooter, Unit* target, const engine::Vec2& offset, float width, const engine::Color3B& colour);
};

// A healing sparkle rising over the target for a second.
class ShootsEffectHealing : public engine::Sprite {
public:
    TDG_CREATE_FUNC(ShootsEffectHealing)
    using engine::Sprite::init;
    bool init(Unit* target, const std::string& image, const std::string& animation);
};

}  // namespace game
