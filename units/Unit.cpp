/*
 * Ties a scene node, a state machine, a mover, targets, health and skills into one unit. In a
 * frame the board handles the skills first, then the unit turns, the machine advances, and effects
 * and timed damage follow. The machine's reactions run the unit's named events, and its move state
 * drives the mover, whose callbacks place the node and end the walk. Targets are linked from both
 * sides, the list here and a mark on the target, so code that changes the list has to change the
 * marks too.
 */
#include "units/Unit.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/AudioEngine.h"
#include "core/Config.h"
#include "core/Convert.h"
#include "core/LogOnce.h"
#include "units/UnitBoard.h"
#include "units/UnitSkillCounter.h"

namespace game {

namespace {

// The constructor increments before it reads, so ids start at 1.
int& unitCounter() {
    static int counter = 0;
    return counter;
}

}  // namespace

std::set<Unit*>& all_units() {
    // Never destroyed: a unit kept until the process ends leaves it then.
    static auto* units = new std::set<Unit*>;
    return *units;
}

Unit::Unit() : effect(this), id(++unitCounter()) { all_units().insert(this); }

// Targets and skills can be held by others and live on, so they have to let go of this unit before
// it disappears.
Unit::~Unit() {
    stopMoveSound();
    for (const IntrusivePtr<Unit>& target : targets)
        if (target) target->unmarkTargetFor(this);
    for (const IntrusivePtr<UnitSkill>& skill : skills) skill->detach();
    all_units().erase(this);
}

// --- creation ---

bool Unit::init() {
    // MachineUnit::init starts sleep and so runs the on_sleep event within this line, after the
    // other two bases are ready.
    if (!engine::Node::init() || !NodeExt::init() || !MachineUnit::init()) return false;
    towerSkillLevels.assign(2, 0);
    healthIndicator = IndicatorNode::create();
    if (healthIndicator) {
        // Stays hidden until setCurrentHealth finds the unit wounded.
        healthIndicator->setVisible(false);
        addChild(healthIndicator.get());
    } else {
        log_once("Unit: no health bar can be made (no picture for it); units go without one");
    }
    mover.setOnChangePosition([this](const engine::Vec2& p, const engine::Vec2& d) { on_mover(p, d); });
    mover.setOnFinish([this] { on_movefinish(); });
    return true;
}

bool Unit::init(UnitBoard* unitBoard, const std::string& path) {
    if (!init()) return false;
    // Set ahead of load, so whatever the file triggers can already reach the board.
    board = unitBoard;
    load(path);
    return true;
}

bool Unit::init(UnitBoard* unitBoard, const std::string& path, Unit* previous) {
    if (!init(unitBoard, path)) return false;
    // Follows the load, which would otherwise overwrite the state, timer and shots taken over.
    setUpgradedUnit(previous);
    return true;
}

void Unit::setUpgradedUnit(Unit* previous) {
    if (!previous) return;
    if (previous->currentStateId() != currentStateId() && previous->currentStateId() >= 0)
        start(previous->currentStateId());
    // Copied after start, because entering a state sets the timer from this unit's own durations.
    // A tower upgraded with 0.4 left of its charging goes on with 0.4. The shots may exceed the
    // new charge volume; state_readyfire_update copes with that.
    timer = previous->timer;
    shotsLeft = previous->shotsLeft;
}

std::string Unit::getFolderPath(UnitType unitType) {
    // Read at each call (a lookup per unit file), so a change of the setting is seen.
    const bool inSubDirs = Config::shared()->get<bool>("unitsInSubDirs");
    switch (unitType) {
        case UnitType::creep: return inSubDirs ? "ini/units/creep" : "ini/units";
        case UnitType::tower: return inSubDirs ? "ini/units/tower" : "ini/units";
        case UnitType::hero: return "ini/units/hero";
        default: return "ini/units";
    }
}

// --- the frame ---

void Unit::update(float dt) {
    // Held: a skill or an event may let the last other holder go.
    IntrusivePtr<Unit> keep(this);
    // A true result ends the frame here: no turn, no machine update, no effects.
    if (board && board->updateUnitSkills(this, dt)) return;
    const int state = currentStateId();
    // While moving, the angle follows the mover's reports instead.
    if (turnOnAttack && state != state_move && state != state_death && state != state_enter) turn();
    MachineUnit::update(dt);
    effect.update(dt);
    // Without damage computing the velocity rate is not applied either.
    if (!computeDamage) return;
    applyVelocityRate(dt);
    applyTimedDamage(dt);
}

void Unit::turn() {
    if (targets.empty() || !targets.front()) return;
    mover.setDirection((targets.front()->position() - position()).normalized());
    const int next = static_cast<int>(mover.getCurrentAngle());
    // An unchanged angle runs no event, so the turn is not started again in each frame. A creep
    // without velocity keeps the way it faces.
    if (next == angle || (type == UnitType::creep && !(mover.getVelocity() > 0))) return;
    angle = next;
    // For angle 45, on_turn45 is tried first and on_rotate45 is used when the unit has no such
    // event.
    if (!runEventWith("on_turn", angle)) runEventWith("on_rotate", angle);
}

bool Unit::runEventWith(const std::string& name, int number) { return runEvent(name + std::to_string(number)); }

// --- life on the board ---

void Unit::releaseTargets() {
    for (const IntrusivePtr<Unit>& t : targets)
        if (t) t->unmarkTargetFor(this);
    targets.clear();
    target = nullptr;
}

void Unit::forgetTarget(Unit* gone) {
    auto it = std::find(targets.begin(), targets.end(), gone);
    if (it == targets.end()) return;
    // Done before the erase, which may drop the last reference to the unit.
    gone->unmarkTargetFor(this);
    targets.erase(it);
    // The next target moves up without an event to the machine. With none left, a burst that needs
    // a target notices it in its next update.
    if (target.get() == gone) target = targets.empty() ? nullptr : targets.front().get();
}

void Unit::clear() {
    // Units that aim at each other hold each other through their target lists; emptying the list
    // breaks that cycle.
    releaseTargets();
    for (const IntrusivePtr<UnitSkill>& skill : skills) skill->detach();
    skills.clear();
    currentDamager = nullptr;
    targetFor.clear();
}

void Unit::moveByRoute(const std::vector<engine::Vec2>& route) {
    std::vector<engine::Vec2> rest;
    const engine::Vec2 here = position();
    size_t nearest = route.size();
    float best = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < route.size(); ++i) {
        // The strict comparison keeps the earlier of two points equally near.
        const float d = route[i].distance(here);
        if (d < best) {
            best = d;
            nearest = i;
        }
    }
    rest.push_back(here);
    // The nearest point itself is left out, so the unit does not step back to it. From (4, 0) on
    // the route (0, 0), (5, 0), (10, 0) the nearest is (5, 0), and the walk goes from (4, 0) to
    // (10, 0). An empty route leaves just the present place, and the mover finishes at its next
    // step.
    if (nearest < route.size()) rest.insert(rest.end(), route.begin() + static_cast<long>(nearest) + 1, route.end());
    mover.setRoute(rest);
}

