/*
 * Exercises the shared object factory by name and inspects what comes back through the dynamic
 * type of the result. Names reach the factory by two routes, book for game types and the static
 * supply for framework types, and both end in build. A name keeps its first creator, and a typed
 * build that meets another class returns null without leaving an object alive.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "framework/Factory.h"
#include "framework/NodeComponent.h"
#include "framework/NodeExt.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

class Factory_ : public testing_support::GameTest {};

class Marker : public engine::Node {
public:
    TDG_CREATE_FUNC(Marker)
    Marker() = default;
};

TEST_F(Factory_, BuildsFreshObjectsByCaseSensitiveName) {
    Factory* f = Factory::shared();
    IntrusivePtr<engine::Object> a = f->build("node");
    IntrusivePtr<engine::Object> b = f->build("node");
    ASSERT_TRUE(a);
    ASSERT_TRUE(b);
    EXPECT_NE(a.get(), b.get());
    EXPECT_TRUE(dynamic_cast<engine::Layer*>(f->build("layer").get()));
    EXPECT_TRUE(dynamic_cast<NodeExt_*>(f->build("nodeext").get()));
    // Differs from the name built above only in case, so a match here would mean the lookup had
    // started to fold case.
    EXPECT_FALSE(f->build("Node"));
    EXPECT_FALSE(f->build("spineanimate"));
    EXPECT_FALSE(f->build(""));
}

TEST_F(Factory_, BuildOfTheWrongClassReleasesTheObjectAtOnce) {
    // A baseline instead of an absolute number: objects that exist before the test do not disturb
    // the comparison.
    int64_t before = engine::Object::liveCount();
    {
        // The pool drains at the closing brace, so the last count has to stay outside this block.
        engine::AutoreleaseScope scope;
        EXPECT_FALSE(Factory::shared()->build<NodeComponent>("nodeext"));
        EXPECT_EQ(engine::Object::liveCount(), before) << "a program-made object dies at once";
        EXPECT_FALSE(Factory::shared()->build<engine::Scene>("node"));
    }
    EXPECT_EQ(engine::Object::liveCount(), before) << "an engine-made one with its autorelease pool";
}

TEST_F(Factory_, TheFirstBookingWinsAndFrameworkNamesCannotBeReplaced) {
    Factory* f = Factory::shared();
    f->book<Marker>("marker");
    // Refused without any effect on the first booking; otherwise the next line would get a Layer.
    f->book<engine::Layer>("marker");
    EXPECT_TRUE(dynamic_cast<Marker*>(f->build("marker").get()));

    f->book<Marker>("node");
    EXPECT_FALSE(dynamic_cast<Marker*>(f->build("node").get()));
    f->book<Marker>("label");
    EXPECT_FALSE(dynamic_cast<Marker*>(f->build("label").get())) << "booked by the framework even before its class exists";
}

// Every framework name has its class in the game's build (the consent window, "layer_gdpr", was the
// last to come): none logs that it has none. A second supply of a name does not replace the first.
TEST_F(Factory_, EveryFrameworkNameHasItsClassAndTheFirstSupplyWins) {
    engine::testkit::LogCapture log;
    Factory* f = Factory::shared();
    EXPECT_EQ(Factory::frameworkNames().size(), 43u);
    EXPECT_EQ(Factory::frameworkNames().front(), "node");
    EXPECT_EQ(Factory::frameworkNames().back(), "removeself");
    // The built objects are dropped at once; what counts is that no build logs a missing class.
    for (const std::string& name : Factory::frameworkNames()) f->build(name);
    EXPECT_EQ(log.count("has no class"), 0);

    ASSERT_TRUE(f->build("layer_gdpr"));
    Factory::supply("layer_gdpr", Factory::defaultCreator<Marker>());
    EXPECT_FALSE(dynamic_cast<Marker*>(f->build("layer_gdpr").get()));

    // supply takes framework names only. Any other name is logged and stays unknown to build.
    Factory::supply("not_framework", Factory::defaultCreator<Marker>());
    EXPECT_FALSE(f->build("not_framework"));
    EXPECT_EQ(log.count("'not_framework' is not a framework type name"), 1);
}

}  // namespace
}  // namespace game
