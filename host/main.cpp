// tdgame: the engine's headless host with the game's launch arguments, plus two designer tools:
//   --show=FILE   load one node file into a fresh scene instead of starting the game and run 3
//                 frames (or the given --frames or --seconds); exit 0 once it loaded, whatever limit
//                 ends the preview, and 1 with the loader's error when it does not load
//   --dump-tree   print the running scene's node tree at exit
//
// A game run launches the game's own application delegate (GameApplication) as a phone would. The
// host adds what a desktop needs around the launch: the system fonts and the sounds' lengths once
// the search paths are set, --seed for the game's random generator, and a report of what the launch
// did (whether a new player starts, the player's metagame, the first scene, the A/B variants and
// every scene that ran, in order, in the summary); at exit it saves the player's state.

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "app/ABTest.h"
#include "app/GameApplication.h"
#include "app/Registration.h"
#include "app/Jobs.h"
#include "battle/LevelStatisticLayer.h"
#include "core/AppArguments.h"
#include "core/FontSearchPath.h"
#include "core/ImageManager.h"
#include "core/IntrusivePtr.h"
#include "engine/files/FileSystem.h"
#include "engine/host/Host.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "framework/NodeExt.h"
#include "framework/NodeTreeText.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"
#include "host/SoundDurations.h"
#include "player/BaseController.h"
#include "player/LevelParams.h"
#include "player/ScoreByTime.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/DataStorage.h"