// --- targets ---

void Unit::capture_targets(const std::vector<IntrusivePtr<Unit>>& next) {
    if (!targets.empty()) {
        const int state = currentStateId();
        // The unit keeps aiming at its old targets, and the machine gets no event.
        if (state == state_cocking) return;
        // A unit with a cocking time stays on its first target through the burst while that one
        // lives and is on the board. Without a cocking time the target may change between shots.
        if (state == state_readyfire && cockingDuration > 0) {
            const IntrusivePtr<Unit>& first = targets.front();
            if (first && first->currentHealth > 0 && !first->removedFromBoard) return;
        }
    }
    // This unit leaves the target-for sets of its old targets and joins those of the new ones. A
    // target in both lists keeps its mark rather than losing and regaining it: the target pass hands
    // most units the list they have, and a set's entry is an allocation.
    for (const IntrusivePtr<Unit>& old : targets)
        if (old && (!canBeTarget || std::find(next.begin(), next.end(), old) == next.end()))
            old->unmarkTargetFor(this);
    targets = next;
    // A unit whose canBeTarget is false leaves no marks, and the loop above took back any it had.
    if (canBeTarget)
        for (const IntrusivePtr<Unit>& t : targets)
            if (t) t->markTargetFor(this);
    // Comes last because it processes the machine's queue at once, and the reactions should find
    // the new list and marks.
    capture_target(targets.empty() ? nullptr : targets.front().get());
}

