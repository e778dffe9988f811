/*
 * Tracks the running automatic player in one static pointer, kept by constructor and destructor,
 * and answers the board's autoPlayerRunning hook from it.
 */
#include "devtools/AutoPlayer.h"

#include "board/BoardHooks.h"

namespace game::testing {

AutoPlayer* AutoPlayer::instance = nullptr;

namespace {

[[maybe_unused]] const bool kRegistered =
    (BoardHooks::shared().autoPlayerRunning = [] { return AutoPlayer::getInstance() != nullptr; }, true);

}  // namespace

AutoPlayer* AutoPlayer::getInstance() { return instance; }

AutoPlayer::AutoPlayer() { instance = this; }

AutoPlayer::~AutoPlayer() {
    // An older player destroyed after a newer one took over leaves the newer in place.
    if (instance == this) instance = nullptr;
}

}  // namespace game::testing
