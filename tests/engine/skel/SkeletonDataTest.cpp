// Skeleton data and atlases from files: what they hold, and malformed input of every shape giving
// null with a log line.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/RefPtr.h"
#include "engine/skel/Atlas.h"
#include "engine/skel/SkeletonData.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"

using namespace engine;
using namespace engine::skel;

namespace {

// The size check has to come first: for a tail longer than s the unsigned subtraction would wrap,
// and compare throws on a start position past the end.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

using SkeletonDataTest = testkit::EngineTest;

// Loads the sample files and compares what was read with their known contents. The ASSERT lines
// stand before each dereference or index that would be undefined if the load came out short.
TEST_F(SkeletonDataTest, LoadsBonesSlotsSkinsAndAnimations) {
    RefPtr<Atlas> atlas = Atlas::create("skel/hero.atlas");
    ASSERT_TRUE(atlas);
    RefPtr<SkeletonData> data = SkeletonData::load("skel/hero.json", atlas);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->atlas(), atlas.get());

    // Filled in one pass, so the same index in both lists is the same animation: the 0.375 below
    // belongs to hit, the 0.8 to walk.
    std::vector<std::string> names;
    std::vector<float> durations;
    for (const auto& a : data->animations()) {
        names.push_back(a.name);
        durations.push_back(a.duration);
    }
    // By name: the reader keeps no member order.
    EXPECT_EQ(names, (std::vector<std::string>{"blink", "hit", "idle", "shoot", "walk"}));
    // Compared exactly, without a tolerance, so each duration has to be the very float its literal
    // gives.
    EXPECT_EQ(durations, (std::vector<float>{0.f, 0.375f, 1.0f, 0.5f, 0.8f}));
    const AnimationData* shoot = data->findAnimation("shoot");
    ASSERT_NE(shoot, nullptr);
    ASSERT_EQ(shoot->events.size(), 2u);
    EXPECT_EQ(shoot->events[0].name, "aim") << "events are kept in time order";
    const AnimationData* walk = data->findAnimation("walk");
    EXPECT_EQ(walk->events[1].intValue, 2);
    EXPECT_EQ(walk->events[1].floatValue, 1.5f);
    EXPECT_EQ(walk->events[1].stringValue, "right");
    EXPECT_EQ(data->findAnimation("fly"), nullptr);

    ASSERT_EQ(data->bones().size(), 4u);
    // A parent named in the file is resolved on loading to the same value findBone gives for that
    // name. The slot's bone below works the same way.
    EXPECT_EQ(data->bones()[3].parent, data->findBone("arm"));
    EXPECT_EQ(data->bones()[2].scaleX, 2);
    EXPECT_EQ(data->bones()[2].scaleY, 1) << "scales default to 1";
    ASSERT_EQ(data->slots().size(), 2u);
    EXPECT_EQ(data->slots()[1].bone, data->findBone("arm"));
    EXPECT_EQ(data->slots()[1].attachment, "");
    ASSERT_EQ(data->skins().size(), 2u);
    // A skin answers only for its own attachments. The gun belongs to the default skin, and has()
    // does not fall back to it; that fallback is made by SkeletonNode when an attachment is set.
    EXPECT_TRUE(data->findSkin("red")->has("body", "body_red"));
    EXPECT_FALSE(data->findSkin("red")->has("weapon", "gun"));
}