// --- health ---

void Unit::setCurrentHealth(float value) {
    if (std::isnan(value)) {
        log_once("Unit '%s': a health that is no number counts as 0", name().c_str());
        value = 0;
    }
    // The clamped values serve the health states; currentHealth itself keeps the given value, even
    // below 0.
    const float oldHealth = std::max(0.0f, currentHealth);
    const float newHealth = std::max(0.0f, value);
    currentHealth = value;
    // A default health of 100 at rate 1.5 is full at 150, so the bar is hidden at 150, shown at
    // 149 and hidden again at 0.
    const float full = defaultHealth * rate;
    if (showHealthIndicator && healthIndicator) {
        healthIndicator->setProgress(value / (health == 0 ? 1.0f : health));
        healthIndicator->setVisible(0 < value && value < full);
    }
    observerHealth.pushevent(currentHealth, full);
    if (oldHealth != newHealth && !healthStates.empty()) updateHealthState(oldHealth, newHealth);
}

// The index counts the thresholds passed, which have to be listed from high to low. With 70 and
// 30, a fall to 50 percent gives index 1 and runs "state1", and a fall to 20 gives 2. A fall to
// exactly 30 already counts as passed, while healing up to exactly 30 goes back to 1.
void Unit::updateHealthState(float oldHealth, float newHealth) {
    const float whole = health == 0 ? 1.0f : health;
    const float oldPercent = oldHealth / whole * 100;
    const float newPercent = newHealth / whole * 100;
    const int before = healthStateIndex;
    const int count = static_cast<int>(healthStates.size());
    if (newPercent < oldPercent) {
        while (healthStateIndex < count && !(healthStates[healthStateIndex] < newPercent)) ++healthStateIndex;
    } else {
        while (healthStateIndex > 0 && !(healthStates[healthStateIndex - 1] > newPercent)) --healthStateIndex;
    }
    // A hit that passes several thresholds runs one event, that of the last index.
    if (healthStateIndex != before) runEventWith("state", healthStateIndex);
}

void Unit::setRate(float value) {
    if (!std::isfinite(value)) {
        log_once("Unit '%s': a health rate that is no finite number is ignored", name().c_str());
        return;
    }
    rate = value;
    const float h = defaultHealth * value;
    // The current health is set to the new full value too, so earlier damage is gone after a
    // change of rate.
    setCurrentHealth(h);
    setHealth(h);
}

// --- skills ---

void Unit::skillActivated(UnitSkill* skill) {
    auto* counter = dynamic_cast<UnitSkillCounter*>(skill);
    // Skills of another class change no rate and run no event here.
    if (!counter) return;
    if (counter->getType() == "rage") {
        damageDealtRate = counter->getValue();
        runEvent("skill_activated_rage");
    } else if (counter->getType() == "shield") {
        damageReceivedRate = counter->getValue();
        runEvent("skill_activated_shield");
    }
}

void Unit::skillDeactivated(UnitSkill* skill) {
    auto* counter = dynamic_cast<UnitSkillCounter*>(skill);
    if (!counter) return;
    if (counter->getType() == "rage") {
        // The rate returns to 1, not to a value it had before the skill.
        damageDealtRate = 1;
        runEvent("skill_deactivated_rage");
    } else if (counter->getType() == "shield") {
        damageReceivedRate = 1;
        runEvent("skill_deactivated_shield");
    }
}

void Unit::removeSkill(const IntrusivePtr<UnitSkill>& skill) {
    auto it = std::find(skills.begin(), skills.end(), skill);
    // A skill that is not in this unit's list is not detached.
    if (it == skills.end()) return;
    (*it)->detach();
    skills.erase(it);
}

// --- the machine's reactions ---

void Unit::on_sleep(float) { runEvent("on_sleep"); }

