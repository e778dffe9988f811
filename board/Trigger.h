#pragma once
// A circle on the field with a list of events: the first time a unit moves inside it (strictly), the
// events run on that unit and its trigger-driven skills are activated. Each unit is run for once,
// remembered by its object id (never reused), so a later unit at a freed address is not taken for it.

#include <set>

#include <pugixml.hpp>

#include "engine/base/Types.h"
#include "framework/EventBase.h"

namespace game {

class Unit;

class Trigger {
public:
    Trigger() = default;

    // "radius" (keeps 10 when absent, negative or no number), "pos" ("420x300"), and the events of
    // its "events" child (an event the loader does not make is left out).
    void load(const pugi::xml_node& xml);
    bool canExecute(const Unit* unit) const;
    // Remembers the unit, runs the events on it, then activates its trigger-driven skills.
    void execute(Unit* unit);

    float getRadius() const { return radius; }
    const engine::Vec2& getPosition() const { return position; }
    const EventsList& getEvents() const { return events; }

private:
    float radius = 10;
    EventsList events;
    engine::Vec2 position;
    std::set<int> doneUnits;
};

}  // namespace game
