#pragma once
// The bot that plays a running battle: once a second of game time it calls the next wave early,
// builds a tower, or improves one, spending the battle money as a player would. The board advances
// it while it is attached (GameBoard::runAutoGameplay), with the game-time step.
//
// It acts on the board's battlefield layer (GameLayer): the wave icon of its interface, its open
// tower places and its "base_point" decorations. On a board shown by another layer, or by none, it
// counts its seconds and improves nothing it cannot find.
//
// Towers are chosen by the weights of "ini/gamescene/autoplay.xml" among the towers the player has
// equipped, never the same name twice in a row, and built on the free place nearest to a base point
// drawn at random. Each tower it knows gets one improvement per cycle: its next level, else a raise
// of one of its first two skills. Every draw comes from the engine's random source, which the
// application seeds at launch (the host's seed when given), so a battle plays the same each time.
// Engine thread only.

#include <list>
#include <map>
#include <string>

#include "board/BoardHooks.h"
#include "core/IntrusivePtr.h"

namespace game {

class GameBoard;
class GameLayer;
class Unit;

class AutoGameplay : public BoardBot {
public:
    static constexpr const char* kWeightsFile = "ini/gamescene/autoplay.xml";
    // Draws of the next tower per build at most: weights that name no other equipped tower than
    // the last one built give up for this second.
    static constexpr int kMaxTowerDraws = 100;

    // Keeps the board, reads the weights and takes the towers that already stand on the board as
    // the first to improve.
    explicit AutoGameplay(GameBoard* board);

    // The weights of the file: every child of "towers" (any tag) by its "name" and "weight" (a name
    // given twice keeps the later weight). A missing or broken file, or one without "towers", leaves
    // none (logged), and the bot builds nothing.
    void load();
    // Game seconds gather; each whole second acts once: a wave, else a tower, else an improvement.
    void update(float dt) override;

    // Presses the interface's next-wave icon before the game starts, or once 40 % of its countdown
    // has passed; false when it did not.
    bool startWave();
    // Builds the chosen tower when the battle money pays for it; false when it did not build.
    bool buildRandomTower();
    // One improvement of a tower of the cycle when affordable. Always false.
    bool upgradeRandomTower();

    float getTimer() const { return timer; }
    // The number of actions tried so far (one per gathered second).
    int getActions() const { return actions; }
    const std::string& getNextTower() const { return nextTower; }
    const std::string& getLastTower() const { return lastTower; }
    const std::map<std::string, int>& getWeights() const { return weights; }
    const std::list<IntrusivePtr<Unit>>& getPending() const { return pending; }
    const std::list<IntrusivePtr<Unit>>& getImproved() const { return improved; }

private:
    // The board's layer when it is the battlefield layer.
    GameLayer* field() const;
    // Whether the tower is still one of the board's units.
    bool onBoard(const Unit* tower) const;
    // The tower leaves the cycle's list of towers to improve, every entry of it.
    void dropPending(const Unit* tower);

    GameBoard* board;
    float timer = 0;
    std::string nextTower;
    std::string lastTower;
    std::list<IntrusivePtr<Unit>> pending;
    std::list<IntrusivePtr<Unit>> improved;
    std::map<std::string, int> weights;
    int actions = 0;
};

// A name drawn by its weight, the names taken in ascending order: the only name of a single entry;
// no name (empty) for no entry, and when the weights sum to 0. A negative weight counts as 0.
std::string generate_random_item(const std::map<std::string, int>& items);

}  // namespace game