// Runs each malformed text through parse and expects null plus a log line that says what is wrong,
// mostly with the path of the bad element. Then it covers very deep nesting, files that fail to
// load, and the smallest input that is accepted.
TEST_F(SkeletonDataTest, MalformedSkeletonsGiveNullWithALogLine) {
    struct Row {
        const char* json;
        // A part of the expected message, not the whole line; the common prefix is checked
        // separately in the loop.
        const char* logged;
    };
    // Some rows sit on a limit. 1e39 is a valid double but beyond the largest float, about 3.4e38,
    // hence out of range. A bone may name only a parent listed before it, which rules out forward
    // references, itself and so every cycle. An event's int must be whole and fit its type: 1.5
    // and 9999999999 get the same message. A key repeated within one object counts as bad JSON.
    const Row rows[] = {
        {"", "bad JSON"},
        {"{\"bones\": [", "bad JSON"},
        {"{} trailing", "bad JSON"},
        {"[]", "the top level is not an object"},
        {"\"bones\"", "bad JSON"},
        {"{\"bones\": {}}", "bones: not an array"},
        {"{\"bones\": [1]}", "bones[0]: not an object"},
        {"{\"bones\": [{}]}", "bones[0]: 'name' is missing"},
        {"{\"bones\": [{\"name\": 5}]}", "bones[0]: 'name' is not a string"},
        {"{\"bones\": [{\"name\": \"a\", \"x\": \"1\"}]}", "bones[0]: 'x' is not a number"},
        {"{\"bones\": [{\"name\": \"a\", \"y\": 1e39}]}", "bones[0]: 'y' is out of range"},
        {"{\"bones\": [{\"name\": \"a\", \"parent\": \"b\"}, {\"name\": \"b\"}]}", "parent 'b' is not an earlier bone"},
        {"{\"bones\": [{\"name\": \"a\", \"parent\": \"a\"}]}", "parent 'a' is not an earlier bone"},
        {"{\"bones\": [{\"name\": \"a\"}, {\"name\": \"a\"}]}", "a second bone named 'a'"},
        {"{\"slots\": [{\"name\": \"s\", \"bone\": \"root\"}]}", "slots[0]: unknown bone 'root'"},
        {"{\"bones\": [{\"name\": \"r\"}], \"slots\": [{\"name\": \"s\"}]}", "slots[0]: 'bone' is missing"},
        {"{\"bones\": [{\"name\": \"r\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"r\", \"attachment\": []}]}",
         "'attachment' is not a string"},
        {"{\"skins\": []}", "skins: not an object"},
        {"{\"skins\": {\"default\": {\"body\": []}}}", "skins.default.body: unknown slot"},
        {"{\"bones\": [{\"name\": \"r\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"r\"}], "
         "\"skins\": {\"default\": {\"s\": \"x\"}}}",
         "skins.default.s: not an array"},
        {"{\"bones\": [{\"name\": \"r\"}], \"slots\": [{\"name\": \"s\", \"bone\": \"r\"}], "
         "\"skins\": {\"default\": {\"s\": [null]}}}",
         "an attachment name is not a string"},
        {"{\"skins\": {\"default\": 3}}", "skins.default: not an object"},
        {"{\"animations\": [] }", "animations: not an object"},
        {"{\"animations\": {\"walk\": 1}}", "animations.walk: not an object"},
        {"{\"animations\": {\"walk\": {\"duration\": \"long\"}}}", "'duration' is not a number"},
        {"{\"animations\": {\"walk\": {\"duration\": -1}}}", "'duration' is negative"},
        {"{\"animations\": {\"walk\": {\"events\": {}}}}", "'events' is not an array"},
        {"{\"animations\": {\"walk\": {\"events\": [7]}}}", "animations.walk.events[0]: not an object"},
        {"{\"animations\": {\"walk\": {\"events\": [{\"name\": \"e\"}]}}}", "'time' is missing"},
        {"{\"animations\": {\"walk\": {\"events\": [{\"name\": \"e\", \"time\": -0.5}]}}}", "'time' is negative"},
        {"{\"animations\": {\"walk\": {\"events\": [{\"name\": \"e\", \"time\": 1, \"int\": 1.5}]}}}",
         "'int' is not an integer"},
        {"{\"animations\": {\"walk\": {\"events\": [{\"name\": \"e\", \"time\": 1, \"int\": 9999999999}]}}}",
         "'int' is not an integer"},
        {"{\"animations\": {\"walk\": {}, \"walk\": {}}}", "bad JSON"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.json);
        // A new capture for each row, so a message logged for an earlier row cannot satisfy this
        // one.
        testkit::LogCapture logs;
        // The second argument only has to name the source in messages, as the prefix checked next
        // shows; no file of that name is read. These checks need no atlas either, so null is
        // passed.
        EXPECT_EQ(SkeletonData::parse(row.json, "case.json", nullptr), nullptr);
        EXPECT_TRUE(logs.contains(std::string("skeleton case.json: ")));
        // On failure prints the last captured line. The emptiness test is needed because back() on
        // an empty vector is undefined.
        EXPECT_TRUE(logs.contains(row.logged)) << (logs.lines().empty() ? "" : logs.lines().back());
    }
    // Deep nesting parses without exhausting the stack, and is still not a skeleton.
    std::string deep(200000, '[');
    // The 200000 brackets are never closed, so null is the expected result whatever the depth;
    // what matters is that the call returns at all, which a parser recursing once per bracket
    // might not.
    EXPECT_EQ(SkeletonData::parse(deep, "deep.json", nullptr), nullptr);

    // Opened after the deep parse, so the "bad JSON" expected below can only come from the
    // truncated file. A missing file has a message of its own.
    testkit::LogCapture logs;
    EXPECT_EQ(SkeletonData::load("skel/absent.json", nullptr), nullptr);
    EXPECT_TRUE(logs.contains("skeleton not found: skel/absent.json"));
    EXPECT_EQ(SkeletonData::load("skel/truncated.json", nullptr), nullptr);
    EXPECT_TRUE(logs.contains("bad JSON"));
    // Everything is optional but names: an empty object is an empty skeleton.
    RefPtr<SkeletonData> empty = SkeletonData::parse("{}", "empty.json", nullptr);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->animations().empty());
}

