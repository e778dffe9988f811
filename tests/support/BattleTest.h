#pragma once
// What the unit and board tests share: the fixtures folder "battle" (unit files, "ini/skills.xml",
// "ini/leaderboards.xml", the health bar's picture), a probe unit that notes its steps in the
// journal, a recording stand-in of the battlefield layer, a board that notes the steps it makes
// through its hooks, units made from XML text, and a description of a unit's fields as text.

#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "board/BoardLayer.h"
#include "board/GameBoard.h"
#include "core/Config.h"
#include "core/Convert.h"
#include "core/IntrusivePtr.h"
#include "engine/files/FileSystem.h"
#include "engine/testkit/EngineTest.h"
#include "framework/NodeExt.h"
#include "framework/ParamCollection.h"
#include "services/AdsPlugin.h"
#include "tests/support/GameTest.h"
#include "tests/support/RecordEvent.h"
#include "units/Unit.h"

namespace game::testing_support {

// A unit that notes "update NAME" and "targets NAME N" in the journal before doing its own, and runs
// an extra step of the test's in its update.
class ProbeUnit : public Unit {
public:
    TDG_CREATE_FUNC(ProbeUnit)
    using Unit::init;

    void update(float dt) override {
        journal().push_back("update " + name());
        if (onUpdate) onUpdate(*this);
        Unit::update(dt);
    }
    void capture_targets(const std::vector<IntrusivePtr<Unit>>& next) override {
        journal().push_back("targets " + name() + " " + std::to_string(next.size()));
        Unit::capture_targets(next);
    }

    std::function<void(ProbeUnit&)> onUpdate;
};

// A tower place of the recording layer: the definition it was made from.
class RecordingPlace : public BoardTowerPlace {
public:
    explicit RecordingPlace(const TowerPlaseDef& made) : def(made) {}
    engine::Vec2 getPlacePosition() const override { return def.position; }
    const std::set<int>& getPossibleAngles() const override { return def.angles; }
    TowerPlaseDef def;
};

// The battlefield layer's stand-in: its objects node holds what the board adds, its places the tower
// places on the field, and every call is noted in the journal.
class RecordingLayer : public BoardLayer {
public:
    RecordingLayer() : field(NodeExt_::create()) {}
    ~RecordingLayer() override { field->removeAllChildren(); }

    void addObject(engine::Node* node, int z) override {
        journal().push_back("add " + node->name());
        if (!node->parent()) field->addChild(node, z - static_cast<int>(node->position().y));
    }
    void removeObject(engine::Node* node) override {
        journal().push_back("remove " + node->name());
        if (node->parent() == field.get()) field->removeChild(node);
    }
    void startGame() override { journal().push_back("layer start"); }
    void onCreateUnit(Unit* unit) override { journal().push_back("created " + unit->name()); }
    void onDeathUnit(Unit* unit) override { journal().push_back("dying " + unit->name()); }
    void onDeathCanceled(Unit* unit) override { journal().push_back("back " + unit->name()); }
    void createEffect(Unit* from, Unit* to, const std::string& name) override {
        journal().push_back("effect " + from->name() + " " + to->name() + " " + name);
    }
    void onFirstWave() override { journal().push_back("first wave"); }
    void onStartWave(const WaveInfo& wave) override { journal().push_back("wave " + std::to_string(wave.index)); }
    void onWaveFinished() override { journal().push_back("wave finished"); }
    NodeExt* eventsNode() override { return field.get(); }
    void loadLevel(const LevelDescriptor& level, const pugi::xml_node& root) override {
        journal().push_back("layer loads " + level.toString(LevelDescriptor::ZeroBased, '_') + " " + root.name());
    }
    // Like the battlefield layer: no second place where one stands (within 1 unit here).
    BoardTowerPlace* addTowerPlace(const TowerPlaseDef& def) override {
        for (const auto& place : places) {
            const engine::Vec2 d = place->def.position - def.position;
            if (d.x * d.x + d.y * d.y < 1) return nullptr;
        }
        journal().push_back("place " + pointToStr(def.position));
        return places.emplace_back(std::make_unique<RecordingPlace>(def)).get();
    }
    void eraseTowerPlace(BoardTowerPlace* place) override {
        journal().push_back("place taken " + pointToStr(place->getPlacePosition()));
        std::erase_if(places, [place](const auto& p) { return p.get() == place; });
    }
    void createIconForWave(const std::vector<engine::Vec2>& points, const WaveInfo& wave, int routeLayer,
                           const std::list<std::string>& names, float delay) override {
        journal().push_back("icon " + (points.empty() ? std::string("-") : pointToStr(points.front())) + " wave " +
                            std::to_string(wave.index) + " layer " + std::to_string(routeLayer) + " names " +
                            std::to_string(names.size()) + " delay " + floatToStr(delay));
    }

