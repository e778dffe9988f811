/*
 * Plugs the tester into the controller through three callbacks, with which the controller can
 * start a script, check the launch arguments or reset the user. A script path from either source
 * ends in start(), which looks it up and logs.
 */
#include "devtools/Tester.h"

#include "core/AppArguments.h"
#include "devtools/TestCommands.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "player/BaseController.h"

namespace game::testing {

namespace {

// Runs during static initialisation: the comma expression sets the callbacks, then yields true.
[[maybe_unused]] const bool kRegistered =
    (BaseController::screens().startTester = [](const std::string& path) { Tester::shared()->start(path); },
     BaseController::screens().checkTesterLaunch = [] { return Tester::shared()->checkLaunch(); },
     BaseController::screens().runNewUserCommand = [] { CommandNewUser().execute(); }, true);

}  // namespace

bool Tester::checkLaunch() {
    if (!AppArguments::inst.has("-scenario")) return false;
    start(AppArguments::inst.get("-scenario"));
    return true;
}

void Tester::start(const std::string& path) {
    if (!engine::FileSystem::shared().exists(path)) {
        engine::logAt(engine::LogLevel::Warn, "tester", "%s: no such test script", path.c_str());
        return;
    }
    engine::logAt(engine::LogLevel::Warn, "tester", "%s: the scenario harness is not available; the script does not run",
                  path.c_str());
}

}  // namespace game::testing