// The atlas page and its texture each hold the filter and wrap settings. The test checks both
// after loading, then that the page's setters pass changes on to the texture.
TEST_F(SkeletonDataTest, AtlasPageTextureFiltersAndWraps) {
    RefPtr<Atlas> atlas = Atlas::create("skel/mipmapped.atlas");
    ASSERT_TRUE(atlas);
    // A reference into the atlas, valid only while the atlas is alive.
    AtlasPage& page = atlas->firstPage();
    EXPECT_TRUE(endsWith(page.texturePath, "/skel/hero.png")) << page.texturePath;
    ASSERT_TRUE(page.texture);
    EXPECT_EQ(page.texture->pixelSize(), Size(16, 32));
    EXPECT_EQ(page.minFilter, MinFilter::LinearMipmapLinear);
    EXPECT_EQ(page.magFilter, MagFilter::Nearest);
    EXPECT_EQ(page.wrapS, Wrap::Repeat);
    EXPECT_EQ(page.wrapT, Wrap::Repeat);
    const TexParams& p = page.texture->texParameters();
    EXPECT_EQ(p.minFilter, MinFilter::LinearMipmapLinear);
    EXPECT_EQ(p.magFilter, MagFilter::Nearest);
    EXPECT_EQ(p.wrapS, Wrap::Repeat);
    // A mipmap filter needs mip levels to sample from, so choosing one in the atlas file also has
    // them made. The plain atlas in the next test filters linearly and gets none.
    EXPECT_TRUE(page.texture->hasMipmaps());

    // Setting the filters later reaches the texture too.
    page.setFilters(MinFilter::Nearest, MagFilter::Linear);
    // Asks the texture again rather than reading p, so the check does not depend on whether p
    // follows later changes.
    EXPECT_EQ(page.texture->texParameters().minFilter, MinFilter::Nearest);
    EXPECT_EQ(page.texture->texParameters().magFilter, MagFilter::Linear);
    // The two axes get different values, so a mix-up of S and T would show.
    page.setWraps(Wrap::ClampToEdge, Wrap::Repeat);
    EXPECT_EQ(page.texture->texParameters().wrapS, Wrap::ClampToEdge);
    EXPECT_EQ(page.texture->texParameters().wrapT, Wrap::Repeat);
}

// Separates two kinds of failure: an absent atlas file or one that names no page gives null, while
// a missing image or a bad option line is only logged and the atlas is still returned.
TEST_F(SkeletonDataTest, AtlasDefaultsAndSoftFailures) {
    RefPtr<Atlas> plain = Atlas::create("skel/hero.atlas");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->firstPage().minFilter, MinFilter::Linear);
    EXPECT_EQ(plain->firstPage().wrapS, Wrap::ClampToEdge);
    EXPECT_FALSE(plain->firstPage().texture->hasMipmaps());

    testkit::LogCapture logs;
    EXPECT_EQ(Atlas::create("skel/absent.atlas"), nullptr);
    EXPECT_TRUE(logs.contains("skeleton atlas not found: skel/absent.atlas"));
    EXPECT_EQ(Atlas::create("skel/no_page.atlas"), nullptr);
    EXPECT_TRUE(logs.contains("names no page image"));

    // A missing page image and bad option lines: logged; the atlas stands with defaults.
    RefPtr<Atlas> broken = Atlas::create("skel/missing_page.atlas");
    ASSERT_TRUE(broken);
    // Callers must expect a page without a texture. Its path is still filled in, so the image that
    // was looked for can be told.
    EXPECT_EQ(broken->firstPage().texture, nullptr);
    EXPECT_TRUE(endsWith(broken->firstPage().texturePath, "/skel/images/nothing_here.png"));
    EXPECT_TRUE(logs.contains("cannot load image"));
    EXPECT_TRUE(logs.contains("bad filter line"));
    EXPECT_TRUE(logs.contains("bad repeat line"));
    EXPECT_EQ(broken->firstPage().minFilter, MinFilter::Linear);
    broken->firstPage().setFilters(MinFilter::LinearMipmapLinear, MagFilter::Linear);  // no texture: no crash
}

}  // namespace
