// The audio wrapper over the silent backend: per-sound limits, volumes, the stored switches, music
// that never restarts itself but can be played again, and pausing effects apart from the music.

#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AudioEngine.h"
#include "core/AudioMenu.h"
#include "core/Config.h"
#include "engine/audio/AudioBackend.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/EngineTest.h"
#include "framework/Macros.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

using engine::AudioBackend;

// The second name extends the first, which lets the tests show that a setting for "Click" is
// matched against the whole base name and does not reach "Click_2".
constexpr char kClick[] = "audio/Click.mp3";
constexpr char kClick2[] = "audio/Click_2.mp3";
constexpr char kTheme[] = "audio/theme.mp3";
constexpr char kBattle[] = "audio/battle.mp3";

// What the application keeps: the switches and volumes behind the hooks.
struct Store {
    bool sound = true, music = true;
    // The same volumes as the engine falls back to without hooks, 1 for effects and 0.3 for music.
    float soundVolume = 1, musicVolume = 0.3f;
};

class AudioEngineTest : public testing_support::GameTest {
protected:
    // Installs hooks over `store`, sets the settings, then creates the engine (so onCreate sees both).
    AudioEngine* start(const std::map<std::string, std::string>& settings = {}) {
        // The lambdas capture the fixture, not the values, so a change a test makes in `store` is
        // what the next call of a hook returns, and a value the engine stores can be read there at
        // once.
        AudioEngine::callback_isSoundEnabled([this] { return store.sound; });
        AudioEngine::callback_isMusicEnabled([this] { return store.music; });
        AudioEngine::callback_setSoundEnabled([this](bool on) { store.sound = on; });
        AudioEngine::callback_setMusicEnabled([this](bool on) { store.music = on; });
        AudioEngine::callback_getSoundVolume([this] { return store.soundVolume; });
        AudioEngine::callback_getMusicVolume([this] { return store.musicVolume; });
        AudioEngine::callback_setSoundVolume([this](float v) { store.soundVolume = v; });
        AudioEngine::callback_setMusicVolume([this](float v) { store.musicVolume = v; });
        for (const auto& [key, value] : settings) Config::shared()->params.set(key, value);
        return AudioEngine::shared();
    }

    // The engine is asked to play short names, but the backend knows a file by its full path, so
    // durations have to be set under this form.
    static std::string full(const std::string& name) { return engine::FileSystem::shared().fullPath(name); }
    static AudioBackend& backend() { return AudioBackend::shared(); }
    // Counts over the backend's whole event list, so the results add up through a test and are not
    // counts since the previous call.
    static int countOps(const std::string& op) {
        int n = 0;
        for (const auto& e : backend().events()) n += e.op == op;
        return n;
    }

    Store store;
};

TEST_F(AudioEngineTest, OverlappingPlaysStopAtTheSoundsLimit) {
    struct Row {
        const char* what;
        std::map<std::string, std::string> settings;
        const char* file;
        bool loop;
        // `plays` is the number of attempts in a row and `started` how many of them return a valid
        // id.
        int plays;
        int started;
    };
    const std::vector<Row> rows = {
        {"default limit is one", {}, kClick, false, 3, 1},
        {"the default limit from the settings", {{"audio_limit_one_sound", "2"}}, kClick, false, 3, 2},
        {"a limit for the base name", {{"audio_limit_sound_Click", "3"}}, kClick, false, 4, 3},
        {"another sound's limit does not apply", {{"audio_limit_sound_Click", "3"}}, kClick2, false, 4, 1},
        {"looping plays are not limited", {}, kClick, true, 3, 3},
        {"a missing file never plays", {}, "audio/none.mp3", false, 2, 0},
    };
    AudioEngine* audio = start();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // The settings are shared by all rows, so they are emptied first; otherwise a limit from
        // one row would still apply in the next.
        Config::shared()->params = ParamCollection();
        for (const auto& [key, value] : row.settings) Config::shared()->params.set(key, value);
        audio->onCreate();  // rereads the default limit
        int started = 0;
        // No time passes between the attempts, so accepted plays overlap. With a limit of 2, three
        // attempts add 1, 1 and 0.
        for (int i = 0; i < row.plays; ++i) started += audio->playEffect(row.file, row.loop) != AudioEngine::kInvalidId;
        EXPECT_EQ(started, row.started);
        // Gives the slots back before the next row, which may use the same file on the same
        // engine.
        audio->stopAllEffects();
    }
}

