#pragma once
// The metagame's static rules, read once at start-up from the game data "data/data.xml": mines,
// bonus upgrade steps, the upgrade paths of the bonus items and their unlock prices. The player's
// records point into it by name.
//
// The records are held by value in ordered maps, and a record keeps its address for the whole
// process: reading the data again changes a record the data still defines in place, and takes one it
// no longer defines out of the maps without freeing it (the player's records may still point at it;
// the same name read later comes back at that address). So no pointer handed out ever dangles.

#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <pugixml.hpp>

#include "player/mg/DataBonusUnlock.h"
#include "player/mg/DataBonusUpgrade.h"
#include "player/mg/DataBonusUpgradeLevels.h"
#include "player/mg/DataMine.h"
#include "player/mg/RefCounted.h"

namespace game::mg {

class DataStorage : public RefCounted<DataStorage> {
public:
    static constexpr char TYPE[] = "DataStorage";

    std::map<std::string, DataMine> mines;
    std::map<std::string, DataBonusUpgrade> bonus_upgrades;
    std::map<std::string, DataBonusUpgradeLevels> bonus_upgrade_levelses;
    std::map<std::string, DataBonusUnlock> bonus_unlocks;

    // The process-wide store, made on first use.
    static DataStorage* shared();

    // Reads the text of the game data (not its path) into the shared store, replacing what it held
    // (the records keep their addresses, see above). Text that does not parse leaves the store empty; an entry that cannot be read (a path naming a
    // step the data does not define) is logged and left out, and a record whose name differs from its
    // key takes the key (logged). Either way the store counts as loaded.
    void initialize_xml(const std::string& text);
    // True once initialize_xml has run: records read before that cannot be checked against the data.
    bool isLoaded() const { return loaded; }
    // Back to the state before the first reading: no records (retired, so their addresses stay
    // good) and not loaded. Run by the reset of the singletons (between tests).
    void unload();

    std::string get_type() const { return TYPE; }
    // The four maps, in the order "mines", "bonus_upgrades", "bonus_upgrade_levelses",
    // "bonus_unlocks". Reading resolves the paths' steps through the shared store.
    void serialize_xml(pugi::xml_node node) const;
    void deserialize_xml(const pugi::xml_node& node);
    bool operator==(const DataStorage& o) const;
    bool operator!=(const DataStorage& o) const { return !(*this == o); }

    // The record stored under the name. A name the data does not define throws std::out_of_range:
    // every reader of outside data catches it and keeps the model it had.
    template <class T>
    const T* get(const std::string& name) const {
        const auto& records = recordsOf<T>();
        auto it = records.find(name);
        if (it == records.end())
            throw std::out_of_range(std::string("the game data defines no ") + T::TYPE + " '" + name + "'");
        return &it->second;
    }

private:
    template <class Record>
    using Retired = std::vector<typename std::map<std::string, Record>::node_type>;
    // Reads one section afresh and merges it into the live records.
    template <class Record>
    void reload(const pugi::xml_node& node, const char* section, std::map<std::string, Record>& live,
                Retired<Record>& retired);
    template <class Record>
    static void retireAll(std::map<std::string, Record>& live, Retired<Record>& retired);

    template <class T>
    const std::map<std::string, T>& recordsOf() const {
        if constexpr (std::is_same_v<T, DataMine>) return mines;
        else if constexpr (std::is_same_v<T, DataBonusUpgrade>) return bonus_upgrades;
        else if constexpr (std::is_same_v<T, DataBonusUpgradeLevels>) return bonus_upgrade_levelses;
        else return bonus_unlocks;
    }

    bool loaded = false;
    // Records a reading no longer defines, kept for what still points at them.
    Retired<DataMine> retiredMines;
    Retired<DataBonusUpgrade> retiredBonusUpgrades;
    Retired<DataBonusUpgradeLevels> retiredBonusUpgradeLevelses;
    Retired<DataBonusUnlock> retiredBonusUnlocks;
};

}  // namespace game::mg
