// "ini/tutorial/tutorials.xml" is game content edited by hand. No table may crash the tutorial
// manager, and what it keeps must keep its promises: every allowed count is even (a request and a
// close count one each), and requesting and closing tutorials never lowers a show counter.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "battle/TutorialManager.h"
#include "engine/files/FileSystem.h"
#include "fuzz/FuzzSupport.h"
#include "framework/XmlLoader.h"
#include "player/UserData.h"

namespace {

std::string& tablePath() {
    static std::string path;
    return path;
}

// Closes what is open and lets a pending delayed opening happen (then closes it too).
void settle(game::TutorialManager* manager) {
    if (!manager->getPending().empty()) manager->delayedOpenTimer(0, manager->getPending());
    if (game::Tutorial* open = manager->getCurrent()) manager->close(open);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    const std::string root = fuzz::scratchDir("tutorials");
    engine::FileSystem::shared().setWritableDirectory(fuzz::scratchDir("tutorials_store"));
    engine::FileSystem::shared().createDirectory(root + "/ini");
    engine::FileSystem::shared().createDirectory(root + "/ini/tutorial");
    engine::FileSystem::shared().setResourceRoot(root);
    engine::FileSystem::shared().setMissingFileNotice(false);
    tablePath() = root + "/ini/tutorial/tutorials.xml";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(tablePath(), data, size);
    game::xmlLoader::purgeDocumentCache();
    game::TutorialManager* manager = game::TutorialManager::shared();
    manager->setEnabled(true);
    manager->load();
    const std::map<std::string, game::TutorialManager::TutorialInfo> list = manager->getList();
    for (const auto& [name, info] : list) {
        if (info.count % 2 != 0) std::abort();
        const int before = game::TutorialManager::counter(name);
        manager->open(name, false);
        settle(manager);
        // The table's own events, by the names it gives its tutorials.
        manager->dispatch(name);
        settle(manager);
        if (game::TutorialManager::counter(name) < before) std::abort();
    }
    return 0;
}
