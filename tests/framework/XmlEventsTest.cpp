// The event kinds of node files, one row each over the window "ini/events.xml" of the "windows"
// fixtures, which has a block of events for every kind.

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/AudioEngine.h"
#include "core/Convert.h"
#include "core/UserDataBase.h"
#include "engine/actions/CompositeActions.h"
#include "engine/audio/AudioBackend.h"
#include "engine/base/Random.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"
#include "engine/skel/SkeletonNode.h"
#include "engine/testkit/LogCapture.h"
#include "framework/LayerExt.h"
#include "framework/SmartScene.h"
#include "framework/events/EventPlaySound.h"
#include "tests/support/WindowTest.h"
#include "widgets/SpineCache.h"
#include "widgets/SpineNode.h"

namespace game {
namespace {

using engine::testkit::LogCapture;
using Lines = std::vector<std::string>;

// The game's facade makes the one store; here the test does.
class Store : public UserDataBase {
public:
    // Puts this object into the base class's _instance, so code that asks for the store finds it.
    // SetUp makes it before a window file is loaded, and the setuserdata row reads its results
    // straight from it.
    Store() { _instance = this; }
};

// The store lives from SetUp to TearDown, while owner, scene, mainWindow and audioMark are
// replaced by each freshOwner call. A test that uses owner or scene must call freshOwner first.
class XmlEventsTest : public testing_support::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The skeleton files come from the fixtures' "skel" folder.
        engine::FileSystem::shared().setSearchPaths({"windows", ""});
        store = std::make_unique<Store>();
    }
    void TearDown() override {
        // The three pointers are members, so without these lines they would hold their nodes until
        // the fixture object is destroyed, after WindowTest::TearDown has run. The nodes go before
        // the store and the skeleton cache, and the base comes last.
        owner = nullptr;
        scene = nullptr;
        mainWindow = nullptr;
        store.reset();
        SpineCache::shared()->cleanup();
        WindowTest::TearDown();
    }

    // A fresh owner window, pushed onto a fresh running scene.
    void freshOwner() {
        mainWindow = window("main");
        scene = SmartScene::create(mainWindow.get());
        host.run(scene.get());
        // One play of a file at a time: what the previous row played must not hold its slot.
        AudioEngine::shared()->stopAllEffects();
        // Cleared before the load so that the message boxes copied below come from this load
        // alone. The second clear leaves the device's records empty for the row, which is why
        // loadMessages keeps its own copy.
        engine::Device::shared().clearRecords();
        owner = xmlLoader::load_node<LayerExt>("ini/events.xml");
        ASSERT_TRUE(owner);
        loadMessages.clear();
        for (const auto& box : engine::Device::shared().messageBoxes()) loadMessages.push_back(box.text);
        engine::Device::shared().clearRecords();
        // The stack now has two frames, the main window and the owner. The pushlayer row therefore
        // expects 3 after its push, and the removeself row expects 1 once the owner is gone.
        scene->pushLayer(owner.get(), true);
        // Called for its side effect: what loading and pushing wrote to the journal is thrown
        // away, so a row that takes the journal gets the lines of its own events.
        takeJournal();
        // The audio log is not emptied here; its length is kept instead, and audio() reads from
        // that index on. It is taken after stopAllEffects, so stops made there are not counted for
        // the row.
        audioMark = engine::AudioBackend::shared().events().size();
    }

    // A false result marks the test as failed but does not leave the row. Rows whose event can do
    // nothing use this too, so they also check that runEvent still returns true.
    void run(const std::string& name) { EXPECT_TRUE(owner->runEvent(name)) << name; }
    engine::Node* child(const std::string& path) { return owner->getChildByPath(path); }
    // Gives null both when the path finds no child and when the child is no SpineNode, so a row
    // has to assert before it uses the result.
    SpineNode* hero(const char* name = "hero") { return dynamic_cast<SpineNode*>(child(name)); }

    // "op file" for each audio event since the owner was made, the file without its folders.
    Lines audio() const {
        Lines out;
        const auto& events = engine::AudioBackend::shared().events();
        for (size_t i = audioMark; i < events.size(); ++i) {
            const std::string& path = events[i].path;
            // A path without a slash is kept whole: rfind gives npos, and npos + 1 wraps round to
            // 0. The path "audio/horn.mp3" of a "play" event becomes "play horn.mp3".
            out.push_back(events[i].op + " " + path.substr(path.rfind('/') + 1));
        }
        return out;
    }

