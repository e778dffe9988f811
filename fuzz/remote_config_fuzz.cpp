// Remote configuration values come from a server at run time. No value may crash the A/B service or
// throw out of it (a member of an unexpected type reads as absent), and no remote health rate may be
// a number that is no factor or rate more levels than the service allows.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/ABTest.h"
#include "core/Singlton.h"
#include "engine/files/FileSystem.h"
#include "fuzz/FuzzSupport.h"
#include "player/LevelDescriptor.h"
#include "player/UserData.h"
#include "services/Firebase.h"
#include "services/Utils.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    const std::string root = fuzz::scratchDir("remote_config");
    engine::FileSystem::shared().setResourceRoot(root);
    engine::FileSystem::shared().setWritableDirectory(root);
    engine::FileSystem::shared().setMissingFileNotice(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The first line names the remote key (an A/B key when it is empty), the rest is its value; the
    // value is also offered whole under a key of this build's version.
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t newline = input.find('\n');
    const std::string key = newline == std::string::npos ? std::string() : input.substr(0, newline);
    const std::string value = newline == std::string::npos ? input : input.substr(newline + 1);
    game::UserData::shared()->write_string(game::ABTest::kRemoteConfigKey, "");
    game::UserData::shared()->write_string("source_network", size % 2 ? "ads" : "");

    // A fresh service for each input, so remote values do not pile up over the run.
    game::resetSingletons();
    game::ABTest* ab = game::ABTest::shared();
    game::firebase::remoteConfigSetValue.pushevent(key.empty() ? std::string("ABTestFuzz1") : key, value);
    game::firebase::remoteConfigSetValue.pushevent(std::string("ABTestWhole") + std::to_string(game::Utils::getAppVersionCode()),
                                                   input);
    try {
        game::firebase::remoteConfigFinished.pushevent();
    } catch (...) {
        std::abort();
    }
    const game::ABTestLevelHpRate& rates = ab->getLevelHpRate();
    for (const char* level : {"1", "2", "9", "1_1", "3_hard"}) {
        const float rate = rates.getRate(game::LevelDescriptor(level, game::LevelDescriptor::OneBased |
                                                                          game::LevelDescriptor::ModeLast, '_'));
        if (!std::isfinite(rate) || rate <= 0) std::abort();
    }
    (void)ab->getValues();
    return 0;
}
