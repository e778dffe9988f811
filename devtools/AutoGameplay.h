#pragma once
// The bot that plays a running battle: once a second of game time it calls the next wave early,
// builds a tower, or improves one, spending the battle money as a player would. The board advances
// it while it is attached (GameBoard::runAutoGameplay), with the game-time step.
//
// Here the cadence and the towers to improve: the wave icon and the tower places it acts on belong
// to the battlefield layer, and without them an action finds nothing to do.

#include <list>
#include <map>
#include <string>

#include "board/BoardHooks.h"
#include "core/IntrusivePtr.h"

namespace game {

class GameBoard;
class Unit;

class AutoGameplay : public BoardBot {
public:
    // Keeps the board, reads the weights of "ini/gamescene/autoplay.xml" and takes the towers that
    // already stand on the board as the first to improve.
    explicit AutoGameplay(GameBoard* board);

    void load();
    // Game seconds gather; each whole second acts once: a wave, else a tower, else an improvement.
    void update(float dt) override;

    bool startWave();
    bool buildRandomTower();
    bool upgradeRandomTower();

    float getTimer() const { return timer; }
    // The number of actions tried so far (one per gathered second).
    int getActions() const { return actions; }
    const std::map<std::string, int>& getWeights() const { return weights; }
    const std::list<IntrusivePtr<Unit>>& getPending() const { return pending; }

private:
    GameBoard* board;
    float timer = 0;
    std::string nextTower;
    std::string lastTower;
    std::list<IntrusivePtr<Unit>> pending;
    std::list<IntrusivePtr<Unit>> improved;
    std::map<std::string, int> weights;
    int actions = 0;
};

// A name drawn by its weight (names in ascending order); the first name when the weights sum to 0,
// the only name of a single entry, an empty name for no entry.
std::string generate_random_item(const std::map<std::string, int>& items);

}  // namespace game