void Unit::on_cocking(float) {
    if (!targets.empty() && targets.front()) {
        mover.setDirection((targets.front()->position() - position()).normalized());
        // Brought up to date before the event below, whose name ends in the angle; without a
        // target the last angle serves.
        angle = static_cast<int>(mover.getCurrentAngle());
    }
    runEvent("on_cocking");
    runEventWith("on_cocking_byangle", angle);
}

void Unit::on_relaxation(float) { runEvent("on_relaxation"); }

void Unit::on_readyfire(float) { runEvent("on_readyfire"); }

void Unit::on_charging(float) { runEvent("on_charging"); }

void Unit::on_waittarget(float) {
    const float a = mover.getRandomAngle();
    runEvent("on_waittarget");
    runEvent("on_waittarget_" + toStr<float>(a));
    // Waiting turns into walking at once if the unit file gives this state a transition on move;
    // on_move then stops again when there is no route.
    move();
}

void Unit::on_move() {
    if (mover.getRoute().empty()) {
        stop();
        return;
    }
    // No allowed angle equals -1, so the mover's next report counts as a turn and runs a rotate
    // event even in the old direction.
    angle = -1;
    if (!(currentHealth > 0)) return;
    runEvent("on_move");
    moveFinished = false;
    // An id of -1 means no sound is playing; the test keeps a second one from starting over the
    // first.
    if (!soundMove.empty() && moveSoundId == -1) moveSoundId = AudioEngine::shared()->playEffect(soundMove, true);
}

void Unit::on_stop() {
    // The event for stopping after a walk has priority, and on_stop is its fallback. A dead unit
    // runs neither.
    if (currentHealth > 0 && !runEvent("on_stop_from_move")) runEvent("on_stop");
    stopMoveSound();
    angle = -1;
}

void Unit::on_die() {
    // Queued here and handled when the machine next processes its events.
    push_event(event_notarget);
    if (effect.fireAmount > 0) {
        // A burning unit without a fire death falls back to the plain one.
        if (!runEvent("on_die_fire")) runEvent("on_die");
    } else {
        runEvent("on_die");
    }
    if (explodeOnDeath) runEvent("on_die_with_explosion");
    // Death can be ordered while health is left; this brings it to 0 and hides the bar.
    setCurrentHealth(0);
    stopMoveSound();
}

void Unit::on_die_finish() {
    // The event or the board may give up the last other reference to the unit.
    IntrusivePtr<Unit> keep(this);
    runEvent("on_die_finish");
    if (board) board->death(keep);
}

void Unit::on_enter() { runEvent("on_enter"); }

void Unit::move_update(float dt) { mover.update(dt); }

void Unit::stopMoveSound() {
    if (moveSoundId == -1) return;
    // After the game's services were let go (a unit outliving its battle) there is nothing to stop.
    if (AudioEngine::isLive()) AudioEngine::shared()->stopEffect(moveSoundId);
    moveSoundId = -1;
}

void Unit::on_mover(const engine::Vec2& position, const engine::Vec2&) {
    const int next = static_cast<int>(mover.getCurrentAngle());
    setPosition(position);
    // A creep that has no velocity is moved without being turned.
    if (next != angle && (type != UnitType::creep || mover.getVelocity() > 0)) {
        angle = next;
        const bool stopped = currentStateId() == state_stop;
        if (stopped || !runEventWith("on_rotate_from_idle", angle)) runEventWith("on_rotate", angle);
    }
    // On the ground a lower y gives a higher order: y 200 gives -200 and y 100 gives -100. Sky
    // units start from 9000 whatever their y.
    const float base = unitLayer == static_cast<int>(UnitLayer::sky) ? 9000.0f : -position.y;
    const float z = base + static_cast<float>(additionalZOrder);
    // Cut toward zero, within the int range.
    const float bounded = std::clamp(z, -2147483520.0f, 2147483520.0f);
    // NaN passes through the clamp unchanged, and casting it to int is undefined, so it becomes 0.
    setLocalZOrder(static_cast<int>(std::isfinite(bounded) ? bounded : 0.0f));
    // Told last, so the board sees the unit with its new place and order.
    if (board) board->onMove(this);
}

void Unit::on_movefinish() {
    // Processes the queue at once, so reactions to the stop run while moveFinished still has its
    // old value.
    MachineUnit::stop();
    moveFinished = true;
}

}  // namespace game
