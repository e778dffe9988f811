/*
 * Runs a sniper's shot as a cycle of three phases stepped by update(): 0 waits, 1 marks a creep
 * and aims, 2 cools. One timer serves them all and is zeroed at each change of phase. release() is
 * the way back to phase 0, both when the owner moves with a mark set and when cooling ends, so the
 * target and its marker stay through the cooling.
 */
#include "units/UnitSniper.h"

#include <cmath>
#include <vector>

#include "core/Convert.h"
#include "framework/XmlLoader.h"
#include "units/Unit.h"
#include "units/UnitBoard.h"

namespace game {

IntrusivePtr<UnitSniper> UnitSniper::create(const pugi::xml_node& xml, Unit* unit) {
    IntrusivePtr<UnitSniper> skill = make_intrusive<UnitSniper>();
    return skill->init(xml, unit) ? skill : nullptr;
}

UnitSniper::~UnitSniper() {
    if (aim) aim->removeFromParent();
}

bool UnitSniper::init(const pugi::xml_node& xml, Unit* owner) {
    if (!UnitSkill::init(xml, owner)) return false;
    delay = finiteNumber(xml, "delay");
    prepare = finiteNumber(xml, "prepare");
    colling = finiteNumber(xml, "colling");
    radius = finiteNumber(xml, "radius");
    effect.setUnit(owner);
    if (pugi::xml_node e = xml.child("effects")) effect.load(e);
    if (pugi::xml_node a = xml.child("aim")) aim = xmlLoader::load_node(a);
    if (pugi::xml_node a = xml.child("aim_action")) aimAction = xmlLoader::load_action(std::string(a.text().get()));
    return true;
}

void UnitSniper::release() {
    timer = 0;
    if (aim) aim->removeFromParent();
    target = nullptr;
    phase = 0;
}

void UnitSniper::capture(Unit* owner) {
    UnitBoard* board = owner->getGameBoard();
    if (!board) return;
    std::vector<Unit*> candidates;
    board->getTargetsByRadius(owner, candidates, owner->position(), radius);
    Unit* chosen = nullptr;
    // The last fitting creep in the board's list wins; with none, phase 1 tries again at the next
    // update.
    for (Unit* c : candidates)
        if (c != owner && c->getType() == UnitType::creep && c != target.get()) chosen = c;
    if (!chosen) return;
    target = chosen;
    if (aim) {
        aim->removeFromParent();
        target->addChild(aim.get(), 999);
        // A clone runs, so the loaded action stays unused for the next mark.
        if (aimAction) aim->runAction(aimAction->clone());
    }
    snipingEventRan = owner->runEvent("on_sniping");
}

void UnitSniper::update(float dt, Unit* owner) {
    if (!owner) return;
    // Held: events and the shot may let the last other holder of this skill go.
    IntrusivePtr<UnitSniper> keep(this);
    switch (phase) {
        case 0:
            timer += dt;
            if (timer >= delay) {
                phase = 1;
                timer = 0;
            }
            break;
        case 1:
            if (owner->currentStateId() == MachineUnit::state_move) {
                if (target) release();
                break;
            }
            if (!target) {
                capture(owner);
                break;
            }
            timer += dt;
            if (timer >= prepare) {
                timer = 0;
                // A second holder keeps the creep alive through the shot, even if target is
                // cleared meanwhile.
                const IntrusivePtr<Unit> aimed = target;
                owner->forceShoot(aimed.get(), effect, snipingEventRan);
                phase = 2;
            }
            break;
        default:
            timer += dt;
            if (timer >= colling) release();
            break;
    }
}

}  // namespace game
