#pragma once
// The rules of the mines and the player's mine states. A mine produces over real time, also while
// the game is closed; the player claims what has piled up (twice as much after a rewarded video)
// and upgrades the mine level by level: an upgrade costs a price and takes real time, during which
// nothing can be claimed. Times are the user model's current_time, which the controller moves
// forward once a second.
//
// An operation on a mine the model has no state for, or whose level the record lacks, does nothing
// and answers 0 or false (logged once). Main thread only.

#include <cstdint>
#include <map>
#include <string>

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "player/mg/DataMine.h"
#include "player/mg/ModelMine.h"
#include "player/mg/Notifier.h"
#include "player/mg/RefCounted.h"
#include "player/mg/ResourceStorage.h"

namespace game::mg {

class ModelUser;

class SystemMine : public RefCounted<SystemMine> {
public:
    static constexpr char TYPE[] = "SystemMine";

    // The user model's notifier; changes fire its "changed" channel.
    IntrusivePtr<Notifier> notifier;
    IntrusivePtr<ResourceStorage> resources;
    // By mine name.
    std::map<std::string, IntrusivePtr<ModelMine>> models;

    // Takes the user's notifier and currencies, and gives every mine of the static store that has
    // no state yet a fresh one at level 0, producing from the user's current time.
    void initialize(ModelUser* user);

    int32_t get_productivity(const DataMine* data, int32_t level) const;
    // What is waiting to be claimed: the current level's rate over the whole time since the last
    // claim, up to the level's capacity. Negative when the clock was set back before the last claim.
    int32_t get_collected(ModelUser* user, const DataMine* data) const;
    // get_collected as a percentage of the capacity; 0 for a capacity of 0.
    int32_t get_progress(ModelUser* user, const DataMine* data) const;
    // Seconds until the storage is full; 0 once it is.
    int64_t get_lefttime_to_full(ModelUser* user, const DataMine* data) const;

    // Pays the current level's upgrade price ("mine") and starts the upgrade. False, with nothing
    // spent, at the last level; false when the price cannot be paid (the storage has reported the
    // shortage).
    bool request_upgrade(ModelUser* user, const DataMine* data);
    // Shortens the running upgrade by the seconds; nothing when none runs. Fires nothing.
    void request_rate_upgrade(const DataMine* data, int64_t seconds);
    // Seconds the running upgrade still takes; 0 when none runs or it is due.
    int64_t get_lefttime_to_upgrade(ModelUser* user, const DataMine* data) const;
    bool is_upgrade(ModelUser* user, const DataMine* data) const;
    // Every due upgrade, in name order, finishes: the mine goes one level up and "changed" fires
    // once per mine.
    void check_finish_upgrade(ModelUser* user);
    bool can_claim(ModelUser* user, const DataMine* data) const;
    // Credits what is collected (never less than 0; doubled when asked) as Violet, persisted, and
    // production starts again from now. Callers test can_claim first.
    void request_claim(ModelUser* user, const DataMine* data, bool doubled);

    std::string get_type() const { return TYPE; }
    // "models": one "pair" per mine, its "value" naming the model's type.
    void serialize_xml(pugi::xml_node node) const;
    void deserialize_xml(const pugi::xml_node& node);
    // Same or equal notifier and currencies, and the very same model objects under the same names.
    bool operator==(const SystemMine& o) const;
    bool operator!=(const SystemMine& o) const { return !(*this == o); }

private:
    // The mine's state when the record and its current level exist; null (logged once) otherwise.
    ModelMine* modelOf(const DataMine* data) const;
    const DataMineLevel* levelOf(const ModelMine* model) const;
    int64_t now(ModelUser* user) const;
};

}  // namespace game::mg
