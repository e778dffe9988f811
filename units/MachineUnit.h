#pragma once
// The state machine of a unit: ten fixed states and nine fixed events that pace what the unit does
// (waiting, aiming, firing a burst, recharging, walking, dying). The states and their callbacks are
// fixed here; which event leads from which state to which comes from the unit file's "machine_unit"
// element, with the timing parameters and the start state. The reactions (on_ and _update) are empty
// here and the unit overrides them.

#include <string>

#include <pugixml.hpp>

#include "engine/base/RefPtr.h"
#include "units/MachineExt.h"

namespace game {

class Unit;

class MachineUnit : public MachineExt {
public:
    enum State {
        state_enter = 1,
        state_sleep = 2,
        state_cocking = 3,
        state_relaxation = 4,
        state_readyfire = 5,
        state_charging = 6,
        state_waittarget = 7,
        state_move = 8,
        state_stop = 9,
        state_death = 10,
    };
    enum Event {
        event_seetarget = 1,
        event_ready = 2,
        event_charge = 3,
        event_notarget = 4,
        event_relax = 5,
        event_sleep = 6,
        event_move = 7,
        event_stop = 8,
        event_die = 9,
    };

    MachineUnit() = default;
    ~MachineUnit() override = default;

    // "params": state_readyfire (charge_volume, delay, havetarget), and the durations of
    // state_waittarget, state_cocking, state_charging, state_relaxation, state_death, state_enter.
    void load_params(const pugi::xml_node& xml) override;
    void load_other(const pugi::xml_node&) override {}

    // Pushes seetarget (a target) or notarget (none), stores it and processes the queue at once.
    // The target is not held: once it is destroyed the machine has none.
    virtual void capture_target(Unit* target);
    virtual Unit* get_target() const { return target.get(); }

    // Adds the states and events with their names and callbacks and starts sleep. No transitions:
    // they all come from the unit file.
    virtual bool init();

    // Processes the queued events, then runs the current state's update.
    void update(float dt);
    // Push move, stop or die and process the queue at once.
    void move();
    void stop();
    void die();

    // The name of the current state; empty before the first start.
    const std::string& currentStateName() const;
    int currentStateId() const;

    virtual void on_shoot(unsigned) {}
    virtual void on_sleep(float) {}
    virtual void on_cocking(float) {}
    virtual void on_relaxation(float) {}
    virtual void on_readyfire(float) {}
    virtual void on_charging(float) {}
    virtual void on_waittarget(float) {}
    virtual void on_move() {}
    virtual void on_stop() {}
    virtual void on_die() {}
    virtual void on_die_finish() {}
    virtual void on_enter() {}
    virtual void move_update(float) {}
    virtual void stop_update(float) {}
    virtual void die_update(float) {}
    virtual void enter_update(float) {}
    virtual void readyfire_update(float) {}
    virtual void waittarget_update(float) {}

    float getStateTimer() const { return timer; }
    void setStateTimer(float value) { timer = value; }
    int getShotsLeft() const { return shotsLeft; }
    void setShotsLeft(int value) { shotsLeft = value; }
    int getChargeVolume() const { return chargeVolume; }
    float getShotDelay() const { return shotDelay; }
    // The pause before each shot of a burst (events that speed towers up change it).
    void setShotDelay(float value) { shotDelay = value; }
    bool getHaveTarget() const { return haveTarget; }
    float getCockingDuration() const { return cockingDuration; }
    float getChargingDuration() const { return chargingDuration; }
    float getDeathDuration() const { return deathDuration; }

protected:
    float cockingDuration = 0;
    float relaxationDuration = 0;
    float chargingDuration = 0;
    float waittargetDuration = 0;
    float shotDelay = 0;
    bool haveTarget = true;
    int shotsLeft = 0;
    int chargeVolume = 0;
    float deathDuration = 0;
    float enterDuration = 0;
    float timer = 0;
    // Not owned: reads as none once the unit is gone.
    engine::WeakPtr<Unit> target;

    // The states' callbacks. The start of a state sets its timer and runs its reaction; the updates
    // count the timer down and push the event that ends the state.
    void state_sleep_start();
    void state_enter_start();
    void state_enter_update(float dt);
    void state_cocking_start();
    void state_cocking_update(float dt);
    void state_relaxation_start();
    void state_relaxation_update(float dt);
    void state_readyfire_start();
    // One shot a frame at most: the first at once, then one each shot delay (the overshoot of a wait
    // carries into the next); "charge" once the burst is fired; "notarget" while a burst that needs a
    // target has none.
    void state_readyfire_update(float dt);
    void state_charging_start();
    // At its end the burst is refilled.
    void state_charging_update(float dt);
    void state_waittarget_start();
    void state_waittarget_update(float dt);
    void state_move_start();
    void state_move_update(float dt);
    void state_stop_start();
    void state_stop_update(float dt);
    void state_die_start();
    void state_die_update(float dt);
    // When the death state is left.
    void state_die_finish();
};

}  // namespace game