TEST_F(AudioEngineTest, ASlotComesBackWhenThePlayEndsOrIsStopped) {
    AudioEngine* audio = start();
    // Without a known length the play would not end at a chosen moment; with 0.5 s, advancing the
    // host by 0.5 takes it exactly to its end.
    backend().setDurationFor(full(kClick), 0.5);

    int first = audio->playEffect(kClick);
    ASSERT_NE(first, AudioEngine::kInvalidId);
    // With no settings the limit is one, so a second play is refused while the first still runs.
    EXPECT_EQ(audio->playEffect(kClick), AudioEngine::kInvalidId);
    host.advance(0.5);
    // The backend answers Error for a play that is over, so here the value marks a normal end and
    // not a failed start.
    EXPECT_EQ(backend().state(first), AudioBackend::State::Error) << "ended by itself";
    int second = audio->playEffect(kClick);
    EXPECT_NE(second, AudioEngine::kInvalidId) << "a natural end gives the slot back";

    audio->stopEffect(second);
    EXPECT_NE(audio->playEffect(kClick), AudioEngine::kInvalidId) << "so does a stop";
    audio->stopAllEffects();
    // This play is left running: it holds the only slot during the looping check below, which
    // depends on that.
    EXPECT_NE(audio->playEffect(kClick), AudioEngine::kInvalidId) << "and stopping them all";

    // A looping play holds no slot, so stopping one frees nothing that a counted play holds.
    int loop = audio->playEffect(kClick, true);
    audio->stopEffect(loop);
    // If stopping the loop had given back a slot, the count would be down to zero and this play
    // would start. The refusal shows that the counted play still holds its slot.
    EXPECT_EQ(audio->playEffect(kClick), AudioEngine::kInvalidId);
}

