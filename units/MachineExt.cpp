/*
 * Builds a state machine's transitions and parameters from XML. The children are handled in
 * document order and the start state comes last, so its callbacks already find the loaded
 * parameters and transitions.
 */
#include "units/MachineExt.h"

#include <cstring>
#include <string>

#include "core/Convert.h"
#include "core/LogOnce.h"

namespace game {

void MachineExt::load(const pugi::xml_node& xml) {
    for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "params") == 0) load_params(child);
        else if (std::strcmp(child.name(), "transitions") == 0) load_transitions(child);
        else load_other(child);
    }
    const std::string start = xml.attribute("start_state").value();
    if (start.empty()) return;
    if (!is_exist_state(start)) {
        log_once("machine_unit: start_state '%s' is no state; nothing is started", start.c_str());
        return;
    }
    this->start(state(start)->get_name());
}

void MachineExt::load_transitions(const pugi::xml_node& xml) {
    // Clearing comes before the children are read, so it drops the transitions of earlier loads
    // and keeps those declared here.
    if (strTo<bool>(xml.attribute("clear").value()))
        for (FiniteState::State* s : all_states()) s->crear_transactions();
    for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        // One element gives one transition, as later attributes are not read: a child named sleep
        // with seetarget="cocking" leads from sleep to cocking on seetarget.
        const pugi::xml_attribute first = child.first_attribute();
        if (!first) continue;
        FiniteState::State* from = state(std::string(child.name()));
        FiniteState::Event* event = this->event(std::string(first.name()));
        FiniteState::State* to = state(std::string(first.value()));
        // Names are checked by the owner of what the lookup returned; a foreign owner means an
        // unknown name, and the loop goes on with the next element.
        if (from->machine() != this || event->machine() != this || to->machine() != this) {
            log_once("machine_unit: transition %s --%s--> %s names no state or event of the unit; skipped",
                     child.name(), first.name(), first.value());
            continue;
        }
        from->add_transition(event->get_name(), to->get_name());
    }
}

}  // namespace game
