// Sprite sheets loaded under prefixes, unloaded and loaded again, from the sheets in
// tests/fixtures/props/sheets/: hud_a and hud_b both hold a frame "f.png" (20x10 and 30x30), icons
// holds "star.png".

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ImageManager.h"
#include "engine/files/FileSystem.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/testkit/EngineTest.h"
#include "framework/Macros.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Runs the shared ImageManager through loading, looking up and unloading sprite sheets, and
// compares its own answers with those of the global SpriteFrameCache. A load names a sheet path
// and a prefix; its frames are then asked for as prefix::name, while its texture is asked for by
// the sheet path. The manager and the global cache are checked separately because they can hold
// different frames for one name. Both outlive a single test, so the fixture unloads the prefixes
// p, q and r after every one.
constexpr char kHudA[] = "sheets/hud_a.plist";
constexpr char kHudB[] = "sheets/hud_b.plist";
constexpr char kIcons[] = "sheets/icons.plist";

class ImageManagerTest : public testing_support::GameTest {
protected:
    // With props as the search path, names such as sheets/hud_a.plist and images/panel.png resolve
    // below that folder.
    void SetUp() override {
        EngineTest::SetUp();
        engine::FileSystem::shared().setSearchPaths({"props"});
    }
    // Every test leaves at least one of these prefixes without a sheet, so unloading a prefix that
    // holds nothing has to be harmless.
    void TearDown() override {
        // The manager is a process-wide singleton: let go of what the test loaded.
        for (const char* prefix : {"p", "q", "r"}) images()->unload_plist(prefix);
        // Runs after the loop, so the manager gives up its sheets before the base class tears
        // down.
        EngineTest::TearDown();
    }
    static ImageManager* images() { return ImageManager::shared(); }
    // Asks the global cache directly, past the manager, so a test can tell which of the two knows
    // a frame.
    static engine::SpriteFrame* globalFrame(const std::string& name) {
        return engine::SpriteFrameCache::global().frame(name);
    }
    // A missing frame gives (-1, -1), a size no real frame has, so a comparison fails with
    // readable values instead of reading through a null pointer.
    static engine::Size frameSize(const std::string& name) {
        engine::SpriteFrame* f = images()->spriteFrame(name);
        return f ? f->rect().size : engine::Size(-1, -1);
    }
};

TEST_F(ImageManagerTest, EachPrefixKeepsItsOwnFrameOfASharedName) {
    images()->load_plist(kHudA, "p");
    images()->load_plist(kHudB, "q");

    EXPECT_EQ(frameSize("p::f.png"), engine::Size(20, 10));
    EXPECT_EQ(frameSize("q::f.png"), engine::Size(30, 30));
    EXPECT_EQ(globalFrame("p::f.png"), images()->spriteFrame("p::f.png")) << "the global cache shows the same frame";
    EXPECT_EQ(globalFrame("q::f.png"), images()->spriteFrame("q::f.png"));
    EXPECT_EQ(images()->spriteFrame("f.png"), nullptr) << "only qualified names are known";
    EXPECT_EQ(globalFrame("f.png"), nullptr);

    // The texture lookup takes the sheet path alone; the prefix plays no part in it.
    engine::Texture* a = images()->textureForPLIST(kHudA);
    engine::Texture* b = images()->textureForPLIST(kHudB);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a, images()->spriteFrame("p::button.png")->texture());
}

TEST_F(ImageManagerTest, ASheetPathLoadsOnceAndItsArgumentsAreMacros) {
    // While the scope lives, ##sheet## stands for sheets/hud_a.plist and ##pfx## for p, so the
    // macro call below registers p::f.png.
    Macros::Temporal scope{{"sheet", kHudA}, {"pfx", "p"}};
    images()->load_plist("##sheet##", "##pfx##");
    ASSERT_NE(images()->spriteFrame("p::f.png"), nullptr);

    // The plain path counts as loaded although the first call gave it as a macro: sheets are
    // remembered by their expanded path.
    images()->load_plist(kHudA, "q");
    EXPECT_EQ(images()->spriteFrame("q::f.png"), nullptr) << "the same sheet path under another prefix is not read";
    EXPECT_EQ(globalFrame("q::f.png"), nullptr);
}

TEST_F(ImageManagerTest, OfAQualifiedNameTwoSheetsShareTheFirstIsKeptAndTheGlobalCacheGetsTheLast) {
    images()->load_plist(kHudA, "p");
    images()->load_plist(kHudB, "p");
    EXPECT_EQ(frameSize("p::f.png"), engine::Size(20, 10));
    ASSERT_NE(globalFrame("p::f.png"), nullptr);
    // After the clash the two lookups disagree: the manager still answers 20x10 from hud_a, the
    // global cache 30x30 from hud_b.
    EXPECT_EQ(globalFrame("p::f.png")->rect().size, engine::Size(30, 30));
    // The second sheet loses only the shared name; its other frames still register.
    EXPECT_EQ(frameSize("p::g.png"), engine::Size(16, 16));
}

