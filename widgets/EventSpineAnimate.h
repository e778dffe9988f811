#pragma once
// Drives a skeletal animation node (`SpineNode`) from an event list:
//   <spineAnimate target="hero" play="attack" loop="no" next="idle" nextLoop="yes" mixTime="0.1"/>
//   <spineReset target="hero"/>
//
// "track" is 0 unless given. With "mixTime" (>= 0) the change from the track's current animation to
// "play" is blended over that time; "nextMixTime" does the same from "play" (or the current one) to
// "next". A node whose files are not loaded yet takes "play" and "next" as its properties spinePlay
// and spineNext, which it applies once it is loaded. Targets that are not skeleton nodes are left
// alone.

#include <string>

#include "framework/EventBase.h"

namespace game {

class EventSpineAnimate : public EventBase {
public:
    TDG_CREATE_FUNC(EventSpineAnimate)
    EventSpineAnimate() = default;

    void execute(NodeExt* owner) override;
    // "play", "next", "loop", "nextLoop", "track", "mixTime", "nextMixTime", "timeScale", "nextDelay".
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override;

private:
    std::string play;
    std::string next;
    bool loop = true;
    bool nextLoop = false;
    int track = 0;
    float mixTime = -1;
    float nextMixTime = -1;
    float timeScale = 1;
    float nextDelay = 0;
};

// Back to the setup pose, every track cleared.
class EventSpineReset : public EventBase {
public:
    TDG_CREATE_FUNC(EventSpineReset)
    EventSpineReset() = default;

    void execute(NodeExt* owner) override;
    std::string getParam(const std::string& name) override;
};

}  // namespace game
