// Singletons, observer lists and the holding pointer.

#include <atomic>
#include <functional>
#include <latch>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "core/IntrusivePtr.h"
#include "core/ObServer.h"
#include "core/Singlton.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Node.h"
#include "engine/testkit/EngineTest.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// --- Singlton ---

struct Reentrant : Singlton<Reentrant> {
    int hookRuns = 0;
    Reentrant* seenInsideHook = nullptr;
    void onCreate() override {
        ++hookRuns;
        seenInsideHook = shared();  // must not run the hook again
    }
};

TEST(Singlton, SharedFromInsideTheHookReturnsTheInstanceWithoutRerunningIt) {
    Reentrant* a = Reentrant::shared();
    Reentrant* b = Reentrant::shared();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a->seenInsideHook, a);
    EXPECT_EQ(a->hookRuns, 1);
}

struct Counted : Singlton<Counted> {
    // Static, to count constructions across all instances, while hookRuns belongs to one instance.
    // Both are atomic because the first call to shared() may come from several threads.
    static inline std::atomic<int> constructed{0};
    std::atomic<int> hookRuns{0};
    Counted() { ++constructed; }
    void onCreate() override { ++hookRuns; }
};

TEST(SingltonThreads, ThreadsAskingAtOnceShareOneInstanceMadeAndStartedOnce) {
    constexpr int kThreads = 8;
    std::vector<Counted*> seen(kThreads, nullptr);
    // Holds every thread until all eight have arrived, so that their calls to shared() are likely
    // to overlap.
    std::latch start(kThreads);
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&seen, &start, i] {
            start.arrive_and_wait();
            // Each thread writes its own slot of a vector sized beforehand, so no lock is needed,
            // and the joins make the writes visible to the test.
            seen[i] = Counted::shared();
        });
    for (std::thread& t : threads) t.join();
    ASSERT_NE(seen.front(), nullptr);
    for (Counted* instance : seen) EXPECT_EQ(instance, seen.front());
    EXPECT_EQ(Counted::constructed.load(), 1);
    EXPECT_EQ(seen.front()->hookRuns.load(), 1);
}

// --- ObServer: the deferral contract as scripted raises ---

// Each row registers listeners, raises once (listeners may act on the list while it runs), then
// raises again to show which listeners remain.
struct Harness {
    ObServer<void, std::function<void()>> list;
    std::vector<std::string> calls;
    std::function<void()> logs(const std::string& name) {
        // The function keeps a pointer to this Harness, so the Harness must stay where it is while
        // the list can still call it; scripts therefore take it by reference.
        return [this, name] { calls.push_back(name); };
    }
};

struct RaiseRow {
    const char* name;
    std::function<void(Harness&)> script;  // registrations and the first raise
    std::vector<std::string> firstRaise;
    std::vector<std::string> secondRaise;
};

