#pragma once
// What the player may carry of each bonus item, and which items go into the next battle.
//
// Items are numbered from 1 by their "default" attribute in "ini/bonusitems.xml"; their stocks are the
// user data's "bonusitem" + index. Capacities are "bonusitemcapacity" + index (a new player has the
// item's "initcapacity", unlimited without one) and are saved as soon as they change. The selection
// is "selectedbonusitems" ("1,3," for items 1 and 3), limited to "bonusItemsSlotsCount" items; it
// stays in memory until saveSelectedItems and the next save of the user data. Engine thread only.

#include <set>
#include <vector>

#include "core/Singlton.h"

namespace game {

class BonusItemsStorage : public Singlton<BonusItemsStorage> {
public:
    // Reads the item table and each item's capacity, then loadSelectedItems. A missing table gives
    // no items.
    void onCreate() override;

    // 0 for an index without an item (logged once).
    virtual int getCapacity(int index) const;
    // Stores and saves the capacity at once (with the cloud copy when signed in); nothing for an
    // index without an item (logged once).
    virtual void setCapacity(int index, int capacity);
    // Takes away every item's stock above its capacity.
    virtual void fitItemsCountToCapacity();

    // false once every slot is taken (also for an item already selected); otherwise selects it.
    virtual bool selectItem(int index);
    // Always true.
    virtual bool unselectItem(int index);
    // Every item index not selected.
    virtual std::set<int> getUnselectedItems() const;
    virtual std::set<int> getSelectedItems() const;
    virtual bool isItemSelected(int index) const;
    // Adds the stored selection to the current one.
    virtual void loadSelectedItems();
    // Writes the selection into the user data (in memory).
    virtual void saveSelectedItems();

protected:
    friend class Singlton<BonusItemsStorage>;
    BonusItemsStorage() = default;
    virtual ~BonusItemsStorage() = default;

private:
    bool isItem(int index) const { return index >= 1 && index <= itemCount; }

    std::vector<int> capacities;
    std::set<int> selected;
    int itemCount = 0;
};

}  // namespace game
