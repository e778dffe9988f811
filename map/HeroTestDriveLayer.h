#pragma once
// The hero test drive: the player tries a hero in a battle at full strength (level 15, every skill
// at 3) while the hero's stored progress stays untouched.
//
// HeroTestDriveLayer is the trial window over the battle scene ("try" and a close button), offered
// by the level's battle event or, after a lost level, by the result window (didLaunched). Its file
// is "ini/gamescene/hero_testdrive_" + hero + ".xml" when that exists, else
// "ini/gamescene/hero_testdrive.xml", loaded with the macro "heroname". Its entity "params" holds a
// parameter collection per hero ("try_text", "creeps_rate").
//
// HeroTestDriver puts the trial in place while the heroes are built, takes it back at once, and
// stays on the battle scene until the level's result window is shown. At most one exists.
// Engine thread only.

#include <map>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "core/IntrusivePtr.h"
#include "engine/base/Object.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "framework/LayerExt.h"
#include "framework/ParamCollection.h"

namespace game {

class GameScene;

class HeroTestDriver : public engine::Node {
public:
    HeroTestDriver();
    ~HeroTestDriver() override;

    static IntrusivePtr<HeroTestDriver> create(const std::string& hero);
    bool init(const std::string& hero);
    // The driver on a battle scene now, or null.
    static HeroTestDriver* getInstance();

    // The board builds only this hero; unless it is "hero1" its progress is kept aside and it
    // stands at the first experience of level 15 with every skill at 3.
    void setHero();
    // The board builds its squad again and the hero's progress is back.
    void restoreHero();
    // The level ended: the driver leaves its parent (and goes).
    void onLevelFinished(GameScene* scene, bool victory);

    const std::string& getHero() const { return hero; }
    const char* kindName() const override { return "HeroTestDriver"; }

private:
    std::string hero;
    float savedExp = 0;
    std::vector<unsigned> savedSkills;
};

class HeroTestDriveLayer : public LayerExt {
public:
    static constexpr const char* kDefaultFile = "ini/gamescene/hero_testdrive.xml";

    HeroTestDriveLayer() = default;
    ~HeroTestDriveLayer() override;

    // Empty when init fails: no scene, the hero already on the board, or the window base failing.
    static IntrusivePtr<HeroTestDriveLayer> create(GameScene* scene, const std::string& hero, bool restart);
    using LayerExt::init;
    bool init(GameScene* scene, const std::string& hero, bool restart);

    // After a lost level: true when a trial window will appear (on the next pass of the engine's
    // queue), for the first hero of the trial queue, from the level "minLevelHero" on.
    static bool didLaunched(GameScene* scene);
    // The result window is on screen: the driver, when there is one, hears that the level ended.
    static void onLevelStatisticLayerDidShowed(GameScene* scene, bool victory);

    // "try", "close", "close_track"; everything else as for any window.
    MenuCallback get_callback_by_description(const std::string& description) override;
    using LayerExt::setProperty;
    // "hero_position": where the heroes are built when the hero is tried without a restart.
    bool setProperty(const std::string& name, const std::string& value) override;
    // "params": a parameter collection per hero, by the child's name.
    bool loadXmlEntity(const std::string& tag, pugi::xml_node& xml) override;

    void applyParams();
    void tryHero();
    void close(bool track);
    // The level again, at no fuel cost.
    void restartLevel();
    void statistic_try();
    void statistic_button_close();

    const std::string& getHero() const { return hero; }
    bool isRestart() const { return restart; }
    const char* kindName() const override { return "HeroTestDriveLayer"; }

private:
    std::string param(const std::string& key, const std::string& fallback) const;
    void sendStatistic(const std::string& event, bool withWave);

    engine::WeakPtr<GameScene> scene;
    std::string hero;
    bool restart = false;
    engine::Vec2 heroesPosition;
    std::map<std::string, ParamCollection> heroParams;
};

}  // namespace game
