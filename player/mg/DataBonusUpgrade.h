#pragma once
// One upgrade step of a bonus item: its price and the effects it adds. The effects of all the steps
// a player has bought add up (the velocity factors multiply).

#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "player/mg/RefCounted.h"
#include "player/mg/XmlFields.h"

namespace game::mg {

class DataBonusUpgrade : public RefCounted<DataBonusUpgrade> {
public:
    static constexpr char TYPE[] = "DataBonusUpgrade";

    // Equal to the step's key in the store.
    std::string name;
    Price price_upgrade;
    // Added to the bonus unit's damage.
    float add_damage = 0;
    // Percent added to the bonus unit's damage and radius.
    float rate_damage = 0;
    float rate_radius = 0;
    // Added to the bonus unit's fire rate and fire time.
    float fire_rate = 0;
    float fire_time = 0;
    // Factor on the bonus unit's velocity rate; written only when it is not 1.
    float velocity_rate = 1;
    float velocity_time = 0;
    // Added to the number of units the bonus item creates.
    int32_t add_count = 0;
    // Percent added to a medic skill's radius and healing.
    float medic_rate_radius = 0;
    float medic_rate_heal = 0;

    std::string get_type() const { return TYPE; }
    void serialize_xml(pugi::xml_node node) const;
    void deserialize_xml(const pugi::xml_node& node);
    bool operator==(const DataBonusUpgrade& o) const;
    bool operator!=(const DataBonusUpgrade& o) const { return !(*this == o); }

    // The localisation key of the step's main effect (empty for a step without effect) and the
    // number shown with it. For the two timed effects the number is the time, not the rate.
    std::string get_description() const;
    float get_description_value() const;
};

}  // namespace game::mg
