#include "units/UnitHomebase.h"

#include <climits>
#include <cmath>

#include "core/LogOnce.h"
#include "units/UnitBoard.h"

namespace game {

namespace {

// The current death's health, high enough that no hit in the death state brings it to 0 again.
constexpr float kDeadHealth = 99999;

}  // namespace

bool UnitHomebase::init(UnitBoard* board, const std::string& path) {
    if (board && board->autoPlayerRunning()) frozen = true;
    return Unit::init(board, path);
}

void UnitHomebase::setGameBoard(UnitBoard* board) {
    Unit::setGameBoard(board);
    if (!board) return;
    // A base built without a board (from a level file) learns here whether the automatic player runs.
    if (board->autoPlayerRunning()) frozen = true;
    board->setWaitAfterLose(true);
    startHealth = shownHealth = board->getStartHealth();
}

void UnitHomebase::setCurrentHealth(float value) {
    if (frozen || dead) return;
    Unit::setCurrentHealth(value);
    UnitBoard* board = getGameBoard();
    if (!board) return;
    // As the unit keeps it (a health that is no number counts as 0).
    const float current = getCurrentHealth();
    const float maximum = getHealth();
    int shown = 0;
    if (!(maximum > 0)) {
        // No maximum to take a share of: alive shows the whole start health.
        log_once("home base '%s': its health maximum %g is not above 0; it shows %s", name().c_str(),
                 static_cast<double>(maximum), current > 0 ? "the start health" : "0");
        shown = current > 0 ? startHealth : 0;
    } else {
        const double share = std::ceil(static_cast<double>(current) / maximum * startHealth);
        shown = share >= INT_MAX ? INT_MAX : share <= INT_MIN ? INT_MIN : static_cast<int>(share);
    }
    if (shown == shownHealth) return;
    shownHealth = shown;
    board->setHealth(shown);
}

void UnitHomebase::on_die() {
    Unit::on_die();
    Unit::setCurrentHealth(kDeadHealth);
    if (UnitBoard* board = getGameBoard()) board->setHealth(0);
    dead = true;
}

void UnitHomebase::on_die_finish() {
    IntrusivePtr<Unit> keep(this);
    if (UnitBoard* board = getGameBoard()) board->setWaitAfterLose(false);
    runEvent("on_die_finish");
}

}  // namespace game
