#pragma once
// The attribute names of unit files and their loader ids, booked with the node loader at start-up
// (units/UnitProperties.cpp), so that every unit file read later reaches the unit's setProperty by
// id with its value macro-expanded. The units' ids are 200 to 299; kinds of unit book theirs here too.

#include <string_view>

#include "framework/PropertyIds.h"

namespace game {

struct UnitProperty {
    enum : int {
        First = 200,
        radius = First,
        health,
        velocity,
        unittype,
        maxlevel,
        unitlayer,
        lifecost,
        maxtargets,
        start_angle,
        sectorangle,
        maxtargetable,
        damagebysector,
        effect_on_shoot,
        extraTargetType,
        sound_onmove,
        allowtargets,
        exp,
        bullet,
        additionalzorder,
        bullet_params,
        linetrap_segment_size,
        velocityRate,
        velocityTime,
        damage,
        fireResist,
        allowmenu,
        turnonattack,
        healthstates,
        invisible,
        push_event,
        set_state,
        block_level_finish,
        random_target,
        critical,
        can_be_target,
        create_garpun,
        on_shoot_event_name,
        skill_frequence,
        skill_fire_bullet_damage,
        skill_fire_bullet_frequence,
        skill_fire_explossion_frequence,
        skill_fire_explossion_damage_mul,
        skill_rate_nearest_towers,
        skill_lightning,
        skill_oil_bullet,
        skill_explosion_on_death,
        skill_fire_rate,
        skill_velocity_rate,
        skill_mine_duration,
        skill_mine_path,
        skill_guitar_bullet,
        skill_sparks_bullet,
        skill_monks_fireball,
        // One past the unit's own.
        EndOfUnit,
        Last = 299,
    };

    // The name booked with a unit or bullet id; empty for any other id.
    static std::string_view name(int id);
    // True once the names are booked (at start-up; a second booking of a name is refused).
    static bool booked();
};

// The attributes of bullets, after the unit's own.
struct BulletProperty {
    enum : int {
        First = static_cast<int>(UnitProperty::EndOfUnit),
        bodypart = First,
        trajectory,
        steering,
        stuck,
        trigger_radius,
        turn_on_appear,
        disable_rotation,
        parabolicheight,
        parabolic_duration,
        parabolic_duration_non_random,
        laser_distance,
        laser_duration,
        laser_bone,
        // One past the bullet's own.
        End,
    };
};

// The attributes of heroes, goal units and fading units.
struct HeroProperty {
    enum : int {
        First = 290,
        regeneration = First,
        extraRegenerationValue,
        extraRegenerationTime,
        skill,
        can_attack,
        color_fire,
        color_ice,
        color_electro,
        // One past their own.
        End,
        Last = 309,
    };
};

static_assert(static_cast<int>(UnitProperty::First) >= static_cast<int>(PropertyId::kFirstSubsystemId));
static_assert(UnitProperty::EndOfUnit <= UnitProperty::Last);
static_assert(static_cast<int>(BulletProperty::End) <= static_cast<int>(UnitProperty::Last));
static_assert(static_cast<int>(HeroProperty::End) <= static_cast<int>(HeroProperty::Last) + 1);
static_assert(static_cast<int>(HeroProperty::First) >= static_cast<int>(BulletProperty::End));

}  // namespace game
