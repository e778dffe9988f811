#pragma once
// What the board asks of the subsystems above it: the developer tools' gameplay bot, the loading
// scene's resources, the league's blessed hero and its record of the player's time, the battle
// scene's booking of a finished level, whether the automatic player runs. board/ names no header
// above it; each subsystem fills its entry as the library loads (a registration in its own source). Until an entry is filled its default below holds.

#include <functional>
#include <memory>
#include <string>

#include "board/FinishLevelParams.h"

namespace game {

class GameBoard;

// A bot that plays a board: advanced by the board's frame step while it runs.
class BoardBot {
public:
    virtual ~BoardBot() = default;
    virtual void update(float dt) = 0;
};

struct BoardHooks {
    // AutoGameplay(board), the gameplay bot of the developer tools. Unfilled, runAutoGameplay starts
    // no bot (logged once).
    std::function<std::shared_ptr<BoardBot>(GameBoard* board)> createAutoGameplay;
    // LoadLevelScene::loadInGameResources(name) while the loading scene exists, before a creep is
    // built. Unfilled, nothing is loaded ahead.
    std::function<void(const std::string& unitName)> loadInGameResources;
    // ControllerLeague::getBlessedHeroIndex(): the number (from 1) of the league's blessed hero.
    // Unfilled, no hero is blessed (0).
    std::function<int()> blessedHeroIndex;
    // ControllerLeague::recordPlayerTime(seconds, overwrite) at the end of a league level. Unfilled,
    // the time is not recorded (logged once).
    std::function<void(int seconds, bool overwrite)> recordLeagueTime;
    // GameScene::onLevelFinished(result) of the board's battle scene: the level's rewards and stars
    // are booked there, before the board opens the result window. Unfilled (no battle scene), nothing
    // is booked.
    std::function<void(GameBoard* board, const FinishLevelParams& result)> levelFinished;
    // Whether the automatic player of the developer tools runs (AutoPlayer::getInstance() is not
    // null). Unfilled, none runs.
    std::function<bool()> autoPlayerRunning;

    static BoardHooks& shared();
};

}  // namespace game
