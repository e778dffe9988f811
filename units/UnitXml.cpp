// The unit file: the unit's attributes, its child elements, its skills and what happens once the
// description is applied.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "core/NodePaths.h"
#include "core/TowerRadius.h"
#include "framework/ParamCollection.h"
#include "framework/ScreenCallbacks.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "units/Garpun.h"
#include "units/Unit.h"
#include "units/UnitBoard.h"
#include "units/UnitProperties.h"
#include "units/UnitSkillCounter.h"
#include "units/UnitSkillMedic.h"
#include "units/UnitSkillRateParameter.h"
#include "units/UnitSkillRunTasksByTime.h"
#include "units/UnitSkillRunTasksByTrigger.h"
#include "units/UnitSniper.h"

namespace game {

namespace {

using P = UnitProperty;

// A number from a unit file. Text that is no finite number (a "nan", an overflow) keeps the field as
// it is: logged once per attribute and unit name.
bool readFloat(const Unit& unit, int id, const std::string& value, float& out) {
    // The field behind out is written on success only; callers use the return value to decide
    // whether the rest of their case runs.
    const float v = strTo<float>(value);
    if (std::isfinite(v)) {
        out = v;
        return true;
    }
    log_once("Unit '%s': %s=\"%s\" is no finite number; ignored", unit.name().c_str(),
             std::string(P::name(id)).c_str(), value.c_str());
    return false;
}

// A count that must not be negative (levels, targets).
bool readCount(const Unit& unit, int id, const std::string& value, int& out) {
    // Read as signed first: some callers cast the result to an unsigned type, where -1 would turn
    // into a huge count.
    const int v = strTo<int>(value);
    if (v >= 0) {
        out = v;
        return true;
    }
    log_once("Unit '%s': %s=\"%s\" is below 0; ignored", unit.name().c_str(), std::string(P::name(id)).c_str(),
             value.c_str());
    return false;
}

// "index,value" of "skill_frequence", and the entries of "bullet_params" that do not have their
// three items: a fault of the description, logged once and skipped.
void badEntry(const Unit& unit, int id, const std::string& value, const char* why) {
    log_once("Unit '%s': %s=\"%s\": %s; ignored", unit.name().c_str(), std::string(P::name(id)).c_str(),
             value.c_str(), why);
}

}  // namespace

// --- attributes ---

bool Unit::setProperty(int propertyId, const std::string& value) {
    // Ids outside the half-open range from First to EndOfUnit belong to the base node. The value
    // is used as given, without macro expansion.
    if (propertyId < P::First || propertyId >= P::EndOfUnit) return NodeExt::setProperty(propertyId, value);
    return applyProperty(propertyId, value);
}

bool Unit::setProperty(const std::string& propertyName, const std::string& value) {
    const int propertyId = xmlLoader::strToPropertyType(propertyName);
    // Macros are expanded once, here, and the call then goes through the virtual overload by id,
    // so a subclass that overrides it sees the expanded text.
    if (propertyId >= P::First && propertyId < P::EndOfUnit) return setProperty(propertyId, xmlLoader::macros::parse(value));
    return NodeExt::setProperty(propertyName, value);
}

// Applies one attribute at once, in the order the attributes arrive. True means the id is known,
// not that the value was accepted: a number refused by readFloat or readCount leaves the field
// alone and still returns true.
bool Unit::applyProperty(int propertyId, const std::string& value) {
    UpgradeSkillInfo& up = upgradeSkills;
    float f = 0;
    int n = 0;
    switch (propertyId) {
        case P::radius:
            if (readFloat(*this, propertyId, value, f)) setRadius(f);
            break;
        case P::health:
            if (readFloat(*this, propertyId, value, f)) {
                // The fields are set before the setter is called, so it already sees the new
                // maximum. Applying health again later also refills the unit.
                defaultHealth = health = currentHealth = f;
                setCurrentHealth(f);
            }
            break;
        case P::velocity:
            if (readFloat(*this, propertyId, value, f)) {
                // Both are set, so the default that the mover keeps matches the new speed.
                mover.setVelocity(f);
                mover.setDefaultVelocity(f);
            }
            break;
        case P::unittype: type = strToUnitType(value); break;
        case P::maxlevel:
            if (readCount(*this, propertyId, value, n)) maxLevel = static_cast<unsigned>(n);
            break;
        case P::unitlayer: unitLayer = value.empty() ? static_cast<int>(UnitLayer::any) : strToUnitLayer(value); break;
        case P::lifecost: lifeCost = strTo<int>(value); break;
        case P::maxtargets:
            if (readCount(*this, propertyId, value, n)) maxTargets = n;
            break;
        case P::start_angle:
            // Clamped before the cast, since converting a float outside the range of int is
            // undefined. The fraction is dropped: 45.7 becomes 45, and 5000 becomes 3600.
            if (readFloat(*this, propertyId, value, f)) angle = static_cast<int>(std::clamp(f, -3600.0f, 3600.0f));
            break;
        case P::sectorangle:
            if (readFloat(*this, propertyId, value, f)) sectorAngle = f;
            break;
        case P::maxtargetable:
            if (readCount(*this, propertyId, value, n)) maxTargetable = static_cast<unsigned long>(n);
            break;
        case P::damagebysector: damageBySector = strTo<bool>(value); break;
        case P::effect_on_shoot: effectOnShoot = value; break;
        case P::extraTargetType: extraTargetType = strToUnitType(value); break;
        case P::sound_onmove: soundMove = value; break;
        case P::allowtargets: {
            std::vector<std::string> items;
            split(items, value, ',');
            // Cleared first, so a new list replaces the old one; the layers of its items are then
            // combined as bits.
            allowTargets = 0;
            for (const std::string& item : items) allowTargets |= strToUnitLayer(item);
            break;
        }
        case P::exp:
            if (readFloat(*this, propertyId, value, f)) exp = f;
            break;
        case P::bullet: bullet = value; break;
        case P::additionalzorder: additionalZOrder = strTo<int>(value); break;
        case P::bullet_params: {
            std::vector<std::string> entries;
            split(entries, value, '|');
            for (const std::string& entry : entries) {
                std::vector<std::string> items;
                split(items, entry, ',');
                if (items.size() < 3) {
                    badEntry(*this, propertyId, value, "an entry has fewer than three items");
                    continue;
                }
                // Angle and rotation are read as whole numbers. The offset has to fit in one item,
                // so its text can't contain a comma.
                BulletParams params;
                params.angle = static_cast<float>(strTo<int>(items[0]));
                params.rotation = static_cast<float>(strTo<int>(items[1]));
                params.offset = strTo<engine::Vec2>(items[2]);
                // Keyed by angle: a later entry with the same angle replaces the earlier one,
                // while entries for other angles, also those of an earlier attribute, stay.
                bulletParams[params.angle] = params;
            }
            break;
        }
        case P::linetrap_segment_size: break;
        case P::velocityRate:
            if (readFloat(*this, propertyId, value, f)) effect.velocityRate = f;
            break;
        case P::velocityTime:
            if (readFloat(*this, propertyId, value, f)) effect.velocityTime = f;
            break;
        case P::damage:
            if (readFloat(*this, propertyId, value, f)) effect.damage = f;
            break;
        case P::fireResist:
            if (readFloat(*this, propertyId, value, f)) effect.fireResist = f;
            break;
        case P::allowmenu: getParamCollection().set("showmenu", value); break;
        case P::turnonattack: turnOnAttack = strTo<bool>(value); break;
        case P::healthstates: {
            std::vector<std::string> items;
            split(items, value, ',');
            // Each item is checked by itself, so one bad number doesn't lose the others. Values
            // are added to those already present, and the whole list is sorted again from high to
            // low: "25,75,50" on an empty list gives 75, 50, 25.
            for (const std::string& item : items)
                if (readFloat(*this, propertyId, item, f)) healthStates.push_back(f);
            std::sort(healthStates.begin(), healthStates.end(), std::greater<float>());
            break;
        }
        case P::invisible: invisible = strTo<bool>(value); break;
        // Takes effect while the attributes are being applied, so the event must already be known
        // to the unit's machine by then. The same holds for the state below.
        case P::push_event: pushEventByName(value); break;
        case P::set_state: startStateByName(value); break;
        case P::block_level_finish: blockLevelFinish = strTo<bool>(value); break;
        case P::random_target: randomTarget = strTo<bool>(value); break;
        case P::critical:
            if (readFloat(*this, propertyId, value, f)) criticalChance = f;
            break;
        case P::can_be_target: canBeTarget = strTo<bool>(value); break;
        case P::create_garpun: {
            // A tower file is read before the tower joins a board and a parent: nothing to pull then.
            engine::Node* where = parent();
            if (!board || !where) break;
            if (IntrusivePtr<Garpun> harpoon = Garpun::create(board, this)) {
                harpoon->load(value);
                // Loading its description may already have given the harpoon a parent; a second
                // one must not be added.
                if (!harpoon->parent()) where->addChild(harpoon.get());
            }
            break;
        }
        case P::on_shoot_event_name: onShootEventName = value; break;
        case P::skill_frequence: {
            std::vector<int> items;
            split_t(items, value, ',');
            if (items.size() < 2) {
                badEntry(*this, propertyId, value, "it needs an index and a value");
                break;
            }
            // The sign is tested before the cast, because a negative index would become a huge
            // size_t. Indexes start at 0 and follow the order in which skills were loaded; a skill
            // that failed to load takes no place.
            if (items[0] < 0 || static_cast<size_t>(items[0]) >= skills.size()) {
                badEntry(*this, propertyId, value, "the index names no skill of the unit");
                break;
            }
            // "2,5" sets both the frequence and the timer of the third skill to 5. The cast also
            // accepts classes derived from the timed skill, such as the trigger skill; for other
            // kinds the attribute does nothing.
            if (auto* timed = dynamic_cast<UnitSkillRunTasksByTime*>(skills[static_cast<size_t>(items[0])].get())) {
                timed->setFrequence(static_cast<float>(items[1]));
                timed->setTimer(static_cast<float>(items[1]));
            }
            break;
        }
        case P::skill_fire_bullet_damage:
            // The damage is what switches fire bullets on; the frequence alone stores a number and
            // leaves the flag as it was. The explosion pair below works the same way, with its
            // damage multiplier as the switch.
            if (readFloat(*this, propertyId, value, f)) {
                up.fireBullet = true;
                up.fireBulletDamage = f;
            }
            break;
        case P::skill_fire_bullet_frequence: up.fireBulletFrequence = strTo<int>(value); break;
        case P::skill_fire_explossion_frequence: up.fireExplosionFrequence = strTo<int>(value); break;
        case P::skill_fire_explossion_damage_mul:
            if (readFloat(*this, propertyId, value, f)) {
                up.fireExplosion = true;
                up.fireExplosionDamageMul = f;
            }
            break;
        case P::skill_rate_nearest_towers:
            if (readFloat(*this, propertyId, value, f)) {
                up.damageRateFromNearestTesla.flag = true;
                up.damageRateFromNearestTesla.rate = f;
                // A tower file is read before the tower joins a board: the board refreshes the boosts
                // when the tower is built.
                if (board) UpgradeSkillInfo::DamageRateFromNearestTesla::refresh(board);
            }
            break;
        case P::skill_lightning:
            up.lightning.flag = true;
            up.lightning.value = strTo<int>(value);
            break;
        case P::skill_oil_bullet:
            up.oilBullet.flag = true;
            up.oilBullet.value = strTo<int>(value);
            // Run each time the attribute is applied, so a repeated upgrade runs the event again.
            runEvent("show_oil_gun");
            break;
        case P::skill_explosion_on_death:
            up.explosionOnDeath.flag = true;
            up.explosionOnDeath.value = strTo<int>(value);
            break;
        case P::skill_fire_rate:
            // Added, unlike the neighbouring attributes that replace: upgrades of 0.1 and 0.2
            // raise the rate by 0.3 in total.
            if (readFloat(*this, propertyId, value, f)) effect.fireRate += f;
            break;
        case P::skill_velocity_rate:
            if (readFloat(*this, propertyId, value, f)) {
                effect.velocityRate = f;
                // A slowing rate needs a time to act over, so the time is raised to at least 1: 0
                // becomes 1, while 3 stays 3.
                effect.velocityTime = std::max(effect.velocityTime, 1.0f);
            }
            break;
        case P::skill_mine_duration:
            // Either of the two mine attributes enables the mines, so they may come in any order
            // or alone.
            up.landMines = true;
            up.landMinesDuration = static_cast<float>(strTo<int>(value));
            break;
        case P::skill_mine_path:
            up.landMines = true;
            up.landMinesPath = value;
            break;
        case P::skill_guitar_bullet:
            up.guitarBullet.flag = true;
            up.guitarBullet.value = strTo<int>(value);
            break;
        case P::skill_sparks_bullet:
            up.sparksBullet.flag = true;
            up.sparksBullet.value = strTo<int>(value);
            break;
        case P::skill_monks_fireball: {
            // The skill is switched on whatever the value holds; keys that are absent keep their
            // present settings, so a later upgrade may change just one of them.
            const ParamCollection params(value);
            up.monksFireball = true;
            if (params.isExist("frequence")) up.monksFireballFrequence = strTo<int>(params.get("frequence"));
            if (params.isExist("numbers")) up.monksFireballNumbers = strTo<int>(params.get("numbers"));
            if (params.isExist("radius") && readFloat(*this, propertyId, params.get("radius"), f))
                up.monksFireballRadius = f;
            break;
        }
        default: return false;
    }
    return true;
}

// Names come from descriptions, so an unknown one is logged and dropped instead of reaching the
// machine. Serves both the push_event attribute and the menu callbacks.
void Unit::pushEventByName(const std::string& eventName) {
    if (!is_exist_event(eventName)) {
        log_once("Unit '%s': no event '%s' to push; nothing is pushed", name().c_str(), eventName.c_str());
        return;
    }
    push_event(event(eventName)->get_name());
}

void Unit::startStateByName(const std::string& stateName) {
    if (!is_exist_state(stateName)) {
        log_once("Unit '%s': no state '%s' to start; the state stays", name().c_str(), stateName.c_str());
        return;
    }
    start(state(stateName)->get_name());
}

// --- child elements ---

void Unit::load(pugi::xml_node& xml) {
    NodeExt::load(xml);
    // A set_state attribute may have started the state while the description was still being read,
    // so it is started once more on the fully loaded unit. An id below 0 means no state has been
    // entered.
    if (currentStateId() >= 0) start(currentStateId());
}

void Unit::load(const std::string& path) {
    NodeExt::load(path);
    if (currentStateId() >= 0) start(currentStateId());
}

// Takes the child elements a unit knows and passes other tags to the base. The true at the end
// reports the tag as handled, whatever its contents were.
bool Unit::loadXmlEntity(const std::string& tag, pugi::xml_node& xml) {
    if (tag == "mover") {
        mover.load(xml);
    } else if (tag == "skills") {
        loadXmlSkills(xml);
    } else if (tag == "effects") {
        effect.load(xml);
    } else if (tag == "machine_unit") {
        MachineExt::load(xml);
    } else if (tag == "extraproperties") {
        // An absent attribute and one that is no finite number both give the fallback, so a scale
        // can't become nan.
        auto number = [&xml](const char* name, float fallback) {
            const pugi::xml_attribute a = xml.attribute(name);
            const float v = a ? strTo<float>(a.value()) : fallback;
            return std::isfinite(v) ? v : fallback;
        };
        // The element rewrites all the fields below: an attribute left out doesn't keep an earlier
        // value. A missing pugixml attribute has an empty text, not a null pointer, so value()
        // needs no check.
        extra_.electroPosition = strTo<engine::Vec2>(xml.attribute("electro_pos").value());
        extra_.electroSize = xml.attribute("electro_size").value();
        extra_.electroScale = number("electro_scale", 1);
        extra_.firePosition = strTo<engine::Vec2>(xml.attribute("fire_pos").value());
        extra_.fireScale = number("fire_scale", 1);
        extra_.freezingPosition = strTo<engine::Vec2>(xml.attribute("freezing_pos").value());
        extra_.freezingScale = number("freezing_scale", 0.5f);
    } else {
        return NodeExt::loadXmlEntity(tag, xml);
    }
    return true;
}

void Unit::loadXmlSkills(const pugi::xml_node& xml) {
    for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
        // Comments and text between the elements are passed over, so they neither log an unknown
        // skill nor shift the indexes that skill_frequence uses.
        if (child.type() != pugi::node_element) continue;
        if (IntrusivePtr<UnitSkill> skill = loadXmlSkill(child)) skills.push_back(skill);
    }
}

