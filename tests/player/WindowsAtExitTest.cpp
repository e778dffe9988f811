// Windows still held when the process exits. Static objects are destroyed in the reverse order of
// their construction, so a holder made before main goes after every process-wide instance the game
// made since: the windows' destructors must not reach the score counter or the ads service then.

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "core/IntrusivePtr.h"
#include "player/ScoreCounter.h"
#include "player/WindowMine.h"
#include "player/WindowUpgradeBonuses.h"
#include "services/AdsPlugin.h"
#include "widgets/ScoreLayer.h"
#include "tests/support/ControllerTest.h"

namespace game {
namespace {

// Made before main: destroyed after the game's instances.
std::vector<IntrusivePtr<engine::Node>> g_heldPastExit;

class WindowsAtExit : public testing_support::ControllerTest {};

TEST_F(WindowsAtExit, WindowsHeldPastTheEndOfMainLeaveQuietly) {
    started();
    ASSERT_TRUE(ScoreCounter::isLive());
    ASSERT_TRUE(AdsPlugin::isLive());
    EXPECT_EXIT(
        {
            g_heldPastExit.push_back(WindowUpgradeBonuses::create());
            g_heldPastExit.push_back(WindowMine::create());
            g_heldPastExit.push_back(ScoreLayer::create());
            for (const auto& node : g_heldPastExit)
                if (!node) std::exit(2);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace game
