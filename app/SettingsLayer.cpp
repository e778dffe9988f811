#include "app/SettingsLayer.h"

#include "core/AudioEngine.h"
#include "core/Config.h"
#include "core/Convert.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "framework/Macros.h"
#include "player/BaseController.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/PlayServises.h"

namespace game {

namespace {

constexpr char kTag[] = "settings";

[[maybe_unused]] const bool kRegistered =
    (BaseController::screens().createSettings = []() -> ControllerScreens::Window { return SettingsLayer::create(); },
     true);

const char* yesNo(bool value) { return value ? "yes" : "no"; }

void switchSound(bool on) {
    AudioEngine* audio = AudioEngine::shared();
    audio->soundEnabled(on);
    audio->musicEnabled(on);
}

}  // namespace

bool SettingsLayer::init() {
    if (!LayerExt::init()) return false;
    if (!engine::FileSystem::shared().probe(kFile)) {
        engine::logTag(kTag, "no %s: no settings window", kFile);
        return false;
    }
    AudioEngine* audio = AudioEngine::shared();
    const bool on = audio->isMusicEnabled() || audio->isSoundEnabled();
    Macros::set("sound_enabled", yesNo(on));
    Macros::set("sound_disabled", yesNo(!on));
    NodeExt::load(kFile);
    Macros::erase("sound_enabled");
    Macros::erase("sound_disabled");
    runEvent("show");
    return true;
}

NodeExt::MenuCallback SettingsLayer::get_callback_by_description(const std::string& description) {
    static const std::string kShare = kShareKey;
    if (description == "sound_off" || description == "sound_on") {
        const bool on = description == "sound_on";
        return [this, on, description](engine::Object*) {
            switchSound(on);
            runEvent(description);
        };
    }
    if (description.rfind(kShare, 0) == 0) {
        const int crystals = strTo<int>(description.substr(kShare.size()));
        return [this, crystals](engine::Object*) { share(crystals); };
    }
    if (description.find("mailto:") != std::string::npos)
        return [description](engine::Object*) { engine::Device::shared().openUrl(description); };
    return [this, description](engine::Object*) { runEvent(description); };
}

void SettingsLayer::share(int crystals) {
    engine::Device::shared().openUrl(std::string(kShareAddress) + Config::shared()->get("linkToFacebookSharing"));
    runAction(engine::Sequence::create({engine::DelayTime::create(kShareRewardDelay),
                                        engine::CallFunc::create([this, crystals] { grantShareReward(crystals); })}));
}

void SettingsLayer::grantShareReward(int crystals) {
    UserData* data = UserData::shared();
    if (data->get<bool>(kShareKey, false)) return;
    if (crystals <= 0) {
        engine::logTag(kTag, "\"%s%d\": a sharing reward is a positive number of crystals; none is granted",
                       kShareKey, crystals);
        return;
    }
    ScoreCounter::shared()->addMoney(mg::Resource::Crystals, crystals, true);
    data->write<bool>(kShareKey, true);
    data->save(PlayServises::isConnected());
}

}  // namespace game
