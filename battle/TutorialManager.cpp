#include "battle/TutorialManager.h"

#include "engine/base/Log.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "player/UserData.h"

namespace game {

namespace {

constexpr char kEnabledKey[] = "tutor_enabled";

[[maybe_unused]] const bool kRegistered =
    (BaseController::screens().dispatchTutorial = [](const std::string& event) { TutorialManager::shared()->dispatch(event); },
     true);

// The battle's property names, booked at start-up so that every node file read later knows them.
[[maybe_unused]] const bool kPropertiesBooked = xmlLoader::bookProperties({
    {"autopos", TutorialManager::kAutoPos},
    {"parent", TutorialManager::kParent},
    {"asblockinglayer", TutorialManager::kAsBlockingLayer},
    {"closebytap", TutorialManager::kCloseByTap},
    {"nexttutorial", TutorialManager::kNextTutorial},
    {"shopgift", TutorialManager::kShopGift},
    {"setlevelsscore", TutorialManager::kSetLevelsScore},
    {"selecthero", TutorialManager::kSelectHero},
    {"resetheroskills", TutorialManager::kResetHeroSkills},
    {"herominlevel", TutorialManager::kHeroMinLevel},
    {"counttapforclose", TutorialManager::kCountTapForClose},
});

}  // namespace

TutorialManager::TutorialManager() = default;

void TutorialManager::onCreate() { enabled = UserData::shared()->get<bool>(kEnabledKey, true); }

void TutorialManager::setEnabled(bool on) {
    enabled = on;
    UserData::shared()->write<bool>(kEnabledKey, on);
}

bool TutorialManager::dispatch(const std::string& event, const ParamCollection*) {
    if (!enabled) return false;
    engine::logAt(engine::LogLevel::Debug, "tutorial", "'%s': no tutorial is loaded", event.c_str());
    return false;
}

}  // namespace game
