/*
 * Loads the item table and the player's stored capacities, then answers and changes capacities and
 * the selection from memory. onCreate has to run first: it sets the item count that bounds the
 * capacity lookups and sizes the capacity list. Capacity changes reach the user data at once,
 * while selection changes touch only the set until saveSelectedItems writes it out.
 */
#include "player/BonusItemsStorage.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "core/Config.h"
#include "core/Convert.h"
#include "core/LogOnce.h"
#include "core/UserDataKeys.h"
#include "framework/XmlLoader.h"
#include "player/UserData.h"

namespace game {

namespace {

constexpr char kItemsFile[] = "ini/bonusitems.xml";
constexpr char kSlotsKey[] = "bonusItemsSlotsCount";

// The key carries the table index, so an item given another "default" number picks up the capacity
// stored under that number.
std::string capacityKey(int index) { return userkeys::kBonusItemCapacity + toStr<int>(index); }

}  // namespace

void BonusItemsStorage::onCreate() {
    xmlLoader::Document doc = xmlLoader::loadDoc(kItemsFile);
    const pugi::xml_node root = doc->document_element();
    itemCount = 0;
    for (pugi::xml_node item = root.first_child(); item; item = item.next_sibling())
        if (item.type() == pugi::node_element) ++itemCount;
    // The first pass has to finish before any index is checked: three elements allow 1 to 3. An
    // index that no element claims keeps capacity 0.
    capacities.assign(static_cast<size_t>(itemCount), 0);

    UserData* store = UserData::shared();
    for (pugi::xml_node item = root.first_child(); item; item = item.next_sibling()) {
        if (item.type() != pugi::node_element) continue;
        const int index = item.attribute("default").as_int(0);
        if (!isItem(index)) {
            log_once("%s: item '%s' has no index within 1..%d; it is left out", kItemsFile, item.name(), itemCount);
            continue;
        }
        const int initial = item.attribute("initcapacity").as_int(INT_MAX);
        // A stored capacity wins over "initcapacity". If two elements share an index, the later
        // one decides.
        capacities[static_cast<size_t>(index - 1)] = store->get<int>(capacityKey(index), initial);
    }
    loadSelectedItems();
}

int BonusItemsStorage::getCapacity(int index) const {
    if (!isItem(index)) {
        log_once("bonus items: no item %d for its capacity", index);
        return 0;
    }
    return capacities[static_cast<size_t>(index - 1)];
}

void BonusItemsStorage::setCapacity(int index, int capacity) {
    if (!isItem(index)) {
        log_once("bonus items: no item %d to take a capacity", index);
        return;
    }
    capacities[static_cast<size_t>(index - 1)] = capacity;
    UserData* store = UserData::shared();
    store->write<int>(capacityKey(index), capacity);
    store->savePlayer();
}

void BonusItemsStorage::fitItemsCountToCapacity() {
    UserData* store = UserData::shared();
    for (int index = 1; index <= itemCount; ++index) {
        // Computed in 64 bits so the difference can't overflow. A stock of 7 against a capacity of
        // 5 loses 2; a stock of 3 gives -2, which the clamp raises to 0.
        const int64_t excess = static_cast<int64_t>(store->bonusitem_count(index)) - getCapacity(index);
        store->bonusitem_sub(index, static_cast<int>(std::clamp<int64_t>(excess, 0, INT_MAX)));
    }
}

bool BonusItemsStorage::selectItem(int index) {
    // At or over the limit (a selection stored under a larger one, say), nothing more goes in.
    const int slots = Config::shared()->get<int>(kSlotsKey);
    // Compared as signed numbers, so a negative limit counts as full instead of turning into a
    // huge unsigned one.
    if (static_cast<int64_t>(selected.size()) >= slots) return false;
    selected.insert(index);
    return true;
}

bool BonusItemsStorage::unselectItem(int index) {
    selected.erase(index);
    return true;
}

std::set<int> BonusItemsStorage::getUnselectedItems() const {
    std::set<int> result;
    for (int index = 1; index <= itemCount; ++index)
        if (!selected.count(index)) result.insert(index);
    return result;
}

std::set<int> BonusItemsStorage::getSelectedItems() const { return selected; }

bool BonusItemsStorage::isItemSelected(int index) const { return selected.count(index) != 0; }

void BonusItemsStorage::loadSelectedItems() {
    std::vector<std::string> pieces;
    split(pieces, UserData::shared()->get_string(userkeys::kSelectedBonusItems), ',');
    // The slot limit is not applied here. The set merges duplicates, and empty pieces are skipped
    // rather than read as a number.
    for (const std::string& piece : pieces)
        if (!piece.empty()) selected.insert(strTo<int>(piece));
}

void BonusItemsStorage::saveSelectedItems() {
    std::string text;
    // The set yields ascending order; an empty selection writes an empty text over the previous
    // one.
    for (int index : selected) text += toStr<int>(index) + ",";
    UserData::shared()->write_string(userkeys::kSelectedBonusItems, text);
}

}  // namespace game
