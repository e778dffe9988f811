#pragma once
// A state machine that reads its transitions and parameters from a unit file's "machine_unit"
// element: "params" goes to load_params, "transitions" declares the transitions (each child element
// names a source state, its first attribute an event and that attribute's value the target state),
// any other child goes to load_other, and "start_state" starts a state once the children are read.

#include <pugixml.hpp>

#include "framework/FiniteState.h"

namespace game {

class MachineExt : public FiniteState::Machine {
public:
    ~MachineExt() override = default;

    virtual void load_params(const pugi::xml_node&) {}
    virtual void load_other(const pugi::xml_node&) {}

    void load(const pugi::xml_node& xml);
    // With clear="yes" every state's transitions go first. A state keeps the first transition declared
    // for an event; a name that is no state or event of the machine declares nothing (logged once).
    void load_transitions(const pugi::xml_node& xml);
};

}  // namespace game
