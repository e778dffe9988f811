// "ini/bonusitems.xml" numbers the bonus items: each element's name is an item, its "default" the
// item's index, which the player's stocks are stored under. The user data reads the file into a
// name index once. No file may crash it, every name reads back the index the file gives it (the last
// element of a name wins), and stocks kept under any index stay at 0 or above.
//
// A fresh facade per input reads the file again. The battle's bonus-item box reads the same file into
// its names by index: an element whose "default" is out of range or taken is left out, so every name
// it keeps stands at its own number.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "battle/BoxMenu.h"
#include "engine/files/FileSystem.h"
#include "fuzz/FuzzSupport.h"
#include "player/UserData.h"

namespace {

// A facade of its own: the game's one facade reads the file only once.
struct Facade : game::UserData {};

std::string& itemsPath() {
    static std::string path;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    const std::string root = fuzz::scratchDir("bonus_index");
    auto& fs = engine::FileSystem::shared();
    fs.setResourceRoot(root);
    fs.setWritableDirectory(fuzz::scratchDir("bonus_index_store"));
    fs.setMissingFileNotice(false);
    fs.createDirectory(root + "/ini");
    itemsPath() = root + "/ini/bonusitems.xml";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(itemsPath(), data, size);
    // What the index must hold, for a file that parses; of one cut short the loader keeps what it
    // read, which is only checked for not crashing.
    pugi::xml_document doc;
    const bool parses = doc.load_buffer(data, size);
    std::map<std::string, int> expected;
    for (pugi::xml_node item = doc.document_element().first_child(); item; item = item.next_sibling())
        if (item.type() == pugi::node_element) expected[item.name()] = item.attribute("default").as_int(0);

    Facade store;
    // Every name is looked up; the reverse lookup, which reads the file again, and the stocks for
    // the first few.
    size_t checked = 0;
    for (const auto& [name, index] : expected) {
        if (store.bonusitem_name_to_index(name) != index && parses) std::abort();
        if (++checked > 8) continue;
        if (index != 0 && store.bonusitem_index_to_name(index).empty() && parses) std::abort();
        store.bonusitem_add(name, INT_MAX);
        store.bonusitem_add(name, INT_MAX);
        store.bonusitem_sub(name, INT_MIN);
        if (store.bonusitem_count(name) < 0) std::abort();
        store.bonusitem_sub(name, INT_MAX);
        store.bonusitem_sub(name, INT_MAX);
        if (store.bonusitem_count(name) != 0) std::abort();
    }
    if (store.bonusitem_name_to_index("no such item") != 0) std::abort();  // no element has that name

    // No box file: a box of no items, and its names by the table.
    game::IntrusivePtr<game::BoxMenu> box = game::BoxMenu::create(nullptr, "ini/gamescene/boxmenu.xml");
    if (!box) std::abort();
    const std::vector<std::string>& names = box->getItemNames();
    size_t elements = 0;
    for (pugi::xml_node item = doc.document_element().first_child(); item; item = item.next_sibling())
        if (item.type() == pugi::node_element) ++elements;
    if (parses && names.size() != elements) std::abort();
    for (size_t i = 0; i < names.size() && parses; ++i) {
        if (names[i].empty()) continue;
        bool found = false;
        for (pugi::xml_node item = doc.document_element().child(names[i].c_str()); item && !found;
             item = item.next_sibling(names[i].c_str()))
            found = item.attribute("default").as_string() == std::to_string(i + 1);
        if (!found) std::abort();
    }
    if (box->createItem(engine::Vec2(1, 1))) std::abort();
    box->close();
    box->cleanup();
    return 0;
}
