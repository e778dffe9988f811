#pragma once
// The timed effects of a unit, a plain value record with two halves. What the unit gives when it
// hits ("positive": direct damage, fire, ice, electric and poison damage over time, slowing) and what
// others have done to it (the time left and strength of each running effect, its armour and
// resistances). A hit makes the victim's record absorb the attacker's (applyEffects); every frame the
// victim's step advances it (update) and takes the damage over time and the speed factor from it.

#include <pugixml.hpp>

namespace game {

class Unit;

class qxEffect {
public:
    explicit qxEffect(Unit* owner = nullptr) : unit(owner) {}
    // A plain value copy, the owner included; copyFrom keeps the owner.
    qxEffect(const qxEffect&) = default;
    qxEffect& operator=(const qxEffect&) = default;

    void setUnit(Unit* owner) { unit = owner; }
    Unit* getUnit() const { return unit; }

    // The "effects" element: every attribute of "negative" and "positive" with its default, so a
    // field it does not name goes back to that default.
    void load(const pugi::xml_node& effects);
    // Every field but the owner.
    void copyFrom(const qxEffect& other);
    // The running effects end: no slowing, and every time left and rate received back to 0.
    void clear();

    void update(float dt);
    // Absorbs the attacker's given effects; a hit never shortens or weakens a running effect.
    void applyEffects(const Unit* attacker);
    // max(0, the attacker's damage - this record's armour).
    float computeDamage(const Unit* attacker) const;
    // The slowing factor while it lasts, else 1.
    float computeMoveVelocityRate() const;
    // The damage over time of a frame of dt.
    float computeExtendedDamage(float dt) const;
    // The damage one hit of this record gives, its damage over time included.
    float getPureDamage() const;

    // Received.
    float velocityMoveRate = 1;
    float velocityMoveTimeLeft = 0;
    float armorLowRate = 0;
    float armorLowTimeLeft = 0;
    float fireTimeLeft = 0;
    float fireRateReceived = 0;
    float iceTimeLeft = 0;
    float iceRateReceived = 0;
    float electroTimeLeft = 0;
    float electroRateReceived = 0;
    float poisonTimeLeft = 0;
    float poisonRateReceived = 0;
    // Above 0 while the unit burns (and so on).
    float fireAmount = 0;
    float iceAmount = 0;
    float electroAmount = 0;
    float poisonAmount = 0;
    // Given, and the unit's own defence.
    float damage = 0;
    float armor = 0;
    bool canStopMove = false;
    float fireRate = 0;
    float iceRate = 0;
    float electroRate = 0;
    float velocityRate = 1;
    float poisonRate = 0;
    float fireTime = 0;
    float iceTime = 0;
    float electroTime = 0;
    float velocityTime = 1;
    float poisonTime = 0;
    float fireResist = 1;
    float electroResist = 1;
    float iceResist = 1;

private:
    Unit* unit;
};

}  // namespace game
