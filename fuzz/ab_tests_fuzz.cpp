// "ini/ab_tests.xml" ships with the game but is edited by hand, and the variant each player keeps is
// read back from the player's store. No file and no stored index may crash the draw, pick a variant
// outside its test, give a health rate that is no factor, or fill memory with rated levels; the same
// bytes read as a node file go through the A/B filter without a crash.

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <pugixml.hpp>

#include "app/ABTest.h"
#include "engine/files/FileSystem.h"
#include "fuzz/FuzzSupport.h"
#include "player/LevelDescriptor.h"
#include "player/UserData.h"

namespace {

std::string& testsPath() {
    static std::string path;
    return path;
}

size_t variantsOf(const pugi::xml_node& test) {
    size_t n = 0;
    for (pugi::xml_node v = test.first_child(); v; v = v.next_sibling())
        if (v.type() == pugi::node_element) ++n;
    return n;
}

// Each used index is a position among the variants of an element of its test's name (a test named
// twice takes the last one that has variants).
void checkVariants(const pugi::xml_document& doc) {
    for (const auto& [name, index] : game::ABTest::shared()->getVariants()) {
        bool within = false;
        for (pugi::xml_node test = doc.document_element().child(name.c_str()); test;
             test = test.next_sibling(name.c_str()))
            within = within || (index >= 0 && static_cast<size_t>(index) < variantsOf(test));
        if (!within) std::abort();
    }
}

void checkRates() {
    const game::ABTestLevelHpRate& rates = game::ABTest::shared()->getLevelHpRate();
    for (const char* level : {"1", "2", "3", "1_1", "2_hard"}) {
        const float rate = rates.getRate(game::LevelDescriptor(level, game::LevelDescriptor::OneBased |
                                                                          game::LevelDescriptor::ModeLast, '_'));
        if (!std::isfinite(rate) || rate <= 0) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    const std::string root = fuzz::scratchDir("ab_tests");
    engine::FileSystem::shared().createDirectory(root + "/ini");
    engine::FileSystem::shared().setResourceRoot(root);
    engine::FileSystem::shared().setWritableDirectory(root);
    engine::FileSystem::shared().setMissingFileNotice(false);
    testsPath() = root + "/ini/ab_tests.xml";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(testsPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    // The store starts empty for each input, so it does not grow with every name the fuzzer invents.
    game::UserData* store = game::UserData::shared();
    store->loadText("");
    pugi::xml_document doc;
    doc.load_buffer(data, size);

    game::ABTest* ab = game::ABTest::shared();
    ab->regenerate();
    checkVariants(doc);
    // Stored indices of any size and sign.
    const int extremes[] = {INT_MIN, -7, -1, 0, 5, INT_MAX};
    int k = 0;
    for (const auto& [name, index] : ab->getVariants())
        store->write<int>(game::ABTest::storeKey(name), extremes[(index + k++) % 6]);
    ab->generate(false);
    checkVariants(doc);
    checkRates();
    (void)ab->getValues();

    // The same bytes as a node file: every element is asked and filtered.
    for (pugi::xml_node e = doc.document_element(); e; e = e.first_child()) (void)ab->isCorrectXmlNode(e);
    ab->prepare(doc.document_element());
    for (pugi::xml_node e = doc.document_element().first_child(); e; e = e.first_child())
        if (e.type() == pugi::node_element && e.attribute("abtests")) std::abort();
    return 0;
}
