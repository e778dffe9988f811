// The metagame model's foundations: channels with deferred changes and the re-entrancy guard, the
// factory by type name, the record reference count, the value texts, resource names and the XML
// forms of prices and owned records.

#include <functional>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "engine/testkit/LogCapture.h"
#include "player/mg/Convert.h"
#include "player/mg/Factory.h"
#include "player/mg/Notifier.h"
#include "player/mg/Observable.h"
#include "player/mg/Resource.h"
#include "player/mg/SerializedObject.h"
#include "player/mg/XmlFields.h"

namespace game::mg {
namespace {

// --- Observable: each row scripts what listeners do during one notification ---

struct Script {
    // Call log shared by the listeners, which reach it through a pointer or reference to their
    // Script. A Script therefore has to stay at its address while its channel can still notify.
    std::vector<std::string> calls;
    Observable<void(int)> channel;
    // The returned listener logs its name and the value: recorder("b") called with 2 adds "b2".
    // The name is captured by copy because the listener outlives the argument.
    std::function<void(int)> recorder(const std::string& name) {
        return [this, name](int v) { calls.push_back(name + std::to_string(v)); };
    }
};

TEST(MgObservable, ChangesDuringANotificationWaitForItsEnd) {
    struct Row {
        const char* name;
        // Runs before the first notification and registers listener 1. What that listener changes
        // from inside its own call is what the row tests.
        std::function<void(Script&)> setup;
        std::vector<std::string> first;   // calls of notify(1)
        std::vector<std::string> second;  // calls of notify(2)
    };
    const Row rows[] = {
        {"an addition waits, then listens",
         [](Script& s) {
             s.channel.add(1, [&s](int v) {
                 s.calls.push_back("a" + std::to_string(v));
                 // Runs again in the second notification, when id 2 is already listening. The
                 // repeated addition neither replaces "b" nor makes it answer twice.
                 s.channel.add(2, s.recorder("b"));
             });
         },
         {"a1"}, {"a2", "b2"}},
        {"a notification from inside a listener is dropped",
         [](Script& s) {
             s.channel.add(1, [&s](int v) {
                 s.calls.push_back("a" + std::to_string(v));
                 // The nested value shows whether the call got through: delivery would log "a11"
                 // after "a1". Each nested call would also start another one, so without the guard
                 // this listener would recurse without end.
                 s.channel.notify(v + 10);
             });
         },
         {"a1"}, {"a2"}},
        {"re-adding a listening id during a notification keeps the old function",
         [](Script& s) {
             s.channel.add(1, [&s](int v) {
                 s.calls.push_back("a" + std::to_string(v));
                 // Had the replacement been queued, notify(2) would log "new2" instead of "a2".
                 s.channel.add(1, s.recorder("new"));
             });
         },
         {"a1"}, {"a2"}},
        {"removing an id that is only pending does not stop it",
         [](Script& s) {
             s.channel.add(1, [&s](int v) {
                 s.calls.push_back("a" + std::to_string(v));
                 s.channel.add(2, s.recorder("b"));
                 // In the first notification nothing listens under 2 yet, so the removal finds no
                 // listener to stop and the queued addition still takes effect.
                 s.channel.remove(2);
             });
         },
         {"a1"}, {"a2", "b2"}},
    };
    for (const Row& row : rows) {
        // A new Script for each row keeps listeners and queued changes of one row out of the next.
        Script s;
        row.setup(s);
        s.channel.notify(1);
        EXPECT_EQ(s.calls, row.first) << row.name;
        s.calls.clear();
        s.channel.notify(2);
        // Listener order is the hash map's; compare as sets.
        std::vector<std::string> got = s.calls, want = row.second;
        // Sorting removes the order but keeps duplicates, so a listener called twice still fails
        // the comparison.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << row.name;
    }
}

TEST(MgObservable, ARemovalHidesTheListenerAtOnceAndErasesItAtTheEnd) {
    // Each listener removes the other and itself: whichever the map calls first, the other is not
    // called in that notification, and neither is called afterwards.
    Script s;
    for (int64_t id : {1, 2}) {
        s.channel.add(id, [&s, id](int v) {
            s.calls.push_back(std::to_string(id) + ":" + std::to_string(v));
            // With ids 1 and 2, 3 - id is the other listener: 3 - 1 = 2 and 3 - 2 = 1.
            s.channel.remove(3 - id);
            // The running closure belongs to the entry removed here. Erasing it at once would
            // destroy the function and its captures in the middle of the call, hence the erasure
            // at the end of the notification.
            s.channel.remove(id);
        });
    }
    s.channel.notify(1);
    EXPECT_EQ(s.calls.size(), 1u);
    s.calls.clear();
    s.channel.notify(2);
    EXPECT_TRUE(s.calls.empty());
}

TEST(MgObservable, IdleSubscriptionReplacesAndAThrowingListenerDoesNotLockTheChannel) {
    Script s;
    s.channel.add(7, s.recorder("old"));
    // Outside a notification an addition under a used id replaces the function at once, unlike the
    // re-adding row above, where the old function stays.
    s.channel.add(7, s.recorder("new"));
    s.channel.notify(1);
    EXPECT_EQ(s.calls, std::vector<std::string>{"new1"});

    s.channel.add(7, [](int) { throw std::out_of_range("no such mine"); });
    EXPECT_THROW(s.channel.notify(2), std::out_of_range);
    s.calls.clear();
    // This addition follows a notification that ended by exception. If the channel still counted
    // itself as notifying, the addition would wait, notify(3) would be dropped and the log would
    // stay empty.
    s.channel.add(7, s.recorder("after"));
    s.channel.notify(3);
    EXPECT_EQ(s.calls, std::vector<std::string>{"after3"});
}

// --- records and the factory ---

// Records of the shapes the model uses: one with scalar fields and a price, one owning another.
struct TestPriced : RefCounted<TestPriced> {
    static constexpr char TYPE[] = "TestPriced";
    static int alive;
    TestPriced() { ++alive; }
    ~TestPriced() { --alive; }
    int level = 0;
    int max_level = 5;
    float rate = 1.f;
    bool unlock = false;
    int64_t start_time = 0;
    std::string name;
    Price price;
    // The owned-record test expects this text in the "type" attribute, and it is also the name the
    // factory builds the class from, so the two have to agree.
    std::string get_type() const { return TYPE; }
    void serialize_xml(pugi::xml_node node) const {
        write_field(node, "level", level);
        // The last argument is the default for which no attribute is written. It must equal the
        // default given when reading, or an omitted value would come back as a different one.
        write_field(node, "max_level", max_level, 5);
        write_field(node, "rate", rate, 1.f);
        write_field(node, "unlock", unlock);
        write_field(node, "start_time", start_time);
        write_field(node, "name", name);
        write_price(node, "price", price);
    }
    void deserialize_xml(const pugi::xml_node& node) {
        level = read_field<int>(node, "level");
        max_level = read_field<int>(node, "max_level", 5);
        rate = read_field<float>(node, "rate", 1.f);
        unlock = read_field<bool>(node, "unlock");
        start_time = read_field<int64_t>(node, "start_time");
        name = read_field<std::string>(node, "name");
        // The price is filled through a reference, not returned: without its element it keeps the
        // old contents, while the fields above are assigned in any case.
        read_price(node, "price", price);
    }
    // Compares the serialized fields and leaves out the reference count, so a record read back can
    // equal its source whoever holds either of them. A new serialized field belongs here too, or
    // the round trip would not notice its loss.
    bool operator==(const TestPriced& o) const {
        return level == o.level && max_level == o.max_level && rate == o.rate && unlock == o.unlock &&
               start_time == o.start_time && name == o.name && price == o.price;
    }
};
int TestPriced::alive = 0;

struct TestOwner : RefCounted<TestOwner> {
    static constexpr char TYPE[] = "TestOwner";
    IntrusivePtr<TestPriced> system;
    std::string get_type() const { return TYPE; }
    void serialize_xml(pugi::xml_node node) const { write_member(node, "system", system); }
    void deserialize_xml(const pugi::xml_node& node) { read_member(node, "system", system); }
};

// Reading an owner's XML builds the owned record by name, so TestPriced has to be known to the
// factory before that test runs.
TDG_MG_REGISTER(TestPriced)
TDG_MG_REGISTER(TestOwner)

TEST(MgFactory, BuildsRegisteredClassesByNameOnly) {
    EXPECT_TRUE(Factory::shared().isRegistered("Notifier"));
    EXPECT_TRUE(Factory::shared().isRegistered("SerializedObject"));
    IntrusivePtr<Notifier> notifier = Factory::shared().build<Notifier>("Notifier");
    ASSERT_TRUE(notifier);
    // The returned pointer holds the one reference. No creator's reference is left to release,
    // unlike after a plain new.
    EXPECT_EQ(notifier->referenceCount(), 1);
    EXPECT_EQ(notifier->get_type(), "Notifier");
    EXPECT_FALSE(Factory::shared().build<Notifier>("NoSuchClass"));

    // A name from data that belongs to another class builds nothing instead of the wrong object.
    engine::testkit::LogCapture log;
    EXPECT_FALSE(Factory::shared().build<TestPriced>("Notifier"));
    EXPECT_TRUE(log.contains("'Notifier' is not the class asked for"));
}

TEST(MgFactory, ARepeatedNameIsReportedAndTakesTheNewBuilder) {
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    // The new builder stays in the shared factory after this test. The owned-record test creates
    // its owners directly and needs only TestPriced by name.
    Factory::shared().registrationCommand<SerializedObject>("TestOwner");
    // Restored before the checks, because std::cout must not keep pointing at the buffer of a
    // local stream.
    std::cout.rdbuf(old);
    EXPECT_EQ(out.str(), "\nI already have object with key [TestOwner]");
    EXPECT_TRUE(Factory::shared().build<SerializedObject>("TestOwner"));
    EXPECT_FALSE(Factory::shared().build<TestOwner>("TestOwner"));
}

TEST(MgRecords, TheLastReleaseDestroysTheRecord) {
    auto* record = new TestPriced;
    EXPECT_EQ(TestPriced::alive, 1);
    {
        IntrusivePtr<TestPriced> held(record);  // the creator's reference plus the pointer's
        // The record starts at 1 and the pointer raises it to 2, so giving up the creator's
        // reference leaves 1. The copy below makes it 2 again, and the end of the block drops
        // both.
        EXPECT_EQ(record->release(), 1);
        IntrusivePtr<TestPriced> copy = held;
        EXPECT_EQ(record->referenceCount(), 2);
    }
    // Checked through the static counter because the record itself may no longer be touched.
    EXPECT_EQ(TestPriced::alive, 0);
    // A copy is a record of its own.
    TestPriced a;
    // Raises the source to 2, so a copy that took over the count would show 2 instead of 1.
    a.retain();
    TestPriced b(a);
    EXPECT_EQ(b.referenceCount(), 1);
}

TEST(MgRecords, FieldsAndPricesRoundTripInModelNames) {
    TestPriced rec;
    // The fields set from here on differ from their defaults, so a lost one shows up in the
    // comparison. max_level stays at 5 to test the omitted attribute.
    rec.level = 3;
    rec.rate = 0.5f;
    rec.unlock = true;
    rec.start_time = 4'102'444'800;  // 2100: past the 32-bit range
    rec.name = "mine_violet";
    // Listed with Ticket first, so the Fuel entry expected first in the XML cannot come from
    // insertion order.
    rec.price = {{Resource::Ticket, 2}, {Resource::Fuel, 15}};

    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("rec");
    rec.serialize_xml(node);
    // Defaults are not written; the price is in resource order with model names.
    EXPECT_FALSE(node.attribute("max_level"));
    pugi::xml_node first = node.child("price").first_child();
    EXPECT_STREQ(first.attribute("key").value(), "Fuel");
    EXPECT_EQ(first.attribute("value").as_int(), 15);
    EXPECT_STREQ(first.next_sibling().attribute("key").value(), "Ticket");

    TestPriced back;
    back.deserialize_xml(node);
    EXPECT_TRUE(back == rec);
}

TEST(MgRecords, APriceReadsEveryChildAndAcceptsTheTwoLowerCaseNames) {
    pugi::xml_document doc;
    doc.load_string(R"(<rec><price><pair key="gold" value="5"/><entry key="violet" value="2"/>)"
                    R"(<pair key="Stars" value="1"/><pair key="Mana" value="9"/></price></rec>)");
    engine::testkit::LogCapture log;
    // Rank is absent from the expected price: reading replaces the old entries instead of adding
    // to them.
    Price price{{Resource::Rank, 1}};
    read_price(doc.child("rec"), "price", price);
    // The unknown "Mana" is logged but not skipped; its 9 lands under Level, the resource an
    // unrecognised name gives. Both "pair" and "entry" children count, and "gold" becomes
    // Crystals.
    const Price want{{Resource::Level, 9}, {Resource::Crystals, 5}, {Resource::Stars, 1}, {Resource::Violet, 2}};
    EXPECT_EQ(price, want);
    EXPECT_TRUE(log.contains("names no resource 'Mana'"));
    // Without the element the price stays.
    read_price(doc.child("rec"), "missing", price);
    EXPECT_EQ(price, want);
}

TEST(MgRecords, AnOwnedRecordIsBuiltFromItsTypeName) {
    TestOwner owner;
    owner.system = make_intrusive<TestPriced>();
    // Differs from the default 0, so the check below proves that the fields were read and not just
    // that an object was built.
    owner.system->level = 4;
    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("owner");
    owner.serialize_xml(node);
    EXPECT_STREQ(node.child("system").attribute("type").value(), "TestPriced");

    TestOwner back;
    back.deserialize_xml(node);
    ASSERT_TRUE(back.system);
    EXPECT_EQ(back.system->level, 4);

    // An unknown or foreign type leaves the member as it was; so does a missing element.
    IntrusivePtr<TestPriced> kept = back.system;
    engine::testkit::LogCapture log;
    // "Notifier" is registered but is another class, while "Nothing" below is not registered at
    // all. Both must leave the same object in place, hence the comparison of pointers.
    node.child("system").attribute("type").set_value("Notifier");
    back.deserialize_xml(node);
    EXPECT_TRUE(back.system == kept);
    node.child("system").attribute("type").set_value("Nothing");
    back.deserialize_xml(node);
    EXPECT_TRUE(back.system == kept);
    back.deserialize_xml(doc.append_child("empty"));
    EXPECT_TRUE(back.system == kept);
}

// --- value texts and resource names ---

TEST(MgConvert, ValueTexts) {
    EXPECT_EQ(boolToStr(true), "yes");
    EXPECT_EQ(boolToStr(false), "no");
    for (const char* t : {"true", "True", "yes", "Yes"}) EXPECT_TRUE(strToBool(t)) << t;
    for (const char* t : {"TRUE", "1", "YES", "", "no"}) EXPECT_FALSE(strToBool(t)) << t;
    EXPECT_EQ(strToInt("42"), 42);
    // Leading space is skipped and parsing stops at the first character that is no digit; with no
    // digits at all the result is 0.
    EXPECT_EQ(strToInt(" -7x"), -7);
    EXPECT_EQ(strToInt("abc"), 0);
    // A number too large for int is held at the largest int instead of wrapping.
    EXPECT_EQ(strToInt("99999999999"), 2147483647);
    EXPECT_EQ(strTo<int64_t>(toStr<int64_t>(4'102'444'800)), 4'102'444'800);
    EXPECT_EQ(strTo<short>("12"), 12);
    EXPECT_FLOAT_EQ(strTo<float>(toStr<float>(0.25f)), 0.25f);
    EXPECT_EQ(strTo<std::string>("as is"), "as is");
    EXPECT_TRUE(string_empty(""));
    EXPECT_EQ(string_size("four"), 4u);
}

TEST(MgResource, NamesBothWays) {
    EXPECT_EQ(Resource("Violet"), Resource::Violet);
    EXPECT_EQ(Resource("violet"), Resource::Violet);
    EXPECT_EQ(Resource("gold"), Resource::Crystals);
    // Names are case-sensitive: "gold" is an accepted alias, "Gold" is unknown and falls back to
    // Level.
    EXPECT_EQ(Resource("Gold"), Resource::Level);
    EXPECT_EQ(Resource("Fuel").str(), "Fuel");
    EXPECT_TRUE(Resource(Resource::Ticket) == std::string("Ticket"));
    EXPECT_TRUE(std::string("Ticket") == Resource(Resource::Ticket));
    EXPECT_EQ(Resource(42).str(), "");
    Resource r(Resource::Stars);
    r = std::string("nonsense");
    // Assigning an unknown text keeps the previous resource, whereas constructing from one gives
    // Level.
    EXPECT_EQ(r, Resource::Stars);
    r = std::string("Rank");
    EXPECT_EQ(r, Resource::Rank);

    struct Row {
        const char* text;
        int32_t id;
    };
    // Several spellings share an id, so text to id and back need not return the same text. "time",
    // "none" and the empty text give 1, the id of "gold", not the Level that the mg constructor
    // falls back to.
    const Row lower[] = {{"fuel", 3},     {"gold", 1},   {"crystals", 1}, {"health", 2}, {"lives", 2},
                         {"life", 2},     {"gears", 0},  {"gear", 0},     {"stars", 5},  {"tickets", 6},
                         {"rank_up", 8},  {"violet", 9}, {"time", 1},     {"none", 1},   {"", 1}};
    // The game-wide conversions give the lower-case names; inside mg, mg::toStr and mg::strTo give the
    // model names.
    for (const Row& row : lower) EXPECT_EQ(::game::strTo<Resource>(row.text).getId(), row.id) << row.text;
    EXPECT_EQ(::game::toStr<Resource>(Resource::Ticket), "tickets");
    EXPECT_EQ(::game::toStr<Resource>(Resource::Survival), "gold");
    EXPECT_EQ(::game::toStr<Resource>(Resource::Level), "gears");
    EXPECT_EQ(::game::toStr<Resource>(Resource::none), "none");

    EXPECT_EQ(toStr<Resource>(Resource::Ticket), "Ticket");
    EXPECT_EQ(strTo<Resource>("Ticket"), Resource::Ticket);

    pugi::xml_document doc;
    pugi::xml_node node = doc.append_child("r");
    Resource(Resource::Level).serialize_xml(node);
    // Level is the default and leaves no attribute, so the same node can take Violet next.
    EXPECT_FALSE(node.attribute("value"));
    Resource(Resource::Violet).serialize_xml(node);
    Resource back;
    back.deserialize_xml(node);
    EXPECT_EQ(back, Resource::Violet);
}

}  // namespace
}  // namespace game::mg