    IntrusivePtr<LayerExt> owner;
    IntrusivePtr<SmartScene> scene;
    IntrusivePtr<testing_support::ProbeWindow> mainWindow;
    std::unique_ptr<Store> store;
    size_t audioMark = 0;
    // The message boxes shown while the owner's file loaded.
    Lines loadMessages;
};

// The text in kind is a label for failure messages and selects nothing. The check runs on the
// owner that freshOwner has just made.
struct EventRow {
    const char* kind;
    std::function<void()> check;
};

// The lambdas reach the fixture's members through the captured this, so each row sees the owner
// made just before it. An ASSERT inside a row returns from that lambda alone, and the rows after
// it still run.
TEST_F(XmlEventsTest, EachEventKindDoesItsWorkOnItsTarget) {
    const std::vector<EventRow> rows = {
        {"runaction and stopaction",
         [&] {
             engine::Node* title = child("title");
             // An action unrelated to "spin", to show that stop_spin picks its own clones. The
             // count goes from 1 to 3 with two runs and back to 1.
             title->runAction(engine::DelayTime::create(5));
             run("run_spin");
             run("run_spin");
             EXPECT_EQ(title->runningActionCount(), 3u) << "a fresh clone at every run";
             EXPECT_EQ(owner->getAction("spin")->target(), nullptr) << "the stored action is a prototype";
             run("stop_spin");
             EXPECT_EQ(title->runningActionCount(), 1u) << "exactly the clones; the other action runs on";
             run("spin_missing");
             EXPECT_EQ(title->runningActionCount(), 1u);
         }},
        {"action without a state",
         [&] {
             run("spin_without_state");
             EXPECT_EQ(child("title")->runningActionCount(), 0u);
         }},
        {"stopallactions and stopallaction",
         [&] {
             run("run_spin");
             child("title")->runAction(engine::DelayTime::create(5));
             // A second running action on a nested node: the one stop_all event has to reach both
             // targets, and on the title it has to stop actions of two different origins.
             child("box/icon")->runAction(engine::DelayTime::create(5));
             run("stop_all");
             EXPECT_EQ(child("title")->runningActionCount(), 0u);
             EXPECT_EQ(child("box/icon")->runningActionCount(), 0u);
         }},
        {"runevent",
         [&] {
             run("ping_helper");
             EXPECT_EQ(takeJournal(), (Lines{"helper ping"}));
             LogCapture log;
             run("loop");
             EXPECT_TRUE(log.contains("'loop' nests more than 64 runs deep"));
             // Drops the lines that "loop" wrote, so that the size checked below counts those of
             // "fork" alone.
             takeJournal();
             run("fork");
             EXPECT_TRUE(log.contains("'fork' is run more than 10000 times from one event"));
             // Each of the block's two runs may start that many in all; without the bound, 2^64.
             EXPECT_LE(takeJournal().size(), 2u * 10000u + 1u);
         }},
        {"setproperty",
         [&] {
             run("hide_title");
             EXPECT_FALSE(child("title")->isVisible());
             std::set<bool> seen;
             std::set<int> tags;
             // With a fixed seed the engine's generator gives the same 40 draws on each run of the
             // test, so meeting both tags, 5 and 6, is not left to luck.
             engine::Random::shared().csrand(7);
             for (int i = 0; i < 40; ++i) {
                 run("random_title");
                 seen.insert(child("title")->isVisible());
                 tags.insert(child("title")->tag());
             }
             EXPECT_EQ(seen.size(), 1u) << "one value in the random list: always that one, not \"value\"";
             EXPECT_EQ(tags, (std::set<int>{5, 6}));
             LogCapture log;
             run("no_such_property");
             EXPECT_TRUE(log.contains("unknown property 'no_such_property'"));
         }},
        {"a misspelt parameter",
         [&] {
             // Shown once, when the file loads; the kinds that take any attribute show none.
             EXPECT_EQ(loadMessages, (Lines{"unknown param :targte"}));
             // With its misspelt parameter not understood, the event falls back on the owner. That
             // is why the owner is hidden and the title stays visible.
             run("misspelt");
             EXPECT_FALSE(owner->isVisible()) << "still usable, on its default target";
             EXPECT_TRUE(child("title")->isVisible());
         }},
        {"playsound",
         [&] {
             run("sound");
             EXPECT_EQ(audio(), (Lines{"play horn.mp3"}));
         }},
        {"playsound with a predelay",
         [&] {
             // The runs come at 0 s and 0.5 s, and the checks at 0.5 s, 1.05 s and 2.05 s. One
             // play by 1.05 s shows that the second run did not restart the wait; still one at
             // 2.05 s shows that it did not queue a play for 1.5 s.
             run("delayed_sound");
             host.advance(0.5);
             run("delayed_sound");
             EXPECT_TRUE(audio().empty());
             host.advance(0.55);
             EXPECT_EQ(audio(), (Lines{"play horn.mp3"})) << "one play, one second after the first run";
             host.advance(1);
             EXPECT_EQ(audio().size(), 1u);
         }},
        {"playsound looped for a duration",
         [&] {
             run("looped_sound");
             // An assertion rather than an expectation, because back() below needs at least one
             // event in the log.
             ASSERT_EQ(audio(), (Lines{"play horn.mp3"}));
             EXPECT_TRUE(engine::AudioBackend::shared().events().back().loop);
             // The two advances end at 1.9 s and 2.05 s, on either side of 2 s, so the stop has to
             // fall between them.
             host.advance(1.9);
             EXPECT_EQ(audio().size(), 1u);
             host.advance(0.15);
             EXPECT_EQ(audio(), (Lines{"play horn.mp3", "stop horn.mp3"}));
         }},
        {"playsound as music",
         [&] {
             run("music");
             EXPECT_EQ(AudioEngine::shared()->getCurrentMusic(), "audio/theme.mp3");
             host.advance(2);
             EXPECT_EQ(audio(), (Lines{"play theme.mp3"})) << "looped music is not stopped";
         }},
        {"playsound_random",
         [&] {
             std::set<std::string> played;
             for (int i = 0; i < 30; ++i) run("random_sound");
             // Repeats collapse in the set, so the row checks which files are drawn and not how
             // often or in what order. A "stop" line in the log would make the comparison fail as
             // well.
             for (const std::string& line : audio()) played.insert(line);
             EXPECT_EQ(played, (std::set<std::string>{"play a.mp3", "play b.mp3"}));
         }},
        {"playsound_random keeps its effect for its stop step",
         [&] {
             // The length is booked under the full path, while the sound attribute below holds the
             // relative one.
             engine::AudioBackend::shared().setDurationFor(engine::FileSystem::shared().fullPath("audio/a.mp3"), 10);
             pugi::xml_document doc;
             doc.load_string(R"(<id sound="audio/a.mp3"/>)");
             IntrusivePtr<EventPlaySoundRandom> random = EventPlaySoundRandom::create();
             random->loadXmlEntity("id", doc.first_child());
             random->stop();
             EXPECT_TRUE(audio().empty()) << "nothing played yet: nothing to stop";
             random->execute(nullptr);
             random->stop();
             // Two stops after one play leave one "stop" line: the first call gives up the effect,
             // and the second finds nothing to end.
             random->stop();
             EXPECT_EQ(audio(), (Lines{"play a.mp3", "stop a.mp3"}));
         }},
        {"createnode with a node built at load time",
         [&] {
             run("create_built");
             run("create_built");
             engine::Node* box = child("box");
             // The box starts with one child, its icon, so 2 after two runs means that one node
             // was made.
             ASSERT_EQ(box->childCount(), 2u) << "attached at the first run only";
             engine::Node* made = box->childByName("made");
             ASSERT_TRUE(made);
             EXPECT_EQ(made->position(), engine::Vec2(111, 57)) << "own 1x2 + owner 100x50 + offset 10x5";
             // The order comes from the final y and not from the node's own y of 2: 100 - 57 = 43.
             EXPECT_EQ(made->localZOrder(), 100 - 57);
             EXPECT_EQ(made->rotation(), 0);
         }},
        {"createnode with a file loaded at every run",
         [&] {
             run("create_from_file");
             run("create_from_file");
             engine::Node* box = child("box");
             ASSERT_EQ(box->childCount(), 3u);
             // Child 0 is the icon that was there before. Both sparks must have the same place,
             // order and rotation, so nothing adds up from one run to the next.
             for (size_t i = 1; i < 3; ++i) {
                 engine::Node* spark = box->children()[i];
                 EXPECT_EQ(spark->name(), "spark");
                 EXPECT_EQ(spark->position(), engine::Vec2(3, 4));
                 EXPECT_EQ(spark->localZOrder(), 0);
                 EXPECT_EQ(spark->rotation(), 30);
             }
         }},
        {"pushlayer",
         [&] {
             run("push");
             ASSERT_EQ(scene->getStack().size(), 3u);
             EXPECT_EQ(scene->getStack()[2][0]->name(), "inner");
             // The owner keeps its frame in the stack but leaves the stage while the new layer is
             // on top.
             EXPECT_FALSE(owner->isOnStage());
         }},
        {"cutscene of a missing archive",
         [&] {
             LogCapture log;
             run("cutscene");
             // One step runs before the checks, so that a scene handed to the director would have
             // had its chance to take over.
             host.step();
             EXPECT_TRUE(log.contains("scene archive 'cutscenes/intro.csb': no such file"));
             EXPECT_EQ(host.runningScene(), scene.get());
             EXPECT_EQ(engine::Director::shared().sceneCount(), 1u);
         }},
        {"spineAnimate",
         [&] {
             ASSERT_TRUE(hero() && hero()->getInitialized());
             run("spine_play");
             ASSERT_TRUE(hero()->current(0));
             EXPECT_EQ(hero()->current(0)->animationName(), "walk");
             EXPECT_TRUE(hero()->current(0)->loop());
             EXPECT_FLOAT_EQ(hero()->timeScale(), 2);
             EXPECT_FLOAT_EQ(hero()->mix("walk", "idle"), 0.3f);
             host.advance(1);
             EXPECT_EQ(hero()->current(0)->animationName(), "idle") << "queued after walk";
             // Relies on the advance above: "idle" is current by now, so the mix is set from
             // "idle" to "shoot". Without the advance it would start from "walk".
             run("spine_mix");
             EXPECT_FLOAT_EQ(hero()->mix("idle", "shoot"), 0.2f) << "from the track's current animation";
             EXPECT_FALSE(hero()->current(0)->loop());
         }},
        {"spineAnimate on a skeleton still waiting for its files",
         [&] {
             run("spine_waiting");
             EXPECT_FALSE(hero("hero2")->current(0));
             // The skeleton and the atlas are both needed. Once the second one is set, the
             // animation asked for earlier starts without the event being run again.
             hero("hero2")->setProperty("spineSkeleton", "skel/hero.json");
             hero("hero2")->setProperty("spineAtlas", "skel/hero.atlas");
             ASSERT_TRUE(hero("hero2")->current(0));
             EXPECT_EQ(hero("hero2")->current(0)->animationName(), "walk");
         }},
        {"spineReset",
         [&] {
             run("spine_play");
             run("spine_reset");
             EXPECT_FALSE(hero()->current(0));
         }},
        {"setuserdata",
         [&] {
             run("userdata");
             EXPECT_EQ(store->get_string("tutorial_done"), "yes");
             run("userdata_last");
             EXPECT_EQ(store->get_string("last"), "2");
             // The second argument is what get_string returns for a key that is not stored, so
             // these two lines show that the event wrote neither "first" nor "target".
             EXPECT_EQ(store->get_string("first", "absent"), "absent");
             EXPECT_EQ(store->get_string("target", "absent"), "absent");
         }},
        {"removeself",
         [&] {
             run("remove_icon");
             EXPECT_EQ(child("box")->childCount(), 0u);
             // The owner's list holds the owner while the event after the removal runs on it.
             LayerExt* raw = owner.get();
             // From here the test holds no reference of its own. The raw pointer is used for the
             // one call and not touched after it, since the removal may have destroyed the owner
             // by then.
             owner = nullptr;
             EXPECT_TRUE(raw->runEvent("remove_then_set"));
             EXPECT_EQ(scene->getStack().size(), 1u);
         }},
        {"an unknown kind",
         [&] {
             LogCapture log;
             // A second copy of the window that is not pushed onto the scene. Its unknown event is
             // skipped, and the one after it in the same block still writes its journal line.
             IntrusivePtr<LayerExt> again = xmlLoader::load_node<LayerExt>("ini/events.xml");
             ASSERT_TRUE(again);
             EXPECT_TRUE(again->runEvent("unknown_kind"));
             EXPECT_EQ(takeJournal(), (Lines{"after the unknown kind"}));
         }},
    };
    for (const EventRow& row : rows) {
        SCOPED_TRACE(row.kind);
        freshOwner();
        row.check();
    }
}

