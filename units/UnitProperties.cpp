/*
 * Books the attribute names of units, bullets and heroes with the node loader and turns an id back
 * into its name. Three constant tables pair names with enum ids; bookAll hands them to
 * xmlLoader::bookProperty while kBooked is initialised, and kBooked keeps the combined result. The
 * reverse lookup reads the same tables, so both directions agree. A new attribute needs an enum
 * entry and a table row.
 */
#include "units/UnitProperties.h"

#include <array>
#include <utility>

#include "framework/XmlLoader.h"

namespace game {

namespace {

using P = UnitProperty;

// Sized from the enum (253 - 200 = 53 rows). A row too many does not compile, but a missing one
// does: the array is then filled up with an empty name and id 0.
constexpr std::array<std::pair<std::string_view, int>, P::EndOfUnit - P::First> kNames = {{
    {"radius", P::radius},
    {"health", P::health},
    {"velocity", P::velocity},
    {"unittype", P::unittype},
    {"maxlevel", P::maxlevel},
    {"unitlayer", P::unitlayer},
    {"lifecost", P::lifecost},
    {"maxtargets", P::maxtargets},
    {"start_angle", P::start_angle},
    {"sectorangle", P::sectorangle},
    {"maxtargetable", P::maxtargetable},
    {"damagebysector", P::damagebysector},
    {"effect_on_shoot", P::effect_on_shoot},
    {"extraTargetType", P::extraTargetType},
    {"sound_onmove", P::sound_onmove},
    {"allowtargets", P::allowtargets},
    {"exp", P::exp},
    {"bullet", P::bullet},
    {"additionalzorder", P::additionalzorder},
    {"bullet_params", P::bullet_params},
    {"linetrap_segment_size", P::linetrap_segment_size},
    {"velocityRate", P::velocityRate},
    {"velocityTime", P::velocityTime},
    {"damage", P::damage},
    {"fireResist", P::fireResist},
    {"allowmenu", P::allowmenu},
    {"turnonattack", P::turnonattack},
    {"healthstates", P::healthstates},
    {"invisible", P::invisible},
    {"push_event", P::push_event},
    {"set_state", P::set_state},
    {"block_level_finish", P::block_level_finish},
    {"random_target", P::random_target},
    {"critical", P::critical},
    {"can_be_target", P::can_be_target},
    {"create_garpun", P::create_garpun},
    {"on_shoot_event_name", P::on_shoot_event_name},
    {"skill_frequence", P::skill_frequence},
    {"skill_fire_bullet_damage", P::skill_fire_bullet_damage},
    {"skill_fire_bullet_frequence", P::skill_fire_bullet_frequence},
    {"skill_fire_explossion_frequence", P::skill_fire_explossion_frequence},
    {"skill_fire_explossion_damage_mul", P::skill_fire_explossion_damage_mul},
    {"skill_rate_nearest_towers", P::skill_rate_nearest_towers},
    {"skill_lightning", P::skill_lightning},
    {"skill_oil_bullet", P::skill_oil_bullet},
    {"skill_explosion_on_death", P::skill_explosion_on_death},
    {"skill_fire_rate", P::skill_fire_rate},
    {"skill_velocity_rate", P::skill_velocity_rate},
    {"skill_mine_duration", P::skill_mine_duration},
    {"skill_mine_path", P::skill_mine_path},
    {"skill_guitar_bullet", P::skill_guitar_bullet},
    {"skill_sparks_bullet", P::skill_sparks_bullet},
    {"skill_monks_fireball", P::skill_monks_fireball},
}};

using B = BulletProperty;

// These ids follow directly on the unit's own, 253 to 265, so a new unit attribute shifts them all
// up by one.
constexpr std::array<std::pair<std::string_view, int>, B::End - B::First> kBulletNames = {{
    {"bodypart", B::bodypart},
    {"trajectory", B::trajectory},
    {"steering", B::steering},
    {"stuck", B::stuck},
    {"trigger_radius", B::trigger_radius},
    {"turn_on_appear", B::turn_on_appear},
    {"disable_rotation", B::disable_rotation},
    {"parabolicheight", B::parabolicheight},
    {"parabolic_duration", B::parabolic_duration},
    {"parabolic_duration_non_random", B::parabolic_duration_non_random},
    {"laser_distance", B::laser_distance},
    {"laser_duration", B::laser_duration},
    {"laser_bone", B::laser_bone},
}};

using H = HeroProperty;

// Based on a fixed 290, so these ids stay put when the other tables grow; a static_assert in the
// header stops the build once the bullet ids would run into them.
constexpr std::array<std::pair<std::string_view, int>, H::End - H::First> kHeroNames = {{
    {"regeneration", H::regeneration},
    {"extraRegenerationValue", H::extraRegenerationValue},
    {"extraRegenerationTime", H::extraRegenerationTime},
    {"skill", H::skill},
    {"can_attack", H::can_attack},
    {"color_fire", H::color_fire},
    {"color_ice", H::color_ice},
    {"color_electro", H::color_electro},
}};

bool bookAll() {
    bool all = true;
    // The call stands left of "&& all" so that it runs even after a refusal; the other way round,
    // one failure would leave the later names unbooked.
    for (const auto& [name, id] : kNames) all = xmlLoader::bookProperty(name, id) && all;
    for (const auto& [name, id] : kBulletNames) all = xmlLoader::bookProperty(name, id) && all;
    for (const auto& [name, id] : kHeroNames) all = xmlLoader::bookProperty(name, id) && all;
    return all;
}

// The units' names, booked at start-up so that every unit file read later knows them.
const bool kBooked = bookAll();

}  // namespace

// The id ranges do not overlap, so at most one row matches: 253 passes the first table and gives
// "bodypart", 270 gives an empty view. The views point at string literals and stay valid.
std::string_view UnitProperty::name(int id) {
    for (const auto& [name, booked] : kNames)
        if (booked == id) return name;
    for (const auto& [name, booked] : kBulletNames)
        if (booked == id) return name;
    for (const auto& [name, booked] : kHeroNames)
        if (booked == id) return name;
    return {};
}

// Reads false if called from another static initialiser that runs before kBooked's.
bool UnitProperty::booked() { return kBooked; }

}  // namespace game
