#pragma once
// The game's single entry point for sound: one music track and any number of effects, played
// through the engine's audio backend.
//
// On top of the backend it adds macro names for sound files ("##sound_button##"), a limit on how
// many plays of one file may overlap, a volume factor per file, and switches and volumes for music
// and effects whose storage belongs to the application: it reads and writes them only through the
// eight hooks below, which the application installs before the first shared() call.
//
// Settings: "audio_limit_one_sound" (default 1), "audio_limit_sound_<base name>" and
// "audio_volume_sound_<base name>", where the base name of "audio/sound/Click_2.mp3" is "Click_2".
//
// Engine thread only; finish callbacks arrive on it through the backend.

#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/Singlton.h"

namespace game {

// Storage of the switches and volumes, owned by the application. Empty until installed; an empty
// getter reads as true (switches), 1.0 (effects volume) or 0.3 (music volume), an empty setter is
// not called.
extern std::function<bool()> getIsSoundEnabled;
extern std::function<bool()> getIsMusicEnabled;
extern std::function<void(bool)> setSoundEnabled;
extern std::function<void(bool)> setMusicEnabled;
extern std::function<float()> loadSoundVolume;
extern std::function<float()> loadMusicVolume;
extern std::function<void(float)> saveSoundVolume;
extern std::function<void(float)> saveMusicVolume;

class AudioEngine : public Singlton<AudioEngine> {
public:
    static constexpr int kInvalidId = -1;

    virtual ~AudioEngine() = default;

    // Each replaces the hook it names.
    static void callback_isSoundEnabled(std::function<bool()> fn);
    static void callback_isMusicEnabled(std::function<bool()> fn);
    static void callback_setSoundEnabled(std::function<void(bool)> fn);
    static void callback_setMusicEnabled(std::function<void(bool)> fn);
    static void callback_getSoundVolume(std::function<float()> fn);
    static void callback_getMusicVolume(std::function<float()> fn);
    static void callback_setSoundVolume(std::function<void(float)> fn);
    static void callback_setMusicVolume(std::function<void(float)> fn);

    // Reads the stored switches and volumes through the hooks and the default limit from the
    // settings.
    void onCreate() override;

    // The switch is stored through its hook, and the stored volume is written back and applied to
    // what plays (0 while off). Switched-off music keeps running silently.
    void soundEnabled(bool on);
    void musicEnabled(bool on);
    // The hooks' answers, not the fields.
    bool isSoundEnabled() const;
    bool isMusicEnabled() const;
    float getSoundVolume() const;
    float getMusicVolume() const;
    // Stores the volume and applies it to what plays (0 while the switch is off).
    void setSoundVolume(float volume);
    void setMusicVolume(float volume);

    // The name is macro-expanded. Asking for the track that is already playing changes nothing; a
    // stopped or finished track plays again. A missing file keeps the old track playing.
    void playMusic(const std::string& name, bool loop = true);
    // currentMusic stays as it was.
    void stopMusic();

    // The engine id, or kInvalidId when the file is missing or (for a non-looping play) the file
    // already plays as often as its limit allows. Looping plays are not counted. The volume argument
    // has no effect: the stored effects volume times the file's factor is used.
    int playEffect(const std::string& name, bool loop = false, float volume = 0);
    int playEffect2(const std::string& name) { return playEffect(name, false, 0); }
    // A stopped effect gives its slot back, so a limited sound can play again.
    void stopEffect(int id);
    void pauseEffect(int id);
    void resumeEffect(int id);
    void stopAllEffects();
    // Pause or resume everything but the music.
    void pauseAllEffects();
    void resumeAllEffects();
    // Pause or resume everything, the music included (background, full-screen video ads).
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

    // Whether a non-looping play of the file (a full path) may start now.
    bool isCanPlay(const std::string& path);
    // The file's volume factor, from the settings once per path.
    float getIndividualVolume(const std::string& path);

    const std::string& getCurrentMusic() const { return currentMusic; }
    int getMusicId() const { return musicId; }

    // "audio/sound/Click_2.mp3" -> "Click_2".
    static std::string baseName(const std::string& path);

private:
    friend class Singlton<AudioEngine>;
    AudioEngine() = default;

    float effectsVolume() const;
    float musicVolume() const;
    // Forgets a counted play: its slot in playingCount (never below 0) and its entry in countedPaths.
    void releaseSlot(int id);

    std::string currentMusic;
    bool soundSwitch = true;
    bool musicSwitch = true;
    std::set<int> effects;
    std::map<std::string, int> playingCount;
    std::map<std::string, bool> existsCache;
    int limitOneSound = 1;
    int musicId = kInvalidId;
    std::map<std::string, float> volumeCache;
    // Id -> full path of every non-looping effect that holds a slot in playingCount.
    std::map<int, std::string> countedPaths;
};

}  // namespace game
