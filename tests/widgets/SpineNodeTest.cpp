// Skeleton nodes driven by "spine" properties: waiting for both files, tracks, queues, the shared
// cache, filters, the setup pose after an animation, events as XML events, and the skeleton action.

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "framework/XmlLoader.h"
#include "tests/support/GameTest.h"
#include "tests/support/RecordEvent.h"
#include "widgets/SpineCache.h"
#include "widgets/SpineNode.h"

namespace game {
namespace {

// Drives skeleton nodes through their string properties and reads the outcome back from tracks,
// slots, mixes and atlas textures. The fixture gives each test a new scene, and the tests move
// time on by advancing or stepping the host. Nodes come from inline XML through the loader or are
// created and then given properties one by one, where the order of the calls is often the point.
// Loaded data sits in a cache shared by the nodes, which is emptied after each test.
constexpr char kSkeleton[] = "widgets/knight.json";
constexpr char kAtlas[] = "widgets/knight.atlas";

using testing_support::journal;

class SpineNodeTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        testing_support::bookRecordEvent();
        scene_ = engine::Scene::create();
        host.run(scene_);
    }
    void TearDown() override {
        // The cache is a shared object, so without this a texture filter set by one test would
        // still be there in the next. It is emptied before the engine is torn down.
        SpineCache::shared()->cleanup();
        EngineTest::TearDown();
    }

    // Returns a plain pointer: the local reference ends here and the scene keeps the node alive.
    // The result is null when the XML yields no skeleton node, so callers assert it first.
    SpineNode* load(const std::string& xml) {
        pugi::xml_document doc;
        doc.load_string(xml.c_str());
        IntrusivePtr<SpineNode> node = dynamic_pointer_cast<SpineNode>(xmlLoader::load_node(doc.document_element()));
        if (node) scene_->addChild(node.get());
        return node.get();
    }
    // Gives a node that is ready for use: with both files set, later properties act at once
    // instead of being queued.
    SpineNode* knight() {
        SpineNode* node = staged(SpineNode::create());
        node->setProperty("spineSkeleton", kSkeleton);
        node->setProperty("spineAtlas", kAtlas);
        return node;
    }
    // Takes an IntrusivePtr so that a temporary can be passed; the scene's reference keeps the
    // node alive after the call. A plain pointer has to be wrapped by the caller, because the
    // template argument is not deduced through a conversion.
    template <class T>
    T* staged(const IntrusivePtr<T>& node) {
        scene_->addChild(node.get());
        return node.get();
    }

    engine::Scene* scene_ = nullptr;
};

TEST_F(SpineNodeTest, PropertiesWaitUntilBothFilesAreKnown) {
    // The animation and the skin stand before the two files in the XML, so they can only take
    // effect if they are held back until both files are known.
    SpineNode* node = load(R"(<node type="spine" spinePlay="walk" spineSkin="gold"
                                    spineSkeleton="widgets/knight.json" spineAtlas="widgets/knight.atlas"/>)");
    ASSERT_TRUE(node);
    EXPECT_TRUE(node->getInitialized());
    ASSERT_TRUE(node->current(0));
    EXPECT_EQ(node->current(0)->animationName(), "walk");
    EXPECT_TRUE(node->current(0)->loop());
    EXPECT_EQ(node->skinName(), "gold");

    // A missing atlas keeps the node waiting, with its properties queued in order.
    IntrusivePtr<SpineNode> waiting = SpineNode::create();
    // True means the property was accepted, not that it has been applied: no file is known yet.
    EXPECT_TRUE(waiting->setProperty("spinePlay", "walk"));
    EXPECT_TRUE(waiting->setProperty("spineSkeleton", kSkeleton));
    EXPECT_TRUE(waiting->setProperty("spineAtlas", "widgets/none.atlas"));
    EXPECT_TRUE(waiting->setProperty("spinePlay", "idle"));
    EXPECT_FALSE(waiting->getInitialized());
    EXPECT_FALSE(waiting->current(0));
    // The good atlas completes the pair and the queue runs: walk first, then idle on the same
    // track 0, so idle is what remains. Run in reverse, the queue would leave walk.
    waiting->setProperty("spineAtlas", kAtlas);
    ASSERT_TRUE(waiting->getInitialized());
    EXPECT_EQ(waiting->current(0)->animationName(), "idle") << "applied in the order they came";

    // A skeleton file that does not parse keeps it waiting too.
    engine::testkit::LogCapture log;
    IntrusivePtr<SpineNode> broken = SpineNode::create();
    broken->setProperty("spineAtlas", kAtlas);
    broken->setProperty("spineSkeleton", "widgets/broken.json");
    EXPECT_FALSE(broken->getInitialized());
}

