// Particle effects placed and driven from XML: description files and their blending, starting and
// stopping, textures from sheets or files, and the simulation names.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "core/ImageManager.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/TextureCache.h"
#include "engine/testkit/EngineTest.h"
#include "framework/XmlLoader.h"
#include "tests/support/GameTest.h"
#include "widgets/ParticlesNode.h"

namespace game {
namespace {

using PositionType = engine::ParticleSystem::PositionType;

// Builds particle nodes from inline XML or through create(), then checks the state that their
// attributes, the "play" property and the host's frames leave behind. load() is the way in for the
// XML cases; the other tests set properties on a bare node. The image sheet named "fx" lives in
// the shared ImageManager, so teardown unloads it after each test, including those that never
// loaded it.
class ParticlesNodeTest : public testing_support::GameTest {
protected:
    void TearDown() override {
        ImageManager::shared()->unload_plist("fx");
        EngineTest::TearDown();
    }

    // The result is null when the loaded node is of another type, so callers assert it before use.
    // The XML document ends with this call, while the node lives on through the counted pointer.
    static IntrusivePtr<ParticlesNode> load(const std::string& xml) {
        pugi::xml_document doc;
        doc.load_string(xml.c_str());
        return dynamic_pointer_cast<ParticlesNode>(xmlLoader::load_node(doc.document_element()));
    }
};

TEST_F(ParticlesNodeTest, TheDescriptionKeepsAdditiveBlendingAndOtherwisePremultiplies) {
    IntrusivePtr<ParticlesNode> glow = load(R"(<node type="particles" plist="widgets/glow.plist"/>)");
    ASSERT_TRUE(glow);
    EXPECT_TRUE(glow->isBlendAdditive());
    EXPECT_EQ(glow->totalParticles(), 30);

    IntrusivePtr<ParticlesNode> dust = load(R"(<node type="particles" plist="widgets/dust.plist" count="5"/>)");
    ASSERT_TRUE(dust);
    EXPECT_EQ(dust->blendFunc(), engine::BlendFunc::AlphaPremultiplied);
    EXPECT_EQ(dust->totalParticles(), 5) << "attributes apply in order";

    // Without a description the system has room for 50.
    IntrusivePtr<ParticlesNode> bare = load(R"(<node type="particles" name="bare"/>)");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->totalParticles(), 50);
    EXPECT_EQ(bare->name(), "bare");
}

TEST_F(ParticlesNodeTest, PlayStopsTheEmissionOrRestartsTheEffect) {
    engine::Scene* scene = engine::Scene::create();
    host.run(scene);
    IntrusivePtr<ParticlesNode> glow = load(R"(<node type="particles" plist="widgets/glow.plist"/>)");
    scene->addChild(glow.get());

    // The times add up to more than the effect's half second on purpose. 0.4 s before the restart
    // and 0.4 s after it make 0.8 s in all, but only 0.4 s since the restart, so it still emits;
    // 0.2 s more makes 0.6 s and it has ended.
    host.advance(0.4);
    glow->setProperty("play", "yes");
    host.advance(0.4);
    EXPECT_TRUE(glow->isActive()) << "restarted: the half second counts from the restart";
    host.advance(0.2);
    EXPECT_FALSE(glow->isActive());

    // The effect has run out by now, so this "yes" revives a finished system, where the one above
    // restarted a running one.
    glow->setProperty("play", "yes");
    EXPECT_TRUE(glow->isActive());
    glow->setProperty("play", "no");
    EXPECT_FALSE(glow->isActive());
}

TEST_F(ParticlesNodeTest, TextureComesFromALoadedSheetElseFromAFile) {
    // "fx" is the name the sheet is registered under: the same word stands before "::" in a
    // frame's name and in the unload at teardown.
    ImageManager::shared()->load_plist("actions/frames.plist", "fx");
    IntrusivePtr<ParticlesNode> node = ParticlesNode::create();
    engine::SpriteFrame* frame = ImageManager::shared()->spriteFrame("fx::run2.png");
    ASSERT_TRUE(frame);

    node->setProperty("texture", "fx::run2.png");
    EXPECT_EQ(node->texture(), frame->texture());
    // The texture alone would not tell which frame was taken, since the frames of a sheet share
    // it; the rectangle does.
    EXPECT_EQ(node->textureRect(), frame->rect());

    node->setProperty("texture", "widgets/glow.png");
    EXPECT_EQ(node->texture(), engine::TextureCache::shared().find("widgets/glow.png"));
    // The comparison above would also hold if the node and the cache both gave null, so this line
    // proves that the file was really loaded.
    EXPECT_NE(node->texture(), nullptr);
}

TEST_F(ParticlesNodeTest, SimulationNamesAreExactAndEverythingElseIsFree) {
    struct Row {
        const char* text;
        PositionType type;
    };
    IntrusivePtr<ParticlesNode> node = ParticlesNode::create();
    for (const Row& row : std::vector<Row>{{"grouped", PositionType::Grouped},
                                           {"relative", PositionType::Relative},
                                           {"free", PositionType::Free},
                                           {"Grouped", PositionType::Free},
                                           {"", PositionType::Free}}) {
        SCOPED_TRACE(row.text);
        // Each row starts from "grouped", so a Free result must come from the row's own text.
        // Without this, "Grouped" after "free" would pass even if an unknown name were simply
        // ignored.
        node->setProperty("simulation", "grouped");
        node->setProperty("simulation", row.text);
        EXPECT_EQ(node->positionType(), row.type);
    }
    EXPECT_EQ(toStr(PositionType::Grouped), "grouped");
    EXPECT_EQ(toStr(PositionType::Relative), "relative");
    EXPECT_EQ(toStr(PositionType::Free), "free");
}

TEST_F(ParticlesNodeTest, AMissingDescriptionKeepsTheNodeUsable) {
    IntrusivePtr<ParticlesNode> node = load(R"(<node type="particles" plist="widgets/none.plist" count="7"/>)");
    ASSERT_TRUE(node);
    // The count stands after the failed plist, so 7 shows that a missing description does not stop
    // the attributes behind it.
    EXPECT_EQ(node->totalParticles(), 7);
    EXPECT_TRUE(node->isActive());
}

}  // namespace
}  // namespace game
