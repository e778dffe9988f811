#include "battle/TutorialManager.h"

#include "engine/base/Log.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"

namespace game {

namespace {

[[maybe_unused]] const bool kRegistered =
    (BaseController::screens().dispatchTutorial = [](const std::string& event) { TutorialManager::shared()->dispatch(event); },
     true);

}  // namespace

TutorialManager::TutorialManager() {
    xmlLoader::bookProperty("autopos", kAutoPos);
    xmlLoader::bookProperty("parent", kParent);
    xmlLoader::bookProperty("asblockinglayer", kAsBlockingLayer);
    xmlLoader::bookProperty("closebytap", kCloseByTap);
    xmlLoader::bookProperty("nexttutorial", kNextTutorial);
    xmlLoader::bookProperty("shopgift", kShopGift);
    xmlLoader::bookProperty("setlevelsscore", kSetLevelsScore);
    xmlLoader::bookProperty("selecthero", kSelectHero);
    xmlLoader::bookProperty("resetheroskills", kResetHeroSkills);
    xmlLoader::bookProperty("herominlevel", kHeroMinLevel);
    xmlLoader::bookProperty("counttapforclose", kCountTapForClose);
}

bool TutorialManager::dispatch(const std::string& event, const ParamCollection*) {
    engine::logAt(engine::LogLevel::Debug, "tutorial", "'%s': no tutorial is loaded", event.c_str());
    return false;
}

}  // namespace game