TEST_F(XmlEventsTest, ValuesAndNamesThatFindNothingOrGoOutOfRangeGiveALogLineAndNothingElse) {
    freshOwner();
    LogCapture log;
    IntrusivePtr<LayerExt> bad = xmlLoader::load_node<LayerExt>("ini/bad_events.xml");
    ASSERT_TRUE(bad);
    scene->pushLayer(bad.get(), false);

    EXPECT_TRUE(bad->runEvent("far_away"));
    engine::Node* far = bad->getChildByPath("far");
    ASSERT_TRUE(far);
    // A z order of 100 minus a huge y would not fit an int, and converting such a float is
    // undefined in C++. The result is held at the lowest int instead.
    EXPECT_EQ(far->localZOrder(), std::numeric_limits<int>::min()) << "a far node draws in front, within range";

    const size_t frames = scene->getStack().size();
    EXPECT_TRUE(bad->runEvent("missing_window"));
    EXPECT_EQ(scene->getStack().size(), frames);
    EXPECT_TRUE(log.contains("ini/no_such_window.xml"));
    // The loader builds what parsed of a broken file, so the window opens as far as it goes.
    EXPECT_TRUE(bad->runEvent("broken_window"));
    EXPECT_TRUE(log.contains("ini/broken.xml"));
    ASSERT_EQ(scene->getStack().size(), frames + 1);
    // Takes the half-built window off again, so that the events below run with the same stack as
    // before.
    scene->getStack().back()[0]->removeFromParent();

    EXPECT_TRUE(bad->runEvent("bad_track"));
    EXPECT_TRUE(log.contains("track -1 is out of range"));

    EXPECT_TRUE(bad->runEvent("missing_sound"));
    host.step(2);
    EXPECT_TRUE(audio().empty());

    EXPECT_TRUE(bad->runEvent("no_target"));
    // The window stays visible and in its scene, so this event does not fall back on it as the
    // misspelt event of the other file does.
    EXPECT_TRUE(bad->isVisible());
    EXPECT_EQ(bad->parent(), scene.get());

    EXPECT_TRUE(bad->runEvent("empty_random"));
    EXPECT_EQ(bad->tag(), 4) << "an empty random list leaves the plain value";
}

