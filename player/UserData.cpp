/*
 * Stores the player's progress as text under composed keys and puts typed access for levels,
 * towers, bonus items and selected heroes on top. save writes the store, has the model host save
 * its user and, when asked, uploads both as one XML text. A copy coming back enters through
 * cloudNotify into syncFromCloud, which either asks the player first or merges at once in
 * onRecieveCloudData. The model's part of the copy goes to applyCloudUser and may wait in
 * pendingCloudUser until setUserModelHost supplies a host. After a merge the score counter has to
 * be initialised again, since its values live outside the store.
 */
#include "player/UserData.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <exception>
#include <memory>
#include <sstream>

#include "core/AtomicFile.h"
#include "core/Config.h"
#include "core/Convert.h"
#include "core/TimeTexts.h"
#include "core/Singlton.h"
#include "core/UserDataKeys.h"
#include "engine/base/Log.h"
#include "framework/XmlLoader.h"
#include "player/ModelHooks.h"
#include "player/ScoreCounter.h"
#include "player/UserModelHost.h"
#include "services/PlayServises.h"

namespace game {

namespace k = userkeys;

namespace {

constexpr char kBonusItemsFile[] = "ini/bonusitems.xml";
// cloudDocument writes these two element names and onRecieveCloudData looks them up; renaming one
// makes copies already in the cloud lose that part.
constexpr char kCloudUser[] = "user";
constexpr char kCloudUserData[] = "user_data";

// The facade whose syncFromCloud the cloud save calls.
UserData* cloudReceiver = nullptr;

// Part of every per-level key below, so a change of format would detach the progress already
// stored.
std::string levelKey(const LevelDescriptor& level) { return level.toString(LevelDescriptor::ZeroBased, '_'); }

int clampToInt(int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, INT_MIN, INT_MAX)); }

// The cast makes a negative index a large number: with a 32-bit unsigned, -1 ends the key in
// 4294967295.
std::string bonusKey(int index) { return k::kBonusItem + toStr<unsigned>(static_cast<unsigned>(index)); }

// The facade; destroyed at process exit, or by a reset of the singletons (between tests), after
// which the next shared() loads the store afresh from the writable directory of that time.
std::unique_ptr<UserData>& facade() {
    // A static inside the function exists from the first call on, whatever order the static
    // initialisers of the source files run in.
    static std::unique_ptr<UserData> instance;
    return instance;
}
// The comma expression is there for its side effect: initialising the constant registers the reset
// while statics are set up.
[[maybe_unused]] const bool kJoinsTheReset = (addSingletonReset([] { facade().reset(); }), true);

}  // namespace

// --- creation and saving ---

UserData::UserData() { cloudInit(); }

UserData::~UserData() {
    // The callback holds a bare this, so it must go before the object does. The test keeps an
    // instance that is no longer the receiver from cutting off the one that replaced it.
    if (cloudReceiver == this) {
        PlayServises::CloudUserData::cloudNotify = nullptr;
        cloudReceiver = nullptr;
    }
}

// Asks without creating, whereas shared() would build the object and load the store.
bool UserData::isLive() { return facade() != nullptr; }

// Creates the object on first use. The first-launch stamp is checked at every call: a missing,
// zero or non-numeric text reads as 0 and is replaced by the present time.
UserData* UserData::shared() {
    std::unique_ptr<UserData>& slot = facade();
    if (!slot) slot.reset(new UserData);
    UserData& instance = *slot;
    if (!_instance) _instance = &instance;
    // Seconds since 1970 outgrow 32 bits in 2038; the stamp is plain decimal text.
    if (std::strtoll(instance.get_string(k::kFirstLaunchTime, "0").c_str(), nullptr, 10) == 0)
        instance.write_string(k::kFirstLaunchTime, std::to_string(nowSeconds()));
    return &instance;
}

void UserData::cloudInit() {
    cloudReceiver = this;
    PlayServises::CloudUserData::cloudNotify = [this](const std::string& text) { syncFromCloud(text); };
}

