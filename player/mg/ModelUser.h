#pragma once
// The root of one player's metagame state: when the player started, the clock of the last update,
// the bonus upgrade and mine systems with their per-user records, the link to the player's
// currencies and the notifier through which the model reports changes. The game controller owns the
// one model, reads it from and writes it to "user_sd.xml" and updates it once a second.
//
// Start-up order: make the model, set resources, read the file into it, then initialize. Reading
// first keeps the player's records; initialize then only adds records for what the game data
// defines but the file lacks.

#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "player/mg/Notifier.h"
#include "player/mg/RefCounted.h"
#include "player/mg/ResourceStorage.h"
#include "player/mg/SystemBonusUpgrade.h"
#include "player/mg/SystemMine.h"

namespace game::mg {

class ModelUser : public RefCounted<ModelUser> {
public:
    static constexpr char TYPE[] = "ModelUser";

    ModelUser();
    ModelUser(const ModelUser&) = delete;
    ModelUser& operator=(const ModelUser&) = delete;
    // Drops the mine system, the bonus upgrade system and the currency link, in that order, then the
    // notifier (which they may still hold).
    ~ModelUser();

    // False until initialize has run; only an initialised model is saved.
    bool initialized = false;
    // Made with the model. The systems and the currency storage hold counted references, so it lives
    // as long as the last of them, also after the model is replaced.
    IntrusivePtr<Notifier> notifier;
    // What every price is paid from and every reward credited to; set by the controller.
    IntrusivePtr<ResourceStorage> resources;
    // Seconds since 1970.
    int64_t initialized_time = 0;
    int64_t current_time = 0;
    IntrusivePtr<SystemBonusUpgrade> system_bonus_upgrade;
    IntrusivePtr<SystemMine> system_mine;

    // Moves the clock to now (and starts it, the first time), points the currencies at this model's
    // notifier, and makes and brings up to date both systems.
    void initialize(int64_t now);
    // Moves the clock to now and finishes the mine upgrades that are due.
    void update(int64_t now);

    std::string get_type() const { return TYPE; }
    // "initialized", "initialized_time", "current_time", then each system present as a child named
    // after its field.
    void serialize_xml(pugi::xml_node node) const;
    // A system element whose type names no registered system is logged and skipped; initialize then
    // makes a fresh one. The systems' lookups of static data throw std::out_of_range for a name the
    // data does not define; the model is then incomplete and must be thrown away.
    void deserialize_xml(const pugi::xml_node& node);
    bool operator==(const ModelUser& o) const;
    bool operator!=(const ModelUser& o) const { return !(*this == o); }
};

}  // namespace game::mg
