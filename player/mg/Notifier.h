#pragma once
// The four notification channels of one user model. The model owns its notifier; the systems and
// the resource storage that report through it hold counted references.

#include <string>

#include <pugixml.hpp>

#include "player/mg/Observable.h"
#include "player/mg/RefCounted.h"
#include "player/mg/Resource.h"

namespace game::mg {

class ModelBonusUpgrade;

class Notifier : public RefCounted<Notifier> {
public:
    static constexpr char TYPE[] = "Notifier";

    // A price could not be paid; carries the first resource that was short.
    Observable<void(Resource)> lacking_resource;
    // A bonus item went up one level.
    Observable<void(ModelBonusUpgrade*)> bonus_upgraded;
    // A mine's state changed: an upgrade started or finished, or a claim.
    Observable<void()> changed;
    // That many bonus items of that name are to be added.
    Observable<void(const std::string&, int)> bonus_item_granted;

    std::string get_type() const { return TYPE; }
    // A notifier holds no data of its own.
    void serialize_xml(pugi::xml_node) const {}
    void deserialize_xml(const pugi::xml_node&) {}
    bool operator==(const Notifier&) const { return true; }
    bool operator!=(const Notifier&) const { return false; }
};

}  // namespace game::mg