TEST_F(XmlEventsTest, AnUnknownKindIsLoggedOnceWhenTheFileLoads) {
    // The capture starts before freshOwner, which loads the file a first time. The count of 1
    // therefore covers two loads.
    LogCapture log;
    freshOwner();
    owner = xmlLoader::load_node<LayerExt>("ini/events.xml");
    EXPECT_EQ(log.count("'no_such_event' is not an event kind"), 1);
}

TEST_F(XmlEventsTest, ParametersReadBackWhereTheKindAnswersThem) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<r>
        <playsound sound="##horn##" looped="yes" panoram="0.5" predelay="1.25" duration="2"/>
        <runaction action="spin"/>
        <cutscene path="c.csb"/>
        <setproperty property="visible"/>
    </r>)"));
    // Set before load_event runs, because the value read back is already expanded: "##horn##"
    // comes out as "audio/horn.mp3".
    xmlLoader::macros::set("horn", "audio/horn.mp3");
    std::vector<IntrusivePtr<EventBase>> events;
    for (pugi::xml_node e = doc.document_element().first_child(); e; e = e.next_sibling())
        events.push_back(xmlLoader::load_event(e));
    ASSERT_EQ(events.size(), 4u);
    for (const auto& e : events) ASSERT_TRUE(e);
    EXPECT_EQ(events[0]->getParam("sound"), "audio/horn.mp3");
    EXPECT_EQ(events[0]->getParam("looped"), "yes");
    // Numbers are read back with two decimals, whatever the element wrote: "0.5" gives "0.50" and
    // "2" gives "2.00".
    EXPECT_EQ(events[0]->getParam("panoram"), "0.50");
    EXPECT_EQ(events[0]->getParam("predelay"), "1.25");
    EXPECT_EQ(events[0]->getParam("duration"), "2.00");
    EXPECT_EQ(events[0]->getParam("as_music"), "");
    EXPECT_EQ(events[1]->getParam("action"), "spin");
    EXPECT_EQ(events[2]->getParam("path"), "c.csb");
    // Empty although the element has a property attribute: this kind does not answer for that
    // name.
    EXPECT_EQ(events[3]->getParam("property"), "");
}

}  // namespace
}  // namespace game
