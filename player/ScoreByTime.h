#pragma once
// Fuel regeneration: one unit every `delay` seconds up to a maximum, also while the game is closed.
// The countdown to the next unit is the score counter's resource Time, so every screen that shows
// the timer listens to that resource; the wall-clock stamp "score_timer" in the user data lets the
// next start (or return to the foreground) credit the time spent outside the game. It also counts
// the player's total play time.
//
// Engine thread only: the one-second step runs on the engine's scheduler for the whole process,
// independent of scenes.

#include "core/Singlton.h"
#include "engine/base/Object.h"

namespace game {

class ScoreByTime : public Singlton<ScoreByTime>, public engine::Object {
public:
    // Reads "ini/fuel.xml", the play time and the maximum's override, schedules the step every 1.0 s
    // under "scorebytime" and credits the time since the last stamp.
    void onCreate() override;
    ~ScoreByTime() override;
    virtual int getTotalGameTime() { return totalGameTime; }

    // The once-a-second step: a full tank keeps the countdown at its start; otherwise one second
    // comes off the countdown per call (a longer frame leaves the rest for later calls).
    void update(float dt);
    // Listener of Time: every full delay the countdown has run below 0 becomes one unit of fuel, up
    // to the maximum, and the countdown starts again with the rest taken off.
    void changeTime(int t);
    // Stamps the wall clock and the play time into the user data (the file is written by the next
    // UserData::save).
    void savetime();
    // Takes the time since the last stamp off the countdown; a first start fills the tank.
    void checktime();
    // Reads the maximum's override again, after other code changed it.
    void checkMaxValue();
    int getMaxFuel() const { return maxFuel; }
    int getDelay() const { return delay; }

protected:
    friend class Singlton<ScoreByTime>;
    // Subscribes changeTime to the countdown.
    ScoreByTime();

private:
    float tick = 0;
    int delay = 60;
    int maxFuel = 10;
    int totalGameTime = 0;
};

}  // namespace game
