#include "units/MachineUnit.h"

#include <cmath>
#include <string>

#include "core/Convert.h"

namespace game {

namespace {

float duration(const pugi::xml_node& params, const char* state) {
    const float value = strTo<float>(params.child(state).attribute("duration").value());
    return std::isfinite(value) ? value : 0.0f;
}

}  // namespace

bool MachineUnit::init() {
    struct Def {
        int id;
        const char* name;
    };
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
    for (const Def& d : kStates) add_state(d.id)->set_string_name(d.name);
    for (const Def& d : kEvents) add_event(d.id)->set_string_name(d.name);

    FiniteState::State* s = state(state_sleep);
    s->add_onActivateCallBack([this] {
        timer = 0;
        on_sleep(0);
    });
    s = state(state_enter);
    s->add_onActivateCallBack([this] {
        timer = enterDuration;
        on_enter();
    });
    s->set_updateCallback([this](float dt) {
        timer -= dt;
        enter_update(dt);
        if (timer <= 0) push_event(event_stop);
    });
    s = state(state_cocking);
    s->add_onActivateCallBack([this] {
        timer = cockingDuration;
        on_cocking(timer);
    });
    s->set_updateCallback([this](float dt) {
        timer -= dt;
        if (timer <= 0) push_event(event_ready);
    });
    s = state(state_relaxation);
    s->add_onActivateCallBack([this] {
        timer = relaxationDuration;
        on_relaxation(timer);
    });
    s->set_updateCallback([this](float dt) {
        timer -= dt;
        if (timer <= 0) push_event(event_sleep);
    });
    s = state(state_readyfire);
    s->add_onActivateCallBack([this] {
        timer = 0;
        on_readyfire(shotDelay);
    });
    s->set_updateCallback([this](float dt) { state_readyfire_update(dt); });
    s = state(state_charging);
    s->add_onActivateCallBack([this] {
        timer = chargingDuration;
        on_charging(timer);
    });
    s->set_updateCallback([this](float dt) {
        timer -= dt;
        if (timer <= 0) {
            push_event(event_ready);
            shotsLeft = chargeVolume;
        }
    });
    s = state(state_waittarget);
    s->add_onActivateCallBack([this] {
        timer = waittargetDuration;
        on_waittarget(timer);
    });
    s->set_updateCallback([this](float dt) {
        waittarget_update(dt);
        timer -= dt;
        if (timer <= 0) push_event(event_relax);
    });
    s = state(state_move);
    s->add_onActivateCallBack([this] { on_move(); });
    s->set_updateCallback([this](float dt) { move_update(dt); });
    s = state(state_stop);
    s->add_onActivateCallBack([this] { on_stop(); });
    s->set_updateCallback([this](float dt) { stop_update(dt); });
    s = state(state_death);
    s->add_onActivateCallBack([this] {
        timer = deathDuration;
        on_die();
    });
    s->add_onDeactivateCallBack([this] { on_die_finish(); });
    s->set_updateCallback([this](float dt) {
        timer -= dt;
        die_update(dt);
        if (timer <= 0) push_event(event_stop);
    });

    start(state_sleep);
    return true;
}

void MachineUnit::state_readyfire_update(float dt) {
    readyfire_update(dt);
    if (haveTarget && !target) {
        push_event(event_notarget);
        return;
    }
    timer -= dt;
    if (timer > 0) return;
    if (shotsLeft > 0) {
        timer += shotDelay;
        on_shoot(static_cast<unsigned>(chargeVolume - shotsLeft));
        --shotsLeft;
    } else {
        push_event(event_charge);
    }
}

void MachineUnit::load_params(const pugi::xml_node& xml) {
    const pugi::xml_node fire = xml.child("state_readyfire");
    chargeVolume = strTo<int>(fire.attribute("charge_volume").value());
    shotsLeft = chargeVolume;
    const float delay = strTo<float>(fire.attribute("delay").value());
    shotDelay = std::isfinite(delay) ? delay : 0.0f;
    const pugi::xml_attribute have = fire.attribute("havetarget");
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
    target = unit;
    process();
}

void MachineUnit::update(float dt) {
    process();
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
    static const std::string kNone;
    FiniteState::State* s = current_state();
    return s ? s->get_string_name() : kNone;
}

int MachineUnit::currentStateId() const {
    FiniteState::State* s = current_state();
    return s ? s->get_name() : -1;
}

}  // namespace game
