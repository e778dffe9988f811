#pragma once
// Sound events.
//
//   <playsound sound="audio/sound/horn.mp3" predelay="1" looped="yes" duration="2"/>
//   <playsound sound="##music_map##" as_music="yes" looped="yes"/>
//   <playsound_random><id sound="audio/sound/a.mp3"/><id sound="audio/sound/b.mp3"/></playsound_random>
//
// "playsound" plays after "predelay" seconds (at once for 0); running it again while its play is
// still due schedules nothing more. A looped effect stops "duration" seconds after it started
// (looped music keeps playing). The event holds itself until each scheduled step has run, so a
// window that closes meanwhile does not pull it away.

#include <string>
#include <vector>

#include "framework/EventBase.h"

namespace game {

class EventPlaySound : public EventBase {
public:
    TDG_CREATE_FUNC(EventPlaySound)
    EventPlaySound() = default;

    void execute(NodeExt* owner) override;
    // "sound", "looped", "panoram", "predelay", "duration", "as_music".
    void setParam(const std::string& name, const std::string& value) override;
    // "sound", "looped" (yes or no), and "panoram", "predelay", "duration" with two decimals.
    std::string getParam(const std::string& name) override;

private:
    std::string playKey() const;
    std::string stopKey() const;
    void play();
    void stop();

    std::string sound;
    bool looped = false;
    float panoram = 0;
    float predelay = 0;
    float duration = 0;
    bool asMusic = false;
    int effectId = -1;
};

// Plays one file of its list, picked at random, at once; takes no target and no parameters. The
// effect's id is kept, so the stop step can end it.
class EventPlaySoundRandom : public EventBase {
public:
    TDG_CREATE_FUNC(EventPlaySoundRandom)
    EventPlaySoundRandom() = default;

    void execute(NodeExt* owner) override;
    // Stops the effect the last execute started, if any.
    void stop();
    // Every attribute is ignored.
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override;
    // "id" elements with a "sound" attribute; empty ones are skipped.
    void loadXmlEntity(const std::string& tag, const pugi::xml_node& xml) override;

private:
    std::vector<std::string> sounds;
    int effectId = -1;
};

}  // namespace game