// The rows pin down one scheme. Outside a raise, add and remove act at once. During a raise they
// are put aside until the outermost raise ends; then the additions are applied, skipping ids
// already registered, and after them the removals.
TEST(ObServer, DeferralContract) {
    const std::vector<RaiseRow> rows = {
        {"re-adding an id outside a raise replaces its function",
         [](Harness& h) {
             h.list.add(5, h.logs("f"));
             // No raise is running, so g takes the place of f at once and f is never called.
             h.list.add(5, h.logs("g"));
             h.list.pushevent();
         },
         {"g"}, {"g"}},
        {"an id re-added during a raise keeps its old function",
         [](Harness& h) {
             h.list.add(5, h.logs("f"));
             // Id 1 runs before id 5, yet f is still called. When the raise ends, 5 is already
             // registered, so the waiting g is thrown away.
             h.list.add(1, [&h] { h.list.add(5, h.logs("g")); });
             h.list.pushevent();
         },
         {"f"}, {"f"}},
        {"a listener removed during a raise is still called in it, never after",
         [](Harness& h) {
             // Listener 2 is still in the list when its turn comes, because the removal waits for
             // the end of the raise.
             h.list.add(1, [&h] { h.calls.push_back("1"); h.list.remove(2); });
             h.list.add(2, h.logs("2"));
             h.list.pushevent();
         },
         {"1", "2"}, {"1"}},
        {"an id added and removed in one raise ends absent and is never called",
         [](Harness& h) {
             h.list.add(1, [&h] { h.calls.push_back("1"); h.list.add(7, h.logs("h")); h.list.remove(7); });
             h.list.pushevent();
             // Listener 1 would log itself again in the second raise; without it, an empty result
             // shows that 7 is absent too.
             h.list.remove(1);
         },
         {"1"}, {}},
        {"remove then add of a registered id in one raise ends absent (additions go first)",
         [](Harness& h) {
             h.list.add(5, h.logs("f"));
             // At the end of the raise the addition of g is skipped because 5 is still registered,
             // and then the removal takes 5 out. The order of the two calls makes no difference.
             h.list.add(1, [&h] { h.list.remove(5); h.list.add(5, h.logs("g")); });
             h.list.pushevent();
         },
         {"f"}, {}},
        {"a listener added during a raise runs from the next raise on",
         [](Harness& h) {
             // In the second raise listener 1 asks for 9 again, which changes nothing because 9 is
             // registered by then.
             h.list.add(1, [&h] { h.calls.push_back("1"); h.list.add(9, h.logs("9")); });
             h.list.pushevent();
         },
         {"1"}, {"1", "9"}},
        {"listeners run in ascending id order",
         [](Harness& h) {
             // Registered out of order on purpose. The ids compare as signed numbers: -1 comes
             // first, and 10 comes after 3, which an order by text would reverse.
             h.list.add(3, h.logs("3"));
             h.list.add(-1, h.logs("-1"));
             h.list.add(10, h.logs("10"));
             h.list.pushevent();
         },
         {"-1", "3", "10"}, {"-1", "3", "10"}},
        {"removing an unknown id outside a raise changes nothing",
         [](Harness& h) {
             h.list.add(2, h.logs("2"));
             h.list.remove(4);
             h.list.pushevent();
         },
         {"2"}, {"2"}},
        {"a nested raise runs the listeners again and defers its clean-up to the outer raise",
         [](Harness& h) {
             int nested = 0;
             // The counter is copied into the listener and lives on between calls, which is why
             // the lambda is mutable; it limits the nesting to one level.
             h.list.add(1, [&h, nested]() mutable {
                 h.calls.push_back("1");
                 if (nested++ == 0) {
                     h.list.remove(2);
                     // The inner raise calls 1 and 2, then the outer one goes on to 2, giving 1,
                     // 1, 2, 2. If the inner raise applied the removal at its end, the outer would
                     // no longer find 2.
                     h.list.pushevent();  // 2 is still there at depth 2
                 }
             });
             h.list.add(2, h.logs("2"));
             h.list.pushevent();
         },
         {"1", "1", "2", "2"}, {"1"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Harness h;
        row.script(h);
        EXPECT_EQ(h.calls, row.firstRaise);
        // Cleared so that the next check sees the second raise alone.
        h.calls.clear();
        h.list.pushevent();
        EXPECT_EQ(h.calls, row.secondRaise);
    }
}

// has() answers as the list will stand once the raise is over.
TEST(ObServer, HasCountsTheChangesAwaitingTheEndOfARaise) {
    ObServer<void, std::function<void()>> list;
    std::vector<bool> seen;
    list.add(1, [&] {
        // The listener removes itself while it is running; since the removal waits, its own
        // function stays in the list until the raise is over.
        list.remove(1);
        list.add(2, [] {});
        list.add(3, [] {});
        list.remove(3);
        // Id 1 is registered but due to go, 2 is due to come, and 3 is due for both, where the
        // removal wins: false, true, false.
        seen = {list.has(1), list.has(2), list.has(3)};
    });
    EXPECT_TRUE(list.has(1));
    EXPECT_FALSE(list.has(2));
    list.pushevent();
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false}));
    EXPECT_EQ((std::vector<bool>{list.has(1), list.has(2), list.has(3)}), (std::vector<bool>{false, true, false}));
}

