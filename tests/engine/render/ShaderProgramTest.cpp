// Shader programs from files and the built-in library, and the shader name draws carry.

#include <string>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/render/ShaderLibrary.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/Sprite.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"

using namespace engine;

namespace {

using ShaderProgramTest = testkit::EngineTest;

// A program can fail at two points. If either file can't be read, creation returns null, so the
// second and third rows expect no program. If both files can be read but one gives no usable
// source, the program exists and only link() fails, as the last row expects.
TEST_F(ShaderProgramTest, FilesMustBothBeReadableAndLinkNeedsBothSources) {
    struct Row {
        const char* vsh;
        const char* fsh;
        bool created;
        bool links;
    };
    const Row rows[] = {
        {"shaders/outline.vsh", "shaders/outline.fsh", true, true},
        {"shaders/outline.vsh", "shaders/missing.fsh", false, false},
        {"shaders/missing.vsh", "shaders/outline.fsh", false, false},
        {"shaders/outline.vsh", "shaders/empty.fsh", true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.vsh) + " + " + row.fsh);
        testkit::LogCapture logs;
        ShaderProgram* p = ShaderProgram::createFromFiles(row.vsh, row.fsh);
        ASSERT_EQ(p != nullptr, row.created);
        if (!p) {
            EXPECT_TRUE(logs.contains("shader program: cannot read"));
            continue;
        }
        // The program takes its name from the fragment path alone, so two programs sharing a
        // fragment file would have equal names.
        EXPECT_EQ(p->name(), row.fsh);
        EXPECT_EQ(p->link(), row.links);
        EXPECT_EQ(p->isLinked(), row.links);
    }
}

TEST_F(ShaderProgramTest, ResetForgetsTheSourcesUntilTheyAreReadAgain) {
    // The sequence a lost context asks for.
    RefPtr<ShaderProgram> p = ShaderProgram::createFromFiles("shaders/outline.vsh", "shaders/outline.fsh");
    ASSERT_TRUE(p);
    ASSERT_TRUE(p->link());
    p->updateUniforms();
    // reset() drops the linked state together with the sources, so the link() call that follows
    // has nothing to build from.
    p->reset();
    EXPECT_FALSE(p->isLinked());
    EXPECT_FALSE(p->link());
    // The vertex path is readable here and only the fragment path is not, which shows that a
    // half-successful read doesn't leave the program able to link.
    EXPECT_FALSE(p->initWithFiles("shaders/outline.vsh", "shaders/nope.fsh"));
    EXPECT_FALSE(p->link()) << "a failed init changes nothing";
    EXPECT_TRUE(p->initWithFiles("shaders/outline.vsh", "shaders/outline.fsh"));
    EXPECT_TRUE(p->link());
    p->updateUniforms();
    p->updateUniforms();
    // One update before the reset and two after it make three: the count carries on through
    // reset() and a new init.
    EXPECT_EQ(p->uniformUpdates(), 3u);
}

TEST_F(ShaderProgramTest, NodesRetainTheirProgramAndDrawsCarryItsName) {
    EXPECT_EQ(ShaderLibrary::standard()->name(), "position_texture_color_no_mvp");
    EXPECT_EQ(ShaderLibrary::grayscale()->name(), "grayscale");
    EXPECT_TRUE(ShaderLibrary::standard()->isLinked());
    EXPECT_TRUE(ShaderLibrary::grayscale()->isLinked());
    // Both calls must give the same pointer, so nodes using the built-in program share one object.
    EXPECT_EQ(ShaderLibrary::grayscale(), ShaderLibrary::grayscale());

    RefPtr<Scene> scene = Scene::create();
    host.run(scene);
    Sprite* plain = Sprite::create("particles/spark.png");
    Sprite* grey = Sprite::create("particles/spark.png");
    Sprite* custom = Sprite::create("particles/spark.png");
    scene->addChild(plain);
    scene->addChild(grey);
    scene->addChild(custom);
    grey->setShaderProgram(ShaderLibrary::grayscale());

    ShaderProgram* outline = ShaderProgram::createFromFiles("shaders/outline.vsh", "shaders/outline.fsh");
    // The count is compared with a reading taken just before, so the test doesn't depend on how
    // many references a new program starts with.
    int before = outline->referenceCount();
    custom->setShaderProgram(outline);
    EXPECT_EQ(outline->referenceCount(), before + 1);
    EXPECT_EQ(custom->shaderProgram(), outline);

    host.step();
    EXPECT_EQ(host.drawsOf(plain).at(0).shader, "position_texture_color_no_mvp");
    EXPECT_EQ(host.drawsOf(grey).at(0).shader, "grayscale");
    EXPECT_EQ(host.drawsOf(custom).at(0).shader, "shaders/outline.fsh");

    // Back to the standard look; the program held before is let go.
    RefPtr<ShaderProgram> keep(outline);
    // Read after keep has taken its reference, so the expected drop of one is the node's own. keep
    // also leaves outline valid to query once the node has let go.
    int held = outline->referenceCount();
    // Null means the standard program, not the absence of one, as the next frame's draw shows.
    custom->setShaderProgram(nullptr);
    EXPECT_EQ(outline->referenceCount(), held - 1);
    host.step();
    EXPECT_EQ(host.drawsOf(custom).at(0).shader, "position_texture_color_no_mvp");
}

}  // namespace
