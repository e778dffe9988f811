// The game data "data/data.xml" is read into the metagame's static store. Whatever the text, reading
// must not crash, and what was read must write out as a text that reads back to the same store.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/scene/Runtime.h"
#include "fuzz/FuzzSupport.h"
#include "player/mg/DataStorage.h"

namespace {

std::string storeText() {
    pugi::xml_document doc;
    game::mg::DataStorage::shared()->serialize_xml(doc.append_child("data"));
    std::ostringstream out;
    doc.save(out, " ", pugi::format_default | pugi::format_no_declaration);
    return out.str();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    game::mg::DataStorage* store = game::mg::DataStorage::shared();
    store->initialize_xml(std::string(reinterpret_cast<const char*>(bytes), size));
    for (const auto& [name, step] : store->bonus_upgrades) (void)step.get_description_value();
    // Every step of a path is a record of the store.
    std::set<const game::mg::DataBonusUpgrade*> steps;
    for (const auto& [name, step] : store->bonus_upgrades) steps.insert(&step);
    for (const auto& [name, path] : store->bonus_upgrade_levelses)
        for (const game::mg::DataBonusUpgrade* step : path.levels)
            if (!steps.count(step)) std::abort();
    const std::string first = storeText();
    store->initialize_xml(first);
    if (storeText() != first) std::abort();
    return 0;
}