TEST(ObServer, ListenersShareTheCallersArguments) {
    ObServer<void, std::function<void(std::string)>> byValue;
    std::vector<std::string> seen;
    byValue.add(1, [&](std::string s) { seen.push_back(s); });
    byValue.add(2, [&](std::string s) { seen.push_back(s); });
    // If the list moved the argument into the first listener, the second would get a moved-from
    // string.
    byValue.pushevent(std::string("moved?"));
    EXPECT_EQ(seen, (std::vector<std::string>{"moved?", "moved?"}));

    ObServer<void, std::function<void(int&)>> byRef;
    byRef.add(1, [](int& v) { v += 1; });
    byRef.add(2, [](int& v) { v *= 10; });
    int value = 1;
    byRef.pushevent(value);
    // Both listeners change the caller's variable in id order: 1 + 1 = 2, then 2 * 10 = 20. The
    // other order would give 11.
    EXPECT_EQ(value, 20);
}

// --- IntrusivePtr and the creation idiom ---

class Probe : public engine::Object {
public:
    // Supplies the static create(), which hands its arguments to init() and gives an empty pointer
    // when init() returns false.
    TDG_CREATE_FUNC(Probe)
    explicit Probe(bool* destroyed = nullptr) : destroyed_(destroyed) {}
    // Writes through the pointer given at construction, so the flag must outlive the probe. Probes
    // made by create() have no flag.
    ~Probe() override { if (destroyed_) *destroyed_ = true; }
    bool init(bool ok = true) { return ok; }
    bool* destroyed_;
};

// The game's create() hands back the only count: a raw pointer taken from it without a holder would
// dangle at once, so the handle gives one only through get().
static_assert(!std::is_convertible_v<IntrusivePtr<Probe>, Probe*>);
static_assert(!std::is_convertible_v<IntrusivePtr<engine::Node>, engine::Node*>);
static_assert(std::is_convertible_v<Probe*, IntrusivePtr<Probe>>, "a raw pointer is still taken into a holder");

class ObjectModel : public testing_support::GameTest {};

// The reset between tests: instances go newest first, a counted one lives on while held, a
// destructor that asks for a gone instance gets a fresh one that goes too, and the next shared()
// makes a fresh instance with its hook run again.
struct ResetJournal {
    static std::vector<std::string>& lines() {
        // Local to the function, so the list is made on first use, whichever hook or destructor
        // writes first.
        static std::vector<std::string> l;
        return l;
    }
};
struct OlderOne : Singlton<OlderOne> {
    void onCreate() override { ResetJournal::lines().push_back("older made"); }
    ~OlderOne() override { ResetJournal::lines().push_back("older gone"); }
};
struct NewerOne : Singlton<NewerOne> {
    ~NewerOne() override {
        ResetJournal::lines().push_back("newer gone");
        OlderOne::shared();  // the older one is still there: nothing is made
    }
};
struct LateAsker : Singlton<LateAsker> {
    ~LateAsker() override { OlderOne::shared(); }  // older is gone by now: a fresh one is made
};
// A node carries a reference count, so a reset gives up the singleton's own reference and the node
// dies only if nobody else holds it.
struct CountedNode : engine::Node, Singlton<CountedNode> {};

