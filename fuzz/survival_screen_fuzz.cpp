// The survival screen reads three hand-edited files as the level map opens it: its level list
// ("ini/survival/levels.xml": numbers, lives and prices), its window with the placeholders of the
// columns ("base_ui.xml") and the column ("level_panel_ui.xml"); the hero squad panel of the map's
// screens reads its node file. No file may crash them, whatever numbers, names or nodes are missing
// or of another kind than they expect, and nothing they made may outlive them.
//
// The input is first the level list under a fixed window and column, then the window and the column
// under a fixed list, then the squad panel's file. The screen is opened, its levels priced and
// played with and without the gold, its buttons' descriptions called and it is closed; the panel is
// shown, its slots chosen and trained with a watched video.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "battle/HeroesSquadNode.h"
#include "battle/SurvivalLayer.h"
#include "core/Config.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "framework/Macros.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"
#include "fuzz/FuzzSupport.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"

namespace {


void writeText(const std::string& path, const std::string& text) {
    fuzz::writeFile(fuzz::scratchRoot() + "/" + path, text.data(), text.size());
}

const char kLevels[] =
    "<s><levels><a number=\"0\" lives=\"15\" price=\"30\"/><b number=\"4\" lives=\"9\" price=\"70\"/></levels></s>";
const char kBase[] =
    "<node type=\"layerext\"><node type=\"node\" name=\"levels\"><node type=\"node\" name=\"1\"/>"
    "<node type=\"node\" name=\"2\"/><node type=\"node\" name=\"3\"/><node type=\"node\" name=\"x\"/></node></node>";
const char kColumn[] =
    "<node type=\"nodeext\"><node type=\"label\" name=\"score\" text=\"##level_score##\"/><node type=\"menu\">"
    "<node type=\"menuitem\" name=\"play\" callback=\"##level_type##\"/></node></node>";

void runScreen(game::SmartScene& scene) {
    game::IntrusivePtr<game::SurvivalLayer> screen = game::SurvivalLayer::create();
    if (!screen) return;
    scene.pushLayer(screen.get(), true);
    for (const game::SurvivalLayer::Level& level : game::SurvivalLayer::levels()) {
        game::ScoreCounter::shared()->setMoney(game::mg::Resource::Crystals, level.price - 1, false);
        screen->payForPlay(level.number);
        game::ScoreCounter::shared()->setMoney(game::mg::Resource::Crystals, level.price, false);
        screen->payForPlay(level.number);
    }
    for (const char* description : {"show_score", "close", "play", ""})
        if (auto callback = screen->get_callback_by_description(description)) callback(nullptr);
    screen->cleanup();
}

void runPanel(game::SmartScene& scene) {
    game::IntrusivePtr<game::HeroesSquadNode> panel =
        game::xmlLoader::load_node<game::HeroesSquadNode>("ini/heroessquad.xml");
    if (!panel) return;
    scene.addChild(panel.get());
    panel->onChangeHeroes();
    panel->onChangeHeroExp();
    for (int slot = -1; slot < 7; ++slot) {
        panel->video(slot);
        game::AdsPlugin::shared()->observerVideoResult.pushevent(true);
        panel->heroroom(slot);
    }
    panel->removeFromParent();
    panel->cleanup();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    fuzz::addView();
    fuzz::useScratchRoot("survival_screen");
    auto& fs = engine::FileSystem::shared();
    fs.createDirectory(fuzz::scratchRoot() + "/ini/survival");
    writeText("ini/herolevels.xml",
              "<h><exp><level exp=\"100\"/><level exp=\"300\"/><level exp=\"300\"/></exp>"
              "<heroesparams><hero name=\"hero1\" exp=\"0\"/><hero name=\"hero2\" exp=\"150\"/></heroesparams></h>");
    game::Config* config = game::Config::shared();
    config->params.set("heroesCountSelectMin", "2");
    config->params.set("heroesCountSelectMax", "6");
    game::UserData::shared()->write_string("hero_current", "1,0,9");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::Macros::clear();
    {
        // Not running: the hero room and the shop have no scene to open on.
        game::IntrusivePtr<game::SmartScene> scene = game::SmartScene::create(static_cast<engine::Layer*>(nullptr));

        fuzz::writeFile(fuzz::scratchRoot() + "/ini/survival/levels.xml", data, size);
        writeText("ini/survival/base_ui.xml", kBase);
        writeText("ini/survival/level_panel_ui.xml", kColumn);
        runScreen(*scene);

        writeText("ini/survival/levels.xml", kLevels);
        fuzz::writeFile(fuzz::scratchRoot() + "/ini/survival/base_ui.xml", data, size);
        fuzz::writeFile(fuzz::scratchRoot() + "/ini/survival/level_panel_ui.xml", data, size);
        runScreen(*scene);

        fuzz::writeFile(fuzz::scratchRoot() + "/ini/heroessquad.xml", data, size);
        runPanel(*scene);

        scene->clearStack();
        scene->cleanup();
    }
    engine::AutoreleasePool::bottom().drain();
    engine::Device::shared().clearRecords();
    return 0;
}
