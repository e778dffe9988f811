// The sample currency strips in assets/ load cleanly, find every counter they name and show the
// player's values, the fuel timer and the localised rank title.

#include <string>

#include <gtest/gtest.h>

#include "core/Config.h"
#include "core/Language.h"
#include "core/NodePaths.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/LogCapture.h"
#include "player/ScoreByTime.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "tests/support/SampleAssetsTest.h"
#include "widgets/ScoreLayer.h"
#include "widgets/Text.h"

namespace game {
namespace {

// Builds the currency strip with fuel switched on and off, in each language, and compares its
// labels with the player's values. Configuration, language and scores are shared objects, so each
// pass sets what it needs before it creates a layer. At its end the pass takes the layer out of
// the scene and, where it changed the fuel, fills the tank again for the next one.
class SampleScoreLayer : public testing_support::SampleTextsTest {
protected:
    void SetUp() override {
        testing_support::SampleTextsTest::SetUp();
        scene = engine::Scene::create();
        host.run(scene.get());
    }
    void TearDown() override {
        scene = nullptr;
        testing_support::SampleTextsTest::TearDown();
    }

    static std::string text(engine::Node* root, const std::string& path) {
        auto* label = dynamic_cast<Text*>(getNodeByPath(root, path));
        return label ? label->string() : "<no label at " + path + ">";
    }

    IntrusivePtr<engine::Scene> scene;
};

TEST_F(SampleScoreLayer, BothStripsShowThePlayersValues) {
    for (const char* useFuel : {"yes", "no"}) {
        SCOPED_TRACE(useFuel);
        Config::shared()->params.set("useFuel", useFuel);
        UserData::shared()->level_setCountPassed(1);
        // The result is dropped; the call makes sure that the shared timer exists before a layer
        // is created.
        ScoreByTime::shared();
        for (const char* id : {"en", "de"}) {
            Language::shared()->set(id);
            engine::testkit::LogCapture log;
            IntrusivePtr<ScoreLayer> layer = ScoreLayer::create();
            ASSERT_TRUE(layer);
            EXPECT_TRUE(log.lines().empty()) << log.lines().front();
            scene->addChild(layer.get(), 999);
            EXPECT_EQ(layer->name(), "scorelayer");
            // The starting values of ini/scores.xml and a full tank of ini/fuel.xml.
            EXPECT_EQ(text(layer.get(), "gold/value"), "200");
            EXPECT_EQ(text(layer.get(), "tickets/value"), "1");
            EXPECT_EQ(text(layer.get(), "stars/value"), "0");
            EXPECT_EQ(text(layer.get(), "violet/value"), "0");
            EXPECT_EQ(text(layer.get(), "rank/title"), std::string(id) == "de" ? "Rang 1" : "Rank 1");
            if (std::string(useFuel) == "yes") {
                EXPECT_EQ(text(layer.get(), "fuel/value"), "10");
                // Five whole minutes leave out the seconds but keep the space after the minutes,
                // so the trailing space belongs to the expected text.
                EXPECT_EQ(layer->getTimeText(), "5m ");
                // One below the full tank of 10, the state in which the time label is expected to
                // be visible.
                ScoreCounter::shared()->setMoney(mg::Resource::Fuel, 9, false);
                // 299 seconds are 4 * 60 + 59, so both parts of the time appear.
                layer->change_time(299);
                EXPECT_EQ(text(layer.get(), "fuel/time"), "4m 59s");
                EXPECT_TRUE(getNodeByPath(layer.get(), "fuel/time")->isVisible());
                // The counter is shared by the passes: without this the German pass would find 9
                // where it expects "10".
                ScoreCounter::shared()->setMoney(mg::Resource::Fuel, 10, false);
            } else {
                // Without fuel the strip has no such node at all, rather than a hidden one.
                EXPECT_FALSE(getNodeByPath(layer.get(), "fuel"));
            }
            // The scene lasts for the whole test, so the layers of the four passes would otherwise
            // pile up in it.
            layer->removeFromParent();
        }
    }
}

}  // namespace
}  // namespace game
