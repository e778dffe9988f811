#pragma once
// A board over the sample game's data (assets/: its unit files, "ini/skills.xml") on the recording
// layer, the journal booked, the battle money and health set; units made from the sample's files
// or from XML text over them.

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "board/GameBoard.h"
#include "player/ScoreCounter.h"
#include "tests/support/BattleTest.h"
#include "tests/support/SampleAssetsTest.h"
#include "units/Unit.h"

namespace game::testing_support {

// A board of one of the sample's levels on the recording layer. load() makes a fresh board and layer
// each time, letting the old board go before its layer.
class SampleLevelTest : public SampleAssetsTest {
protected:
    void TearDown() override {
        board = nullptr;
        layer.reset();
        SampleAssetsTest::TearDown();
    }
    void load(const LevelDescriptor& level) {
        board = nullptr;
        layer = std::make_unique<RecordingLayer>();
        board = make_intrusive<GameBoard>();
        board->setLayer(layer.get());
        board->loadLevel(level);
    }

    std::unique_ptr<RecordingLayer> layer;
    IntrusivePtr<GameBoard> board;
};

class SampleBattleTest : public SampleAssetsTest {
protected:
    void SetUp() override {
        SampleAssetsTest::SetUp();
        bookRecordEvent();
        layer = std::make_unique<RecordingLayer>();
        board = make_intrusive<GameBoard>();
        board->setLayer(layer.get());
        ScoreCounter::shared()->setMoney(mg::Resource::Level, 0, false);
        ScoreCounter::shared()->setMoney(mg::Resource::Health, 20, false);
    }
    void TearDown() override {
        board = nullptr;
        layer.reset();
        SampleAssetsTest::TearDown();
    }

public:
    // The sample's unit of the file ("scout" for "ini/units/scout.xml"), named, at the position, on
    // the board (not added).
    IntrusivePtr<Unit> unit(const std::string& file, engine::Vec2 at = engine::Vec2(), const std::string& name = {}) {
        IntrusivePtr<Unit> made = Unit::create(board.get(), "ini/units/" + file + ".xml");
        EXPECT_TRUE(made) << file;
        if (!made) return made;
        made->setName(name.empty() ? file : name);
        made->setPosition(at);
        return made;
    }
    // As above, added to the board.
    IntrusivePtr<Unit> add(const std::string& file, engine::Vec2 at = engine::Vec2(), const std::string& name = {}) {
        IntrusivePtr<Unit> made = unit(file, at, name);
        if (made) board->addUnit(made);
        return made;
    }
    // The sample's unit of the file with the attributes over its own and the body inside it.
    IntrusivePtr<Unit> over(const std::string& file, const std::string& attributes, const std::string& body = {},
                            const std::string& name = {}) {
        const std::string text =
            "<unit template=\"ini/units/" + file + ".xml\" " + attributes + ">" + body + "</unit>";
        pugi::xml_document doc;
        EXPECT_TRUE(doc.load_string(text.c_str())) << text;
        IntrusivePtr<Unit> made = Unit::create();
        made->setGameBoard(board.get());
        pugi::xml_node root = doc.document_element();
        made->load(root);
        made->setName(name.empty() ? file : name);
        return made;
    }

protected:
    static int money(mg::Resource::Id resource) { return ScoreCounter::shared()->getMoney(mg::Resource(resource)); }

    std::unique_ptr<RecordingLayer> layer;
    IntrusivePtr<GameBoard> board;
};

}  // namespace game::testing_support
