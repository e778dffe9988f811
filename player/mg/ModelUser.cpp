/*
 * Ties the player's clock, currencies and two systems into one model. The saved fields are read
 * first, then initialize makes the systems that are missing and connects each part to this model,
 * and update passes later ticks on to the mine system. The notifier and the currencies are not
 * saved: the constructor makes the one, the owner sets the other.
 */
#include "player/mg/ModelUser.h"

#include "player/mg/Factory.h"
#include "player/mg/XmlFields.h"

namespace game::mg {

TDG_MG_REGISTER(ModelUser)

ModelUser::ModelUser() : notifier(make_intrusive<Notifier>()) {}

ModelUser::~ModelUser() {
    system_mine = nullptr;
    system_bonus_upgrade = nullptr;
    resources = nullptr;
    notifier = nullptr;
}

void ModelUser::initialize(int64_t now) {
    current_time = now;
    // Zero means never started: a first start at 1000 stores 1000, and a later one at 5000 keeps
    // it while current_time becomes 5000.
    if (initialized_time == 0) initialized_time = now;
    if (resources) resources->initialize(this);
    if (!system_bonus_upgrade) system_bonus_upgrade = make_intrusive<SystemBonusUpgrade>();
    system_bonus_upgrade->initialize(this);
    if (!system_mine) system_mine = make_intrusive<SystemMine>();
    system_mine->initialize(this);
    initialized = true;
}

void ModelUser::update(int64_t now) {
    current_time = now;
    if (system_mine) system_mine->check_finish_upgrade(this);
}

void ModelUser::serialize_xml(pugi::xml_node node) const {
    write_field(node, "initialized", initialized);
    write_field(node, "initialized_time", initialized_time);
    write_field(node, "current_time", current_time);
    write_member(node, "system_bonus_upgrade", system_bonus_upgrade);
    write_member(node, "system_mine", system_mine);
}

void ModelUser::deserialize_xml(const pugi::xml_node& node) {
    initialized = read_field<bool>(node, "initialized");
    initialized_time = read_field<int64_t>(node, "initialized_time");
    current_time = read_field<int64_t>(node, "current_time");
    read_member(node, "system_bonus_upgrade", system_bonus_upgrade);
    read_member(node, "system_mine", system_mine);
}

bool ModelUser::operator==(const ModelUser& o) const {
    // Unless a storage overrides its comparison, it looks only at notifiers, and two notifiers
    // compare equal, so differing balances do not make two models differ.
    return initialized == o.initialized && same_or_equal(notifier, o.notifier) && same_or_equal(resources, o.resources) &&
           initialized_time == o.initialized_time && current_time == o.current_time &&
           same_or_equal(system_bonus_upgrade, o.system_bonus_upgrade) && same_or_equal(system_mine, o.system_mine);
}

}  // namespace game::mg
