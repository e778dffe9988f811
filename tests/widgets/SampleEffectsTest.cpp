// The sample effects screen in assets/ loads its skeleton, its particles and its named actions, and
// the actions run on it.

#include <string>

#include <gtest/gtest.h>

#include "core/NodePaths.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/LogCapture.h"
#include "framework/NodeExt.h"
#include "framework/XmlLoader.h"
#include "tests/support/SampleAssetsTest.h"
#include "widgets/ParticlesNode.h"
#include "widgets/SpineNode.h"

namespace game {
namespace {

// The skeleton cache the knight fills is emptied at the end.
using SampleEffects = testing_support::SampleAssetsTest;

TEST_F(SampleEffects, LoadsTheKnightTheSparksAndTheActions) {
    engine::testkit::LogCapture log;
    IntrusivePtr<NodeExt_> screen = xmlLoader::load_node<NodeExt_>("ini/screens/sample_effects.xml");
    ASSERT_TRUE(screen);
    EXPECT_FALSE(log.contains("unknown property")) << "every attribute of the sample is taken";

    auto* knight = dynamic_cast<SpineNode*>(getNodeByPath(screen.get(), "knight"));
    ASSERT_TRUE(knight);
    EXPECT_TRUE(knight->getInitialized());
    ASSERT_TRUE(knight->current(0));
    EXPECT_EQ(knight->current(0)->animationName(), "walk");
    EXPECT_EQ(knight->skinName(), "gold");

    auto* sparks = dynamic_cast<ParticlesNode*>(getNodeByPath(screen.get(), "sparks"));
    ASSERT_TRUE(sparks);
    EXPECT_TRUE(sparks->isBlendAdditive());
    EXPECT_NE(sparks->texture(), nullptr);

    for (const char* name : {"appear", "idle", "leave"}) EXPECT_TRUE(screen->getAction(name)) << name;

    engine::Scene* scene = engine::Scene::create();
    host.run(scene);
    scene->addChild(screen.get());
    screen->runAction(screen->getAction("appear")->clone());
    host.advance(0.5);
    EXPECT_FLOAT_EQ(screen->scaleX(), 1);
    EXPECT_FLOAT_EQ(screen->scaleY(), 1);
    screen->runAction(screen->getAction("leave")->clone());
    host.advance(0.5);
    EXPECT_EQ(screen->parent(), nullptr) << "faded out and removed itself";
}

}  // namespace
}  // namespace game
