/*
 * Offers the player a trial of a hero in a battle and runs that trial. didLaunched, reached
 * through the battle hooks, posts a task that opens the window; its buttons lead to tryHero or
 * close. tryHero raises the hero's entry in the shared HeroExp table, has the heroes built, and
 * puts the entry back at once, so setHero and restoreHero must stay paired around the building
 * step. The driver node then stays in the battle scene until the result window's hook removes it.
 */
#include "map/HeroTestDriveLayer.h"

#include "battle/BattleHooks.h"
#include "battle/GameLayer.h"
#include "battle/GameScene.h"
#include "board/GameBoard.h"
#include "board/WaveGenerator.h"
#include "core/Config.h"
#include "core/Convert.h"
#include "core/LogOnce.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"
#include "framework/Macros.h"
#include "framework/ScreenCallbacks.h"
#include "framework/SmartScene.h"
#include "framework/XmlLoader.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "services/AdsPlugin.h"
#include "units/Hero.h"
#include "units/HeroExp.h"

namespace game {

namespace {

constexpr char kFilePrefix[] = "ini/gamescene/hero_testdrive_";
constexpr char kCountLaunched[] = "HeroTestDriveCountLaunched";
constexpr unsigned kTrialLevel = 14;  // the threshold at which level 15 begins
constexpr unsigned kTrialSkill = 3;
constexpr size_t kSkills = 5;

// Not owned: the driver constructed last, or null. The scene graph decides how long the node
// lives.
HeroTestDriver* g_driver = nullptr;

// Accepts a null scene and gives null when the layer is missing, so callers test only the result.
GameBoard* boardOf(GameScene* scene) {
    GameLayer* layer = scene ? scene->getGameLayer() : nullptr;
    return layer ? layer->getGameBoard() : nullptr;
}

// The result window reaches the trial flow through the battle's hooks.
[[maybe_unused]] const bool kRegistered = (BattleHooks::shared().heroTrialLaunched = &HeroTestDriveLayer::didLaunched,
                                           BattleHooks::shared().heroTrialResultShown =
                                               &HeroTestDriveLayer::onLevelStatisticLayerDidShowed,
                                           true);

}  // namespace

// --- the driver ---

HeroTestDriver::HeroTestDriver() { g_driver = this; }

HeroTestDriver::~HeroTestDriver() {
    // A newer driver may already have taken the pointer; clearing it without the test would lose
    // that one.
    if (g_driver == this) g_driver = nullptr;
}

IntrusivePtr<HeroTestDriver> HeroTestDriver::create(const std::string& hero) {
    return createInitialised<HeroTestDriver>(hero);
}

bool HeroTestDriver::init(const std::string& name) {
    if (!engine::Node::init()) return false;
    hero = name;
    return true;
}

HeroTestDriver* HeroTestDriver::getInstance() { return g_driver; }

// Makes the hero the only one chosen for the level and lends it trial experience and skills. The
// first four characters are dropped unchecked and the rest is a number from 1, while the list
// counts from 0: "hero3" gives 3 and stores 2.
void HeroTestDriver::setHero() {
    const int index = strTo<int>(hero.size() > 4 ? hero.substr(4) : std::string());
    GameBoard::heroesOnLevel.clear();
    if (index >= 1) GameBoard::heroesOnLevel.push_back(static_cast<unsigned>(index - 1));
    else log_once("hero test drive: '%s' names no hero number; the squad is built", hero.c_str());
    // hero1 keeps its own experience and skills. restoreHero has the same test, and the two must
    // agree, or it would write back values that were never saved.
    if (hero == "hero1") return;
    HeroExp* table = HeroExp::shared();
    // Both saves must come before the writes below, or the trial values would be restored as the
    // player's own.
    savedExp = table->getEXP(hero);
    table->skills(hero, savedSkills);
    table->setEXP(hero, table->getHeroLevelExtValue(kTrialLevel), false);
    table->setSkills(hero, std::vector<unsigned>(kSkills, kTrialSkill));
}

// Needs an earlier setHero, which fills savedExp and savedSkills. Emptying the list ends the
// forced choice of hero, also for hero1.
void HeroTestDriver::restoreHero() {
    GameBoard::heroesOnLevel.clear();
    if (hero == "hero1") return;
    HeroExp* table = HeroExp::shared();
    table->setEXP(hero, savedExp, true);
    table->setSkills(hero, savedSkills);
}

void HeroTestDriver::onLevelFinished(GameScene*, bool) {
    // The parent may hold the last reference, so this one keeps the driver alive until the method
    // returns. Victory and defeat are treated alike.
    IntrusivePtr<HeroTestDriver> keep(this);
    removeFromParentAndCleanup(true);
}

// --- the window ---

HeroTestDriveLayer::~HeroTestDriveLayer() = default;

IntrusivePtr<HeroTestDriveLayer> HeroTestDriveLayer::create(GameScene* scene, const std::string& hero, bool restart) {
    return createInitialised<HeroTestDriveLayer>(scene, hero, restart);
}

// Refuses without a battle or when the hero already stands on the board, before anything is
// loaded. The hero's name must be set before the file loads, because the macro and the file choice
// use it, and applyParams must follow the load, which fills heroParams. The show event is sent
// here, before the caller pushes the window.
bool HeroTestDriveLayer::init(GameScene* battle, const std::string& name, bool withRestart) {
    if (!battle) return false;
    scene = engine::WeakPtr<GameScene>(battle);
    if (GameBoard* board = boardOf(battle)) {
        for (const IntrusivePtr<Hero>& unit : board->getHeroes())
            if (unit && unit->name() == name) return false;
    }
    if (!LayerExt::init()) return false;
    initBlockLayer("images/loading.png");
    hero = name;
    restart = withRestart;
    {
        Macros::Temporal macro{{"heroname", hero}};
        // For "hero3" this is ini/gamescene/hero_testdrive_hero3.xml; a hero without a file of its
        // own gets the default one.
        const std::string own = kFilePrefix + hero + ".xml";
        NodeExt::load(engine::FileSystem::shared().probe(own) ? own : std::string(kDefaultFile));
    }
    applyParams();
    statistic_try();
    return true;
}

// True means that the window was posted, not that it opened: the task can still give up. A level
// index equal to minLevelHero is already enough.
bool HeroTestDriveLayer::didLaunched(GameScene* battle) {
    GameBoard* board = boardOf(battle);
    if (!board) return false;
    const int64_t index = static_cast<int64_t>(board->getLevel().getPrimaryIndex());
    if (index < Config::shared()->get<int>("minLevelHero")) return false;
    const std::string hero = HeroExp::shared()->getHeroOnTestDrive();
    if (hero.empty()) return false;
    // The task runs later, when the battle may be gone; a weak pointer lets it notice instead of
    // keeping the scene alive.
    engine::WeakPtr<GameScene> weak(battle);
    engine::Director::shared().scheduler().post([weak, hero] {
        GameScene* scene = weak.get();
        if (!scene) return;
        IntrusivePtr<HeroTestDriveLayer> window = create(scene, hero, true);
        auto* running = dynamic_cast<SmartScene*>(engine::Director::shared().runningScene());
        // Leaves before the launch mark is written and before the hero is popped, so an offer that
        // could not be shown is not used up.
        if (!running || !window) return;
        UserData::shared()->write<bool>(kCountLaunched + hero, true);
        running->pushLayer(window.get(), true, false, false);
        HeroExp::shared()->popHeroOnTestDrive();
    });
    return true;
}

void HeroTestDriveLayer::onLevelStatisticLayerDidShowed(GameScene* battle, bool victory) {
    // Without a trial there is no driver and the result window changes nothing.
    if (HeroTestDriver* driver = HeroTestDriver::getInstance()) driver->onLevelFinished(battle, victory);
}

NodeExt::MenuCallback HeroTestDriveLayer::get_callback_by_description(const std::string& description) {
    using Table = ScreenCallbacks<HeroTestDriveLayer>;
    static const Table table{
        Table::on("try", &HeroTestDriveLayer::tryHero),
        Table::on("close", [](HeroTestDriveLayer& w, engine::Object*) { w.close(false); }),
        Table::on("close_track", [](HeroTestDriveLayer& w, engine::Object*) { w.close(true); }),
    };
    // The window's own names are tried first; others fall through to the base class.
    if (MenuCallback callback = table.bind(this, description)) return callback;
    return LayerExt::get_callback_by_description(description);
}

bool HeroTestDriveLayer::setProperty(const std::string& name, const std::string& value) {
    if (name == "hero_position") {
        heroesPosition = strToPoint(value);
        return true;
    }
    return LayerExt::setProperty(name, value);
}

// Under "params" each child element is named after a hero and holds that hero's parameters.
// Comments and text between them are skipped, and param() later picks the entry by the window's
// hero.
bool HeroTestDriveLayer::loadXmlEntity(const std::string& tag, pugi::xml_node& xml) {
    if (tag != "params") return LayerExt::loadXmlEntity(tag, xml);
    for (pugi::xml_node child = xml.first_child(); child; child = child.next_sibling()) {
        if (child.type() != pugi::node_element) continue;
        xmlLoader::load_paramcollection(heroParams[child.name()], child);
    }
    return true;
}

std::string HeroTestDriveLayer::param(const std::string& key, const std::string& fallback) const {
    auto it = heroParams.find(hero);
    return it != heroParams.end() ? it->second.get(key, fallback) : fallback;
}

void HeroTestDriveLayer::applyParams() {
    const std::string path = getParamCollection().get("pathto_button_text", "menu/try/button/text");
    const std::string text = param("try_text", "");
    // The label keeps the text from the file when the hero has no try_text or the path leads to no
    // label.
    if (auto* label = dynamic_cast<engine::Label*>(getChildByPath(path)); label && !text.empty()) label->setString(text);
    runEvent("show_" + hero);
}

// Takes the window down, then starts the trial. The hero table holds trial values only from
// setHero to restoreHero, so whatever builds the heroes must run between them.
void HeroTestDriveLayer::tryHero() {
    // Removal may drop the last outside reference, yet the members are still used and an event is
    // run below.
    IntrusivePtr<HeroTestDriveLayer> keep(this);
    removeFromParentAndCleanup(true);
    GameScene* battle = scene.get();
    if (!battle) return;
    IntrusivePtr<HeroTestDriver> driver = HeroTestDriver::create(hero);
    driver->setHero();
    if (restart) restartLevel();
    else if (GameBoard* board = boardOf(battle)) board->createHeroes(heroesPosition);
    driver->restoreHero();
    battle->addChild(driver.get());
    // The board is asked for again here, after a possible restart, instead of reusing an earlier
    // pointer.
    if (GameBoard* board = boardOf(battle)) {
        WaveGenerator& waves = board->getWaveGenerator();
        // Multiplies the current rate: 1.5 with a creeps_rate of "0.8" becomes 1.2, and the
        // fallback "1" leaves it unchanged.
        waves.setUnitsRate(waves.getUnitsRate() * strTo<float>(param("creeps_rate", "1")));
    }
    runEvent("disappearance");
}

void HeroTestDriveLayer::close(bool track) {
    IntrusivePtr<HeroTestDriveLayer> keep(this);
    removeFromParentAndCleanup(true);
    // A window opened at launch restarts the level even when the offer is declined; one opened
    // with restart off leaves the battle running.
    if (restart) restartLevel();
    if (track) statistic_button_close();
}

void HeroTestDriveLayer::restartLevel() {
    GameScene* battle = scene.get();
    if (!battle) return;
    ScoreCounter* counter = ScoreCounter::shared();
    // Read before the restart and written back after it, so the player's fuel ends where it was,
    // whatever the restart did to it.
    const int fuel = counter->getMoney(mg::Resource::Fuel);
    battle->restartLevel();
    counter->setMoney(mg::Resource::Fuel, fuel, true);
}

void HeroTestDriveLayer::sendStatistic(const std::string& event, bool withWave) {
    ParamCollection params;
    params.set("event", event);
    params.set("hero", hero);
    GameScene* battle = scene.get();
    GameBoard* board = boardOf(battle);
    // The board's level comes first, then the scene's; with the battle gone a default descriptor
    // is sent, and the wave is then "0".
    const LevelDescriptor level = board ? board->getLevel() : battle ? battle->getLevel() : LevelDescriptor();
    params.set("level", level.toString(LevelDescriptor::ZeroBased, '.'));
    if (withWave) params.set("wave", board ? std::to_string(board->getWaveGenerator().getWaveIndex()) : "0");
    AdsPlugin::shared()->sendStatistic_(params);
}

void HeroTestDriveLayer::statistic_try() { sendStatistic("TestDrive_ShowTry", true); }

void HeroTestDriveLayer::statistic_button_close() { sendStatistic("TestDrive_PressButtonClose", false); }

}  // namespace game
