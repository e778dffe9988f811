// The score counter: limits from "ini/scores.xml", listeners that see the current value, what is
// written into the user data and when, the analytics reports, the animation into the currency strip
// and paying prices.

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testkit/LogCapture.h"
#include "player/ScoreAnimationSink.h"
#include "player/ScoreCounter.h"
#include "player/UserData.h"
#include "player/mg/Notifier.h"
#include "tests/support/PlayerTest.h"

namespace game {
namespace {

using mg::Resource;

class ScoreCounterTest : public testing_support::PlayerTest {
protected:
    ScoreCounter* counter() { return ScoreCounter::shared(); }
    // The "-" fallback is never text the counter writes for a number, so a test can tell a key
    // that was not written from a stored zero.
    std::string stored(Resource r) { return UserData::shared()->get_string("scores_" + std::to_string(r.getId()), "-"); }
};

TEST_F(ScoreCounterTest, ChangesAreClampedRaisedWrittenAndReported) {
    enum Op { Add, Sub, Set };
    struct Row {
        const char* name;
        int32_t resource;
        int start;
        Op op;
        // A difference for Add and Sub, but the new value itself for Set.
        int amount;
        bool persist;
        // Passed on by Sub alone; the other two operations ignore it.
        const char* source;
        int value;                       // after the change, also what the listener sees
        const char* stored;              // "-" when the user data is not written
        std::vector<std::string> sent;   // analytics after the change
    };
    // The limits show in the results. Crystals: 100 + 50 = 150 is held at 120, and 100 - 300 =
    // -200 is held at 0 while the report still counts the 300 asked for. For the default limits,
    // 999999999 + INT_MAX would be 3147483646, more than an int holds, so the sum must not be
    // formed in plain int arithmetic. Where both reports are sent, the balance comes before the
    // spending.
    const Row rows[] = {
        {"a gain clamped to the maximum", Resource::Crystals, 100, Add, 50, true, "", 120, "120",
         {"event:score_balance,score:gold,value:120"}},
        {"a loss without a source reports no spending", Resource::Crystals, 100, Sub, 30, true, "", 70, "70",
         {"event:score_balance,score:gold,value:70"}},
        {"a spending reports the requested amount, not the clamped one", Resource::Crystals, 100, Sub, 300, true,
         "shop", 0, "0", {"event:score_balance,score:gold,value:0", "count:300,event:SpentGold,where:shop"}},
        {"not persisted: the user data keeps its value", Resource::Fuel, 2, Set, 5, false, "", 5, "-",
         {"event:score_balance,score:fuel,value:5"}},
        {"gears are reported only when spent", Resource::Level, 10, Sub, 4, true, "tower", 6, "6",
         {"count:4,event:SpentGears,where:tower"}},
        {"tickets below the minimum", Resource::Ticket, 3, Sub, 100, false, "roulette", -5, "-",
         {"event:score_balance,score:tickets,value:-5", "count:100,event:SpentTickets,where:roulette"}},
        {"a maximum beyond the int range reads as INT_MAX", Resource::Ticket, 3, Set, INT_MAX, true, "", INT_MAX,
         "2147483647", {"event:score_balance,score:tickets,value:2147483647"}},
        {"default limits", Resource::Stars, 0, Add, 2'000'000'000, true, "", 999'999'999, "999999999", {}},
        {"no wrap-round past INT_MAX", Resource::Rank, 999'999'999, Add, INT_MAX, false, "", 999'999'999, "-", {}},
        {"the whole range in one step", Resource::Rank, -999'999'999, Set, 999'999'999, false, "", 999'999'999, "-",
         {}},
        {"and back", Resource::Rank, 999'999'999, Set, -999'999'999, false, "", -999'999'999, "-", {}},
        {"other spendings are not reported", Resource::Violet, 10, Sub, 3, true, "lab", 7, "7", {}},
        {"a resource that starts absent", 12, 0, Add, 5, false, "", 5, "-", {}},
    };
    // The rows share one counter and one store, so each row sets its own starting value, and a
    // row's result must not depend on the row before it.
    for (const Row& row : rows) {
        const Resource r(row.resource);
        // Set up before the listener is added and before the events are cleared, so this change
        // shows up neither in seen nor in events.
        counter()->setMoney(r, row.start, false);
        // Puts the marker back over whatever an earlier row stored; the first row, for example,
        // leaves "120" under the key that the second one uses.
        UserData::shared()->write_string("scores_" + std::to_string(row.resource), "-");
        std::vector<int> seen;
        counter()->observer(r).add(1, [&](int v) { seen.push_back(v); });
        events.clear();

        switch (row.op) {
            case Add: counter()->addMoney(r, row.amount, row.persist); break;
            case Sub: counter()->subMoney(r, row.amount, row.persist, row.source); break;
            case Set: counter()->setMoney(r, row.amount, row.persist); break;
        }
        EXPECT_EQ(counter()->getMoney(r), row.value) << row.name;
        // Exactly one call, with the value after clamping: adding the listener does not call it,
        // and the unclamped sum is never shown.
        EXPECT_EQ(seen, std::vector<int>{row.value}) << row.name;
        EXPECT_EQ(stored(r), row.stored) << row.name;
        EXPECT_EQ(events, row.sent) << row.name;
        // The listener captures seen by reference, and seen ends with this pass of the loop.
        // Removing it also frees id 1 for the next row.
        counter()->observer(r).remove(1);
    }
    // No row touches this resource, so it reads as 0.
    EXPECT_EQ(counter()->getMoney(Resource(11)), 0);
}

TEST_F(ScoreCounterTest, StartsFromTheStoredValuesThroughTheLimits) {
    UserData* store = UserData::shared();
    // The store is filled before the test first asks for the counter, because the stored values
    // are read when the counter starts.
    store->write_string("scores_3", "50");   // above the fuel maximum of 10
    store->write_string("scores_5", "17");
    store->write_string("scores_12", "4");  // not one of the resources loaded at start
    // A stored value goes through the limits too: 50 comes out as 10.
    EXPECT_EQ(counter()->getMoney(Resource::Fuel), 10);
    EXPECT_EQ(counter()->getMoney(Resource::Stars), 17);
    EXPECT_EQ(counter()->getMoney(Resource::Crystals), 100);  // initial, nothing stored
    EXPECT_EQ(counter()->getMoney(Resource::Ticket), 3);
    // Its stored 4 is not picked up, so it reads as 0 like a resource that was never set.
    EXPECT_EQ(counter()->getMoney(Resource(12)), 0);
    // The start changes nothing in the store, but reports the three balances (the file's later
    // "crystals" and "mana" elements did not replace gold's limits).
    EXPECT_EQ(store->get_string("scores_1", "-"), "-");
    // The fuel report carries the clamped 10, not the stored 50, and the 17 stars are loaded
    // without a report.
    EXPECT_EQ(events, (std::vector<std::string>{"event:score_balance,score:gold,value:100",
                                                 "event:score_balance,score:fuel,value:10",
                                                 "event:score_balance,score:tickets,value:3"}));

    // After the store changed under it (a cloud copy), initScore mirrors it again.
    store->write_string("scores_1", "7");
    // A write to the store does not reach the counter by itself; the counter keeps its own copy
    // until initScore reads the keys again.
    counter()->initScore();
    EXPECT_EQ(counter()->getMoney(Resource::Crystals), 7);
}

// Gold starts at 0 instead of the file's 100, and only the default maximum holds it.
void expectDefaultLimits(ScoreCounter* c) {
    EXPECT_EQ(c->getMoney(Resource::Crystals), 0);
    c->addMoney(Resource::Crystals, 2'000'000'000, false);
    EXPECT_EQ(c->getMoney(Resource::Crystals), 999'999'999);
    // A negative amount through addMoney reaches the lower default limit: -2000000000 is held at
    // -999999999.
    c->addMoney(Resource::Fuel, -2'000'000'000, false);
    EXPECT_EQ(c->getMoney(Resource::Fuel), -999'999'999);
}

TEST_F(ScoreCounterTest, AMissingLimitsFileLeavesTheDefaults) {
    // The folder is switched and the log capture started before the first counter() call, since
    // the limits are read, and the message logged, when the counter starts.
    useFolder("nothing_here");
    engine::testkit::LogCapture log;
    expectDefaultLimits(counter());
    EXPECT_TRUE(log.contains("ini/scores.xml is missing"));
}

TEST_F(ScoreCounterTest, ABrokenLimitsFileIsNotUsedInPart) {
    useFolder("player/broken");
    engine::testkit::LogCapture log;
    // The same defaults as with no file at all: whatever could be read ahead of the error must not
    // leave some resources with limits and others without.
    expectDefaultLimits(counter());
    EXPECT_TRUE(log.contains("ini/scores.xml does not parse"));
}

TEST_F(ScoreCounterTest, AListenerThatChangesTheValueAgainIsSeenByTheLaterOnes) {
    counter()->setMoney(Resource::Fuel, 2, false);
    std::vector<int> later;
    // Like the fuel regeneration: an empty tank is refilled at once.
    counter()->observer(Resource::Fuel).add(1, [&](int v) {
        if (v == 0) counter()->addMoney(Resource::Fuel, 4, false);
    });
    counter()->observer(Resource::Fuel).add(2, [&](int v) { later.push_back(v); });
    counter()->subMoney(Resource::Fuel, 2, true, "");
    // The spending takes 2 to 0 and calls listener 1, whose refill to 4 calls both listeners,
    // giving the first 4. The outer round then reaches listener 2 and passes the current value, 4
    // again, rather than the 0 it began with.
    EXPECT_EQ(later, (std::vector<int>{4, 4}));
    // What is written is the value after the listeners, not the older one.
    EXPECT_EQ(stored(Resource::Fuel), "4");
}

// A node and an animation sink in one, so it can be found in the scene by its name; it only
// records the requests it gets.
struct FakeStrip : engine::Node, ScoreAnimationSink {
    struct Call {
        Resource resource;
        int from, to;
        float delay, duration;
        engine::Node* origin;
    };
    std::vector<Call> calls;
    void setDelayIncrease(Resource r, int from, int to, float delay, float duration, engine::Node* origin) override {
        calls.push_back({r, from, to, delay, duration, origin});
    }
};

TEST_F(ScoreCounterTest, GainsCountUpInTheCurrencyStripOnScreen) {
    // Done while no scene with a strip is running, so this first change asks for no animation.
    counter()->setMoney(Resource::Fuel, 2, false);
    engine::Scene* scene = engine::Scene::create();
    auto* holder = engine::Node::create();
    auto* strip = new FakeStrip;
    strip->setName("scorelayer");
    holder->addChild(strip);
    // The parent holds its own reference after addChild, so the one from new is given up here and
    // the pointer stays valid as long as the scene does.
    strip->release();
    scene->addChild(holder);
    host.run(scene);

    counter()->setMoney(Resource::Fuel, 5, false);
    counter()->addMoney(Resource::Crystals, 10, false, holder, true);
    counter()->addMoney(Resource::Crystals, 10, false, holder, false);  // not animated
    counter()->subMoney(Resource::Crystals, 5, false, "");                // a loss
    // Crystals go 100, 110, 120, 115 and then 615 clamped to 120. Only the first and last of these
    // steps are animated, which makes three calls together with the fuel.
    counter()->addMoney(Resource::Crystals, 500, false);                  // clamped at 120
    // An ASSERT, because the lines below index into the list.
    ASSERT_EQ(strip->calls.size(), 3u);
    EXPECT_EQ(strip->calls[0].resource, Resource::Fuel);
    EXPECT_EQ(strip->calls[0].from, 2);
    EXPECT_EQ(strip->calls[0].to, 5);
    EXPECT_FLOAT_EQ(strip->calls[0].delay, 1.0f);
    EXPECT_FLOAT_EQ(strip->calls[0].duration, 0.5f);
    EXPECT_EQ(strip->calls[0].origin, nullptr);
    EXPECT_EQ(strip->calls[1].from, 100);
    EXPECT_EQ(strip->calls[1].to, 110);
    EXPECT_EQ(strip->calls[1].origin, holder);
    // The animation runs between real values, from 115 to the clamped 120, not to the 615 asked
    // for.
    EXPECT_EQ(strip->calls[2].from, 115);
    EXPECT_EQ(strip->calls[2].to, 120);
}

TEST_F(ScoreCounterTest, APriceIsPaidWholeOrNotAtAll) {
    auto notifier = make_intrusive<mg::Notifier>();
    counter()->initialize(notifier.get());
    // One reference is held by the test and one by the counter.
    EXPECT_EQ(notifier->referenceCount(), 2);
    std::vector<int32_t> lacking;
    notifier->lacking_resource.add(1, [&](Resource r) { lacking.push_back(r.getId()); });

    counter()->setMoney(Resource::Crystals, 5, false);
    counter()->setMoney(Resource::Ticket, 1, false);
    const mg::ResourceStorage::Bundle price{{Resource::Crystals, 10}, {Resource::Ticket, 1}};
    EXPECT_FALSE(counter()->has(price));
    EXPECT_FALSE(counter()->spend(price, "mine_upgrade"));
    // The tickets suffice and the crystals do not, so only the crystals are named, and just once
    // after both calls.
    EXPECT_EQ(lacking, std::vector<int32_t>{Resource::Crystals});
    EXPECT_EQ(counter()->getMoney(Resource::Crystals), 5);
    // The ticket part could have been paid, yet it is left alone: the whole price is checked
    // before anything is taken.
    EXPECT_EQ(counter()->getMoney(Resource::Ticket), 1);

    counter()->setMoney(Resource::Crystals, 12, false);
    // Drops the balance reports of the setMoney calls above, so that only the payment's own
    // reports are compared.
    events.clear();
    EXPECT_TRUE(counter()->spend(price, "mine_upgrade"));
    EXPECT_EQ(counter()->getMoney(Resource::Crystals), 2);
    EXPECT_EQ(counter()->getMoney(Resource::Ticket), 0);
    EXPECT_EQ(stored(Resource::Crystals), "2");  // spending is persisted
    EXPECT_EQ(stored(Resource::Ticket), "0");
    EXPECT_EQ(events, (std::vector<std::string>{
                          "event:score_balance,score:gold,value:2", "count:10,event:SpentGold,where:mine_upgrade",
                          "event:score_balance,score:tickets,value:0", "count:1,event:SpentTickets,where:mine_upgrade"}));

    // Re-pointing at the same notifier takes no further reference; another one releases the first.
    counter()->initialize(notifier.get());
    EXPECT_EQ(notifier->referenceCount(), 2);
    counter()->initialize(static_cast<mg::Notifier*>(nullptr));
    // A null notifier makes the counter let go of the old one, which leaves the test's reference.
    EXPECT_EQ(notifier->referenceCount(), 1);
}

TEST_F(ScoreCounterTest, SpendingIsNotReportedWithStatisticsOff) {
    Config::shared()->params.set("useStatistic", "no");
    counter()->subMoney(Resource::Crystals, 30, true, "shop");
    EXPECT_EQ(counter()->getMoney(Resource::Crystals), 70);
    // The events are not cleared in this test, so this also shows that neither the counter's start
    // nor the new balance was reported, although the money itself was taken.
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace game
