// Particle systems from their property-list description: blend, texture, kept keys, and emission
// that a finite duration ends in scaled time.

#include <string>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"

using namespace engine;

namespace {

bool endsWith(const std::string& s, const std::string& tail) {
    // The length test must come first: with a tail longer than s the subtraction would wrap around
    // and compare would throw. An empty tail matches every string.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

using ParticleSystemTest = testkit::EngineTest;

// Loads two descriptions that differ in every column, so a value that is ignored and left at a
// default fails in at least one row.
TEST_F(ParticleSystemTest, DescriptionGivesBlendTextureAndKeepsUnknownKeys) {
    struct Row {
        const char* file;
        bool additive;
        int total;
        float duration;
        BlendFunc blend;
        const char* texture;  // tail of the texture path, "" for none
        ParticleSystem::PositionType position;
        int emitter;
        // A key the system has no accessor for in this test but must keep in its description.
        const char* keptKey;
    };
    // Fire has a finite duration and a texture; smoke is endless, marked by -1, and its image
    // cannot be loaded.
    const Row rows[] = {
        {"particles/fire.plist", true, 120, 0.5f, BlendFunc::Additive, "particles/spark.png",
         ParticleSystem::PositionType::Relative, 0, "angleVariance"},
        {"particles/smoke.plist", false, 40, -1.f, BlendFunc::AlphaPremultiplied, "",
         ParticleSystem::PositionType::Grouped, 1, "maxRadius"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.file);
        testkit::LogCapture logs;
        ParticleSystem* p = ParticleSystem::createWithFile(row.file);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->isBlendAdditive(), row.additive);
        EXPECT_EQ(p->blendFunc(), row.blend);
        EXPECT_EQ(p->totalParticles(), row.total);
        EXPECT_EQ(p->duration(), row.duration);
        EXPECT_EQ(p->positionType(), row.position);
        EXPECT_EQ(p->emitterType(), row.emitter);
        EXPECT_TRUE(p->isActive());
        // Looks at the first character, so "" selects the branch without a texture.
        if (*row.texture) {
            ASSERT_NE(p->texture(), nullptr);
            EXPECT_TRUE(endsWith(p->texture()->path(), row.texture)) << p->texture()->path();
            EXPECT_EQ(p->textureRect(), Rect(0, 0, 8, 8));
        } else {
            // The image is missing: a log line, no texture, and the system still works.
            EXPECT_EQ(p->texture(), nullptr);
            EXPECT_TRUE(logs.contains("cannot load image"));
        }
        EXPECT_EQ(p->description().count(row.keptKey), 1u);
        // Keys that became properties are taken out of the description, so it holds no second,
        // possibly stale, copy of them.
        EXPECT_EQ(p->description().count("maxParticles"), 0u);
        EXPECT_EQ(p->description().count("textureFileName"), 0u);
    }
}

// A description that cannot be used gives null and a log line instead of a half-filled system; the
// last name is an image, not a property list.
TEST_F(ParticleSystemTest, UnreadableDescriptionsGiveNull) {
    for (const char* file : {"particles/none.plist", "particles/not_a_dict.plist", "particles/spark.png"}) {
        SCOPED_TRACE(file);
        testkit::LogCapture logs;
        EXPECT_EQ(ParticleSystem::createWithFile(file), nullptr);
        EXPECT_TRUE(logs.contains("no particle description"));
    }
    // A negative particle count is refused. With a valid count and no description, the system
    // starts out active, endless and not additive.
    EXPECT_EQ(ParticleSystem::create(-1), nullptr);
    ParticleSystem* p = ParticleSystem::create(30);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isActive());
    EXPECT_LT(p->duration(), 0);
    EXPECT_FALSE(p->isBlendAdditive());
}

TEST_F(ParticleSystemTest, FiniteDurationStopsInScaledTimeOnlyWhileOnStage) {
    // The RefPtrs keep the systems alive while they have no parent, which the removal further down
    // relies on.
    RefPtr<Scene> scene = Scene::create();
    host.run(scene);
    Director::shared().scheduler().setTimeScale(2);
    RefPtr<ParticleSystem> fire = ParticleSystem::createWithFile("particles/fire.plist");
    RefPtr<ParticleSystem> smoke = ParticleSystem::createWithFile("particles/smoke.plist");
    // Same description as fire but never added to the scene, so it would end at the same update if
    // time reached it.
    RefPtr<ParticleSystem> offStage = ParticleSystem::createWithFile("particles/fire.plist");
    scene->addChild(fire);
    scene->addChild(smoke);

    // 0.5 s at twice the speed of 1/60 s frames: the 15th update ends it.
    host.step(14);
    EXPECT_TRUE(fire->isActive());
    EXPECT_TRUE(host.drawsOf(fire).at(0).emissionActive);
    host.step();
    EXPECT_FALSE(fire->isActive());
    // The system is still drawn in the frame where emission ends; only the flag in its draw record
    // changes.
    EXPECT_FALSE(host.drawsOf(fire).at(0).emissionActive);
    EXPECT_EQ(host.drawsOf(fire).at(0).blend, BlendFunc::Additive);
    EXPECT_TRUE(smoke->isActive()) << "a negative duration is endless";
    EXPECT_TRUE(offStage->isActive()) << "nothing runs off stage";

    // Reset starts a full duration again; stop ends at once.
    fire->resetSystem();
    // Again 14 plus 1 updates: without a clock set back to zero, the first of them would already
    // end it.
    host.step(14);
    EXPECT_TRUE(fire->isActive());
    host.step();
    EXPECT_FALSE(fire->isActive());
    smoke->stopSystem();
    EXPECT_FALSE(smoke->isActive());

    // Off stage the clock of emission stands still, and resumes on return.
    fire->resetSystem();
    host.step(10);
    // Removed without cleanup, after 10 of its 15 updates. The 30 frames that follow would cover
    // two full durations if they counted.
    fire->removeFromParentAndCleanup(false);
    host.step(30);
    EXPECT_TRUE(fire->isActive());
    scene->addChild(fire);
    // Continues from 10: these four make 14, and the step after them is the 15th.
    host.step(4);
    EXPECT_TRUE(fire->isActive());
    host.step();
    EXPECT_FALSE(fire->isActive());
}

}  // namespace
