#pragma once
// The scene between the map and a battle, named "LoadLevelScene". It finds the units of the level's
// waves, looks up their sprite sheets, the battle's own ("game") and those of the squad's heroes
// ("hero1", ...) in "ini/gamescene/loading.xml", and loads them behind a LayerLoader; when loading
// ends it asks the controller for the battle (BaseController::runSceneLevel). While it exists, the
// battle board loads the sheets of what enters the battle later through it (loadInGameResources).
// It also picks what the controller's loading curtain advertises and hands the curtain's bar to the
// loader.
//
// "ini/gamescene/loading.xml" is a node file; its parameter "minloading_duration" (seconds, -1 for
// none) is the loader's minimum time, and its element "resources" lists the sheets: each child is an
// entry, keyed by its "name", whose children are sheets ("path" of the .plist, "name" they are
// registered under, may be empty). A name given again replaces the earlier entry.

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/LayerLoader.h"
#include "core/IntrusivePtr.h"
#include "engine/scene/Node.h"
#include "framework/NodeExt.h"
#include "framework/SmartScene.h"
#include "player/LevelDescriptor.h"

namespace game {

class LoadLevelScene : public SmartScene, public NodeExt {
public:
    using Sheets = std::vector<std::pair<std::string, std::string>>;  // sheet path, sheet name

    TDG_CREATE_FUNC(LoadLevelScene)
    LoadLevelScene();
    ~LoadLevelScene() override;

    // The scene while one exists, else null.
    static LoadLevelScene* getInstance();

    using SmartScene::init;
    bool init() override;
    // A plain main layer named "mainlayer", the level, the loader (pushed, hidden: the player sees the
    // curtain's bar), the description, the level's units, and the first texture asked for. False when
    // the base scene fails.
    bool init(const LevelDescriptor& level);

    // Registers the sheets of the entry now, each in RGBA4444, and reserves them for unloading. A name
    // without an entry does nothing.
    void loadInGameResources(const std::string& name);

    // The curtain's descendant "progress", when it is a progress node, shows the loader's percentage.
    // Of its descendant "content", one child is shown: children are drawn at random; a hero the
    // player does not have ("hero..." names) or a tower neither owned nor upgraded is shown, any other
    // is removed, and the last one left is shown.
    void checkContent(engine::Node* curtain);

    // The unit names of the level's waves for its mode ("waves", "waves_hard", "waves_survival"): of
    // each wave and each of its creep entries, the "name", else the "defaultname".
    static void parceLevel(std::set<std::string>& units, const LevelDescriptor& level);

    bool loadXmlEntity(const std::string& tag, pugi::xml_node& xml) override;

    const LevelDescriptor& getLevel() const { return level; }
    bool isFinished() const { return finished; }
    LayerLoader* getLoader() const { return loader.get(); }
    const std::set<std::string>& getUnits() const { return units; }
    const std::map<std::string, Sheets>& getResources() const { return resources; }

    const char* kindName() const override { return "LoadLevelScene"; }

private:
    void createLoading();
    void loadResources();
    void loadEntry(const std::string& name);
    void onLoadingFinished();

    LevelDescriptor level;
    bool finished = false;
    IntrusivePtr<LayerLoader> loader;
    std::set<std::string> units;
    std::map<std::string, Sheets> resources;
};

}  // namespace game