// Chooses the class by the exact, case-sensitive tag. The result may be null, for an unknown tag
// or when a skill's create() refuses its description, and the caller has to test it.
IntrusivePtr<UnitSkill> Unit::loadXmlSkill(const pugi::xml_node& xml) {
    const char* tag = xml.name();
    if (std::strcmp(tag, "skillcounter") == 0) return UnitSkillCounter::create(xml, this);
    if (std::strcmp(tag, "rateparameter") == 0) return UnitSkillRateParameter::create(xml, this);
    if (std::strcmp(tag, "runeventsbytime") == 0) return UnitSkillRunTasksByTime::create(xml, this);
    if (std::strcmp(tag, "runeventsbytrigger") == 0) return UnitSkillRunTasksByTrigger::create(xml, this);
    if (std::strcmp(tag, "medic") == 0) return UnitSkillMedic::create(xml, this);
    if (std::strcmp(tag, "sniper") == 0) return UnitSniper::create(xml, this);
    log_once("Unit '%s': the skill '%s' is not one this build knows; no skill", name().c_str(), tag);
    return nullptr;
}

NodeExt::MenuCallback Unit::get_callback_by_description(const std::string& description) {
    using Table = ScreenCallbacks<Unit>;
    // One table serves all units, built at the first call. The stored function therefore captures
    // just the event name and receives the unit when it is called: "push_event:open" ends in
    // pushEventByName("open") on the bound unit.
    static const Table table{
        Table::after("push_event:",
                     [](const std::string& eventName) -> Table::Call {
                         return [eventName](Unit& unit, engine::Object*) { unit.pushEventByName(eventName); };
                     }),
    };
    // The unit's own prefix is tried first; descriptions it doesn't bind go on to the base.
    if (MenuCallback callback = table.bind(this, description)) return callback;
    return NodeExt::get_callback_by_description(description);
}

