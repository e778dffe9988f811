#pragma once
// A few headline values of any unit (layer, type, radius, velocity, health, damage, armour), read
// from the unit's file on the first request and kept for the rest of the process. Engine thread only.

#include <map>
#include <string>

#include "core/GameEnums.h"
#include "core/Singlton.h"

namespace game {

class qxUnitInfo : public Singlton<qxUnitInfo> {
public:
    struct Info {
        // A UnitLayer value, or a combination of them.
        int layer = 0;
        UnitType type = UnitType::creep;
        float radius = 0;
        float damage = 0;
        float health = 0;
        float armor = 0;
        float velocity = 0;
    };

    // The unit's record, read on the first request; the empty record (all zero) when the name still
    // has none.
    const Info& info(const std::string& name);
    // Reads the creep-type file of the name when it exists and the name is not known yet; then
    // whether the name is known.
    bool isUnitExist(const std::string& name);
    // Reads the unit's file (the first unit folder that has it), its templates merged in: a template's
    // root attributes join the unit's root where the unit has none of its own, and a template may name
    // a template in turn. A template met again ends the chain. A missing file gives the values of an
    // empty element. The record is kept under the name unless the name has one already.
    void fetch(const std::string& name);

protected:
    friend class Singlton<qxUnitInfo>;
    qxUnitInfo() = default;

private:
    std::map<std::string, Info> units;
    Info empty;
};

}  // namespace game
