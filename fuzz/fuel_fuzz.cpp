// "ini/fuel.xml" ships with the game but is edited by hand. No maximum or delay it gives (zero,
// negative, beyond a countdown's limit) may crash the fuel timer or make it recurse, and
// regeneration never fills the tank past its maximum.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Runtime.h"
#include "fuzz/FuzzSupport.h"
#include "player/ScoreByTime.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"

namespace {

using game::mg::Resource;

// A fuel timer of its own for each input; it stops listening when it goes.
struct Probe : game::ScoreByTime {};

std::string& fuelPath() {
    static std::string path;
    return path;
}

game::ScoreCounter* counter() { return game::ScoreCounter::shared(); }

// Regeneration may keep what the player had, or fill up to the maximum, never more.
void checkFuel(int before, int maxFuel) {
    if (counter()->getMoney(Resource::Fuel) > std::max(before, maxFuel)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    const std::string root = fuzz::scratchDir("fuel");
    engine::FileSystem::shared().createDirectory(root + "/ini");
    engine::FileSystem::shared().setResourceRoot(root);
    engine::FileSystem::shared().setWritableDirectory(root);
    fuelPath() = root + "/ini/fuel.xml";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(fuelPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    game::UserData::shared()->write_string("score_timer", size % 2 ? "" : "0-0-0-0");
    Probe timer;
    timer.onCreate();
    const int maxFuel = timer.getMaxFuel();
    for (int countdown : {0, -1, -880, 10001, INT_MIN + 1, INT_MAX, timer.getDelay()}) {
        const int before = counter()->getMoney(Resource::Fuel);
        counter()->setMoney(Resource::Time, countdown, true);
        checkFuel(before, maxFuel);
        const int again = counter()->getMoney(Resource::Fuel);
        timer.update(1.5f);
        checkFuel(again, maxFuel);
    }
    const int before = counter()->getMoney(Resource::Fuel);
    timer.checktime();
    checkFuel(before, maxFuel);
    return 0;
}
