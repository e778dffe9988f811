#pragma once
// The balance table of the towers, "ini/towers.xml", read once when the table is first asked for.
// Per tower: the build and upgrade price of every level, the sell rate, the laboratory prices, the
// level that unlocks the tower and the one after which it is presented, a price in coins, a
// description, the damage, range and speed of every level (read by loading every level's unit file),
// and the tower's skills with their prices and the unit properties of each skill level. Also the
// price of opening a closed tower place and the towers playable by default.
//
// Levels passed to the per-level queries count from 1; level 0 gives 0 from each of them. A name not
// in the table gives the defaults below; no query fails. Engine thread only.

#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/Singlton.h"
#include "framework/ParamCollection.h"
#include "player/LevelDescriptor.h"

namespace game {

struct TowerSkill {
    // Entry k: the price of raising the skill from level k to k + 1.
    std::vector<int> cost;
    std::string name;
    // A text key, as written.
    std::string desc;
    std::string title;
    // Entry k: the unit properties the skill menu gives the tower when it raises the skill from level
    // k to k + 1 (every attribute of the skill's k-th child element).
    std::vector<ParamCollection> levels;
};

class qxTowersInfo : public Singlton<qxTowersInfo> {
public:
    struct towerInfo {
        bool playable = false;
        float sellRate = 0;
        LevelDescriptor unlockLevel;
        int coinPrice = -1;
        // Entry k: the price of tower level k + 1 (entry 0 builds the tower).
        std::vector<unsigned> cost;
        // Entry k: the price of laboratory level k + 1.
        std::vector<unsigned> labCost;
        std::vector<float> damage;
        // Field pixels.
        std::vector<float> range;
        std::vector<float> speed;
        std::string description;
        // The position of the tower's element among the root's children, from 0.
        int index = 0;
        float labDamage = 0;
        float labRange = 0;
        float labSpeed = 0;
        std::vector<TowerSkill> skills;
        LevelDescriptor presentLevel;
    };

    // The price of an upgrade level past the end of a tower's list.
    static constexpr unsigned kNoSuchLevelCost = 999;
    // Every level of a tower is loaded to read its figures; more levels than this is data gone wrong.
    static constexpr unsigned kMaxTowerLevels = 64;

    bool isExist(const std::string& name) const { return towers.count(name) != 0; }
    // Appends every tower name but the empty one, in file order.
    void fetch(std::list<std::string>& names) const;
    // Appends the names of the playable towers, in name order.
    void fetch_playable_tower_names(std::vector<std::string>& names) const;

    // 0 for a name not in the table, kNoSuchLevelCost past the end of the list, else cost[level - 1].
    unsigned getCost(const std::string& name, unsigned level) const;
    // The same over the laboratory prices.
    unsigned getCostLab(const std::string& name, unsigned level) const;
    // The sell rate times the level's price, truncated; 0 for a level past the list.
    int getSellCost(const std::string& name, unsigned level) const;
    int get_dmg(const std::string& name, unsigned level) const;
    int get_rng(const std::string& name, unsigned level) const;
    int get_spd(const std::string& name, unsigned level) const;
    float radiusInPixels(const std::string& name, unsigned level) const;
    // The same for every level.
    std::string get_desc(const std::string& name, unsigned level) const;
    int get_dmg_forlab(const std::string& name) const;
    int get_rng_forlab(const std::string& name) const;
    int get_spd_forlab(const std::string& name) const;
    int get_max_dmg() const { return static_cast<int>(maxDamage); }
    int get_max_rng() const { return static_cast<int>(maxRange); }
    int get_max_spd() const { return static_cast<int>(maxSpeed); }
    int getDigCost() const { return digCost; }

    // -1 for a name not in the table or a tower without a coin price.
    int get_coin_price(const std::string& name) const;
    // "tower_purchased_" + name; when never written, whether the tower is free (no coin price, or no
    // such tower).
    bool get_purchased(const std::string& name) const;
    void set_purchased(const std::string& name);
    // fromStorage false: the record's flag; true: "tower_playable_" + name, by default whether the
    // name is playable by default.
    bool get_playable(const std::string& name, bool fromStorage) const;
    // Setting refuses a tower not yet upgraded once, and one more than the default playable count;
    // both refuse a name not in the table. Clearing a tower of the table always succeeds.
    bool set_playable(const std::string& name, bool value);
    int get_playable_count() const;
    int get_playable_count_max() const { return static_cast<int>(defaultPlayable.size()); }
    // The i-th playable tower (from 0, name order); empty when there is none.
    std::string get_playable_tower_name(int i) const;

    // Whether the player has completed the tower's present level; false for a name not in the table.
    bool isPresent(const std::string& name) const;
    // Present towers still at upgrade level 0.
    int getLocksPresentTowersCount() const;
    // Index 999 in the normal mode for a name not in the table.
    LevelDescriptor getLevelToUnlock(const std::string& name) const;
    std::vector<TowerSkill> getSkills(const std::string& name) const;
    // Every tower's present level becomes the level of the text (one-based indices joined by "_").
    void presentAll(const std::string& levelString);
    // Every tower at upgrade level 0 whose unlock level is complete, or which has none, goes to
    // level 1 (name order).
    void checkAvailabledTowers();

    // The whole table, by name.
    const std::map<std::string, towerInfo>& getAll() const { return towers; }

protected:
    friend class Singlton<qxTowersInfo>;
    // Reads the table: every figure, the default playable set, the playable flags, then
    // checkAvailabledTowers.
    qxTowersInfo();

private:
    const towerInfo* find(const std::string& name) const;
    void readTower(const pugi::xml_node& xml, int index);
    void readLevelFigures(const std::string& name, towerInfo& info);

    int digCost = 0;
    std::map<std::string, towerInfo> towers;
    std::set<std::string> defaultPlayable;
    float maxDamage = 0;
    float maxRange = 0;
    float maxSpeed = 0;
};

}  // namespace game
