/*
 * Throws a chain from a tower to a creep, drags the creep back and pays for it. init picks the
 * target and starts the frame step; update then runs on one timer through flight, capture, pull
 * and reward, and scaleChain draws both directions. Tower and target are held by strong
 * references, the board by a plain pointer.
 */
#include "units/Garpun.h"

#include <string>
#include <vector>

#include "core/Geometry.h"
#include "engine/skel/SkeletonNode.h"
#include "player/ScoreCounter.h"
#include "units/Unit.h"
#include "units/UnitBoard.h"

namespace game {

bool Garpun::init(UnitBoard* unitBoard, Unit* owner) {
    if (!engine::Node::init() || !NodeExt::init() || !unitBoard || !owner) return false;
    tower = owner;
    board = unitBoard;
    if (!findTarget()) return false;
    tower->runEvent("on_create_garpun_" + std::to_string(tower->getMover().getCurrentAngle()));
    scheduleUpdate();
    setLocalZOrder(target->position().y > tower->position().y ? -99999 : 99999);
    return true;
}

bool Garpun::findTarget() {
    target = nullptr;
    const std::vector<IntrusivePtr<Unit>>& held = tower->getTargets();
    // The default health decides, not the current one. A held target of exactly 150 passes here,
    // while the search below takes only less than 150.
    if (!held.empty() && held.front() && !(held.front()->getDefaultHealth() > kMaxTargetHealth)) target = held.front();
    if (target) return true;
    std::vector<Unit*> around;
    board->getTargetsByRadius(tower.get(), around, tower->position(), tower->getRadius());
    for (Unit* candidate : around) {
        if (candidate == tower.get()) continue;
        if (board->checkTargetByUnitType(candidate, tower.get()) && candidate->getDefaultHealth() < kMaxTargetHealth) {
            target = candidate;
            return true;
        }
    }
    return false;
}

void Garpun::onLoaded() {
    NodeExt::onLoaded();
    chain1 = childByName("chain1");
    chain2 = childByName("chain2");
}

void Garpun::update(float dt) {
    if (done || !target || !tower) return;
    // Held: the harpoon leaves its parent at the end of this step.
    IntrusivePtr<Garpun> keep(this);
    const float d = phaseDuration;
    timer += dt;
    if (timer < d) {
        updateOut(timer / d);
    } else if (timer < 4 * d) {
        if (!captured) captureTarget();
        // k falls from 1 to 0: with a phase of 0.3 the pull lasts from 0.3 to 1.2 seconds, and at
        // 0.6 k is 2/3.
        updateIn((3 * d - (timer - d)) / (3 * d));
    } else {
        done = true;
        unscheduleUpdate();
        destroyTarget();
        removeFromParent();
    }
}

void Garpun::captureTarget() {
    // Must be read before the creep becomes a child of the harpoon, when its position turns
    // relative.
    capturedPosition = target->position();
    target->setLifeCost(0);
    // The catch leaves the board and its party for good: it no longer counts for the level's end.
    if (board) board->remove(target, true);
    // The target field keeps the creep alive between its two parents.
    target->removeFromParent();
    addChild(target.get());
    captured = true;
}

// Does not touch the creep itself, which leaves the field as the harpoon's child.
void Garpun::destroyTarget() {
    ScoreCounter::shared()->addMoney(mg::Resource(mg::Resource::Level), kReward, false);
    tower->runEvent("on_destroy_target_by_garpun");
}

void Garpun::scaleChain(float k) {
    engine::Vec2 from = tower->position();
    if (auto* skin = dynamic_cast<engine::skel::SkeletonNode*>(tower->childByName("skin")))
        from += skin->boneWorldPosition("harpoon").value_or(engine::Vec2());
    const engine::Vec2 end = captured ? capturedPosition : target->position();
    const engine::Vec2 p = from + (end - from) * k;
    // The harpoon sits at the bone, so the chain, hook and catch are placed relative to it by
    // reach.
    setPosition(from);
    const engine::Vec2 reach = p - from;
    const float direction = getDirectionByVector(reach);
    if (chain1) {
        chain1->setRotation(direction);
        const float width = chain1->contentSize().width;
        chain1->setScaleX(width > 0 ? reach.length() / width : 1.0f);
    }
    if (chain2) {
        chain2->setRotation(direction);
        chain2->setPosition(reach);
    }
    if (captured) {
        target->setPosition(reach);
        if (chain2) chain2->setVisible(false);
    }
}

}  // namespace game
