// A level's own file ("ini/maps/map0.xml" and the like) is game content edited by hand. The level
// table reads its header: the waves, the lives and the starting battle money of each mode, and the
// excluded towers; the battle board reads all of it: parameters, routes, tower places and their
// prebuilt towers, event lists, preloaded units, loot, triggers and waves. No file may crash either,
// every count the table reads stays a count, and no unit the board made outlives the board.
//
// The input is the file of the first level, read for the level and for its hard twin, and the file
// of the first survival level; each is then loaded onto a board, which runs a few frames (every
// announced wave started at once; the creeps that moved passed through the triggers). Then every
// creep on the field dies, so the planned loot drops, and each loot node is collected twice.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Registration.h"
#include "board/BoardLayer.h"
#include "board/GameBoard.h"
#include "board/Loot.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "framework/Macros.h"
#include "framework/NodeExt.h"
#include "fuzz/FuzzSupport.h"
#include "player/LevelDescriptor.h"
#include "player/LevelParams.h"
#include "units/Unit.h"

namespace {


void writeText(const std::string& path, const std::string& text) {
    fuzz::writeFile(fuzz::scratchRoot() + "/" + path, text.data(), text.size());
}

class Place : public game::BoardTowerPlace {
public:
    explicit Place(const game::TowerPlaseDef& d) : def(d) {}
    engine::Vec2 getPlacePosition() const override { return def.position; }
    const std::set<int>& getPossibleAngles() const override { return def.angles; }
    game::TowerPlaseDef def;
};

// The battlefield layer's least: a field node for the units and the places, one per position.
class Field : public game::BoardLayer {
public:
    Field() : field(game::NodeExt_::create()) {}
    ~Field() override { field->removeAllChildren(); }
    void addObject(engine::Node* node, int z) override {
        if (!node->parent()) field->addChild(node, z);
    }
    void removeObject(engine::Node* node) override {
        if (node->parent() == field.get()) field->removeChild(node);
    }
    void startGame() override {}
    void onCreateUnit(game::Unit*) override {}
    void onDeathUnit(game::Unit*) override {}
    void onDeathCanceled(game::Unit*) override {}
    void onFirstWave() override {}
    void onStartWave(const game::WaveInfo&) override {}
    void onWaveFinished() override {}
    game::NodeExt* eventsNode() override { return field.get(); }
    void loadLevel(const game::LevelDescriptor&, const pugi::xml_node&) override {}
    game::BoardTowerPlace* addTowerPlace(const game::TowerPlaseDef& def) override {
        for (const auto& p : places)
            if (p->def.position == def.position) return nullptr;
        return places.emplace_back(std::make_unique<Place>(def)).get();
    }
    void eraseTowerPlace(game::BoardTowerPlace* place) override {
        std::erase_if(places, [place](const auto& p) { return p.get() == place; });
    }
    void createIconForWave(const std::vector<engine::Vec2>&, const game::WaveInfo&, int, const std::list<std::string>&,
                           float) override {}

    game::IntrusivePtr<game::NodeExt_> field;
    std::vector<std::unique_ptr<Place>> places;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    game::registration();
    fuzz::useScratchRoot("level_file");
    auto& fs = engine::FileSystem::shared();
    fs.createDirectory(fuzz::scratchRoot() + "/ini/maps");
    fs.createDirectory(fuzz::scratchRoot() + "/ini/units");
    writeText("ini/levels.xml",
              "<levels><level_1 star1=\"10\" star2=\"20\" star3=\"30\"/><!-- survival --><level_2><award score_gold=\"5\"/></level_2></levels>");
    // A creep and a two-level tower for the file to name.
    writeText("ini/units/rat.xml",
              "<unit unittype=\"creep\" name=\"rat\" health=\"10\" velocity=\"40\"><machine_unit><transitions>"
              "<sleep move=\"move\"/><move die=\"death\"/><death stop=\"stop\"/></transitions></machine_unit></unit>");
    writeText("ini/units/post1.xml", "<unit unittype=\"tower\" name=\"post\" maxlevel=\"2\" radius=\"80\"/>");
    writeText("ini/units/post2.xml", "<unit template=\"ini/units/post1.xml\" radius=\"90\"/>");
    // The loot node: a button that collects it, gone a moment after.
    fs.createDirectory(fuzz::scratchRoot() + "/ini/loot");
    writeText("ini/loot/loot.xml",
              "<node collect_time=\"0.1\"><node type=\"menu\"><node type=\"menuitem\" callback=\"collect\"/></node>"
              "<events><e name=\"on_collect\"><removeself/></e></events></node>");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(fuzz::scratchRoot() + "/ini/maps/map0.xml", data, size);
    fuzz::writeFile(fuzz::scratchRoot() + "/ini/maps/survival_0.xml", data, size);
    game::LevelParams* table = game::LevelParams::shared();
    table->loadLevelParams();
    const game::LevelDescriptor normal(0, game::GameMode::normal);
    const game::LevelDescriptor hard(0, game::GameMode::hard);
    const game::LevelDescriptor survival(0, game::GameMode::survival);
    for (const game::LevelDescriptor& level : {normal, hard, survival}) {
        if (!table->hasLevel(level)) std::abort();
        const int waves = table->getWaveCount(level);
        if (waves < 0 || static_cast<size_t>(waves) > size) std::abort();
        (void)table->getRankOnSurvival(waves);
        (void)table->getLives(level);
        (void)table->getStartGear(level);
        (void)table->getExclude(level);
        (void)table->getReward(level, 3);
    }
    for (const game::LevelDescriptor& level : {normal, hard, survival}) {
        game::Macros::clear();
        {
            Field field;
            game::IntrusivePtr<game::GameBoard> board = game::make_intrusive<game::GameBoard>();
            board->setLayer(&field);
            board->loadLevel(level);
            (void)game::GameBoard::getLevelBackground(level);
            board->startGame();
            for (int frame = 0; frame < 6; ++frame) {
                board->update(0.5f);
                board->resumeWaves();
            }
            for (const auto& [party, units] : game::GameBoard::PartyUnits(board->getAllUnits()))
                for (const game::IntrusivePtr<game::Unit>& unit : units)
                    if (unit->getType() == game::UnitType::creep) unit->setCurrentHealth(0);
            board->dispatchDeathUnits();
            std::vector<game::IntrusivePtr<game::LootNode>> loot;
            for (engine::Node* child : field.field->children())
                if (auto* node = dynamic_cast<game::LootNode*>(child)) loot.emplace_back(node);
            for (const auto& node : loot) {
                node->collect();
                node->collect();
            }
            board->update(0.5f);
            board->clear();
            board->setLayer(nullptr);
            board = nullptr;
        }
        engine::AutoreleasePool::bottom().drain();
        // Every unit belonged to the board or to the field; none may outlive both.
        if (!game::all_units().empty()) std::abort();
    }
    engine::Device::shared().clearRecords();
    return 0;
}
