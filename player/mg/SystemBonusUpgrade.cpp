/*
 * Keeps one upgrade state per bonus item and turns the bought steps into battle stats. initialize
 * joins the stored states with the static store, so it has to run after deserialize_xml, which
 * replaces the whole map, and before unlock or upgrade, which need the currencies it takes over.
 * Both purchases find their state through modelOf and change it only once the payment has gone
 * through. The stat getters share boughtSteps, which cuts the item's path at its current level,
 * and they change nothing.
 */
#include "player/mg/SystemBonusUpgrade.h"

#include <algorithm>

#include "core/LogOnce.h"
#include "player/mg/DataStorage.h"
#include "player/mg/Factory.h"
#include "player/mg/ModelUser.h"
#include "player/mg/XmlFields.h"

namespace game::mg {

TDG_MG_REGISTER(SystemBonusUpgrade)

namespace {

// The sum of one effect over the steps, accumulated in step order.
template <class Field>
float sumOf(const std::vector<const DataBonusUpgrade*>& steps, Field field) {
    float sum = 0;
    for (const DataBonusUpgrade* step : steps) sum += step->*field;
    return sum;
}

}  // namespace

void SystemBonusUpgrade::initialize(ModelUser* user) {
    if (!user) return;
    notifier = user->notifier;
    resources = user->resources;
    const DataStorage* store = DataStorage::shared();
    for (const auto& [name, path] : store->bonus_upgrade_levelses) {
        // For a new name operator[] adds an empty pointer, which the check below fills. A state
        // that is there already keeps its level, its unlock flag and its data pointer.
        IntrusivePtr<ModelBonusUpgrade>& model = models[name];
        if (!model) {
            model = make_intrusive<ModelBonusUpgrade>();
            // Points into the store's map, whose nodes keep their address while other entries are
            // added. The state does not own the path, so the store's entry has to outlive it.
            model->data = &path;
        }
        // Set for stored states too, so the maximum follows the present number of steps and not
        // the one known when the state was made.
        model->max_level = static_cast<int32_t>(path.levels.size());
        auto unlockPrice = store->bonus_unlocks.find(name);
        if (unlockPrice != store->bonus_unlocks.end()) model->unlock_data = unlockPrice->second;
        else log_once("bonus item '%s': the game data gives no unlock price", name.c_str());
    }
    // Has to come after the loop above, which creates the states looked up here. The flag is set
    // whatever the stored state says.
    for (const char* item : kDefaultItems) {
        auto it = models.find(item);
        if (it != models.end() && it->second) it->second->unlock = true;
        else log_once("bonus item '%s' is unlocked for every player, but the game data does not define it", item);
    }
}

bool SystemBonusUpgrade::unlock(const std::string& name) {
    ModelBonusUpgrade* model = modelOf(name);
    if (!model || model->unlock) return false;
    if (!resources) {
        log_once("bonus item '%s': no currencies to pay the unlock from", name.c_str());
        return false;
    }
    if (!resources->spend(model->unlock_data.price_unlock, "unlock_bonuses")) return false;
    model->unlock = true;
    return true;
}

bool SystemBonusUpgrade::upgrade(const std::string& name) {
    ModelBonusUpgrade* model = modelOf(name);
    if (!model) return false;
    const auto& steps = model->data->levels;
    if (model->level < 0 || static_cast<size_t>(model->level) >= steps.size()) {
        // Below 0 only a damaged user file gets here; the step to buy does not exist.
        if (model->level < 0) log_once("bonus item '%s': stored level %d; nothing bought", name.c_str(), model->level);
        return false;
    }
    // The level counts the bought steps, so it is also the index of the next one: at level 2 the
    // third step, steps[2], is paid for.
    const DataBonusUpgrade* step = steps[static_cast<size_t>(model->level)];
    if (!resources) {
        log_once("bonus item '%s': no currencies to pay the upgrade from", name.c_str());
        return false;
    }
    if (!resources->spend(step->price_upgrade, "upgrade_bonuses")) return false;
    ++model->level;
    // Fires after the increment, so a listener that reads the model finds the new level.
    if (notifier) notifier->bonus_upgraded.notify(model);
    return true;
}

bool SystemBonusUpgrade::can_spend_resources() const {
    if (!resources) return false;
    for (const auto& [name, model] : models) {
        // Passes over unusable states without the log entry that modelOf would make.
        if (!model || !model->data) continue;
        const auto& steps = model->data->levels;
        // Starts at the first step not bought and tries the later ones as well. At level 1 of 3 it
        // tests steps[1] and steps[2], so true can come from a step that upgrade does not sell
        // yet.
        for (size_t k = static_cast<size_t>(std::max(model->level, 0)); k < steps.size(); ++k)
            if (resources->has(steps[k]->price_upgrade)) return true;
    }
    return false;
}

// Looks the item up without logging. An empty result leaves the getters below with empty sums or a
// product of 1, which is how they fall back to the base value or 0.
std::vector<const DataBonusUpgrade*> SystemBonusUpgrade::boughtSteps(const std::string& name) const {
    auto it = models.find(name);
    if (it == models.end() || !it->second || !it->second->data) return {};
    const auto& steps = it->second->data->levels;
    // Clamps the stored level to the path: with 5 steps, level 7 gives 5 and level -1 gives 0. The
    // lower bound is applied before the cast, because -1 as size_t would be huge and count every
    // step.
    const size_t bought = std::min(static_cast<size_t>(std::max(it->second->level, 0)), steps.size());
    return std::vector<const DataBonusUpgrade*>(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(bought));
}

// The flat bonus is added outside the percentage and is not scaled by it. With base 50 and two
// steps adding 5 each at 10 and 20 percent, the result is 10 + 50 x 1.3 = 75.
float SystemBonusUpgrade::get_damage(const std::string& name, float base) const {
    const auto steps = boughtSteps(name);
    return sumOf(steps, &DataBonusUpgrade::add_damage) + base * (1 + sumOf(steps, &DataBonusUpgrade::rate_damage) / 100);
}

// The percentages add up and do not compound: two steps of 10 percent turn 100 into 120, not 121.
float SystemBonusUpgrade::get_radius(const std::string& name, float base) const {
    return base * (1 + sumOf(boughtSteps(name), &DataBonusUpgrade::rate_radius) / 100);
}

float SystemBonusUpgrade::get_fire_rate(const std::string& name, float base) const {
    return base + sumOf(boughtSteps(name), &DataBonusUpgrade::fire_rate);
}

float SystemBonusUpgrade::get_fire_time(const std::string& name, float base) const {
    return base + sumOf(boughtSteps(name), &DataBonusUpgrade::fire_time);
}

// Here the steps hold factors, not percentages, and they compound: 1.5 and 2 turn a base of 10
// into 30. The product starts at 1 so that no steps leave the base unchanged.
float SystemBonusUpgrade::get_velocity_rate(const std::string& name, float base) const {
    float product = 1;
    for (const DataBonusUpgrade* step : boughtSteps(name)) product *= step->velocity_rate;
    return base * product;
}

float SystemBonusUpgrade::get_velocity_time(const std::string& name, float base) const {
    return base + sumOf(boughtSteps(name), &DataBonusUpgrade::velocity_time);
}

int32_t SystemBonusUpgrade::get_add_count(const std::string& name) const {
    int32_t count = 0;
    for (const DataBonusUpgrade* step : boughtSteps(name)) count += step->add_count;
    return count;
}

float SystemBonusUpgrade::get_medic_radius(const std::string& name, float base) const {
    return base * (1 + sumOf(boughtSteps(name), &DataBonusUpgrade::medic_rate_radius) / 100);
}

float SystemBonusUpgrade::get_medic_rate_heal(const std::string& name, float base) const {
    return base * (1 + sumOf(boughtSteps(name), &DataBonusUpgrade::medic_rate_heal) / 100);
}

// A returned state has a non-null data pointer, which upgrade relies on when it reads the path
// without a check of its own.
ModelBonusUpgrade* SystemBonusUpgrade::modelOf(const std::string& name) const {
    auto it = models.find(name);
    if (it == models.end() || !it->second || !it->second->data) {
        log_once("bonus item '%s': the player has no upgrade state for it; nothing done", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

void SystemBonusUpgrade::serialize_xml(pugi::xml_node node) const { write_models(node, "models", models); }

void SystemBonusUpgrade::deserialize_xml(const pugi::xml_node& node) { read_models(node, "models", models); }

bool SystemBonusUpgrade::operator==(const SystemBonusUpgrade& o) const {
    return same_or_equal(notifier, o.notifier) && same_or_equal(resources, o.resources) && models == o.models;
}

}  // namespace game::mg
