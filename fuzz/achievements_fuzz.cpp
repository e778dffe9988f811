// "ini/achievements.xml" is game content edited by hand, and every goal's progress comes from the
// player's store. No goal table may crash the tracker, and counting events must keep its promises:
// a goal counts only below its target, and the obtained callback comes once per goal.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Runtime.h"
#include "fuzz/FuzzSupport.h"
#include "player/Achievements.h"

namespace {

std::string& goalsPath() {
    static std::string path;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    const std::string root = fuzz::scratchDir("achievements");
    engine::FileSystem::shared().setWritableDirectory(fuzz::scratchDir("achievements_store"));
    engine::FileSystem::shared().createDirectory(root + "/ini");
    engine::FileSystem::shared().setResourceRoot(root);
    engine::FileSystem::shared().setMissingFileNotice(false);
    goalsPath() = root + "/ini/achievements.xml";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(goalsPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    game::Achievements* goals = game::Achievements::shared();
    goals->load();
    std::map<std::string, int> obtained;
    goals->setObtainedCallback([&](const std::string& name) { ++obtained[name]; });

    std::set<std::string> names;
    goals->fetch(names);
    for (const std::string& name : names) {
        const game::Achievements::Info before = goals->info(name);
        goals->process(before.event, 7);
        goals->process(before.event, 1 << 30);
        const game::Achievements::Info after = goals->info(name);
        if (after.event != before.event || after.value != before.value) std::abort();
        if (before.current >= before.value && after.current != before.current) std::abort();
        if (after.current < before.current) std::abort();
    }
    for (const auto& entry : obtained)
        if (entry.second != 1) std::abort();
    goals->setObtainedCallback(nullptr);
    return 0;
}
