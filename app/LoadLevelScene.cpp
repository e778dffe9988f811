/*
 * Builds the loading scene and ties it to the controller and the board through hooks set during
 * static initialisation. Initialisation makes the loader, reads the description into a table of
 * sheets by name, collects the unit names of the level's waves, then looks each name up and queues
 * its sheets. The first texture is asked for last, once the queue is filled. When the loader
 * reports the end, the scene asks the controller for the battle.
 */
#include "app/LoadLevelScene.h"

#include <string>
#include <vector>

#include "board/BoardHooks.h"
#include "board/GameBoard.h"
#include "core/Convert.h"
#include "core/ImageManager.h"
#include "engine/base/Random.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/sprites/Texture.h"
#include "framework/XmlLoader.h"
#include "player/BaseController.h"
#include "player/UserData.h"
#include "shops/TowersEquipment.h"
#include "units/HeroExp.h"

namespace game {

namespace {

constexpr char kDescription[] = "ini/gamescene/loading.xml";
constexpr char kMinDuration[] = "minloading_duration";
constexpr char kResources[] = "resources";
constexpr char kGameEntry[] = "game";

// Not an owner: the constructor sets it and the destructor clears it, so the hooks below test it
// for null.
LoadLevelScene* instance = nullptr;

[[maybe_unused]] const bool kRegistered = [] {
    ControllerScreens& screens = BaseController::screens();
    screens.createLoadLevelScene = [](const LevelDescriptor& level) {
        return IntrusivePtr<engine::Scene>(LoadLevelScene::create(level));
    };
    screens.checkLoadingContent = [](engine::Scene* scene, engine::Node* curtain) {
        if (auto* loading = dynamic_cast<LoadLevelScene*>(scene)) loading->checkContent(curtain);
    };
    BoardHooks::shared().loadInGameResources = [](const std::string& name) {
        if (LoadLevelScene* scene = LoadLevelScene::getInstance()) scene->loadInGameResources(name);
    };
    return true;
}();

// Content about something the player does not have yet is worth showing.
bool worthShowing(const std::string& name) {
    if (startsWith(name, "hero")) return !HeroExp::shared()->isHeroAvailabled(name);
    return !TowersEquipment::shared()->isPurchased(name) && UserData::shared()->tower_upgradeLevel(name) == 0;
}

const char* wavesElement(GameMode mode) {
    switch (mode) {
        case GameMode::normal: return "waves";
        case GameMode::hard: return "waves_hard";
        default: return "waves_survival";
    }
}

}  // namespace

LoadLevelScene::LoadLevelScene() : level(0, GameMode::normal) {
    setName("LoadLevelScene");
    instance = this;
}

LoadLevelScene::~LoadLevelScene() {
    // A newer scene may have taken the pointer already: with A made and then B, the end of A must
    // leave B in place.
    if (instance == this) instance = nullptr;
}

LoadLevelScene* LoadLevelScene::getInstance() { return instance; }

bool LoadLevelScene::init() {
    IntrusivePtr<engine::Layer> main(engine::Layer::create());
    if (!main) return false;
    main->setName("mainlayer");
    return SmartScene::init(main.get()) && NodeExt::init();
}

bool LoadLevelScene::init(const LevelDescriptor& loaded) {
    if (!init()) return false;
    level = loaded;
    // The order matters: loadResources needs the loader, the table that load fills through
    // loadXmlEntity, and the units from parceLevel. The minimum time is a parameter of the
    // description, so it is read after load. Setting it after the first request is soon enough, as
    // the loader makes no finish test before its layer is on the running scene.
    createLoading();
    NodeExt::load(kDescription);
    parceLevel(units, level);
    loadResources();
    loader->setMinimumDuration(strTo<float>(getParamCollection().get(kMinDuration, "-1")));
    // The player sees the curtain's bar (checkContent).
    loader->setVisible(false);
    return true;
}

void LoadLevelScene::createLoading() {
    // The scene owns the loader and the loader owns this function, so a counted pointer here would
    // keep both alive. The locked pointer holds the scene through onLoadingFinished, which still
    // writes a member after asking for the battle.
    engine::WeakPtr<LoadLevelScene> self(this);
    loader = LayerLoader::create({}, [self] {
        if (IntrusivePtr<LoadLevelScene> scene = lock(self)) scene->onLoadingFinished();
    });
    loader->setName("loader");
    pushLayer(loader.get(), true, false, false);
}

bool LoadLevelScene::loadXmlEntity(const std::string& tag, pugi::xml_node& xml) {
    if (tag != kResources) return NodeExt::loadXmlEntity(tag, xml);
    for (pugi::xml_node entry = xml.first_child(); entry; entry = entry.next_sibling()) {
        if (entry.type() != pugi::node_element) continue;
        Sheets sheets;
        for (pugi::xml_node sheet = entry.first_child(); sheet; sheet = sheet.next_sibling()) {
            if (sheet.type() != pugi::node_element) continue;
            sheets.emplace_back(sheet.attribute("path").value(), sheet.attribute("name").value());
        }
        resources[entry.attribute("name").value()] = std::move(sheets);
    }
    return true;
}

namespace {

// The unit an element of the waves names: its "name", else its "defaultname"; empty for neither.
void addUnitOf(std::set<std::string>& units, const pugi::xml_node& element) {
    // A "name" that is present but empty still wins over "defaultname", so such an element adds no
    // unit.
    const pugi::xml_attribute name = element.attribute("name");
    const std::string unit = name ? name.value() : element.attribute("defaultname").value();
    if (!unit.empty()) units.insert(unit);
}

}  // namespace

// Adds to the set without clearing it. A document that does not load leaves the set as it was; one
// without the element for the mode gives a null node, over which the loops make no pass.
void LoadLevelScene::parceLevel(std::set<std::string>& units, const LevelDescriptor& level) {
    const xmlLoader::Document doc = xmlLoader::loadDoc("ini/maps/" + GameBoard::levelToFile(level, true));
    if (!doc) return;
    const pugi::xml_node waves = doc->document_element().child(wavesElement(level.getMode()));
    // Each wave (its default creep) and then each of its creep entries.
    for (pugi::xml_node wave = waves.first_child(); wave; wave = wave.next_sibling()) {
        if (wave.type() != pugi::node_element) continue;
        addUnitOf(units, wave);
        for (pugi::xml_node creep = wave.first_child(); creep; creep = creep.next_sibling())
            if (creep.type() == pugi::node_element) addUnitOf(units, creep);
    }
}

void LoadLevelScene::loadEntry(const std::string& name) {
    auto it = resources.find(name);
    if (it == resources.end()) return;
    loader->addPlists(it->second);
    for (const auto& sheet : it->second) ImageManager::shared()->addUnloadPlist(sheet.second);
}

// Squad values count from 0, so a 2 asks for the entry "hero3".
void LoadLevelScene::loadResources() {
    for (const std::string& unit : units)
        if (!unit.empty()) loadEntry(unit);
    loadEntry(kGameEntry);
    // An empty slot (-1) gives "hero0", which no entry names.
    for (unsigned hero : HeroExp::shared()->getSquad()) loadEntry("hero" + std::to_string(static_cast<int>(hero) + 1));
    loader->loadCurrentTexture();
}

void LoadLevelScene::loadInGameResources(const std::string& name) {
    auto it = resources.find(name);
    if (it == resources.end()) return;
    for (const auto& [path, sheet] : it->second) {
        // The default format applies to textures made later too, so it is put back after each
        // sheet. RGBA4444 takes 2 bytes a pixel instead of 4: a 1024 by 1024 sheet needs 2 MiB,
        // not 4.
        engine::Texture::setDefaultPixelFormat(engine::PixelFormat::RGBA4444);
        ImageManager::shared()->load_plist(path, sheet);
        engine::Texture::setDefaultPixelFormat(engine::PixelFormat::RGBA8888);
        ImageManager::shared()->addUnloadPlist(sheet);
    }
}

void LoadLevelScene::onLoadingFinished() {
    BaseController::shared()->runSceneLevel(level);
    finished = true;
}

void LoadLevelScene::checkContent(engine::Node* curtain) {
    auto* ext = dynamic_cast<NodeExt*>(curtain);
    if (!ext) return;
    auto* bar = dynamic_cast<engine::ProgressTimer*>(ext->getChildByPath("progress"));
    if (bar && loader) loader->setProgressNode(bar);
    engine::Node* content = ext->getChildByPath("content");
    if (!content || content->children().empty()) return;
    // Each pass either shows a child and returns or removes one, so the loop ends. With 5
    // children, a draw of 17 takes index 2. Nothing is hidden here: children that were not drawn
    // keep the visibility they had.
    while (content->children().size() > 1) {
        const auto& children = content->children();
        engine::Node* child = children[engine::Random::shared().next() % children.size()];
        if (worthShowing(child->name())) {
            child->setVisible(true);
            return;
        }
        child->removeFromParentAndCleanup(true);
    }
    content->children().front()->setVisible(true);
}

}  // namespace game