TEST_F(AudioEngineTest, EffectVolumeIsTheFilesFactorTimesTheStoredVolumeWhileOn) {
    struct Row {
        const char* file;
        bool on;
        float stored;
        float expected;
    };
    // Click and Click_2 have the factor 0.5, Tada none.
    const std::vector<Row> rows = {
        {kClick, true, 0.8f, 0.4f},
        {"audio/Tada.mp3", true, 0.8f, 0.8f},
        {kClick2, false, 0.8f, 0.0f},
    };
    // The factors are looked up by base name, without folder or extension, and each sound has its
    // own key.
    AudioEngine* audio = start({{"audio_volume_sound_Click", "0.5"}, {"audio_volume_sound_Click_2", "0.5"}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        store.soundVolume = row.stored;
        // The volume and the switch are set before the play, so the check below reads the volume
        // the effect starts with, not one that is corrected later.
        audio->soundEnabled(row.on);
        int id = audio->playEffect(row.file);
        // Switched-off sound does not refuse the play: it gets an id and runs at volume 0. Each
        // row uses another file, so the limit of one does not get in the way.
        ASSERT_NE(id, AudioEngine::kInvalidId);
        // Click gives 0.5 * 0.8 = 0.4, Tada has no factor and keeps 0.8, and Click_2 gives 0
        // because the switch is off, whatever its factor.
        EXPECT_FLOAT_EQ(backend().volume(id), row.expected);
    }
}

TEST_F(AudioEngineTest, SwitchesAreStoredThroughTheHooksAndSilenceWhatPlays) {
    // Must come before `start`, so that the engine already finds the music switched off when it is
    // created.
    store.music = false;
    AudioEngine* audio = start();
    EXPECT_FALSE(audio->isMusicEnabled());

    audio->playMusic(kTheme);
    // The id is kept for the whole test: the later volume checks on it show that switching and
    // setting the volume act on the running track and do not start another.
    const int music = audio->getMusicId();
    ASSERT_NE(music, AudioEngine::kInvalidId);
    EXPECT_FLOAT_EQ(backend().volume(music), 0) << "stored off at start: the track runs silently";
    EXPECT_EQ(backend().state(music), AudioBackend::State::Playing);

    audio->musicEnabled(true);
    EXPECT_TRUE(store.music);
    EXPECT_FLOAT_EQ(backend().volume(music), 0.3f);

    const int effect = audio->playEffect(kClick);
    audio->soundEnabled(false);
    EXPECT_FALSE(store.sound);
    EXPECT_FALSE(audio->isSoundEnabled());
    EXPECT_FLOAT_EQ(backend().volume(effect), 0);
    // While the sound is off a new volume is only stored; the running effect stays at 0 and picks
    // up 0.6 when the sound is switched on again.
    audio->setSoundVolume(0.6f);
    EXPECT_FLOAT_EQ(store.soundVolume, 0.6f);
    EXPECT_FLOAT_EQ(backend().volume(effect), 0) << "still off";
    audio->soundEnabled(true);
    EXPECT_FLOAT_EQ(backend().volume(effect), 0.6f);

    audio->setMusicVolume(0.9f);
    EXPECT_FLOAT_EQ(backend().volume(music), 0.9f);
    EXPECT_FLOAT_EQ(audio->getMusicVolume(), 0.9f);
}

TEST_F(AudioEngineTest, WithoutHooksTheSwitchesAreOnAndTheVolumesDefault) {
    // Takes the engine directly and not through `start`, which would install the hooks.
    AudioEngine* audio = AudioEngine::shared();
    EXPECT_TRUE(audio->isSoundEnabled());
    EXPECT_TRUE(audio->isMusicEnabled());
    audio->playMusic(kTheme);
    EXPECT_FLOAT_EQ(backend().volume(audio->getMusicId()), 0.3f);
    EXPECT_FLOAT_EQ(backend().volume(audio->playEffect(kClick)), 1.0f);
}

TEST_F(AudioEngineTest, MusicIsNotRestartedButStoppedOrEndedMusicPlaysAgain) {
    AudioEngine* audio = start();
    // The track is requested through a macro, and `getCurrentMusic` below returns the expanded
    // file name, not the text that was passed in.
    Macros::set("music_map", kTheme);

    audio->playMusic("##music_map##");
    const int first = audio->getMusicId();
    audio->playMusic("##music_map##");
    EXPECT_EQ(audio->getMusicId(), first);
    EXPECT_EQ(countOps("play"), 1) << "the same track again is not restarted";

    audio->stopMusic();
    // The name outlives the stop, so the name alone cannot decide whether a request is a repeat. A
    // track counts as already playing only while it also has a valid id.
    EXPECT_EQ(audio->getCurrentMusic(), kTheme);
    audio->playMusic("##music_map##");
    EXPECT_NE(audio->getMusicId(), AudioEngine::kInvalidId) << "a stopped track plays again";
    EXPECT_EQ(countOps("play"), 2);

    // A one-shot track that ended by itself can be replayed too.
    backend().setDurationFor(full(kBattle), 1.0);
    // The second argument turns looping off; a looping track would not come to an end after its 1
    // s.
    audio->playMusic(kBattle, false);
    // The count includes the `stopMusic` call above: one stop from there and one from replacing
    // the theme.
    EXPECT_EQ(countOps("stop"), 2) << "the new track replaces the old one";
    host.advance(1.0);
    // The id is cleared when the track runs out, which is what lets the same name start again
    // below.
    EXPECT_EQ(audio->getMusicId(), AudioEngine::kInvalidId);
    audio->playMusic(kBattle, false);
    EXPECT_NE(audio->getMusicId(), AudioEngine::kInvalidId);

    // A track that does not exist leaves the playing one alone.
    const int playing = audio->getMusicId();
    audio->playMusic("audio/none.mp3");
    EXPECT_EQ(audio->getMusicId(), playing);
    EXPECT_EQ(backend().state(playing), AudioBackend::State::Playing);
}

TEST_F(AudioEngineTest, PausingEffectsLeavesTheMusicAndTheBackgroundPauseTakesAll) {
    AudioEngine* audio = start({{"audio_limit_one_sound", "5"}});
    audio->playMusic(kTheme);
    const int music = audio->getMusicId();
    // One ordinary and one looping effect, because pausing has to reach both although a loop is
    // not counted against the limit.
    const int a = audio->playEffect(kClick), b = audio->playEffect(kClick2, true);

    audio->pauseAllEffects();
    EXPECT_EQ(backend().state(a), AudioBackend::State::Paused);
    EXPECT_EQ(backend().state(b), AudioBackend::State::Paused);
    EXPECT_EQ(backend().state(music), AudioBackend::State::Playing);
    audio->resumeAllEffects();
    EXPECT_EQ(backend().state(a), AudioBackend::State::Playing);
    EXPECT_EQ(backend().state(b), AudioBackend::State::Playing);

    // Despite its name this call pauses the running effects along with the music, whereas
    // `resumeAllEffects` wakes the effects only. Full playback therefore needs both resume calls.
    audio->pauseBackgroundMusic();
    EXPECT_EQ(backend().state(music), AudioBackend::State::Paused);
    EXPECT_EQ(backend().state(a), AudioBackend::State::Paused);
    // Coming back from the background: effects resume first, and paused music stays paused.
    audio->resumeAllEffects();
    EXPECT_EQ(backend().state(a), AudioBackend::State::Playing);
    EXPECT_EQ(backend().state(music), AudioBackend::State::Paused);
    audio->resumeBackgroundMusic();
    EXPECT_EQ(backend().state(music), AudioBackend::State::Playing);
}

TEST_F(AudioEngineTest, TheMenusItemsFlipTheStoredSwitches) {
    // The returned engine is not needed, but the call installs the hooks, and without them the
    // items' switches would not show up in `store`.
    start();
    IntrusivePtr<AudioMenu> menu = AudioMenu::create();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->childCount(), 4u);
    // The place is worked out from a 1024 by 768 screen: the sound item sits at (874, 693) and the
    // music item at (949, 693). The off item shares the spot of its on item.
    EXPECT_EQ(menu->getSoundOn()->position(), engine::Vec2(1024 - 150, 768 - 75));
    EXPECT_EQ(menu->getSoundOff()->position(), menu->getSoundOn()->position());
    EXPECT_EQ(menu->getMusicOn()->position(), engine::Vec2(1024 - 75, 768 - 75));

    // An "on" item stands for the current state, so activating it switches the sound off, and the
    // "off" item switches it back on.
    menu->getSoundOn()->activate();
    EXPECT_FALSE(store.sound);
    menu->getSoundOff()->activate();
    EXPECT_TRUE(store.sound);
    menu->getMusicOn()->activate();
    EXPECT_FALSE(store.music);
    menu->getMusicOff()->activate();
    EXPECT_TRUE(store.music);
}

}  // namespace
}  // namespace game
