// tdgame: the engine's headless host with the game's launch arguments, plus two designer tools:
//   --show=FILE   load one node file into a fresh scene instead of starting the game and run 3
//                 frames (or the given --frames or --seconds); exit 0 once it loaded, whatever limit
//                 ends the preview, and 1 with the loader's error when it does not load
//   --dump-tree   print the running scene's node tree at exit
//
// There is no application shell yet: the delegate below is interim. It sets the search paths from
// "-root" and "-game_folder", shows the sample screen on a scene with a stack of windows, pushes the
// sample window over it and closes that with the back key 1.5 s later, so that `make run` shows what
// the node framework builds. It also starts the metagame as the start-up job will (the game data, the
// controller with the player's model, fuel and the level table), lets the model run and saves it at
// exit, saying what it read and what it left. The application shell replaces it.

#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/AppArguments.h"
#include "core/AudioEngine.h"
#include "core/DebugIDs.h"
#include "core/FontSearchPath.h"
#include "core/ImageManager.h"
#include "core/IntrusivePtr.h"
#include "core/Language.h"
#include "core/MainThreadFunc.h"
#include "engine/base/KeyCode.h"
#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileSystem.h"
#include "engine/host/Host.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "framework/LayerExt.h"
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
#include "widgets/DialogLayer.h"