void Unit::onLoaded() {
    NodeExt::onLoaded();
    maxLevelForLevel = 5;
    mg::ModelUser* user = BaseController::shared()->getUser();
    // Without a user or a bonus record the values stay as the description gave them.
    if (user && user->system_bonus_upgrade) {
        const mg::SystemBonusUpgrade& bonus = *user->system_bonus_upgrade;
        const std::string& unitName = name();
        // Each bonus takes the current value as its input and overwrites it, so this must run
        // once, after the description is applied; a second run would start from values already
        // changed.
        effect.damage = bonus.get_damage(unitName, effect.damage);
        effect.fireRate = bonus.get_fire_rate(unitName, effect.fireRate);
        effect.fireTime = bonus.get_fire_time(unitName, effect.fireTime);
        effect.velocityRate = bonus.get_velocity_rate(unitName, effect.velocityRate);
        effect.velocityTime = bonus.get_velocity_time(unitName, effect.velocityTime);
        radius = bonus.get_radius(unitName, radius);
    }
    // Sized after the bonus so that the circle shows the final radius.
    if (engine::Node* circle = childByName("radius")) {
        if (engine::Node* sprite = circle->childByName("sprite")) {
            // The sprite gives the size but its parent is scaled. With radius 100, a sprite of 50
            // by 50 and a ratio of 2, the scales are 200 / 50 = 4 across and 4 / 2 = 2 down. The
            // lower limit of 1 avoids dividing by zero for an empty sprite.
            const engine::Size size = sprite->contentSize();
            circle->setScaleX(2 * radius / std::max(size.width, 1.0f));
            circle->setScaleY(2 * radius / std::max(size.height, 1.0f) / getIsometricRatio());
        }
    }
}