    IntrusivePtr<NodeExt_> field;
    std::vector<std::unique_ptr<RecordingPlace>> places;
};

// A board that notes the steps of its frame that it makes through its own hooks.
class RecordingBoard : public GameBoard {
public:
    void onPredelayWave(const WaveInfo& wave, float delay) override {
        journal().push_back("announce " + std::to_string(wave.index));
        GameBoard::onPredelayWave(wave, delay);
    }
    void dispatchDeathUnits() override {
        journal().push_back("deaths");
        GameBoard::dispatchDeathUnits();
    }
    bool checkGameFinished() override {
        journal().push_back("end check");
        return GameBoard::checkGameFinished();
    }
    // As the end of the level does.
    void finish() { gameFinished = true; }
};

// The analytics events the game sends from now on (statistics switched on, one service linked), each
// as its payload's text ("event:WaveStart,level:0,..."), in order.
class AnalyticsRecorder {
public:
    AnalyticsRecorder() {
        Config::shared()->params.set("useStatistic", "yes");
        AdsPlugin::shared()->use(AdsPlugin::Type::statistic, AdsPlugin::Service::firebase);
        AdsPlugin::shared()->setStatisticSender(AdsPlugin::Service::firebase,
                                                [this](const ParamCollection& e) { sent.push_back(e.string()); });
    }
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(sent);
        return out;
    }
    std::vector<std::string> sent;
};

class BattleTest : public GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"battle"});
        bookRecordEvent();
    }
    void TearDown() override {
        // Units are children of the layer's field: the board goes first, then the field.
        board = nullptr;
        layer.reset();
        EngineTest::TearDown();
    }

    // A board on the recording layer.
    template <class Board = GameBoard>
    IntrusivePtr<Board> makeBoard() {
        IntrusivePtr<Board> made = make_intrusive<Board>();
        if (!layer) layer = std::make_unique<RecordingLayer>();
        made->setLayer(layer.get());
        return made;
    }

    // A probe of the type, named, at the position, on the board (not added).
    static IntrusivePtr<ProbeUnit> probe(const std::string& name, UnitType type, UnitBoard* on = nullptr,
                                         engine::Vec2 at = engine::Vec2()) {
        IntrusivePtr<ProbeUnit> unit = ProbeUnit::create();
        unit->setName(name);
        unit->setType(type);
        unit->setGameBoard(on);
        unit->setPosition(at);
        return unit;
    }

    // A unit with the text as the attributes of its root element and the body inside it.
    static IntrusivePtr<Unit> fromXml(const std::string& attributes, const std::string& body = std::string(),
                                      UnitBoard* on = nullptr) {
        IntrusivePtr<Unit> unit = Unit::create();
        unit->setGameBoard(on);
        const std::string text = "<unit " + attributes + ">" + body + "</unit>";
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text.c_str())) << text;
        pugi::xml_node root = doc.document_element();
        unit->load(root);
        return unit;
    }

    static std::vector<std::string> takeJournal() {
        std::vector<std::string> lines;
        lines.swap(journal());
        return lines;
    }

    std::unique_ptr<RecordingLayer> layer;
    IntrusivePtr<GameBoard> board;
};

