#pragma once
// The automatic player of the developer tools: while one exists it plays the game in the player's
// place, and the game skips what would wait for a person (the battle's popup of new towers). At most
// one runs; this build starts none by itself. Engine thread only.

namespace game::testing {

class AutoPlayer {
public:
    // The running automatic player, or null.
    static AutoPlayer* getInstance();

    // It runs from construction to destruction; a second one while one runs replaces it.
    AutoPlayer();
    ~AutoPlayer();
    AutoPlayer(const AutoPlayer&) = delete;
    AutoPlayer& operator=(const AutoPlayer&) = delete;

private:
    static AutoPlayer* instance;
};

}  // namespace game::testing
