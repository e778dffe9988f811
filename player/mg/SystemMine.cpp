/*
 * Derives what a mine has produced and how far its upgrade is from two stored start times, so
 * nothing has to be counted while time passes. The queries reach a mine through modelOf and
 * levelOf and compare its start times with now. An upgrade is paid for and timed by
 * request_upgrade, but the level moves only when check_finish_upgrade runs, which therefore has to
 * be called repeatedly. initialize belongs after deserialize_xml, which replaces the map, since it
 * fills in only the mines still missing.
 */
#include "player/mg/SystemMine.h"

#include <algorithm>
#include <climits>

#include "core/LogOnce.h"
#include "player/mg/DataStorage.h"
#include "player/mg/Factory.h"
#include "player/mg/ModelUser.h"
#include "player/mg/XmlFields.h"

namespace game::mg {

TDG_MG_REGISTER(SystemMine)

namespace {

constexpr int64_t kSecondsPerHour = 3600;

int32_t clampToInt(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// Truncates toward zero; beyond the int range it gives the nearest end.
int32_t truncateToInt(double v) {
    // Only NaN differs from itself. It and values outside the int range are dealt with before the
    // cast, which would be undefined for them.
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

void SystemMine::initialize(ModelUser* user) {
    if (!user) return;
    notifier = user->notifier;
    resources = user->resources;
    for (const auto& [name, record] : DataStorage::shared()->mines) {
        // A mine with an entry keeps its level and both start times; overwriting it would lose the
        // player's progress.
        if (models.count(name)) continue;
        IntrusivePtr<ModelMine> model = make_intrusive<ModelMine>();
        model->data = &record;
        model->start_production_time = user->current_time;
        models[name] = std::move(model);
    }
}

int32_t SystemMine::get_productivity(const DataMine* data, int32_t level) const {
    if (!data || level < 0 || static_cast<size_t>(level) >= data->levels.size()) {
        log_once("mine '%s': no level %d", data ? data->name.c_str() : "", level);
        return 0;
    }
    return data->levels[static_cast<size_t>(level)].productivity;
}

int32_t SystemMine::get_collected(ModelUser* user, const DataMine* data) const {
    const ModelMine* model = modelOf(data);
    const DataMineLevel* level = levelOf(model);
    // levelOf answers null for a null model, so this one check also covers the model read on the
    // next line.
    if (!level) return 0;
    const int64_t elapsed = now(user) - model->start_production_time;
    // The rate is per hour; the time goes through a 32-bit float first, as the stored amounts were
    // always computed.
    const double amount = static_cast<double>(static_cast<float>(elapsed)) / 3600.0 * static_cast<float>(level->productivity);
    // Example: 120 an hour over 1800 seconds gives 0.5 x 120 = 60, which a capacity of 50 cuts to
    // 50. The cap applies only upward, so a negative amount passes through.
    return std::min(level->capacity, truncateToInt(amount));
}

int32_t SystemMine::get_progress(ModelUser* user, const DataMine* data) const {
    const DataMineLevel* level = levelOf(modelOf(data));
    if (!level || level->capacity == 0) return 0;
    // Multiplies in 64 bits before dividing, as the product could leave the int range and dividing
    // first would lose the fraction: 30 of 120 gives 3000 / 120 = 25.
    return clampToInt(static_cast<int64_t>(get_collected(user, data)) * 100 / level->capacity);
}

int64_t SystemMine::get_lefttime_to_full(ModelUser* user, const DataMine* data) const {
    const ModelMine* model = modelOf(data);
    const DataMineLevel* level = levelOf(model);
    // A production start of 0 counts as not producing and answers 0 at once.
    if (!level || model->start_production_time == 0) return 0;
    // Capacity 100 at 30 an hour takes 100 x 3600 / 30 = 12000 seconds. The product is formed in
    // 64 bits, since a capacity of 1000000 already gives more than an int holds. The test for rate
    // 0 avoids a division by zero.
    const int64_t toFull =
        level->productivity == 0 ? 0 : static_cast<int64_t>(level->capacity) * kSecondsPerHour / level->productivity;
    return std::max<int64_t>(model->start_production_time + toFull - now(user), 0);
}

bool SystemMine::request_upgrade(ModelUser* user, const DataMine* data) {
    ModelMine* model = modelOf(data);
    const DataMineLevel* level = levelOf(model);
    if (!level) return false;
    // The finished upgrade would point past the last level, which has no record.
    if (static_cast<size_t>(model->level) + 1 >= model->data->levels.size()) return false;
    if (!resources) {
        log_once("mine '%s': no currencies to pay the upgrade from", data->name.c_str());
        return false;
    }
    // The price comes from the level being left, not from the one being reached. The clock starts
    // only after the payment, so a refusal leaves the mine as it was.
    if (!resources->spend(level->price_upgrade, "mine")) return false;
    model->start_upgrade_time = now(user);
    if (notifier) notifier->changed.notify();
    return true;
}

// Moves the start back instead of storing a shorter duration: a start of 1000 sped up by 300
// becomes 700, and each reader of the start time sees the upgrade 300 seconds further on.
void SystemMine::request_rate_upgrade(const DataMine* data, int64_t seconds) {
    ModelMine* model = modelOf(data);
    if (!model || model->start_upgrade_time <= 0) return;
    // A start of 0 would mean "no upgrade", and the upgrade would never finish.
    model->start_upgrade_time = std::max<int64_t>(model->start_upgrade_time - seconds, 1);
}

int64_t SystemMine::get_lefttime_to_upgrade(ModelUser* user, const DataMine* data) const {
    const ModelMine* model = modelOf(data);
    const DataMineLevel* level = levelOf(model);
    if (!level || model->start_upgrade_time == 0) return 0;
    // The duration also belongs to the level being left, because the level does not change while
    // the upgrade runs.
    return std::max<int64_t>(model->start_upgrade_time + level->duration_upgrade - now(user), 0);
}

bool SystemMine::is_upgrade(ModelUser* user, const DataMine* data) const { return get_lefttime_to_upgrade(user, data) > 0; }

void SystemMine::check_finish_upgrade(ModelUser* user) {
    for (auto& [name, model] : models) {
        if (!model || model->start_upgrade_time <= 0) continue;
        const DataMineLevel* level = levelOf(model.get());
        if (!level) continue;
        // Due as soon as less than one second is left: a start of 1000 with a duration of 600
        // finishes at 1600. The level record has to be read before the level below moves on.
        if (model->start_upgrade_time + level->duration_upgrade - now(user) >= 1) continue;
        model->start_upgrade_time = 0;
        const int32_t last = static_cast<int32_t>(model->data->levels.size()) - 1;
        // Capped at the last index, so the new level has a record even when the mine stood at the
        // end of its path.
        model->level = std::min(model->level + 1, last);
        if (notifier) notifier->changed.notify();
    }
}

// An upgrade that is due no longer blocks the claim, even before check_finish_upgrade has applied
// it; the amount then still follows the old level.
bool SystemMine::can_claim(ModelUser* user, const DataMine* data) const {
    return get_collected(user, data) >= 1 && get_lefttime_to_upgrade(user, data) < 1;
}

void SystemMine::request_claim(ModelUser* user, const DataMine* data, bool doubled) {
    ModelMine* model = modelOf(data);
    if (!levelOf(model)) return;
    // A clock set back before the last claim leaves a negative amount, which must not take violet.
    const int64_t collected = std::max(get_collected(user, data), 0);
    // Doubled in 64 bits and then clamped: 1500000000 twice is 3000000000, which is credited as
    // INT_MAX instead of wrapping to a negative number.
    const int32_t amount = clampToInt(doubled ? collected * 2 : collected);
    if (resources) resources->addMoney(Resource::Violet, amount, true);
    else log_once("mine '%s': no currencies to credit the claim to", data->name.c_str());
    // Has to follow the reading of the amount, which depends on the old start. Without this reset
    // the same production could be claimed again.
    model->start_production_time = now(user);
    if (notifier) notifier->changed.notify();
}

void SystemMine::serialize_xml(pugi::xml_node node) const { write_models(node, "models", models); }

void SystemMine::deserialize_xml(const pugi::xml_node& node) { read_models(node, "models", models); }

bool SystemMine::operator==(const SystemMine& o) const {
    return same_or_equal(notifier, o.notifier) && same_or_equal(resources, o.resources) && models == o.models;
}

// Finds the state by the record's name, not by its address. The calculations then use the record
// the state itself points to.
ModelMine* SystemMine::modelOf(const DataMine* data) const {
    if (!data) {
        log_once("mines: an operation without a mine record does nothing");
        return nullptr;
    }
    auto it = models.find(data->name);
    if (it == models.end() || !it->second) {
        log_once("mine '%s': the player has no state for it; nothing done", data->name.c_str());
        return nullptr;
    }
    return it->second.get();
}

// The result points into the record's own level list and is not owned by the caller. Its null also
// stands for a level outside that list, so callers check it before using model->data.
const DataMineLevel* SystemMine::levelOf(const ModelMine* model) const {
    if (!model) return nullptr;
    if (!model->data || model->level < 0 || static_cast<size_t>(model->level) >= model->data->levels.size()) {
        log_once("mine '%s': no level %d in its record; nothing done", model->data ? model->data->name.c_str() : "",
                 model->level);
        return nullptr;
    }
    return &model->data->levels[static_cast<size_t>(model->level)];
}

// Without a user the time is 0, which lies before any positive start time.
int64_t SystemMine::now(ModelUser* user) const { return user ? user->current_time : 0; }

}  // namespace game::mg
