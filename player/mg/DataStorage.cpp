/*
 * Keeps the game data's records in one map per section and merges a newly read text into them
 * without moving records that are already there. initialize_xml parses the text and runs reload on
 * each section; records that drop out are moved, map node and all, to a retired list instead of
 * being destroyed. Pointers to records therefore stay valid across a reload and an unload, and a
 * name that returns gets its old address back. Steps have to be merged before the paths that point
 * at them.
 */
#include "player/mg/DataStorage.h"

#include <algorithm>
#include <iterator>

#include "core/LogOnce.h"
#include "core/Singlton.h"
#include "engine/base/Log.h"
#include "player/mg/Factory.h"
#include "player/mg/XmlFields.h"

namespace game::mg {

TDG_MG_REGISTER(DataStorage)

namespace {

// The error handler for the record readers: it takes the exception as a log text, so one bad entry
// does not cost the rest of its section.
void reportEntry(const char* section, const std::string& key, const std::exception& error) {
    engine::logAt(engine::LogLevel::Error, "game", "game data: %s entry '%s' cannot be read (%s); left out", section,
                  key.c_str(), error.what());
}

// A record's name is its key: the references to it are written with the name and resolved by the
// key, so the two must not differ.
template <class Record>
void nameByKey(const char* section, std::map<std::string, Record>& records) {
    for (auto& [key, record] : records) {
        if (record.name == key) continue;
        // An empty name is filled in silently; only a name that contradicts the key is logged.
        if (!record.name.empty())
            log_once("game data: %s entry '%s' names itself '%s'; read as '%s'", section, key.c_str(), record.name.c_str(),
                     key.c_str());
        record.name = key;
    }
}

}  // namespace

DataStorage* DataStorage::shared() {
    static DataStorage store;
    return &store;
}

namespace {
// The constant exists only so that its initialiser registers the reset during static
// initialisation; the store itself is first built when shared() is called.
[[maybe_unused]] const bool kJoinsTheReset = (addSingletonReset([] { DataStorage::shared()->unload(); }), true);
}  // namespace

// Empties the maps but destroys no record, so pointers taken earlier still point at the old
// values. Clearing the flag marks the store as not loaded.
void DataStorage::unload() {
    loaded = false;
    retireAll(mines, retiredMines);
    retireAll(bonus_upgrades, retiredBonusUpgrades);
    retireAll(bonus_upgrade_levelses, retiredBonusUpgradeLevelses);
    retireAll(bonus_unlocks, retiredBonusUnlocks);
}

template <class Record>
void DataStorage::retireAll(std::map<std::string, Record>& live, Retired<Record>& retired) {
    while (!live.empty()) retired.push_back(live.extract(live.begin()));
}

template <class Record>
void DataStorage::reload(const pugi::xml_node& node, const char* section, std::map<std::string, Record>& live,
                         Retired<Record>& retired) {
    // Read aside first, so live still shows which names were there before. With a and b live and a
    // text holding b and c, a is retired, b is overwritten in place, and c is added or brought
    // back from the retired list.
    std::map<std::string, Record> fresh;
    read_records(node, section, fresh,
                 [section](const std::string& key, const std::exception& e) { reportEntry(section, key, e); });
    // The unlock prices carry no name.
    if constexpr (requires(Record r) { r.name; }) nameByKey(section, fresh);
    for (auto it = live.begin(); it != live.end();) {
        // Taken before the extraction, which invalidates the iterator to the extracted entry.
        auto next = std::next(it);
        if (!fresh.count(it->first)) retired.push_back(live.extract(it));
        it = next;
    }
    for (auto& entry : fresh) {
        const std::string& key = entry.first;
        Record& record = entry.second;
        if (auto it = live.find(key); it != live.end()) {
            // Assigning into the existing entry keeps its address, so holders of a pointer see the
            // new values.
            it->second = std::move(record);
            continue;
        }
        // A name read before comes back where it was.
        auto old = std::find_if(retired.begin(), retired.end(), [&key](const auto& n) { return n.key() == key; });
        // Never read before, or at least not retired: only here does a record get a new address.
        if (old == retired.end()) {
            live.emplace(key, std::move(record));
            continue;
        }
        old->mapped() = std::move(record);
        // The node goes back into the map before its emptied handle is erased; erasing first would
        // destroy the record. The insertion cannot meet a duplicate, since live was searched for
        // the key above.
        live.insert(std::move(*old));
        retired.erase(old);
    }
}

void DataStorage::initialize_xml(const std::string& text) {
    // Set before parsing, so a text that fails to parse also counts as loaded, with all sections
    // empty.
    loaded = true;
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_string(text.c_str());
    if (!parsed) {
        // A text cut short parses in part; none of it is taken.
        engine::logAt(engine::LogLevel::Error, "game", "game data of %zu bytes does not parse (%s at offset %lld); no mines or bonus upgrades",
                      text.size(), parsed.description(), static_cast<long long>(parsed.offset));
        // Records of an earlier text are retired too, rather than kept live beside the failed one.
        retireAll(mines, retiredMines);
        retireAll(bonus_upgrades, retiredBonusUpgrades);
        retireAll(bonus_upgrade_levelses, retiredBonusUpgradeLevelses);
        retireAll(bonus_unlocks, retiredBonusUnlocks);
        return;
    }
    pugi::xml_node root = doc.first_child();
    while (root && root.type() != pugi::node_element) root = root.next_sibling();
    // The paths resolve their steps through the shared store: the steps are merged first.
    reload(root, "mines", mines, retiredMines);
    reload(root, "bonus_upgrades", bonus_upgrades, retiredBonusUpgrades);
    // A path is read again even when only its steps changed; since surviving steps keep their
    // addresses, it finds the same pointers.
    reload(root, "bonus_upgrade_levelses", bonus_upgrade_levelses, retiredBonusUpgradeLevelses);
    reload(root, "bonus_unlocks", bonus_unlocks, retiredBonusUnlocks);
    engine::logTag("game", "game data: %zu mines, %zu bonus upgrade steps, %zu upgrade paths, %zu unlock prices",
                   mines.size(), bonus_upgrades.size(), bonus_upgrade_levelses.size(), bonus_unlocks.size());
}

// Only live records are written; retired ones stay out.
void DataStorage::serialize_xml(pugi::xml_node node) const {
    write_records(node, "mines", mines);
    write_records(node, "bonus_upgrades", bonus_upgrades);
    write_records(node, "bonus_upgrade_levelses", bonus_upgrade_levelses);
    write_records(node, "bonus_unlocks", bonus_unlocks);
}

// Reads straight into the maps, without the retiring that reload does. The steps still come before
// the paths, and the paths look their steps up in the shared store even when this is another
// instance.
void DataStorage::deserialize_xml(const pugi::xml_node& node) {
    const auto onError = [](const char* section) {
        return [section](const std::string& key, const std::exception& e) { reportEntry(section, key, e); };
    };
    read_records(node, "mines", mines, onError("mines"));
    nameByKey("mines", mines);
    read_records(node, "bonus_upgrades", bonus_upgrades, onError("bonus_upgrades"));
    nameByKey("bonus_upgrades", bonus_upgrades);
    read_records(node, "bonus_upgrade_levelses", bonus_upgrade_levelses, onError("bonus_upgrade_levelses"));
    nameByKey("bonus_upgrade_levelses", bonus_upgrade_levelses);
    read_records(node, "bonus_unlocks", bonus_unlocks, onError("bonus_unlocks"));
}

// Paths compare their steps by address, so two stores with equal texts but separate step records
// differ as soon as a path has a step.
bool DataStorage::operator==(const DataStorage& o) const {
    return mines == o.mines && bonus_upgrades == o.bonus_upgrades && bonus_upgrade_levelses == o.bonus_upgrade_levelses &&
           bonus_unlocks == o.bonus_unlocks;
}

}  // namespace game::mg
