/*
 * Paces a unit's behaviour with one timer that the timed states share. Entering such a state sets
 * the timer, its update counts it down, and when it runs out an event is pushed. The updates only
 * queue events; update, capture_target, move, stop and die call process, which lets the queue
 * change the state. A state whose time is up is therefore left at the next of these calls, not
 * within its own update.
 */
#include "units/MachineUnit.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "units/Unit.h"

namespace game {

namespace {

// The float of the attribute (0 when absent); a value that is no finite number reads as 0, logged.
float number(const pugi::xml_node& element, const char* attribute) {
    // A timer at positive infinity or NaN would never count down to 0, and its state would never
    // end by itself.
    const float value = strTo<float>(element.attribute(attribute).value());
    if (std::isfinite(value)) return value;
    log_once("machine_unit: %s %s '%s' is no finite number; 0 is used", element.name(), attribute,
             element.attribute(attribute).value());
    return 0.0f;
}

float duration(const pugi::xml_node& params, const char* state) { return number(params.child(state), "duration"); }

}  // namespace

// States and events are registered before the callbacks, which look the states up by id. Sleep
// starts last, so its reaction already runs from here.
bool MachineUnit::init() {
    struct Def {
        int id;
        const char* name;
    };
    // These names are what the transitions in a unit file refer to, so renaming one breaks the
    // files that use it.
    static constexpr Def kStates[] = {
        {state_sleep, "sleep"},         {state_enter, "enter"},         {state_cocking, "cocking"},
        {state_relaxation, "relaxation"}, {state_readyfire, "readyfire"}, {state_charging, "charging"},
        {state_waittarget, "waittarget"}, {state_move, "move"},           {state_stop, "stop"},
        {state_death, "death"},
    };
    static constexpr Def kEvents[] = {
        {event_seetarget, "seetarget"}, {event_ready, "ready"}, {event_charge, "charge"},
        {event_notarget, "notarget"},   {event_relax, "relax"}, {event_sleep, "sleep"},
        {event_move, "move"},           {event_stop, "stop"},   {event_die, "die"},
    };
    for (const Def& d : kStates) add_state(d.id, nullptr)->set_string_name(d.name);
    for (const Def& d : kEvents) add_event(d.id)->set_string_name(d.name);

    using Start = void (MachineUnit::*)();
    using Update = void (MachineUnit::*)(float);
    struct Callbacks {
        int id;
        Start start;
        Update update;
    };
    // Sleep has no update, so no timer ends it; it is left through an event pushed from elsewhere.
    const Callbacks callbacks[] = {
        {state_sleep, &MachineUnit::state_sleep_start, nullptr},
        {state_enter, &MachineUnit::state_enter_start, &MachineUnit::state_enter_update},
        {state_cocking, &MachineUnit::state_cocking_start, &MachineUnit::state_cocking_update},
        {state_relaxation, &MachineUnit::state_relaxation_start, &MachineUnit::state_relaxation_update},
        {state_readyfire, &MachineUnit::state_readyfire_start, &MachineUnit::state_readyfire_update},
        {state_charging, &MachineUnit::state_charging_start, &MachineUnit::state_charging_update},
        {state_waittarget, &MachineUnit::state_waittarget_start, &MachineUnit::state_waittarget_update},
        {state_move, &MachineUnit::state_move_start, &MachineUnit::state_move_update},
        {state_stop, &MachineUnit::state_stop_start, &MachineUnit::state_stop_update},
        {state_death, &MachineUnit::state_die_start, &MachineUnit::state_die_update},
    };
    for (const Callbacks& c : callbacks) {
        FiniteState::State* s = state(c.id);
        s->add_onActivateCallBack([this, f = c.start] { (this->*f)(); });
        // The finish hangs on leaving the state and not on the timer: on_die_finish runs once the
        // unit file's transitions lead out of death, for example on stop.
        if (c.id == state_death) s->add_onDeactivateCallBack([this] { state_die_finish(); });
        if (c.update) s->set_updateCallback([this, f = c.update](float dt) { (this->*f)(dt); });
    }

    start(state_sleep);
    return true;
}

void MachineUnit::state_sleep_start() {
    timer = 0;
    on_sleep(0);
}

void MachineUnit::state_enter_start() {
    timer = enterDuration;
    on_enter();
}

void MachineUnit::state_enter_update(float dt) {
    timer -= dt;
    enter_update(dt);
    // With a duration of 0 the first update already gets here, so the state still lasts one
    // update.
    if (timer <= 0) push_event(event_stop);
}

void MachineUnit::state_cocking_start() {
    timer = cockingDuration;
    on_cocking(timer);
}

void MachineUnit::state_cocking_update(float dt) {
    timer -= dt;
    if (timer <= 0) push_event(event_ready);
}

void MachineUnit::state_relaxation_start() {
    timer = relaxationDuration;
    on_relaxation(timer);
}

void MachineUnit::state_relaxation_update(float dt) {
    timer -= dt;
    if (timer <= 0) push_event(event_sleep);
}

void MachineUnit::state_readyfire_start() {
    // A timer of 0 makes the first shot due in the first update.
    timer = 0;
    on_readyfire(shotDelay);
}

void MachineUnit::state_readyfire_update(float dt) {
    readyfire_update(dt);
    // Checked before the countdown, so no shot is fired without a required target; the shots left
    // stay as they are.
    if (haveTarget && !target) {
        push_event(event_notarget);
        return;
    }
    timer -= dt;
    if (timer > 0) return;
    if (shotsLeft > 0) {
        // Adding the delay keeps the overshoot. With a delay of 0.5 and frames of 0.2, the timer
        // goes from 0 to -0.2, fires and becomes 0.3, then 0.1, then -0.1, where the next shot
        // falls due.
        timer += shotDelay;
        // A burst refilled from a smaller volume (a description loaded again) counts from 0.
        const int index = std::max(0, chargeVolume - shotsLeft);
        // A volume of 3 gives the indices 0, 1 and 2 as shotsLeft goes 3, 2, 1. The count drops
        // after the reaction, which still sees its own shot included.
        on_shoot(static_cast<unsigned>(index));
        --shotsLeft;
    } else {
        // The delay added by the last shot has to pass first, so a burst ends one shot delay after
        // that shot.
        push_event(event_charge);
    }
}

void MachineUnit::state_charging_start() {
    timer = chargingDuration;
    on_charging(timer);
}

void MachineUnit::state_charging_update(float dt) {
    timer -= dt;
    if (timer <= 0) {
        push_event(event_ready);
        // The event is still queued at this point, so the burst is full before the transition on
        // ready is taken.
        shotsLeft = chargeVolume;
    }
}

void MachineUnit::state_waittarget_start() {
    timer = waittargetDuration;
    on_waittarget(timer);
}

void MachineUnit::state_waittarget_update(float dt) {
    waittarget_update(dt);
    timer -= dt;
    if (timer <= 0) push_event(event_relax);
}

// Move and stop leave the timer as the previous state left it; their updates push no event here.
void MachineUnit::state_move_start() { on_move(); }

void MachineUnit::state_move_update(float dt) { move_update(dt); }

void MachineUnit::state_stop_start() { on_stop(); }

void MachineUnit::state_stop_update(float dt) { stop_update(dt); }

void MachineUnit::state_die_start() {
    timer = deathDuration;
    on_die();
}

void MachineUnit::state_die_update(float dt) {
    timer -= dt;
    die_update(dt);
    // The timer stays below 0, so stop is pushed at each further update until a transition leads
    // out of death.
    if (timer <= 0) push_event(event_stop);
}

void MachineUnit::state_die_finish() { on_die_finish(); }

void MachineUnit::load_params(const pugi::xml_node& xml) {
    const pugi::xml_node fire = xml.child("state_readyfire");
    chargeVolume = strTo<int>(fire.attribute("charge_volume").value());
    if (chargeVolume < 0) {
        log_once("machine_unit: charge_volume %d is below 0; a burst has no shots", chargeVolume);
        chargeVolume = 0;
    }
    // Loading refills the burst at once, even when the machine is in the middle of one.
    shotsLeft = chargeVolume;
    shotDelay = number(fire, "delay");
    const pugi::xml_attribute have = fire.attribute("havetarget");
    // Presence is tested apart from the value, because a missing attribute has to mean true.
    haveTarget = have ? strTo<bool>(have.value()) : true;
    waittargetDuration = duration(xml, "state_waittarget");
    cockingDuration = duration(xml, "state_cocking");
    chargingDuration = duration(xml, "state_charging");
    relaxationDuration = duration(xml, "state_relaxation");
    deathDuration = duration(xml, "state_death");
    enterDuration = duration(xml, "state_enter");
}

void MachineUnit::capture_target(Unit* unit) {
    push_event(unit ? event_seetarget : event_notarget);
    // Stored before the queue is processed, so the callbacks of the transition already see the new
    // target.
    target = unit;
    process();
}

void MachineUnit::update(float dt) {
    process();
    // Read after process, which may have changed the state; the update belongs to the state now
    // current.
    if (FiniteState::State* s = current_state()) s->update(dt);
}

void MachineUnit::move() {
    push_event(event_move);
    process();
}

void MachineUnit::stop() {
    push_event(event_stop);
    process();
}

void MachineUnit::die() {
    push_event(event_die);
    process();
}

const std::string& MachineUnit::currentStateName() const {
    // The method returns a reference, so the empty name has to outlive the call.
    static const std::string kNone;
    FiniteState::State* s = current_state();
    return s ? s->get_string_name() : kNone;
}

int MachineUnit::currentStateId() const {
    FiniteState::State* s = current_state();
    // No state has the id -1, so setUpgradedUnit can tell by it that there is no state to take
    // over.
    return s ? s->get_name() : -1;
}

}  // namespace game