// --- the tesla boost ---

float Unit::UpgradeSkillInfo::DamageRateFromNearestTesla::getRate() const {
    // Starts at 1, so a tower without boosts is unchanged; boosts multiply, so 1.2 and 1.5 give
    // 1.8.
    float product = 1;
    for (const auto& [teslaId, value] : rates) product *= value;
    return product;
}

// Drops the boosts of the towers in party 2. Their auras are hidden, not removed, so that
// activateToNearestTowers() can find and show them again.
void Unit::UpgradeSkillInfo::DamageRateFromNearestTesla::clear(UnitBoard* board) {
    if (!board) return;
    for (const IntrusivePtr<Unit>& unit : board->getPartyUnits(2)) {
        if (unit->getType() != UnitType::tower) continue;
        unit->getUpgradeSkills().damageRateFromNearestTesla.rates.clear();
        if (engine::Node* aura = findNodeWithName(unit.get(), "tesla_aura")) aura->setVisible(false);
    }
}

// Writes one tesla's rate into the towers of party 2 within its reach. It adds or updates entries
// and removes none, so a tower that is no longer reached keeps its entry until clear() runs;
// refresh() is the call that does both.
void Unit::UpgradeSkillInfo::DamageRateFromNearestTesla::activateToNearestTowers(UnitBoard* board, Unit* tesla) {
    if (!board || !tesla) return;
    const int teslaId = static_cast<int>(tesla->objectId());
    const float teslaRate = tesla->getUpgradeSkills().damageRateFromNearestTesla.rate;
    for (const IntrusivePtr<Unit>& unit : board->getPartyUnits(2)) {
        if (unit->getType() != UnitType::tower) continue;
        // The reach is a quarter wider than the tesla's own radius: 100 gives 125. The loop
        // doesn't skip the tesla itself.
        if (!board->checkTargetByRadius(unit.get(), tesla->position(), 1.25f * tesla->getRadius())) continue;
        auto& rates = unit->getUpgradeSkills().damageRateFromNearestTesla.rates;
        // One entry per tesla, found by its object id: activating the same tesla again overwrites
        // its rate instead of multiplying the boost twice.
        auto it = std::find_if(rates.begin(), rates.end(), [teslaId](const auto& p) { return p.first == teslaId; });
        if (it == rates.end()) it = rates.insert(rates.begin(), {teslaId, teslaRate});
        it->second = teslaRate;
        // The aura is handled at the first entry; with a second tesla it has already been dealt
        // with, and one aura stands for them all.
        if (rates.size() != 1) continue;
        engine::Node* aura = findNodeWithName(unit.get(), "tesla_aura");
        if (!aura) {
            if (IntrusivePtr<engine::Node> made = xmlLoader::load_node("ini/units/tower/tesla_aura.xml")) {
                // The name lets the searches here and in clear() find the node later, so a tower
                // gets one aura that is reused.
                made->setName("tesla_aura");
                unit->addChild(made.get(), -1);
                // The raw pointer outlives the local holder; the tower, now the parent, keeps the
                // node alive.
                aura = made.get();
            }
        }
        if (aura) aura->setVisible(true);
    }
}

void Unit::UpgradeSkillInfo::DamageRateFromNearestTesla::refresh(UnitBoard* board) {
    if (!board) return;
    // Rebuilt from nothing, so a tesla that has gone or changed its rate leaves no old entry. The
    // clearing has to finish for all towers before the first tesla is applied, or it would wipe
    // boosts just given. A tower reached by two teslas ends with two entries.
    clear(board);
    for (const IntrusivePtr<Unit>& unit : board->getPartyUnits(2))
        if (unit->getType() == UnitType::tower && unit->getUpgradeSkills().damageRateFromNearestTesla.flag)
            activateToNearestTowers(board, unit.get());
}

}  // namespace game