TEST_F(SpineNodeTest, PlayAndNextChooseTrackAndLooping) {
    SpineNode* node = knight();
    // The number after the colon is the track; without one, as in the calls below, the animation
    // goes to track 0.
    node->setProperty("spinePlay", "walk:1");
    ASSERT_TRUE(node->current(1));
    EXPECT_EQ(node->current(1)->animationName(), "walk");
    EXPECT_TRUE(node->current(1)->loop());

    node->setProperty("spinePlayOnce", "attack");
    ASSERT_TRUE(node->current(0));
    EXPECT_EQ(node->current(0)->animationName(), "attack");
    EXPECT_FALSE(node->current(0)->loop());

    node->setProperty("spineNext", "idle");
    EXPECT_EQ(node->current(0)->animationName(), "attack") << "queued behind the current one";
    // Long enough for the single attack to end, so the queued idle takes over, and it loops.
    host.advance(0.55);
    ASSERT_TRUE(node->current(0));
    EXPECT_EQ(node->current(0)->animationName(), "idle");
    EXPECT_TRUE(node->current(0)->loop());

    struct Split {
        const char* in;
        const char* name;
        int track;
    };
    for (const Split& s : std::vector<Split>{{"walk:1", "walk", 1}, {"walk", "walk", 0}, {"a:x", "a", 0}}) {
        // The call cuts the suffix off the string it is given, so it needs a copy that can change.
        // For "a:x" the suffix is no number: the track is 0, but the name is still cut to "a".
        std::string name = s.in;
        EXPECT_EQ(SpineNode::separateAnimationTrackNumber(name), s.track);
        EXPECT_EQ(name, s.name);
    }
}

TEST_F(SpineNodeTest, OtherPropertiesReachTheSkeleton) {
    SpineNode* node = knight();
    node->setProperty("spinePlay", "walk");
    node->setProperty("spineSlot", "weapon:axe");
    EXPECT_EQ(node->attachment("weapon"), "axe");
    // Puts the slots back to the setup pose, which undoes the axe set just above.
    node->setProperty("spineSetup", "slots");
    EXPECT_EQ(node->attachment("weapon"), "sword");

    // One value serves both directions of the pair, as the two checks show.
    node->setProperty("spineMixTime", "0.25");
    EXPECT_FLOAT_EQ(node->mix("walk", "attack"), 0.25f);
    EXPECT_FLOAT_EQ(node->mix("attack", "walk"), 0.25f);

    // Written as track, colon, alpha. It needs an animation on that track, here the walk started
    // at the top of the test.
    node->setProperty("spineTrackAlpha", "0:0.5");
    EXPECT_FLOAT_EQ(node->current(0)->alpha(), 0.5f);
    node->setProperty("spineTimeScale", "2");
    EXPECT_FLOAT_EQ(node->timeScale(), 2);
    node->setProperty("spineFlipX", "yes");
    EXPECT_TRUE(node->flipX());
    // Read while the flip is on, so the expected x belongs to the mirrored skeleton.
    EXPECT_EQ(node->getBonePosition("hand"), engine::Vec2(-14, 30));
    EXPECT_EQ(node->getBonePosition("tail"), engine::Vec2::Zero);
    node->setProperty("spineDebugBones", "yes");
    EXPECT_TRUE(node->debugBones());

    // Names without the prefix go to the mixin, which takes none like this one.
    EXPECT_FALSE(node->setProperty("colour_of_sky", "blue"));

    // Reset: the next properties wait again until both files are set anew.
    node->setProperty("spineReset", "");
    EXPECT_FALSE(node->getInitialized());
    node->setProperty("spinePlay", "idle");
    EXPECT_EQ(node->current(0)->animationName(), "walk") << "what shows stays until the files come back";
    // One file is not enough after a reset, even though both were set before it. The queued idle
    // replaces the walk once the atlas follows.
    node->setProperty("spineSkeleton", kSkeleton);
    node->setProperty("spineAtlas", kAtlas);
    EXPECT_EQ(node->current(0)->animationName(), "idle");
}

TEST_F(SpineNodeTest, NodesOfOneSkeletonShareItsDataWhateverTheirAtlas) {
    SpineNode* a = knight();
    SpineNode* b = staged(SpineNode::create());
    b->setProperty("spineSkeleton", kSkeleton);
    b->setProperty("spineAtlas", "widgets/knight_gold.atlas");
    ASSERT_TRUE(b->getInitialized());
    // The shared data is found by the skeleton file alone. The knight must be made first: its
    // atlas is the one that stays with the data, although the second node names another.
    EXPECT_EQ(a->data(), b->data());
    EXPECT_EQ(b->data()->atlas(), SpineCache::shared()->getAtlas(kAtlas)) << "the first atlas came with the data";
}