// Every field a unit file can set, as text by name.
inline std::map<std::string, std::string> describe(Unit& u) {
    std::map<std::string, std::string> d;
    auto f = [](float v) { return floatToStr(v); };
    d["name"] = u.name();
    d["radius"] = f(u.getRadius());
    d["health"] = f(u.getDefaultHealth()) + "/" + f(u.getHealth()) + "/" + f(u.getCurrentHealth());
    d["velocity"] = f(u.getMover().getVelocity()) + "/" + f(u.getMover().getDefaultVelocity());
    d["type"] = unitTypeToStr(u.getType());
    d["maxlevel"] = std::to_string(u.getMaxLevel()) + "/" + std::to_string(u.getMaxLevelForLevel());
    d["unitlayer"] = std::to_string(u.getUnitLayer());
    d["lifecost"] = std::to_string(u.getLifeCost());
    d["maxtargets"] = std::to_string(u.getMaxTargets());
    d["angle"] = std::to_string(u.getAngle());
    d["sector"] = std::string(u.getDamageBySector() ? "yes " : "no ") + f(u.getDamageBySectorAngle());
    d["maxtargetable"] = std::to_string(u.getMaxTargetable());
    d["effect_on_shoot"] = u.getEffectOnShoot();
    d["extraTargetType"] = unitTypeToStr(u.getExtraTargetType());
    d["sound_onmove"] = u.getSoundMove();
    d["allowtargets"] = std::to_string(u.getAllowTargets());
    d["exp"] = f(u.getExp());
    d["bullet"] = u.getBullet();
    d["additionalzorder"] = std::to_string(u.getAdditionalZOrder());
    std::string params;
    for (const auto& [angle, p] : u.getBulletParams())
        params += f(angle) + ":" + f(p.rotation) + ":" + pointToStr(p.offset) + ";";
    d["bullet_params"] = params;
    const qxEffect& e = u.getEffect();
    d["effect"] = f(e.damage) + " fire " + f(e.fireRate) + "x" + f(e.fireTime) + " resist " + f(e.fireResist) +
                  " slow " + f(e.velocityRate) + "x" + f(e.velocityTime);
    d["showmenu"] = u.getParamCollection().get("showmenu", "-");
    d["flags"] = std::string(u.getTurnOnAttack() ? "turn " : "") + (u.getIsInvisible() ? "invisible " : "") +
                 (u.getIsBlockLevelFinish() ? "blocks " : "") + (u.getIsRandomTarget() ? "random " : "") +
                 (u.getCanBeTarget() ? "targetable" : "");
    std::string states;
    for (float s : u.getHealthStates()) states += f(s) + ";";
    d["healthstates"] = states;
    d["state"] = u.currentStateName();
    d["critical"] = f(u.getCriticalChance());
    d["on_shoot_event_name"] = u.getOnShootEventName();
    std::string skills;
    for (const IntrusivePtr<UnitSkill>& s : u.getSkills()) skills += std::string(typeid(*s).name()) + ";";
    d["skills"] = skills;
    Unit::UpgradeSkillInfo& up = u.getUpgradeSkills();
    d["upgrades"] = std::string(up.fireBullet ? "firebullet " + f(up.fireBulletDamage) + "/" + std::to_string(up.fireBulletFrequence) + " " : "") +
                    (up.fireExplosion ? "explosion " + f(up.fireExplosionDamageMul) + "/" + std::to_string(up.fireExplosionFrequence) + " " : "") +
                    (up.lightning.flag ? "lightning " + std::to_string(up.lightning.value) + " " : "") +
                    (up.oilBullet.flag ? "oil " + std::to_string(up.oilBullet.value) + " " : "") +
                    (up.explosionOnDeath.flag ? "deathblast " + std::to_string(up.explosionOnDeath.value) + " " : "") +
                    (up.landMines ? "mines " + f(up.landMinesDuration) + " " + up.landMinesPath + " " : "") +
                    (up.guitarBullet.flag ? "guitar " + std::to_string(up.guitarBullet.value) + " " : "") +
                    (up.sparksBullet.flag ? "sparks " + std::to_string(up.sparksBullet.value) + " " : "") +
                    (up.monksFireball ? "fireball " + std::to_string(up.monksFireballFrequence) + "/" +
                                            std::to_string(up.monksFireballNumbers) + "/" + f(up.monksFireballRadius) + " "
                                      : "") +
                    (up.damageRateFromNearestTesla.flag ? "tesla " + f(up.damageRateFromNearestTesla.rate) : "");
    const Unit::Extra& x = u.extra();
    d["extra"] = pointToStr(x.firePosition) + " " + f(x.fireScale) + " " + x.electroSize + " " + f(x.electroScale) + " " +
                 f(x.freezingScale);
    const Mover& m = u.getMover();
    std::string angles;
    for (unsigned a : m.getAllowAngles()) angles += std::to_string(a) + ",";
    d["mover"] = std::to_string(m.getAngleThresold()) + " " + angles;
    d["machine"] = std::to_string(u.getChargeVolume()) + "/" + f(u.getShotDelay()) + "/" + f(u.getCockingDuration());
    return d;
}

}  // namespace game::testing_support
