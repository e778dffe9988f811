#include "player/mg/SystemBonusUpgrade.h"

#include "core/LogOnce.h"
#include "player/mg/DataStorage.h"
#include "player/mg/Factory.h"
#include "player/mg/ModelUser.h"
#include "player/mg/XmlFields.h"

namespace game::mg {

TDG_MG_REGISTER(SystemBonusUpgrade)

void SystemBonusUpgrade::initialize(ModelUser* user) {
    if (!user) return;
    notifier = user->notifier;
    resources = user->resources;
    const DataStorage* store = DataStorage::shared();
    for (const auto& [name, path] : store->bonus_upgrade_levelses) {
        IntrusivePtr<ModelBonusUpgrade>& model = models[name];
        if (!model) {
            model = make_intrusive<ModelBonusUpgrade>();
            model->data = &path;
        }
        model->max_level = static_cast<int32_t>(path.levels.size());
        auto unlockPrice = store->bonus_unlocks.find(name);
        if (unlockPrice != store->bonus_unlocks.end()) model->unlock_data = unlockPrice->second;
        else log_once("bonus item '%s': the game data gives no unlock price", name.c_str());
    }
    for (const char* item : kDefaultItems) {
        auto it = models.find(item);
        if (it != models.end() && it->second) it->second->unlock = true;
        else log_once("bonus item '%s' is unlocked for every player, but the game data does not define it", item);
    }
}

void SystemBonusUpgrade::serialize_xml(pugi::xml_node node) const { write_models(node, "models", models); }

void SystemBonusUpgrade::deserialize_xml(const pugi::xml_node& node) { read_models(node, "models", models); }

bool SystemBonusUpgrade::operator==(const SystemBonusUpgrade& o) const {
    return same_or_equal(notifier, o.notifier) && same_or_equal(resources, o.resources) && models == o.models;
}

}  // namespace game::mg
