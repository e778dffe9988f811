/*
 * Reads, writes and compares one upgrade step, and picks the single effect by which the step is
 * described. A step may carry several effects, but its description names just the first in rank.
 * Both description getters run describe anew, so the key and the number belong together as long as
 * the record does not change between the two calls.
 */
#include "player/mg/DataBonusUpgrade.h"

#include <algorithm>

#include "player/mg/Factory.h"

namespace game::mg {

TDG_MG_REGISTER(DataBonusUpgrade)

namespace {

// The key points at a string literal, so the pair can be returned by value without owning
// anything.
struct Description {
    const char* key;
    float value;
};

// The first effect that the step has, in the order the descriptions rank them.
Description describe(const DataBonusUpgrade& s) {
    // With add_damage 5 and rate_radius 10 the result is "description_add_damage" and 5; the
    // radius goes unmentioned. A negative amount does not count as an effect here.
    if (s.add_damage > 0) return {"description_add_damage", s.add_damage};
    if (s.rate_damage > 0) return {"description_rate_damage", s.rate_damage};
    if (s.rate_radius > 0) return {"description_rate_radius", s.rate_radius};
    // A time alone is enough: fire_rate 0 with fire_time 3 gives this key and 3.
    if (s.fire_rate > 0 || s.fire_time != 0) return {"description_fire_rate", s.fire_time};
    // The neutral factor is 1, not 0. A factor above 1 is described here only when velocity_time
    // is set too.
    if (s.velocity_rate < 1 || s.velocity_time != 0) return {"description_velocity_rate", s.velocity_time};
    if (s.add_count >= 1) return {"description_add_count", static_cast<float>(s.add_count)};
    if (s.medic_rate_radius > 0) return {"description_medic_rate_radius", s.medic_rate_radius};
    if (s.medic_rate_heal > 0) return {"description_medic_rate_heal", s.medic_rate_heal};
    return {"", std::max(s.medic_rate_heal, 0.f)};
}

}  // namespace

void DataBonusUpgrade::serialize_xml(pugi::xml_node node) const {
    write_field(node, "name", name);
    write_price(node, "price_upgrade", price_upgrade);
    write_field(node, "add_damage", add_damage);
    write_field(node, "rate_damage", rate_damage);
    write_field(node, "rate_radius", rate_radius);
    write_field(node, "fire_rate", fire_rate);
    write_field(node, "fire_time", fire_time);
    write_field(node, "velocity_rate", velocity_rate, 1.f);
    write_field(node, "velocity_time", velocity_time);
    write_field(node, "add_count", add_count);
    write_field(node, "medic_rate_radius", medic_rate_radius);
    write_field(node, "medic_rate_heal", medic_rate_heal);
}

void DataBonusUpgrade::deserialize_xml(const pugi::xml_node& node) {
    name = read_field<std::string>(node, "name");
    read_price(node, "price_upgrade", price_upgrade);
    add_damage = read_field<float>(node, "add_damage");
    rate_damage = read_field<float>(node, "rate_damage");
    rate_radius = read_field<float>(node, "rate_radius");
    fire_rate = read_field<float>(node, "fire_rate");
    fire_time = read_field<float>(node, "fire_time");
    // The default must match the 1.f in serialize_xml, which leaves a neutral factor out. With a
    // default of 0, a step without a velocity effect would come back as a factor of 0 and be
    // described by it.
    velocity_rate = read_field<float>(node, "velocity_rate", 1.f);
    velocity_time = read_field<float>(node, "velocity_time");
    add_count = read_field<int32_t>(node, "add_count");
    medic_rate_radius = read_field<float>(node, "medic_rate_radius");
    medic_rate_heal = read_field<float>(node, "medic_rate_heal");
}

// Floats compare exactly. A new field belongs here as well as in both XML methods, or steps that
// differ only in it pass as equal.
bool DataBonusUpgrade::operator==(const DataBonusUpgrade& o) const {
    return name == o.name && price_upgrade == o.price_upgrade && add_damage == o.add_damage &&
           rate_damage == o.rate_damage && rate_radius == o.rate_radius && fire_rate == o.fire_rate &&
           fire_time == o.fire_time && velocity_rate == o.velocity_rate && velocity_time == o.velocity_time &&
           add_count == o.add_count && medic_rate_radius == o.medic_rate_radius &&
           medic_rate_heal == o.medic_rate_heal;
}

std::string DataBonusUpgrade::get_description() const { return describe(*this).key; }

float DataBonusUpgrade::get_description_value() const { return describe(*this).value; }

}  // namespace game::mg
