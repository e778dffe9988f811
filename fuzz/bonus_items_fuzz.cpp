// "ini/bonusitems.xml" is game content edited by hand: item indices and capacities may be missing,
// repeated, negative or out of range. No table may crash the storage, and trimming the stocks must
// leave every item within its capacity and never below zero.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>

#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Runtime.h"
#include "fuzz/FuzzSupport.h"
#include "player/BonusItemsStorage.h"
#include "player/UserData.h"

namespace {

std::string& itemsPath() {
    static std::string path;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    const std::string root = fuzz::scratchDir("bonus_items");
    engine::FileSystem::shared().setWritableDirectory(fuzz::scratchDir("bonus_items_store"));
    engine::FileSystem::shared().createDirectory(root + "/ini");
    engine::FileSystem::shared().setResourceRoot(root);
    engine::FileSystem::shared().setMissingFileNotice(false);
    itemsPath() = root + "/ini/bonusitems.xml";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(itemsPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    game::UserData* store = game::UserData::shared();
    store->loadText("");
    game::BonusItemsStorage* items = game::BonusItemsStorage::shared();
    items->onCreate();

    const std::set<int> unselected = items->getUnselectedItems();
    const int count = unselected.empty() ? 0 : *unselected.rbegin();
    for (int index = 1; index <= std::min(count, 64); ++index) store->bonusitem_add(index, 5 + index);
    items->fitItemsCountToCapacity();
    for (int index = 1; index <= std::min(count, 64); ++index) {
        const int stock = store->bonusitem_count(index);
        if (stock < 0) std::abort();
        const int capacity = items->getCapacity(index);
        if (stock > std::max(capacity, 0)) std::abort();
    }
    // Indices outside the table are refused, not used.
    items->getCapacity(0);
    items->getCapacity(count + 1);
    items->setCapacity(-1, 3);
    return 0;
}
