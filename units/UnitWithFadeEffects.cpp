/*
 * Tints a unit by its running effects, after the unit's own step in each update. chooseShown()
 * raises at most one of the three flags, pulse() advances that effect's timer and gives the
 * colour, and showEffectNodes() shows the matching child. The order matters: the last two read the
 * flags, and chooseShown() reads the timers as the previous frame's pulse() left them.
 */
#include "units/UnitWithFadeEffects.h"

#include <algorithm>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "framework/XmlLoader.h"
#include "units/UnitProperties.h"

namespace game {

namespace {

using H = HeroProperty;

// The colour of the text: six hexadecimal digits; empty gives the fallback. Other texts are read as
// the core's conversion reads them (a short one is white), logged once.
engine::Color3B readColor(const Unit& unit, const char* property, const std::string& value, const char* fallback) {
    if (value.empty()) return strTo<engine::Color3B>(fallback);
    if (value.size() != 6 || value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        log_once("Unit '%s': %s=\"%s\" is not six hexadecimal digits", unit.name().c_str(), property, value.c_str());
    return strTo<engine::Color3B>(value);
}

// The channel from white towards the effect's channel by f, in bytes.
uint8_t towards(uint8_t channel, float f) {
    // At f = 0.5 a channel of 0 gives 1 + 0.5 * (0 - 1) = 0.5, stored as 127, while a channel of
    // 255 stays 255. The clamp catches an f slightly below 0, which pulse() can pass.
    const float white = 1.0f;
    const float value = white + f * (channel / 255.0f - white);
    return static_cast<uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255);
}

}  // namespace

bool UnitWithFadeEffects::init(UnitBoard* board, const std::string& path) {
    if (!Unit::init(board, path)) return false;
    setCascadeColorEnabled(true);
    return true;
}

void UnitWithFadeEffects::onLoaded() {
    Unit::onLoaded();
    const std::pair<int, const char*> paths[] = {{kElectro, "effects/electro"}, {kFire, "effects/fire"}, {kFreeze, "effects/freeze"}};
    for (const auto& [kind, path] : paths)
        if (engine::Node* node = getNodeByPath(this, path)) effectNodes[kind] = node;
}

void UnitWithFadeEffects::update(float dt) {
    // Held: the unit's step may let the last other holder go, and the lines after it still use the
    // members.
    IntrusivePtr<Unit> keep(this);
    Unit::update(dt);
    chooseShown();
    // The same colour again would only walk the children once more.
    const engine::Color3B next = pulse(dt);
    if (!(next == color())) setColor(next);
    showEffectNodes();
}

void UnitWithFadeEffects::chooseShown() {
    const qxEffect& e = getEffect();
    if (!(e.fireTimeLeft > 0) && !(e.iceTimeLeft > 0) && !(e.electroTimeLeft > 0)) {
        fireShown = iceShown = electroShown = false;
        return;
    }
    const bool fire = e.fireAmount > 0 && e.fireResist == 1;
    const bool ice = e.iceAmount > 0 && e.iceResist == 1;
    const bool electro = e.electroAmount > 0 && e.electroResist == 1;
    const int counting = int(fire) + int(ice) + int(electro);
    if (counting <= 1) {
        fireShown = fire;
        iceShown = ice;
        electroShown = electro;
        return;
    }
    // Fire takes the first turn until its pulse timer passes 1; ice then holds the turn while it
    // lasts (its own timer never advances); electro otherwise (its timer wraps at 1).
    fireShown = fire && firePulseTimer < 1;
    iceShown = !fireShown && ice && icePulseTimer < 1;
    electroShown = !fireShown && !iceShown && electro && electroPulseTimer <= 1;
}

engine::Color3B UnitWithFadeEffects::pulse(float dt) {
    const engine::Color3B* target = nullptr;
    float t = 0;
    if (fireShown) {
        // The wrap comes before the step, so the timer can end a frame above 1, and chooseShown()
        // needs that to end fire's turn. From 0.98 a step of 0.05 leaves 1.03: with another effect
        // present fire gives way, alone it goes on from 0.03.
        if (firePulseTimer > 1) firePulseTimer -= 1;
        firePulseTimer += dt;
        t = firePulseTimer;
        target = &fireColor;
    } else if (iceShown || electroShown) {
        // Ice and electro share this timer, which wraps in the same step: 0.98 plus 0.05 becomes
        // 0.03.
        electroPulseTimer += dt;
        if (electroPulseTimer > 1) electroPulseTimer -= 1;
        t = electroPulseTimer;
        target = iceShown ? &iceColor : &electroColor;
    }
    if (!target) return engine::Color3B::White;
    // A triangle wave: t = 0.25 gives f = 0.5, t = 0.5 the full colour, t = 0.75 again 0.5.
    const float p = 2 * t;
    const float f = p <= 1 ? p : 2 - p;
    return {towards(target->r, f), towards(target->g, f), towards(target->b, f)};
}

void UnitWithFadeEffects::showEffectNodes() {
    for (const auto& [kind, node] : effectNodes) {
        if (!node) continue;
        if (kind == kElectro) node->setVisible(electroShown);
        else if (kind == kFire) node->setVisible(fireShown);
        else if (kind == kFreeze) node->setVisible(iceShown);
    }
}

bool UnitWithFadeEffects::setProperty(int id, const std::string& value) {
    switch (id) {
        case H::color_fire: fireColor = readColor(*this, "color_fire", value, "FF0000"); return true;
        case H::color_ice: iceColor = readColor(*this, "color_ice", value, "00FFFF"); return true;
        case H::color_electro: electroColor = readColor(*this, "color_electro", value, "FFFF00"); return true;
        default: return Unit::setProperty(id, value);
    }
}

bool UnitWithFadeEffects::setProperty(const std::string& propertyName, const std::string& value) {
    const int id = xmlLoader::strToPropertyType(propertyName);
    // The range test relies on the three colour ids being consecutive. Macros are expanded here
    // because the overload by id takes the text as it is.
    if (id >= H::color_fire && id <= H::color_electro) return setProperty(id, xmlLoader::macros::parse(value));
    return Unit::setProperty(propertyName, value);
}

}  // namespace game