TEST_F(SpineNodeTest, FilterSetsTheAtlasTexture) {
    SpineNode* node = knight();
    // A reference into the cached atlas, so what the node's property does to the texture can be
    // seen through it.
    engine::skel::AtlasPage& page = SpineCache::shared()->getAtlas(kAtlas)->firstPage();
    ASSERT_TRUE(page.texture);

    // The first name is the filter for shrinking, the second the one for enlarging.
    node->setProperty("spineFilter", "Nearest,Nearest");
    EXPECT_EQ(page.texture->texParameters().minFilter, engine::MinFilter::Nearest);
    EXPECT_EQ(page.texture->texParameters().magFilter, engine::MagFilter::Nearest);
    EXPECT_FALSE(page.texture->hasMipmaps());

    // MipMap as the first name also gives the texture mipmaps, which it did not have after the
    // previous setting.
    node->setProperty("spineFilter", "MipMap,Linear");
    EXPECT_EQ(page.texture->texParameters().minFilter, engine::MinFilter::LinearMipmapLinear);
    EXPECT_EQ(page.texture->texParameters().magFilter, engine::MagFilter::Linear);
    EXPECT_TRUE(page.texture->hasMipmaps());
    EXPECT_EQ(page.texture->texParameters().wrapS, engine::Wrap::ClampToEdge);
}

TEST_F(SpineNodeTest, ForceSetupReturnsToTheSetupPoseAfterAnAnimationCompletes) {
    SpineNode* node = knight();
    node->setProperty("spineForceSetup", "yes");
    // Sets a visible difference from the setup pose, so that the sword coming back proves the
    // reset.
    node->setProperty("spineSlot", "weapon:axe");
    node->setProperty("spinePlayOnce", "attack");
    host.advance(0.55);
    EXPECT_TRUE(node->current(0)) << "completed, the pose holds for 0.1 s";
    // The attack had ended by 0.55 s, so at 0.65 s the hold of 0.1 s is over and the track is
    // empty.
    host.advance(0.1);
    EXPECT_FALSE(node->current(0));
    EXPECT_EQ(node->attachment("weapon"), "sword");

    node->setProperty("spineForceSetup", "no");
    node->setProperty("spinePlayOnce", "attack");
    host.advance(1.0);
    EXPECT_TRUE(node->current(0)) << "without it the last pose stays";
}

TEST_F(SpineNodeTest, SkeletonEventsRunTheNodesXmlEvents) {
    SpineNode* node = load(R"(<node type="spine" spineSkeleton="widgets/knight.json" spineAtlas="widgets/knight.atlas"
                                    spinePlay="walk">
                                <events><e name="step"><record mark="step"/></e></events>
                              </node>)");
    ASSERT_TRUE(node);
    // The loop is 0.8 s long, so the next step would come at 2.0; stopping at 1.25 gives exactly
    // two.
    host.advance(1.25);
    EXPECT_EQ(journal(), (std::vector<std::string>{"step", "step"})) << "at 0.4 in each loop: 0.4 and 1.2";
}

TEST_F(SpineNodeTest, TheSkeletonActionSetsTheSkeletonAndPlaysOnce) {
    SpineNode* node = staged(SpineNode::create());
    // The action brings only the skeleton and the animation, so the atlas has to be there already.
    // The checks right after runAction pass without a step: the work is done when the action
    // starts.
    node->setProperty("spineAtlas", kAtlas);
    node->runAction(xmlLoader::load_action("SpineAnimate[widgets/knight.json,attack]").get());
    ASSERT_TRUE(node->getInitialized());
    ASSERT_TRUE(node->current(0));
    EXPECT_EQ(node->current(0)->animationName(), "attack");
    EXPECT_FALSE(node->current(0)->loop());
    // One step is enough for the action to finish and leave the node.
    host.step();
    EXPECT_EQ(node->runningActionCount(), 0u);

    // On a node that is not a skeleton the action does nothing.
    engine::Node* plain = staged(IntrusivePtr<engine::Node>(engine::Node::create()));
    plain->runAction(xmlLoader::load_action("SpineAnimate[widgets/knight.json,attack]").get());
    host.step();
    EXPECT_EQ(plain->runningActionCount(), 0u);
}

}  // namespace
}  // namespace game
