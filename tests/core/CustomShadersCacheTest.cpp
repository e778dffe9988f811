// The game's shader programs: built once per name from "name.vsh" and "name.fsh", failures
// remembered, and every program rebuilt in place when the renderer is recreated.

#include <string>

#include <gtest/gtest.h>

#include "core/CustomShadersCache.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Node.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

class CustomShadersCacheTest : public testing_support::GameTest {
protected:
    // The base setup runs first, so the search path chosen here is the one in force when a test
    // begins. Names such as "shaders/glow" are then found below "props".
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"props"});
    }
    static CustomShadersCache* shaders() { return CustomShadersCache::shared(); }
    // Builds a full path in the writable folder, so that a test can create the sources itself and
    // use the same path as the program's name.
    std::string writableName(const std::string& name) { return writable.path() + "/" + name; }
};

TEST_F(CustomShadersCacheTest, AProgramIsBuiltOnceAndShared) {
    IntrusivePtr<engine::ShaderProgram> glow = shaders()->program("shaders/glow");
    ASSERT_TRUE(glow);
    EXPECT_TRUE(glow->isLinked());
    // Compares pointers: the second request must return the same object, not an equal program
    // built again.
    EXPECT_EQ(shaders()->program("shaders/glow"), glow);
}

TEST_F(CustomShadersCacheTest, AFailedBuildIsRememberedAsEmpty) {
    EXPECT_FALSE(shaders()->program("shaders/halfmade")) << "no fragment source";
    EXPECT_FALSE(shaders()->program("shaders/none"));

    // Sources that appear later are not read: the name failed once.
    const std::string late = writableName("late");
    // This failed request is what marks the name. Without it the request at the end would be the
    // first one and would find both sources.
    EXPECT_FALSE(shaders()->program(late));
    engine::FileSystem::shared().writeText(late + ".vsh", "void main() {}");
    engine::FileSystem::shared().writeText(late + ".fsh", "void main() {}");
    EXPECT_FALSE(shaders()->program(late));
}

TEST_F(CustomShadersCacheTest, RendererRecreatedRebuildsEveryProgramInPlace) {
    IntrusivePtr<engine::ShaderProgram> glow = shaders()->program("shaders/glow");
    ASSERT_TRUE(glow);
    IntrusivePtr<engine::Node> node(engine::Node::create());
    node->setShaderProgram(glow.get());
    shaders()->add("extra", nullptr);  // an empty entry is skipped
    // Read before the reset, so that the check below can demand exactly one uniform update for the
    // rebuild.
    const uint64_t updates = glow->uniformUpdates();
    glow->reset();  // what a lost context leaves behind
    ASSERT_FALSE(glow->isLinked());

    // Capturing starts after the first build, so the log holds only what recreating the renderer
    // writes.
    engine::testkit::LogCapture log;
    host.rendererRecreated();

    EXPECT_EQ(node->shaderProgram(), glow.get()) << "the node keeps its program object";
    EXPECT_TRUE(glow->isLinked());
    EXPECT_EQ(glow->uniformUpdates(), updates + 1);
    EXPECT_TRUE(log.contains("CustomShadersCache: reload custom shader: [shaders/glow:" +
                             std::to_string(glow->objectId()) + "]"));
    // Two names are registered but one line is expected: the empty "extra" entry is passed over
    // without a message.
    EXPECT_EQ(log.count("CustomShadersCache: reload custom shader"), 1);
}

TEST_F(CustomShadersCacheTest, AddedProgramsAreRebuiltFromTheirNamesSources) {
    const std::string name = writableName("tint");
    engine::FileSystem::shared().writeText(name + ".vsh", "void main() {}");
    engine::FileSystem::shared().writeText(name + ".fsh", "void main() {}");
    // The program is built outside the cache, so `add` is the only way it can get in and the
    // lookup below must return this very object.
    IntrusivePtr<engine::ShaderProgram> built(engine::ShaderProgram::createFromFiles(name + ".vsh", name + ".fsh"));
    ASSERT_TRUE(built);
    // The name has to be the path of the sources without their extensions, because a reload works
    // out both file names from it.
    shaders()->add(name, built);
    EXPECT_EQ(shaders()->program(name), built);

    shaders()->reload();
    EXPECT_TRUE(built->isLinked());
}

}  // namespace
}  // namespace game
