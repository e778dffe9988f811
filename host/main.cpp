// tdgame: the engine's headless host with the game's launch arguments, plus two designer tools:
//   --show=FILE   load one node file into a fresh scene instead of starting the game, run the given
//                 frames (3 by default) and exit 0; exit 1 with the loader's error when it does not load
//   --dump-tree   print the running scene's node tree at exit
//
// There is no application shell yet: the delegate below is interim. It sets the search paths from
// "-root" and "-game_folder" and shows the sample screen, so that `make run` shows what the node
// framework builds. The application shell replaces it.

#include <cstdio>
#include <string>
#include <vector>

#include "core/AppArguments.h"
#include "core/ImageManager.h"
#include "engine/base/RefPtr.h"
#include "engine/files/FileSystem.h"
#include "engine/host/Host.h"
#include "engine/scene/Application.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/View.h"
#include "framework/NodeTreeText.h"
#include "framework/XmlLoader.h"

namespace {

constexpr char kSampleScreen[] = "ini/screens/sample_window.xml";
constexpr int kDefaultShowFrames = 3;

std::string g_showFile;
bool g_dumpTree = false;
// The shown scene, kept for the tree dump: ending the director releases its scene stack.
engine::RefPtr<engine::Scene> g_scene;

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
}

// The application shell's start-up job loads the game's sprite sheets; until it exists, the sample's
// one sheet is loaded here under the prefix its screens name ("ui::button.png").
void loadSampleSheets() {
    if (engine::FileSystem::shared().exists("images/ui.plist"))
        game::ImageManager::shared()->load_plist("images/ui.plist", "ui");
}

void setUpView() {
    engine::Director& director = engine::Director::shared();
    if (director.view()) return;
    engine::View* view = engine::View::createWindowed("tdgame", 1024, 768);
    view->setDesignResolution(view->frameSize().width, view->frameSize().height);
    director.setView(view);
}

// Loads the file into a fresh scene that runs from the next frame. On failure, the loader's error.
bool showFile(const std::string& file, std::string& error) {
    game::xmlLoader::loadDoc(file, pugi::parse_default, &error);
    if (!error.empty()) return false;
    game::IntrusivePtr<engine::Node> node = game::xmlLoader::load_node(file);
    if (!node) {
        error = "xmlLoader: no node is made from '" + file + "' (see the log above)";
        return false;
    }
    g_scene = engine::Scene::create();
    g_scene->addChild(node);
    engine::Director::shared().runWithScene(g_scene);
    return true;
}

// Ends the director in the last frame, so a preview that loaded exits 0.
void endAfterFrames(int64_t frames) {
    static int64_t ticks = 0;
    static int target = 0;
    engine::Director::shared().scheduler().schedule(
        [frames](float) {
            if (++ticks >= frames) engine::Director::shared().end(0);
        },
        &target, "show-frames");
}

class InterimApplication : public engine::Application {
public:
    bool onLaunch() override {
        configureSearchPaths();
        loadSampleSheets();
        setUpView();
        std::string error;
        if (!showFile(kSampleScreen, error)) {
            std::fprintf(stderr, "tdgame: %s\n", error.c_str());
            return false;
        }
        std::printf("tdgame: showing %s (interim delegate; the application shell is not built yet)\n", kSampleScreen);
        return true;
    }
};

}  // namespace

engine::Application* engine::createApplication() { return new InterimApplication; }

int main(int argc, char** argv) {
    engine::Host host;
    host.addOption("show", true, "FILE  load one node file into a fresh scene instead of starting the game",
                   [](const std::string& v) {
                       g_showFile = v;
                       return !v.empty();
                   });
    host.addOption("dump-tree", false, "      print the running scene's node tree at exit", [](const std::string&) {
        g_dumpTree = true;
        return true;
    });
    if (int rc = host.parse(argc, argv)) return rc;

    std::vector<const char*> gameArgs;
    for (const std::string& a : host.gameArguments()) gameArgs.push_back(a.c_str());
    game::AppArguments::inst.parse(static_cast<int>(gameArgs.size()), gameArgs.data());

    if (!g_showFile.empty()) {
        host.setLaunchOverride([&host] {
            configureSearchPaths();
            loadSampleSheets();
            setUpView();
            std::string error;
            if (!showFile(g_showFile, error)) {
                std::fprintf(stderr, "tdgame: %s\n", error.c_str());
                return false;
            }
            const engine::HostOptions& o = host.options();
            if (o.frames < 0 && o.seconds < 0) endAfterFrames(kDefaultShowFrames);
            else if (o.frames > 0) endAfterFrames(o.frames);
            return true;
        });
    }
    if (g_dumpTree) {
        host.setBeforeExit([] {
            const engine::Node* scene = g_scene ? g_scene.get() : engine::Director::shared().runningScene();
            std::fputs(game::nodeTreeText(scene).c_str(), stdout);
            std::fflush(stdout);
        });
    }
    return host.run();
}