TEST_F(ObjectModel, ResettingTheSingletonsDestroysThemNewestFirstAndTheNextCallMakesAFreshOne) {
    std::vector<std::string>& lines = ResetJournal::lines();
    lines.clear();
    // The order of these calls matters, since the reset runs it backwards: LateAsker is made first
    // so that it goes after OlderOne, and NewerOne is made last of the three so that OlderOne is
    // still there when its destructor asks.
    LateAsker::shared();
    OlderOne::shared();
    NewerOne::shared();
    // Static because the reset function captures nothing and may be called again after this test
    // has ended.
    static int resets = 0;
    addSingletonReset([] { ++resets; });
    IntrusivePtr<CountedNode> held(CountedNode::shared());

    resetSingletons();
    // NewerOne finds OlderOne alive and makes nothing, so "older gone" follows. Then LateAsker's
    // destructor makes a second OlderOne, which adds "older made" and, in the next round, the last
    // "older gone".
    EXPECT_EQ(lines, (std::vector<std::string>{"older made", "newer gone", "older gone", "older made", "older gone"}))
        << "newest first; the instance a late destructor made goes in the next round";
    EXPECT_GE(resets, 1);
    EXPECT_EQ(held->referenceCount(), 1) << "the held node lives on with its holder alone";
    // The old node is still held, so its address cannot be reused and a different pointer proves a
    // new instance.
    EXPECT_NE(CountedNode::shared(), held.get());
    lines.clear();
    OlderOne::shared();
    EXPECT_EQ(lines, std::vector<std::string>{"older made"}) << "a fresh instance runs its hook";
}

TEST_F(ObjectModel, MakeIntrusiveIsTheSoleOwner) {
    bool destroyed = false;
    {
        IntrusivePtr<Probe> p = make_intrusive<Probe>(&destroyed);
        EXPECT_EQ(p->referenceCount(), 1);
        IntrusivePtr<Probe> copy = p;
        p = nullptr;
        EXPECT_FALSE(destroyed) << "the copy keeps the object alive";
        EXPECT_EQ(copy->referenceCount(), 1);
    }
    EXPECT_TRUE(destroyed);
}

TEST_F(ObjectModel, AssigningTheHeldObjectOrOneItAloneKeepsAliveIsSafe) {
    IntrusivePtr<engine::Node> parent = engine::Node::create();
    engine::Node* raw = parent.get();
    parent = raw;  // the same object: nothing happens
    // Had the assignment released or added a reference without its counterpart, the count would
    // not be 2.
    EXPECT_EQ(parent->referenceCount(), 2);  // the pointer and the autorelease pool
    // Draining drops the pool's reference, which leaves the pointer as sole owner.
    engine::AutoreleasePool::bottom().drain();
    EXPECT_EQ(parent->referenceCount(), 1);

    // The child is kept alive only by the parent the pointer is about to let go.
    engine::Node* child = engine::Node::create();
    parent->addChild(child);
    engine::AutoreleasePool::bottom().drain();
    // The new object has to be retained before the old one is released. The other way round,
    // releasing the parent would destroy the child as well and leave the pointer with a dead
    // object.
    parent = child;
    EXPECT_EQ(parent->referenceCount(), 1);
    EXPECT_EQ(parent->parent(), nullptr) << "the old parent was destroyed and detached its child";
}

TEST_F(ObjectModel, CreateReturnsEmptyAndDestroysTheObjectWhenInitFails) {
    // Other objects may be alive already, so the test compares with a starting count and does not
    // expect zero.
    int64_t before = engine::Object::liveCount();
    EXPECT_FALSE(Probe::create(false));
    EXPECT_EQ(engine::Object::liveCount(), before);
    IntrusivePtr<Probe> ok = Probe::create(true);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok->referenceCount(), 1) << "create does not autorelease";
}

TEST_F(ObjectModel, SubscriberIdsComeFromTheObjectIdCounter) {
    IntrusivePtr<Probe> a = make_intrusive<Probe>();
    int32_t first = allocateSubscriberId();
    IntrusivePtr<Probe> b = make_intrusive<Probe>();
    // Objects and subscribers are numbered in turn here, and each number must exceed the one
    // before. Two separate counters could give an object and a subscriber the same id.
    int32_t second = allocateSubscriberId();
    EXPECT_GE(a->objectId(), 1'000'000);
    EXPECT_GE(first, 1'000'000);
    EXPECT_GT(b->objectId(), first);
    EXPECT_GT(second, b->objectId());
}

}  // namespace
}  // namespace game