namespace {

constexpr int64_t kDefaultShowFrames = 3;

std::string g_showFile;
bool g_dumpTree = false;
bool g_launched = false;
// The start-up jobs have read the player's model.
bool g_modelRead = false;
// The previewed scene, kept for the tree dump (ending the director releases its scene stack) and let
// go after it, before the host tears the tree down: nothing of the tree may be left for the
// destruction of static objects, which takes the game's process-wide instances first.
game::IntrusivePtr<engine::Scene> g_scene;

// What a desktop adds to the game's search paths: the system's fonts after the game's folders, and
// the lengths of the silent placeholder sounds.
void addDesktopFiles() {
    game::addSystemFontSearchPath();
    tdghost::loadSoundDurations();
}

// The sheets the sample's screens name ("ui::button.png", "logo::logo.png"), for previews: the game
// loads its sheets itself.
void loadSampleSheets() {
    for (const char* name : {"ui", "logo"}) {
        const std::string sheet = std::string("images/") + name + ".plist";
        if (engine::FileSystem::shared().probe(sheet)) game::ImageManager::shared()->load_plist(sheet, name);
    }
}

// A preview's view: the frame (1024x768 unless --frame says otherwise) is the design size.
void setUpPreviewView() {
    engine::Director& director = engine::Director::shared();
    if (director.view()) return;
    engine::View* view = engine::View::createWindowed("tdgame", 1024, 768);
    view->setDesignResolution(view->frameSize().width, view->frameSize().height);
    director.setView(view);
}

// The node of the file; on failure, empty and the loader's error. A root element without a type
// is what the code that loads such a file applies to a node of its own (an icon that flies to its
// counter, say): it is applied to a fresh extended node, as that code does.
game::IntrusivePtr<engine::Node> loadScreen(const std::string& file, std::string& error) {
    // Read once: the loads below take the document from the loader's cache.
    game::xmlLoader::Document doc = game::xmlLoader::cachedDoc(file, pugi::parse_default, &error);
    if (!error.empty()) return nullptr;
    if (!doc->document_element().attribute("type")) {
        std::printf("tdgame: %s names no type: applied to a fresh nodeext\n", file.c_str());
        game::IntrusivePtr<game::NodeExt_> node = game::NodeExt_::create();
        node->load(file);
        return node;
    }
    game::IntrusivePtr<engine::Node> node = game::xmlLoader::load_node(file);
    if (!node) error = "xmlLoader: no node is made from '" + file + "' (see the log above)";
    return node;
}

// Loads the file into a fresh scene that runs from the next frame. On failure, the loader's error.
bool showFile(const std::string& file, std::string& error) {
    // A file the option names by its absolute path is read where it is, whichever folder that is.
    if (engine::FileSystem::isAbsolute(file))
        engine::FileSystem::shared().addReadableDirectory(file.substr(0, file.rfind('/') + 1));
    game::IntrusivePtr<engine::Node> node = loadScreen(file, error);
    if (!node) return false;
    g_scene = engine::Scene::create();
    g_scene->addChild(node.get());
    engine::Director::shared().runWithScene(g_scene.get());
    return true;
}

bool launchPreview() {
    // The texts choose their language from the player's store, made first.
    game::UserData::shared();
    game::GameApplication::configurePath();
    // The files may name the game's own types, as the launch books them.
    game::registration();
    addDesktopFiles();
    loadSampleSheets();
    setUpPreviewView();
    std::string error;
    if (!showFile(g_showFile, error)) {
        std::fprintf(stderr, "tdgame: %s\n", error.c_str());
        return false;
    }
    return true;
}

// One line on the player's metagame state.
void printMetagame(const char* what) {
    game::mg::ModelUser* user = game::BaseController::shared()->getUser();
    if (!user) return;
    const game::mg::DataMine* mine = nullptr;
    try {
        mine = game::mg::DataStorage::shared()->get<game::mg::DataMine>("mine_violet");
    } catch (const std::exception&) {
    }
    const auto& mines = user->system_mine->models;
    auto model = mine ? mines.find(mine->name) : mines.end();
    game::ScoreCounter* counter = game::ScoreCounter::shared();
    std::printf("tdgame: metagame: %s: playing since %lld, clock %lld; mine level %d with %d violet waiting; violet %d, fuel %d/%d; %zu levels\n",
                what, static_cast<long long>(user->initialized_time), static_cast<long long>(user->current_time),
                model == mines.end() ? -1 : model->second->level,
                mine ? user->system_mine->get_collected(user, mine) : 0, counter->getMoney(game::mg::Resource::Violet),
                counter->getMoney(game::mg::Resource::Fuel), game::ScoreByTime::shared()->getMaxFuel(),
                game::LevelParams::shared()->getAllLevels().size());
}

// The variants the player fell into, "test:index" joined by ",".
std::string abVariants() {
    std::string list;
    for (const auto& [test, index] : game::ABTest::shared()->getVariants())
        list += (list.empty() ? "" : ",") + test + ":" + std::to_string(index);
    return list.empty() ? "none" : list;
}

// Every scene that ran, in order (a scene that runs again after another is named again).
std::vector<std::string> g_scenes;

void noteRunningScene() {
    engine::Scene* scene = engine::Director::shared().runningScene();
    if (!scene) return;
    if (g_scenes.empty() || g_scenes.back() != scene->name()) g_scenes.push_back(scene->name());
}

std::string sceneTrail() {
    std::string list;
    for (const std::string& name : g_scenes) list += (list.empty() ? "" : ",") + name;
    return list;
}

// What the launch did, step by step, as the host reports it.
void watchTheLaunch(engine::Host& host) {
    using Step = game::GameApplication::LaunchStep;
    game::GameApplication::launchObserver() = [&host](Step step) {
        if (step == Step::searchPaths) {
            addDesktopFiles();
        } else if (step == Step::done) {
            g_launched = true;
            std::printf("tdgame: launched; the first scene is %s\n", game::GameApplication::firstSceneName().c_str());
            host.addSummaryItem("scene=" + game::GameApplication::firstSceneName());
            host.addSummaryItem("ab=" + abVariants());
            g_scenes.push_back(game::GameApplication::firstSceneName());
            // The scenes that follow, noted once a frame.
            engine::Director::shared().scheduler().scheduleUpdate(&g_scenes, 0, [](float) { noteRunningScene(); });
        }
    };
    // The player's metagame once the title screen's jobs have read it and made the tables.
    game::JobSequence::finishedObserver() = [](const game::Job& job) {
        if (job.label() != "tables") return;
        g_modelRead = true;
        using UserFile = game::BaseController::UserFile;
        const UserFile file = game::GameApplication::userFile();
        if (file == UserFile::Missing)
            std::printf("tdgame: no saved player in %s: a new player starts\n",
                        engine::FileSystem::shared().writableDirectory().c_str());
        else if (file == UserFile::Rejected)
            std::printf("tdgame: the saved player %s could not be read: a new player starts\n",
                        game::BaseController::PATH_TO_USER.c_str());
        printMetagame(file == UserFile::Read ? ("read " + game::BaseController::PATH_TO_USER).c_str() : "started");
    };
}

// The summary's account of a battle's result window on the screen at the end: "result=" the
// window's result and "stars=" its stars; nothing without such a window.
void addResultWindow(engine::Host& host) {
    engine::Scene* scene = engine::Director::shared().runningScene();
    auto* window = scene ? dynamic_cast<game::LevelStatisticLayer*>(scene->childByName("levelstatistic")) : nullptr;
    if (!window) return;
    static const char* const names[] = {"defeat", "victory", "neutral"};
    host.addSummaryItem(std::string("result=") + names[window->getResult()]);
    host.addSummaryItem("stars=" + std::to_string(window->getFinish().stars));
}

void saveMetagame() {
    if (g_modelRead) game::ScoreByTime::shared()->savetime();
    game::UserData::shared()->save(false);
    if (g_modelRead) printMetagame(("saved " + game::BaseController::PATH_TO_USER).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    engine::Host host;
    host.setAbout(
        "Runs the game's native core headless: the game's own start-up (the title screen, the player's\n"
        "metagame, saved at exit) or, with --show, one node file.");
    host.addOption("show", "FILE", "load one node file into a fresh scene instead of starting the game",
                   [](const std::string& v) {
                       g_showFile = v;
                       return !v.empty();
                   });
    host.addOption("dump-tree", "", "print the running scene's node tree at exit", [](const std::string&) {
        g_dumpTree = true;
        return true;
    });
    host.addGameArgument("-root DIR", "a second root for the game's files, searched after the resource root");
    host.addGameArgument("-game_folder DIR",
                         "a folder searched first in each root (the resource root and -root), before the language's");
    host.addGameArgument("-scenario FILE", "taken, but read by nothing yet: there is no scenario harness");
    host.describeExitStatus("0", "the game ended the run, or --show loaded its file (whatever limit ends it)");
    host.describeExitStatus("1", "the launch failed, or --show could not load its file");
    host.describeExitStatus("3", "--frames or --seconds ended a game run");
    if (std::optional<int> rc = host.parse(argc, argv)) return *rc;

    std::vector<const char*> gameArgs;
    for (const std::string& a : host.gameArguments()) gameArgs.push_back(a.c_str());
    game::AppArguments::inst.parse(static_cast<int>(gameArgs.size()), gameArgs.data());
    if (game::AppArguments::inst.has("-scenario"))
        std::fprintf(stderr, "tdgame: -scenario %s: there is no scenario harness yet; the file is not read\n",
                     game::AppArguments::inst.get("-scenario").c_str());

    if (host.options().seedGiven) game::GameApplication::setRandomSeed(host.options().seed);
    if (!g_showFile.empty()) {
        // A preview runs a few frames unless told otherwise; ending it is its plan, not a limit.
        host.setDefaultFrames(kDefaultShowFrames);
        host.setLimitStatus(0);
        host.setLaunchOverride(launchPreview);
    } else {
        watchTheLaunch(host);
    }
    host.setBeforeExit([&host] {
        if (g_launched) saveMetagame();
        if (g_launched) {
            noteRunningScene();
            host.addSummaryItem("scenes=" + sceneTrail());
            addResultWindow(host);
        }
        if (g_dumpTree) {
            const engine::Node* scene = g_scene ? g_scene.get() : engine::Director::shared().runningScene();
            std::fputs(game::nodeTreeText(scene).c_str(), stdout);
            // Bottom frame first: a running number and the first window of each frame.
            if (const auto* smart = dynamic_cast<const game::SmartScene*>(scene)) {
                std::puts("stack:");
                for (const std::string& line : smart->stackLines()) std::printf("  %s\n", line.c_str());
            }
            std::fflush(stdout);
        }
        g_scene = nullptr;
    });
    const int status = host.run();
    // A launch that failed half-way leaves its scene here: it goes now, while everything lives.
    g_scene = nullptr;
    return status;
}
