#pragma once
// The player's state of one mine: its level and the two times that drive production and the
// upgrade. The rules live in SystemMine.

#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "player/mg/DataMine.h"
#include "player/mg/RefCounted.h"

namespace game::mg {

class ModelMine : public RefCounted<ModelMine> {
public:
    static constexpr char TYPE[] = "ModelMine";

    // The mine's record in the static store; written as its name.
    const DataMine* data = nullptr;
    // Indexes the record's levels.
    int32_t level = 0;
    // Seconds since 1970: the last claim (or the creation), and the start of the running upgrade
    // (0 while none runs).
    int64_t start_production_time = 0;
    int64_t start_upgrade_time = 0;

    std::string get_type() const { return TYPE; }
    void serialize_xml(pugi::xml_node node) const;
    // The mine is looked up in the shared store (std::out_of_range for a mine the data does not
    // define); a stored level outside the record's levels reads as the nearest one.
    void deserialize_xml(const pugi::xml_node& node);
    // The record is not compared.
    bool operator==(const ModelMine& o) const {
        return level == o.level && start_production_time == o.start_production_time &&
               start_upgrade_time == o.start_upgrade_time;
    }
    bool operator!=(const ModelMine& o) const { return !(*this == o); }

private:
    static int64_t readStamp(const pugi::xml_node& node, const char* name);
};

}  // namespace game::mg
