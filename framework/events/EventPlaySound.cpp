/*
 * Plays sounds for events, either one configured sound with delay and looping or a random pick
 * from a list. For the configured sound, execute starts play at once or through the scheduler, and
 * play books stop when the sound is looped. The two scheduler keys double as state: a pending key
 * means that step is still due, and a new request is dropped. effectId links a started effect to
 * the step that ends it, with -1 for none.
 */
#include "framework/events/EventPlaySound.h"

#include <random>

#include "core/AudioEngine.h"
#include "core/Convert.h"
#include "core/IntrusivePtr.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "framework/Factory.h"

namespace game {

namespace {

[[maybe_unused]] const bool kSupplied = [] {
    Factory::supply("playsound", Factory::defaultCreator<EventPlaySound>());
    Factory::supply("playsound_random", Factory::defaultCreator<EventPlaySoundRandom>());
    return true;
}();

}  // namespace

void EventPlaySound::setParam(const std::string& name, const std::string& value) {
    if (name == "sound") sound = value;
    else if (name == "looped") looped = strTo<bool>(value);
    else if (name == "panoram") panoram = strTo<float>(value);
    else if (name == "predelay") predelay = strTo<float>(value);
    else if (name == "duration") duration = strTo<float>(value);
    else if (name == "as_music") asMusic = strTo<bool>(value);
    else EventBase::setParam(name, value);
}

std::string EventPlaySound::getParam(const std::string& name) {
    if (name == "sound") return sound;
    if (name == "looped") return toStr(looped);
    if (name == "panoram") return toStr(panoram);
    if (name == "predelay") return toStr(predelay);
    if (name == "duration") return toStr(duration);
    return std::string();
}

// Play and stop need separate keys, as either may be pending on its own. The object id keeps the
// keys of different events apart.
std::string EventPlaySound::playKey() const { return "EventPlaySound::play" + std::to_string(objectId()); }

std::string EventPlaySound::stopKey() const { return "EventPlaySound::stop" + std::to_string(objectId()); }

void EventPlaySound::execute(NodeExt*) {
    // A negative delay counts as none.
    if (predelay <= 0) {
        play();
        return;
    }
    engine::Scheduler& scheduler = engine::Director::shared().scheduler();
    if (scheduler.isScheduled(this, playKey())) return;
    // The step holds the event: the scheduler does not.
    const IntrusivePtr<EventPlaySound> self(this);
    scheduler.scheduleOnce([self](float) { self->play(); }, this, playKey(), predelay);
}

void EventPlaySound::play() {
    engine::Scheduler& scheduler = engine::Director::shared().scheduler();
    // While a stop is due the looped sound counts as playing, and a second start would overwrite
    // effectId and leave the first loop without a stop. With predelay 1 and duration 2, a run at 0
    // plays at 1 and stops at 3, so a run at 1.5 comes due at 2.5 and is dropped.
    if (scheduler.isScheduled(this, stopKey())) return;
    if (asMusic) AudioEngine::shared()->playMusic(sound, looped);
    else effectId = AudioEngine::shared()->playEffect(sound, looped, panoram);
    // A sound that isn't looped ends by itself and needs no stop step.
    if (!looped) return;
    const IntrusivePtr<EventPlaySound> self(this);
    // Looped music books this step too. Music leaves effectId alone, so stop then finds nothing to
    // end, but the pending key still holds off a replay until the duration is over.
    scheduler.scheduleOnce([self](float) { self->stop(); }, this, stopKey(), duration > 0 ? duration : 0);
}

void EventPlaySound::stop() {
    if (effectId == -1) return;
    AudioEngine::shared()->stopEffect(effectId);
    // Cleared so that a repeated stop can't end the same id twice.
    effectId = -1;
}

void EventPlaySoundRandom::setParam(const std::string&, const std::string&) {}

std::string EventPlaySoundRandom::getParam(const std::string&) { return std::string(); }

void EventPlaySoundRandom::loadXmlEntity(const std::string& tag, const pugi::xml_node& xml) {
    if (tag != "id") return;
    const std::string file = xml.attribute("sound").value();
    if (!file.empty()) sounds.push_back(file);
}

void EventPlaySoundRandom::execute(NodeExt*) {
    // The bounds below are inclusive, and size() - 1 on an empty list would wrap round to the
    // largest size_t.
    if (sounds.empty()) return;
    std::uniform_int_distribution<size_t> pick(0, sounds.size() - 1);
    // The engine's shared generator is used, so each pick advances the same random sequence as its
    // other users.
    const std::string& file = sounds[pick(engine::Random::shared().engine())];
    effectId = AudioEngine::shared()->playEffect(file, false, 0);
}

void EventPlaySoundRandom::stop() {
    if (effectId == -1) return;
    AudioEngine::shared()->stopEffect(effectId);
    effectId = -1;
}

}  // namespace game
