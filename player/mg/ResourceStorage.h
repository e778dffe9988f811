#pragma once
// The store of the player's resources as the metagame model sees it: it checks and pays prices and
// reports a shortage through the user model's notifier. The score counter is the one store.

#include <cstdint>
#include <map>
#include <string>

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "player/mg/Notifier.h"
#include "player/mg/Resource.h"

namespace game::mg {

class ModelUser;

class ResourceStorage {
public:
    static constexpr char TYPE[] = "ResourceStorage";
    // Resource to amount, paid or checked in resource order.
    using Bundle = std::map<Resource, int32_t>;

    ResourceStorage() = default;
    ResourceStorage(const ResourceStorage&) = delete;
    ResourceStorage& operator=(const ResourceStorage&) = delete;
    virtual ~ResourceStorage() = default;

    virtual void setMoney(Resource resource, int value, bool persist) = 0;
    virtual void addMoney(Resource resource, int amount, bool persist) = 0;
    // source names the spending for statistics; empty when it is not reported.
    virtual void subMoney(Resource resource, int amount, bool persist, const std::string& source) = 0;
    virtual int getMoney(Resource resource) const = 0;

    // Reports through this notifier from now on (the user model's own, which it owns).
    virtual void initialize(Notifier* userNotifier);
    // Reports through the user model's notifier from now on.
    virtual void initialize(ModelUser* user);
    // Every entry covered; false at the first that is not.
    virtual bool has(const Bundle& bundle) const;
    // Pays the whole bundle, persisted, or nothing: when an entry is short, lacking_resource is
    // raised with its resource and false returned. Callers check first; the statistics source goes
    // with every payment.
    virtual bool spend(const Bundle& bundle, const std::string& source);

    // Same notifier, or notifiers that compare equal.
    virtual bool operator==(const ResourceStorage& other) const;
    virtual bool operator!=(const ResourceStorage& other) const { return !(*this == other); }

    virtual int32_t retain() { return ++refcount; }
    virtual int32_t release();
    virtual std::string get_type() const { return TYPE; }
    // The values live in the user-data store, not in the user file.
    virtual void serialize_xml(pugi::xml_node) const {}
    virtual void deserialize_xml(const pugi::xml_node&) {}

protected:
    IntrusivePtr<Notifier> notifier;

private:
    int32_t refcount = 1;
};

}  // namespace game::mg
