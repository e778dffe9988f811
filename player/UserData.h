#pragma once
// The game's facade over the player's key/value store: level results and play counters, tower
// upgrades, bonus item stocks and the hero selection, each under its key (core/UserDataKeys.h).
// save() writes the store, then the metagame model, and refreshes the cloud copy on request; a cloud
// copy received later is merged back into both.
//
// Writes stay in memory until save. Engine thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/ObServer.h"
#include "core/UserDataBase.h"
#include "player/LevelDescriptor.h"

namespace game {

class UserModelHost;

class UserData : public UserDataBase {
public:
    // Asks the player whether to take the cloud copy, and hands the answer to the function.
    using CloudQuestion = std::function<void(std::function<void(bool yes)> answer)>;

    // The one facade, made on the first call, which loads the store. Every call stamps the first
    // launch time when none is stored yet (in memory).
    static UserData* shared();
    // The facade exists (made and not let go by a reset): for destructors that only undo something.
    static bool isLive();
    virtual ~UserData();

    // Raised with the item's index after every change of a bonus item stock.
    ObServer<void, std::function<void(int)>> bonusItemChanged;
    // Raised after every write of the hero selection.
    ObServer<UserData, std::function<void()>> heroesChanged;
    // Raised with the tower's name after every write of its upgrade level.
    ObServer<UserData, std::function<void(const std::string&)>> towerUpgraded;

    // --- the metagame model's side and the cloud question ---

    // Not owned; it must outlive its use, or be replaced by null first. A cloud copy's user model
    // that arrived while there was no host is handed to the new host now.
    void setUserModelHost(UserModelHost* host);
    void setCloudQuestion(CloudQuestion question) { cloudQuestion = std::move(question); }

    // --- saving ---

    // Makes syncFromCloud the cloud save's receiver again.
    void cloudInit();
    // The store file, then the model file, then, when asked, the cloud copy. Each file is written
    // whole or not at all; false when the store file was not written.
    bool save(bool toCloud);
    // save, with the cloud copy refreshed when the player is signed in: what every grant, purchase
    // and claim ends with.
    bool savePlayer();
    // Hands the cloud document to the cloud save.
    void cloudSync();
    // The cloud document: the "user" model (when there is one), then "user_data" with one element per
    // store key; tab-indented, without a declaration.
    std::string cloudDocument() const;
    // A fresh model, then the store emptied and written at once.
    bool clear();

    // --- levels (the keys leave out the mode: a level and its hard variant share them) ---

    bool level_getComplete(const LevelDescriptor& level) const;
    // Counts the level once in "level_passed".
    void level_setComplete(const LevelDescriptor& level);
    int level_incCompleteCount();
    int level_getCompleteCount() const;
    void level_setCountPassed(int count);
    int level_getScores(const LevelDescriptor& level) const;
    // Keeps the better of the stored and the new score.
    void level_setScores(const LevelDescriptor& level, int score);
    // Positive: consecutive wins; negative: consecutive losses.
    int level_getVictoriesCount(const LevelDescriptor& level) const;
    void level_incVictoriesCount(const LevelDescriptor& level, bool win);
    int getLevelsPlayCount() const;
    void level_incrementPlay();

    // --- towers ---

    // At least 1 when every tower has been awarded.
    int tower_upgradeLevel(const std::string& tower) const;
    void tower_upgradeLevel(const std::string& tower, int level);
    float tower_damage(const std::string& tower) const;
    void tower_damage(const std::string& tower, float value);
    float tower_radius(const std::string& tower) const;
    void tower_radius(const std::string& tower, float value);
    float tower_rateshoot(const std::string& tower) const;
    void tower_rateshoot(const std::string& tower, float value);

    // --- bonus items, by index ("default" in "ini/bonusitems.xml") or by name ---

    // Names outside the file give 0. The file is read on the first call only.
    int bonusitem_name_to_index(const std::string& name);
    // Empty for an index no item has. Reads the file on every call.
    std::string bonusitem_index_to_name(int index) const;
    int bonusitem_count(int index) const;
    // The new stock, never below 0.
    int bonusitem_add(int index, int count);
    void bonusitem_sub(int index, int count);
    int bonusitem_count(const std::string& name);
    int bonusitem_add(const std::string& name, int count);
    void bonusitem_sub(const std::string& name, int count);

    // --- heroes: the selection is a list of hero ids by slot ---

    // The slot the next hero_select fills; -1 for none.
    void hero_setActiveSlot(int slot) { activeSlot = slot; }
    // The stored list, padded to "heroesCountSelectMin" with the lowest ids not in it yet, cut to
    // "heroesCountSelectMax", and without the sixth slot unless it is open.
    std::vector<unsigned> hero_getSelected() const;
    void hero_select(unsigned id);
    void hero_unselect(unsigned id);
    // Keeps the first occurrence of each id.
    void hero_writeArray(const std::vector<unsigned>& ids);

    // --- the cloud copy ---

    // The cloud save's receiver. A device without a completed level asks the player first; one
    // with progress merges at once.
    void syncFromCloud(const std::string& text);
    void onCloudDialogAnswer(bool yes);
    // Merges the received copy: its keys into the store (keys the copy lacks keep their values),
    // its model into the player's model. A model that cannot be read changes neither the model nor
    // the model file. Nothing is saved here.
    void onRecieveCloudData();

protected:
    UserData();

private:
    void ensureBonusIndex();
    void applyCloudUser(const pugi::xml_node& user);

    int activeSlot = -1;
    std::string cloudText;
    bool bonusIndexLoaded = false;
    std::map<std::string, int> bonusIndexByName;
    UserModelHost* userModelHost = nullptr;
    // The "user" element of a cloud copy that arrived before any host could read it.
    pugi::xml_document pendingCloudUser;
    CloudQuestion cloudQuestion;
};

}  // namespace game
