#pragma once
// What the player-state tests share: the fixtures folder of the player files, analytics on with a
// recording sender, and the settings the hero selection reads.

#include <string>
#include <vector>

#include "core/Config.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/EngineTest.h"
#include "framework/ParamCollection.h"
#include "services/AdsPlugin.h"
#include "tests/support/GameTest.h"

namespace game::testing_support {

class PlayerTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        useFolder("player");
        Config::shared()->params.set("useStatistic", "yes");
        AdsPlugin::shared()->use(AdsPlugin::Type::statistic, AdsPlugin::Service::amplitude);
        AdsPlugin::shared()->setStatisticSender(AdsPlugin::Service::amplitude,
                                                [this](const ParamCollection& e) { events.push_back(e.string()); });
    }

    static void useFolder(const std::string& folder) { engine::FileSystem::shared().setSearchPaths({folder}); }
    std::string storePath() const { return writable.path() + "/xmlfile_pugi.xml"; }

    // Every analytics event sent, in its line form ("count:30,event:SpentGold,where:shop").
    std::vector<std::string> events;
};

}  // namespace game::testing_support
