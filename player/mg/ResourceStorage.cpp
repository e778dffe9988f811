/*
 * Checks and pays prices on top of the balance functions a subclass supplies, and reports a
 * shortage through a counted notifier. The comparison covers notifiers, not amounts.
 */
#include "player/mg/ResourceStorage.h"

#include "engine/base/Log.h"
#include "player/mg/ModelUser.h"

namespace game::mg {

void ResourceStorage::initialize(Notifier* userNotifier) {
    if (notifier.get() == userNotifier) return;
    notifier = userNotifier;
}

void ResourceStorage::initialize(ModelUser* user) { initialize(user ? user->notifier.get() : nullptr); }

bool ResourceStorage::has(const Bundle& bundle) const {
    for (const auto& [resource, amount] : bundle)
        if (getMoney(resource) < amount) return false;
    return true;
}

bool ResourceStorage::spend(const Bundle& bundle, const std::string& source) {
    // Every entry is checked before anything is paid: with 200 Crystals and 3 Fuel, a price of 100
    // and 5 passes Crystals, reports Fuel and subtracts nothing.
    for (const auto& [resource, amount] : bundle) {
        if (getMoney(resource) >= amount) continue;
        if (notifier) notifier->lacking_resource.notify(resource);
        return false;
    }
    for (const auto& [resource, amount] : bundle) subMoney(resource, amount, true, source);
    return true;
}

bool ResourceStorage::operator==(const ResourceStorage& other) const {
    if (notifier.get() == other.notifier.get()) return true;
    return notifier && other.notifier && *notifier == *other.notifier;
}

int32_t ResourceStorage::release() {
    if (refcount <= 0) engine::Log::fatal("ResourceStorage released with no reference left");
    // Kept in a local because the delete below destroys the counter.
    const int32_t left = --refcount;
    if (left == 0) delete this;
    return left;
}

}  // namespace game::mg