bool UserData::savePlayer() { return save(PlayServises::isConnected()); }

bool UserData::save(bool toCloud) {
    // Only this result is returned. A failed write stops neither the model's save nor the upload,
    // which is built from memory and not from the file.
    const bool stored = UserDataBase::save();
    if (userModelHost) userModelHost->saveUser();
    if (toCloud) cloudSync();
    return stored;
}

void UserData::cloudSync() { PlayServises::CloudUserData::save(cloudDocument()); }

std::string UserData::cloudDocument() const {
    // The text has up to two top-level elements and no single root, so whatever reads it must
    // accept a fragment, as pugixml does.
    pugi::xml_document doc;
    pugi::xml_node user = doc.append_child(kCloudUser);
    // Without a model the copy carries none, so that it cannot replace another device's model with
    // an empty one.
    if (!userModelHost || !userModelHost->writeUser(user)) doc.remove_child(user);
    pugi::xml_node data = doc.append_child(kCloudUserData);
    // Only the name and the "value" attribute of the root's direct children travel; anything
    // nested deeper would be left out.
    for (pugi::xml_node e = getXmlRoot().first_child(); e; e = e.next_sibling()) {
        if (e.type() != pugi::node_element) continue;
        data.append_child(e.name()).append_attribute("value").set_value(e.attribute("value").value());
    }
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

bool UserData::clear() {
    if (userModelHost) userModelHost->resetUser();
    return UserDataBase::clear();
}

// --- levels ---

bool UserData::level_getComplete(const LevelDescriptor& level) const {
    return get_string(k::kLevel + levelKey(level) + k::kComplite, k::kCompliteNo) == k::kCompliteYes;
}

void UserData::level_setComplete(const LevelDescriptor& level) {
    // Tested before the flag is written, so a level counts once however often it is completed.
    // After the write the test would find it complete and the count would stay.
    if (!level_getComplete(level)) level_incCompleteCount();
    write_string(k::kLevel + levelKey(level) + k::kComplite, k::kCompliteYes);
}

int UserData::level_incCompleteCount() {
    const int count = clampToInt(static_cast<int64_t>(level_getCompleteCount()) + 1);
    write<int>(k::kLevelPassed, count);
    return count;
}

int UserData::level_getCompleteCount() const { return get<int>(k::kLevelPassed, 0); }

void UserData::level_setCountPassed(int count) { write<int>(k::kLevelPassed, count); }

int UserData::level_getScores(const LevelDescriptor& level) const {
    return get<int>(k::kLevel + levelKey(level) + k::kScores, 0);
}

void UserData::level_setScores(const LevelDescriptor& level, int score) {
    // Keeps the best score. Nothing stored reads as 0, so a first score of 0 is written and a
    // negative one is dropped.
    if (score >= level_getScores(level)) write<int>(k::kLevel + levelKey(level) + k::kScores, score);
}

int UserData::level_getVictoriesCount(const LevelDescriptor& level) const {
    return get<int>(k::kLevelWinsCounter + levelKey(level), 0);
}

void UserData::level_incVictoriesCount(const LevelDescriptor& level, bool win) {
    // One signed number holds the streak, wins above 0 and losses below. From 3 a loss gives -1
    // and another -2; a win then gives 1.
    const int64_t streak = level_getVictoriesCount(level);
    int64_t next;
    if (win) next = streak < 0 ? 1 : streak + 1;
    else next = streak >= 1 ? -1 : streak - 1;
    write<int>(k::kLevelWinsCounter + levelKey(level), clampToInt(next));
}

int UserData::getLevelsPlayCount() const { return get<int>(k::kPlayCount, 0); }

void UserData::level_incrementPlay() {
    write<int>(k::kPlayCount, clampToInt(static_cast<int64_t>(getLevelsPlayCount()) + 1));
}

// --- towers ---

int UserData::tower_upgradeLevel(const std::string& tower) const {
    const int level = get<int>(k::kTowerUpgradeLevel + tower, 0);
    // The unlock raises the level only as it is read. Nothing is written, so without the flag the
    // stored level shows again.
    if (level < 1 && get<bool>(k::kUnlockAllTowers, false)) return 1;
    return level;
}

void UserData::tower_upgradeLevel(const std::string& tower, int level) {
    write<int>(k::kTowerUpgradeLevel + tower, level);
    // Raised after the write, so a listener reads the new level. The damage, radius and rate
    // setters below raise nothing.
    towerUpgraded.pushevent(tower);
}

float UserData::tower_damage(const std::string& tower) const { return get<float>(k::kTowerUpgradeDamage + tower, 1.f); }
void UserData::tower_damage(const std::string& tower, float value) { write<float>(k::kTowerUpgradeDamage + tower, value); }
float UserData::tower_radius(const std::string& tower) const { return get<float>(k::kTowerUpgradeRadius + tower, 1.f); }
void UserData::tower_radius(const std::string& tower, float value) { write<float>(k::kTowerUpgradeRadius + tower, value); }
float UserData::tower_rateshoot(const std::string& tower) const { return get<float>(k::kTowerUpgradeRate + tower, 1.f); }
void UserData::tower_rateshoot(const std::string& tower, float value) { write<float>(k::kTowerUpgradeRate + tower, value); }

// --- bonus items ---

void UserData::ensureBonusIndex() {
    if (bonusIndexLoaded) return;
    // Set before the load, so the file is read once per object even if it yields no items.
    bonusIndexLoaded = true;
    xmlLoader::Document doc = xmlLoader::loadDoc(kBonusItemsFile);
    for (pugi::xml_node item = doc->document_element().first_child(); item; item = item.next_sibling())
        if (item.type() == pugi::node_element) bonusIndexByName[item.name()] = item.attribute("default").as_int(0);
}

int UserData::bonusitem_name_to_index(const std::string& name) {
    ensureBonusIndex();
    auto it = bonusIndexByName.find(name);
    // An unknown name gives 0, just like an item whose index is 0; callers that must tell them
    // apart have to check the name themselves.
    return it == bonusIndexByName.end() ? 0 : it->second;
}

std::string UserData::bonusitem_index_to_name(int index) const {
    xmlLoader::Document doc = xmlLoader::loadDoc(kBonusItemsFile);
    // Reads the file at each call and returns the first match, with an item lacking "default"
    // counting as index 0.
    for (pugi::xml_node item = doc->document_element().first_child(); item; item = item.next_sibling())
        if (item.type() == pugi::node_element && item.attribute("default").as_int(0) == index) return item.name();
    return std::string();
}

int UserData::bonusitem_count(int index) const { return get<int>(bonusKey(index), 0); }

int UserData::bonusitem_add(int index, int count) {
    // Taking 5 from a stock of 2 gives -3, stored as 0. The sum is made in 64 bits, so a huge
    // count stops at the int limit.
    const int stock = clampToInt(std::max<int64_t>(static_cast<int64_t>(bonusitem_count(index)) + count, 0));
    write<int>(bonusKey(index), stock);
    bonusItemChanged.pushevent(index);
    return stock;
}

void UserData::bonusitem_sub(int index, int count) { bonusitem_add(index, clampToInt(-static_cast<int64_t>(count))); }

int UserData::bonusitem_count(const std::string& name) { return bonusitem_count(bonusitem_name_to_index(name)); }

int UserData::bonusitem_add(const std::string& name, int count) {
    return bonusitem_add(bonusitem_name_to_index(name), count);
}

void UserData::bonusitem_sub(const std::string& name, int count) { bonusitem_sub(bonusitem_name_to_index(name), count); }

// --- heroes ---

std::vector<unsigned> UserData::hero_getSelected() const {
    // The list is worked out at each call and not written back. With "3" stored, a minimum of 3
    // and a maximum of 5, the padding adds the lowest free ids and the result is 3, 0, 1.
    std::vector<unsigned> ids;
    split_t(ids, get_string(k::kHeroCurrent), ',');
    const int minCount = Config::shared()->get<int>("heroesCountSelectMin");
    const int maxCount = Config::shared()->get<int>("heroesCountSelectMax");
    // Padding past the maximum would be cut again below.
    const auto padTo = static_cast<size_t>(std::max(0, std::min(minCount, maxCount)));
    for (unsigned next = 0; ids.size() < padTo; ++next)
        if (std::find(ids.begin(), ids.end(), next) == ids.end()) ids.push_back(next);
    while (!ids.empty() && static_cast<int64_t>(ids.size()) > maxCount) ids.pop_back();
    // The sixth slot opens by an award or a watched video.
    if (!get<bool>(k::kHeroSlotAds, false) && !get<bool>(k::kNoAds, false) && ids.size() == 6) ids.pop_back();
    return ids;
}

void UserData::hero_select(unsigned id) {
    const int maxCount = Config::shared()->get<int>("heroesCountSelectMax");
    std::vector<unsigned> ids = hero_getSelected();
    auto found = std::find(ids.begin(), ids.end(), id);
    // Takes the hero out of any other place so it is not listed twice. With activeSlot at -1 the
    // position always differs, so choosing a selected hero again moves it to the end.
    if (found != ids.end() && found - ids.begin() != activeSlot) ids.erase(found);
    if (activeSlot == -1) {
        // A full list drops its first entry: 1, 2, 3 with a maximum of 3 becomes 2, 3, 4 when 4 is
        // chosen.
        if (!ids.empty() && static_cast<int64_t>(ids.size()) >= maxCount) ids.erase(ids.begin());
        ids.push_back(id);
    } else if (activeSlot >= 0) {
        // The slot may lie past the end, also because of the erase above: 1, 2, 3 with slot 2 and
        // id 1 shrinks to 2, 3, grows to 2, 3, 0 and ends as 2, 3, 1.
        if (ids.size() < static_cast<size_t>(activeSlot) + 1) ids.resize(static_cast<size_t>(activeSlot) + 1, 0);
        ids[static_cast<size_t>(activeSlot)] = id;
    }
    hero_writeArray(ids);
}

void UserData::hero_unselect(unsigned id) {
    // Starts from the padded list, not the stored text. If the removal leaves fewer than the
    // minimum, the next hero_getSelected pads again and can bring the same id back.
    std::vector<unsigned> ids = hero_getSelected();
    auto found = std::find(ids.begin(), ids.end(), id);
    if (found != ids.end()) ids.erase(found);
    hero_writeArray(ids);
}

void UserData::hero_writeArray(const std::vector<unsigned>& ids) {
    // The first occurrence of an id keeps its place and later ones are dropped, so the written
    // list can be shorter than ids.
    std::vector<unsigned> unique;
    for (unsigned id : ids)
        if (std::find(unique.begin(), unique.end(), id) == unique.end()) unique.push_back(id);
    write_string(k::kHeroCurrent, join_t(unique, ","));
    heroesChanged.pushevent();
}

// --- the cloud copy ---

void UserData::syncFromCloud(const std::string& text) {
    // Kept in a member because the player's answer may come much later. A copy arriving in between
    // replaces it, and the answer then applies to the newer one.
    cloudText = text;
    // The text is the player's whole save; only its size goes to the log.
    engine::logTag("game", "cloud copy received: %zu bytes", cloudText.size());
    // No completed level here and a copy that holds something: the player decides. In the other
    // cases the merge runs at once, and an empty text merges nothing.
    if (level_getCompleteCount() == 0 && !cloudText.empty()) {
        if (cloudQuestion) cloudQuestion([this](bool yes) { onCloudDialogAnswer(yes); });
        else engine::logTag("game", "cloud copy: nothing can ask the player yet; not applied");
    } else {
        onRecieveCloudData();
    }
    // Raised on each path, also while the question is still open, so it tells that a copy arrived
    // and not that it was merged.
    PlayServises::eventOnLoadFinished.pushevent();
}

void UserData::onCloudDialogAnswer(bool yes) {
    if (yes) {
        onRecieveCloudData();
        return;
    }
    // An empty copy: the offer is not made again.
    cloudText.clear();
    PlayServises::CloudUserData::save(cloudText);
}

void UserData::onRecieveCloudData() {
    // Stays empty for an empty or unreadable text. Both child lookups below then find nothing, and
    // only the scores are initialised again.
    pugi::xml_document doc;
    if (!cloudText.empty()) {
        const pugi::xml_parse_result parsed = doc.load_string(cloudText.c_str());
        if (!parsed) {
            // A text cut short parses in part; nothing of it is taken.
            engine::logAt(engine::LogLevel::Error, "game",
                          "cloud copy of %zu bytes does not parse (%s at offset %lld); nothing merged",
                          cloudText.size(), parsed.description(), static_cast<long long>(parsed.offset));
            doc.reset();
        }
    }
    // A merge, not a replacement: keys in the copy overwrite the player's, and keys the copy lacks
    // stay as they are.
    if (pugi::xml_node data = doc.child(kCloudUserData)) {
        // The store refuses (and logs) a key that is not an XML name.
        for (pugi::xml_node e = data.first_child(); e; e = e.next_sibling())
            if (e.type() == pugi::node_element) write_string(e.name(), e.attribute("value").value());
    }
    if (pugi::xml_node user = doc.child(kCloudUser)) applyCloudUser(user);
    // Must follow the writes above, which may have replaced the "scores_" keys that initScore
    // reads.
    ScoreCounter::shared()->initScore();
}

void UserData::setUserModelHost(UserModelHost* host) {
    userModelHost = host;
    if (!host || !pendingCloudUser.first_child()) return;
    pugi::xml_document pending;
    // Moved into a local document and removed from the member before it is applied, so a waiting
    // copy is used once.
    pending.append_copy(pendingCloudUser.first_child());
    pendingCloudUser.reset();
    applyCloudUser(pending.first_child());
}

void UserData::applyCloudUser(const pugi::xml_node& user) {
    if (!userModelHost) {
        // Kept until a model host exists; a later copy replaces it.
        pendingCloudUser.reset();
        // A deep copy: the node belongs to the caller's document, which is gone once the caller
        // returns.
        pendingCloudUser.append_copy(user);
        engine::logTag("game", "cloud copy: its user model waits until the metagame model exists");
        return;
    }
    const bool initialised = userModelHost->hasInitializedUser();
    // True means the host has taken the copy and will use it later, so nothing may be loaded or
    // written here.
    if (!initialised && userModelHost->holdUser(user)) {
        engine::logTag("game", "cloud copy: its user model waits until the game data is loaded");
        return;
    }
    // A host with a user loads the copy into it. Without one the copy is only checked, so that an
    // unreadable one throws before it can replace the model's file below. The exception ends here:
    // the caller goes on to the scores, and the keys merged earlier stay.
    try {
        if (initialised) userModelHost->loadUser(user, nowSeconds());
        else userModelHost->checkUser(user);
    } catch (const std::exception& e) {
        engine::logAt(engine::LogLevel::Error, "game",
                      "cloud copy: its user model cannot be read (%s); the player's model is kept", e.what());
        return;
    } catch (...) {
        engine::logAt(engine::LogLevel::Error, "game", "cloud copy: its user model cannot be read; the player's model is kept");
        return;
    }
    if (initialised) {
        // Tested first because calling an empty std::function throws.
        if (ModelHooks::shared().reloadHeroes) ModelHooks::shared().reloadHeroes();
        return;
    }
    // No model yet: the controller reads the file when it makes one.
    pugi::xml_document file;
    file.append_copy(user);
    std::ostringstream out;
    file.save(out, "\t", pugi::format_default | pugi::format_no_declaration, pugi::encoding_utf8);
    writeFileAtomically(UserModelHost::PATH_TO_USER, out.str());
}

}  // namespace game
