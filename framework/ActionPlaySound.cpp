/*
 * Starting the action passes the stored sound name to the audio engine and sets the done flag in
 * the same call, so later steps have nothing to do.
 */
#include "framework/ActionPlaySound.h"

#include "core/AudioEngine.h"
#include "engine/base/Create.h"

namespace game {

bool ActionPlaySound::init(const std::string& sound) {
    sound_ = sound;
    return true;
}

void ActionPlaySound::start(engine::Node* target) {
    engine::InstantAction::start(target);
    AudioEngine::shared()->playEffect(sound_, false, 0);
    done_ = true;
}

ActionPlaySound* ActionPlaySound::clone() const { return clonedFrom(engine::create<ActionPlaySound>(sound_)); }

}  // namespace game
