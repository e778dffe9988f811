/*
 * Keeps what a unit's hits give and what it is suffering, and turns both into numbers. load fills
 * the given half and the defences from XML, applyEffects merges an attacker's given half into the
 * victim's received half, and update runs the received timers down. The compute methods only read
 * the record, so the caller decides when damage is taken relative to update.
 */
#include "units/qxEffect.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "units/Unit.h"

namespace game {

namespace {

float attribute(const pugi::xml_node& xml, const char* name, float fallback) {
    const pugi::xml_attribute a = xml.attribute(name);
    if (!a) return fallback;
    // Text such as "nan" or "inf" must not get through: one NaN here would spread into every sum
    // and comparison made with the field.
    const float value = strTo<float>(a.value());
    return std::isfinite(value) ? value : fallback;
}

// A resistance divides what is received; one that is not above 0 would divide by zero or turn the
// effect round, so it counts as no resistance.
float resist(float value) { return value > 0 ? value : 1.0f; }

}  // namespace

// An absent "negative" or "positive" element is a null node whose attributes are all absent, so
// its fields take their defaults. The fire, ice, electric and poison timers are not touched.
void qxEffect::load(const pugi::xml_node& effects) {
    const pugi::xml_node negative = effects.child("negative");
    velocityMoveRate = attribute(negative, "velocityMoveRate", 1);
    velocityMoveTimeLeft = attribute(negative, "velocityMoveTimeLeft", 0);
    armorLowRate = attribute(negative, "armorLowRate", 0);
    armorLowTimeLeft = attribute(negative, "armorLowTimeLeft", 0);

    const pugi::xml_node positive = effects.child("positive");
    damage = attribute(positive, "damage", 0);
    armor = attribute(positive, "armor", 0);
    canStopMove = strTo<bool>(positive.attribute("isCanStoppedMove").value());
    fireRate = attribute(positive, "fireRate", 0);
    iceRate = attribute(positive, "iceRate", 0);
    electroRate = attribute(positive, "electroRate", 0);
    velocityRate = attribute(positive, "velocityRate", 1);
    // Attribute names are matched letter by letter: respelling this key or "poitonTime" without
    // changing the data would leave poison at 0.
    poisonRate = attribute(positive, "poitonRate", 0);
    fireTime = attribute(positive, "fireTime", 0);
    iceTime = attribute(positive, "iceTime", 0);
    electroTime = attribute(positive, "electroTime", 0);
    velocityTime = attribute(positive, "velocityTime", 0);
    poisonTime = attribute(positive, "poitonTime", 0);
    fireResist = attribute(positive, "fireResist", 1);
    electroResist = attribute(positive, "electroResist", 1);
    iceResist = attribute(positive, "iceResist", 1);
    for (float r : {fireResist, electroResist, iceResist}) {
        // The field keeps the value as read; resist() replaces it with 1 when a hit is absorbed.
        if (!(r > 0)) {
            log_once("qxEffect: a resistance of %g is no resistance (it would divide by it)", r);
            break;
        }
    }
}

void qxEffect::copyFrom(const qxEffect& other) {
    // The assignment below copies the owner as well, so the present one is set aside first.
    Unit* keep = unit;
    *this = other;
    unit = keep;
}

// The given half and the defences stay. The four amounts are not reset here; the next update
// zeroes them because their times left are 0.
void qxEffect::clear() {
    velocityMoveRate = 1;
    velocityMoveTimeLeft = armorLowRate = armorLowTimeLeft = 0;
    fireTimeLeft = fireRateReceived = iceTimeLeft = iceRateReceived = 0;
    electroTimeLeft = electroRateReceived = poisonTimeLeft = poisonRateReceived = 0;
}

void qxEffect::update(float dt) {
    // Stopping at exactly 0 is what makes the == 0 tests below reliable: 0.01 left and a dt of
    // 0.016 give 0, not -0.006.
    auto down = [dt](float& left) { left = std::max(0.0f, left - dt); };
    down(fireTimeLeft);
    down(iceTimeLeft);
    down(electroTimeLeft);
    down(poisonTimeLeft);
    down(velocityMoveTimeLeft);
    down(armorLowTimeLeft);
    if (fireTimeLeft == 0) fireAmount = 0;
    if (iceTimeLeft == 0) iceAmount = 0;
    if (electroTimeLeft == 0) electroAmount = 0;
    if (poisonTimeLeft == 0) poisonAmount = 0;
}

// Time and rate are raised separately: 3 s left at rate 5, hit by 1 s at rate 8, becomes 3 s at
// rate 8. Resistance divides the rate and not the time, so a rate of 10 against a resistance of 2
// is received as 5.
void qxEffect::applyEffects(const Unit* attacker) {
    if (!attacker) return;
    const qxEffect& e = attacker->getEffect();
    const float fire = resist(fireResist), ice = resist(iceResist), electro = resist(electroResist);
    iceAmount += std::max(0.0f, e.iceRate * e.iceTime / ice);
    fireAmount += std::max(0.0f, e.fireRate * e.fireTime / fire);
    electroAmount += e.electroRate * e.electroTime / electro;
    fireTimeLeft = std::max(fireTimeLeft, e.fireTime);
    fireRateReceived = std::max(fireRateReceived, e.fireRate / fire);
    iceTimeLeft = std::max(iceTimeLeft, e.iceTime);
    iceRateReceived = std::max(iceRateReceived, e.iceRate / ice);
    electroTimeLeft = std::max(electroTimeLeft, e.electroTime);
    electroRateReceived = std::max(electroRateReceived, e.electroRate / electro);
    poisonTimeLeft = std::max(poisonTimeLeft, e.poisonTime);
    poisonRateReceived = std::max(poisonRateReceived, e.poisonRate);
    for (float* v : {&fireTimeLeft, &fireRateReceived, &iceTimeLeft, &iceRateReceived, &electroTimeLeft,
                     &electroRateReceived})
        if (*v < 0) *v = 0;
    velocityMoveTimeLeft = std::max(velocityMoveTimeLeft, e.velocityTime);
    // A smaller factor is a stronger slowing, hence min: 0.5 stays 0.5 after a hit of 0.8.
    velocityMoveRate = std::min(velocityMoveRate, e.velocityRate);
    if (!(velocityMoveRate > 0)) velocityMoveRate = 0;
}

// Armour counts against direct damage alone. Damage 4 against armour 10 gives 0, so a hit never
// heals.
float qxEffect::computeDamage(const Unit* attacker) const {
    return attacker ? std::max(0.0f, attacker->getEffect().damage - armor) : 0.0f;
}

float qxEffect::computeMoveVelocityRate() const {
    return velocityMoveTimeLeft > 0 ? std::max(0.0f, velocityMoveRate) : 1.0f;
}

float qxEffect::computeExtendedDamage(float dt) const {
    // A last partial frame is charged for the time left: rate 10 with 0.05 s left and a dt of 0.1
    // gives 0.5. Called after update with the same dt, it would miss that remainder, since the
    // timer is already 0.
    auto part = [dt](float rate, float left) { return rate * std::max(0.0f, std::min(left, dt)); };
    const float sum = part(fireRateReceived, fireTimeLeft) + part(iceRateReceived, iceTimeLeft) +
                      part(electroRateReceived, electroTimeLeft) + part(poisonRateReceived, poisonTimeLeft);
    return std::max(0.0f, sum);
}

float qxEffect::getPureDamage() const {
    // Neither armour nor resistance enters here: damage 5 with fire of 2 for 3 s gives 11.
    return damage + fireRate * fireTime + iceRate * iceTime + electroRate * electroTime + poisonRate * poisonTime;
}

}  // namespace game