// Load, unload, load again: every sheet comes back whole, also when several share a prefix.
TEST_F(ImageManagerTest, LoadUnloadReloadCycles) {
    // The frame stands for its whole sheet. None of the rows uses f.png, which both hud sheets
    // hold and which would not show which of them was loaded.
    struct Sheet {
        const char* plist;
        const char* prefix;
        const char* frame;
    };
    struct Case {
        const char* label;
        std::vector<Sheet> sheets;
        const char* unloaded;
    };
    const std::vector<Case> cases = {
        {"one sheet under one prefix", {{kHudA, "p", "p::button.png"}}, "p"},
        {"two prefixes, one unloaded", {{kHudA, "p", "p::button.png"}, {kIcons, "q", "q::star.png"}}, "p"},
        {"two sheets under one prefix", {{kHudA, "p", "p::button.png"}, {kHudB, "p", "p::g.png"}}, "p"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Later rounds prove that unloading also forgets the sheet path, since a remembered path
        // would not be read again. In the second case icons stays loaded under q, so its repeated
        // load has to leave it intact.
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE("round " + std::to_string(round));
            for (const Sheet& s : c.sheets) images()->load_plist(s.plist, s.prefix);
            for (const Sheet& s : c.sheets) {
                ASSERT_NE(images()->spriteFrame(s.frame), nullptr) << s.plist << " is registered (again)";
                ASSERT_NE(images()->textureForPLIST(s.plist), nullptr);
            }

            images()->unload_plist(c.unloaded);
            for (const Sheet& s : c.sheets) {
                // True for every sheet under the unloaded prefix. In the second case it is true
                // for hud_a and false for icons, so the same checks demand that one is gone and
                // the other still there.
                const bool gone = std::string(s.prefix) == c.unloaded;
                EXPECT_EQ(images()->spriteFrame(s.frame) == nullptr, gone) << s.frame;
                EXPECT_EQ(globalFrame(s.frame) == nullptr, gone) << s.frame;
                EXPECT_EQ(images()->textureForPLIST(s.plist) == nullptr, gone) << s.plist;
                if (gone) {
                    std::string page = s.plist;
                    // The page lies beside its sheet: sheets/hud_a.plist becomes sheets/hud_a.png,
                    // the last six characters being replaced.
                    page.replace(page.rfind(".plist"), 6, ".png");
                    EXPECT_EQ(engine::TextureCache::shared().find(page), nullptr) << "its page left the texture cache";
                }
            }
        }
        // The second case ends with icons still loaded under q; clearing both prefixes lets the
        // next case start empty.
        for (const char* prefix : {"p", "q"}) images()->unload_plist(prefix);
    }
}

TEST_F(ImageManagerTest, AReservedPrefixIsUnloadedOnceAndUnusedTexturesGo) {
    images()->load_plist(kHudA, "p");
    images()->load_plist(kIcons, "q");
    // Reserved twice on purpose: one unload has to use up both entries, or the leftover would drop
    // hud_a at the second call.
    images()->addUnloadPlist("p");
    images()->addUnloadPlist("p");
    images()->unloadReservedPlists();
    EXPECT_EQ(images()->spriteFrame("p::f.png"), nullptr);
    EXPECT_NE(images()->spriteFrame("q::star.png"), nullptr) << "an unreserved prefix stays";

    // The reservations are spent: a sheet loaded again under p survives the next call.
    images()->load_plist(kHudA, "p");
    images()->unloadReservedPlists();
    EXPECT_NE(images()->spriteFrame("p::f.png"), nullptr);
}

TEST_F(ImageManagerTest, SpritesFromFramesFilesOrNothing) {
    images()->load_plist(kHudA, "p");
    IntrusivePtr<engine::Sprite> fromFrame = ImageManager::sprite("p::button.png");
    ASSERT_TRUE(fromFrame);
    // The sprite carries the very frame the manager holds, not a copy of it.
    EXPECT_EQ(fromFrame->spriteFrame(), images()->spriteFrame("p::button.png"));
    EXPECT_EQ(fromFrame->contentSize(), engine::Size(100, 40));

    IntrusivePtr<engine::Sprite> fromFile = ImageManager::sprite("images/panel.png");
    ASSERT_TRUE(fromFile) << "a plain file name that is no frame";
    EXPECT_EQ(fromFile->spriteFrame(), nullptr);
    EXPECT_EQ(fromFile->contentSize(), engine::Size(100, 40));
    // Asking the manager for the same file gives the texture the sprite already uses.
    EXPECT_EQ(images()->texture("images/panel.png"), fromFile->texture());

    EXPECT_FALSE(ImageManager::sprite("p::missing.png"));
    EXPECT_FALSE(ImageManager::sprite("images/missing.png"));
}

TEST_F(ImageManagerTest, ASheetThatDoesNotReadAddsNothing) {
    // Two kinds of failure: a path without a file, and a file that exists but holds no property
    // list.
    images()->load_plist("sheets/missing.plist", "p");
    EXPECT_EQ(images()->textureForPLIST("sheets/missing.plist"), nullptr);
    images()->load_plist("sheets/hud_a.png", "p");  // an image, not a property list
    EXPECT_EQ(images()->textureForPLIST("sheets/hud_a.png"), nullptr);
    EXPECT_EQ(images()->spriteFrame("p::f.png"), nullptr);

    // Nothing was remembered for the failures, so the real sheet still loads.
    images()->load_plist(kHudA, "p");
    EXPECT_NE(images()->spriteFrame("p::f.png"), nullptr);
}

}  // namespace
}  // namespace game