namespace {

// The sample menu, with the sample window below it.
constexpr char kSampleScreen[] = "ini/screens/sample_menu.xml";
constexpr char kSampleWindow[] = "ini/screens/sample_popup.xml";
constexpr float kBackKeyAfter = 1.5f;
constexpr int64_t kDefaultShowFrames = 3;

std::string g_showFile;
bool g_dumpTree = false;
bool g_metagameStarted = false;
// The shown scene, kept for the tree dump (ending the director releases its scene stack) and let go
// after it, before the host tears the tree down: nothing of the tree may be left for the destruction
// of static objects, which takes the game's process-wide instances first.
game::IntrusivePtr<engine::Scene> g_scene;

// The roots are the resource root itself and "-root"; each root is searched in its game folder
// ("-game_folder"), then as it is.
void configureSearchPaths() {
    std::vector<std::string> roots{""};
    const std::string& root = game::AppArguments::inst.get("-root");
    if (!root.empty()) roots.push_back(root);
    const std::string& folder = game::AppArguments::inst.get("-game_folder");
    std::vector<std::string> paths;
    for (const std::string& r : roots) {
        const std::string sep = r.empty() ? "" : "/";
        paths.push_back(r + sep + folder);
        paths.push_back(r);
    }
    engine::FileSystem::shared().setSearchPaths(paths);
    game::addSystemFontSearchPath();
    tdghost::loadSoundDurations();
}

// The language is chosen from the player's store (made first), the device (--language) and
// "lang/lang.xml", so the search paths must be set.
void startLocalisation() {
    game::UserData::shared();
    game::Language::shared();
}

// The application shell's start-up job loads the game's sprite sheets; until it exists, the sample's
// one sheet is loaded here under the prefix its screens name ("ui::button.png").
void loadSampleSheets() {
    if (engine::FileSystem::shared().probe("images/ui.plist"))
        game::ImageManager::shared()->load_plist("images/ui.plist", "ui");
}

void setUpView() {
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

// The sample's scene says which windows come and go.
class SampleScene : public game::SmartScene {
public:
    TDG_CREATE_FUNC(SampleScene)
    void onLayerPushed(engine::Layer* layer) override {
        std::printf("tdgame: window '%s' pushed\n", layer->name().c_str());
    }
    void onLayerPoped(engine::Layer* layer) override {
        std::printf("tdgame: window '%s' closed\n", layer->name().c_str());
    }
};

// What the device's back key sends: a press, then a release.
void pressBackKeyAfter(float seconds) {
    static int target = 0;
    engine::Director::shared().scheduler().scheduleOnce(
        [](float) {
            std::printf("tdgame: back key\n");
            engine::EventDispatcher& dispatcher = engine::Director::shared().dispatcher();
            engine::KeyEvent down(engine::KeyCode::Back, true);
            dispatcher.dispatch(down);
            engine::KeyEvent up(engine::KeyCode::Back, false);
            dispatcher.dispatch(up);
        },
        &target, "back-key", seconds);
}

// The sample screen as the main layer of a scene with a stack of windows, and the sample window
// pushed over it.
bool showSampleWithWindow(std::string& error) {
    game::IntrusivePtr<engine::Node> screen = loadScreen(kSampleScreen, error);
    if (!screen) return false;
    game::IntrusivePtr<game::LayerExt> main = game::LayerExt::create();
    main->setName("sample_screen");
    main->addChild(screen.get());
    game::IntrusivePtr<SampleScene> scene = SampleScene::create(main.get());
    g_scene = scene.get();
    engine::Director::shared().runWithScene(g_scene.get());
    game::IntrusivePtr<game::LayerExt> window =
        game::dynamic_pointer_cast<game::LayerExt>(loadScreen(kSampleWindow, error));
    if (!window) {
        if (error.empty()) error = std::string("'") + kSampleWindow + "' is not a window";
        return false;
    }
    scene->pushLayer(window.get(), true);
    pressBackKeyAfter(kBackKeyAfter);
    return true;
}

// One line on the player's metagame state.
void printMetagame(const char* what) {
    game::mg::ModelUser* user = game::BaseController::shared()->getUser();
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

// What the start-up job does: the game data, then the controller with the player's model; fuel and
// the level table as the later jobs make them.
void startMetagame() {
    game::DialogLayer::installCloudQuestion();
    game::mg::DataStorage::shared()->initialize_xml(engine::FileSystem::shared().readText("data/data.xml"));
    game::BaseController* controller = game::BaseController::shared();
    const game::BaseController::UserFile file = controller->loadUser();
    if (file == game::BaseController::UserFile::Missing)
        std::printf("tdgame: no saved player in %s: a new player starts\n",
                    engine::FileSystem::shared().writableDirectory().c_str());
    else if (file == game::BaseController::UserFile::Rejected)
        std::printf("tdgame: the saved player %s could not be read: a new player starts\n",
                    game::BaseController::PATH_TO_USER.c_str());
    game::ScoreByTime::shared();
    game::LevelParams::shared();
    printMetagame(file == game::BaseController::UserFile::Read ? ("read " + game::BaseController::PATH_TO_USER).c_str()
                                                                : "started");
}

void saveMetagame() {
    game::ScoreByTime::shared()->savetime();
    game::UserData::shared()->save(false);
    printMetagame(("saved " + game::BaseController::PATH_TO_USER).c_str());
}

class InterimApplication : public engine::Application {
public:
    InterimApplication() {
        for (const std::string& id : game::builtInTestDevices()) game::addTestDevice(id);
    }

    bool onLaunch() override {
        // The queue that other threads post to is made here, on the main thread, before any of them runs.
        game::MainThreadFunc::shared();
        configureSearchPaths();
        startLocalisation();
        loadSampleSheets();
        setUpView();
        std::string error;
        if (!showSampleWithWindow(error)) {
            std::fprintf(stderr, "tdgame: %s\n", error.c_str());
            return false;
        }
        std::printf("tdgame: showing %s with the window %s (interim delegate; the application shell is not built yet)\n",
                    kSampleScreen, kSampleWindow);
        startMetagame();
        g_metagameStarted = true;
        return true;
    }

    // Sounds pause, fuel keeps its time, and the player's state is saved before the app may be killed.
    void onEnterBackground() override {
        game::AudioEngine::shared()->pauseAllEffects();
        game::AudioEngine::shared()->pauseBackgroundMusic();
        if (g_metagameStarted) {
            game::ScoreByTime::shared()->savetime();
            game::UserData::shared()->save(false);
        }
        engine::Director::shared().dispatcher().dispatchCustom("appDidEnterBackground");
        std::printf("tdgame: in the background; the player's state is saved\n");
    }
    void onEnterForeground() override {
        game::AudioEngine::shared()->resumeAllEffects();
        game::AudioEngine::shared()->resumeBackgroundMusic();
        if (g_metagameStarted) game::ScoreByTime::shared()->checktime();
        engine::Director::shared().dispatcher().dispatchCustom("appWillEnterForeground");
        std::printf("tdgame: back in the foreground\n");
    }
};

}  // namespace

engine::Application* engine::createApplication() { return new InterimApplication; }

int main(int argc, char** argv) {
    engine::Host host;
    host.setAbout(
        "Runs the game's native core headless. Today that is an interim start-up (the sample screen with a\n"
        "window over it, and the player's metagame, saved at exit) or, with --show, one node file.");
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
    host.addGameArgument("-game_folder DIR", "a folder searched first in each root (the resource root and -root)");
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

    if (!g_showFile.empty()) {
        // A preview runs a few frames unless told otherwise; ending it is its plan, not a limit.
        host.setDefaultFrames(kDefaultShowFrames);
        host.setLimitStatus(0);
        host.setLaunchOverride([] {
            configureSearchPaths();
            startLocalisation();
            loadSampleSheets();
            setUpView();
            std::string error;
            if (!showFile(g_showFile, error)) {
                std::fprintf(stderr, "tdgame: %s\n", error.c_str());
                return false;
            }
            return true;
        });
    }
    host.setBeforeExit([] {
        if (g_metagameStarted) saveMetagame();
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
