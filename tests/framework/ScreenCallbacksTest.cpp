// The table that every screen's menu callbacks come from: which description binds which member,
// what the member is handed, and that a callable outliving its screen does nothing.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/IntrusivePtr.h"
#include "core/Singlton.h"
#include "framework/LayerExt.h"
#include "framework/Macros.h"
#include "framework/ScreenCallbacks.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

// Checks how a description string is matched against a table of entries and turned into a callable
// for one screen. The screen here records each call as text, so a test can compare both which
// member ran and what it was handed. The shared table is built once and bound anew for each
// screen; binding picks the entry and fixes its arguments, and calling only runs it. The later
// tests cover the callable's lifetime: an ordinary screen may be gone by the time of the call, and
// a process-wide one may have been replaced.
class Screen : public LayerExt {
public:
    TDG_CREATE_FUNC(Screen)
    void claim() { calls.push_back("claim"); }
    // The text depends on whether the sender is null, so a lost sender shows up in the comparison.
    void tap(engine::Object* sender) { calls.push_back(sender ? "tap by a sender" : "tap"); }
    void open(const std::string& rest) { calls.push_back("open " + rest); }
    // Without a bonus pair the lookup yields an empty string, and the record is "unlock " with its
    // trailing space.
    void unlock(const ParamCollection& params) { calls.push_back("unlock " + params.get("bonus")); }
    std::vector<std::string> calls;
};

using Table = ScreenCallbacks<Screen>;

const Table& table() {
    static const Table t{
        Table::on("claim", &Screen::claim),
        Table::on("tap", &Screen::tap),
        Table::on("twice", [](Screen& s, engine::Object*) { s.claim(); s.claim(); }),
        Table::after("open:", &Screen::open),
        Table::firstPair("name:unlock", &Screen::unlock),
    };
    return t;
}

class ScreenCallbacksTest : public testing_support::GameTest {};

// A row with no expected calls must bind to an empty callable; the others must bind and produce
// exactly the listed calls, in order.
TEST_F(ScreenCallbacksTest, EachDescriptionBindsItsMemberWithWhatItCarries) {
    struct Row {
        std::string description;
        std::vector<std::string> calls;  // empty: no callable
    };
    // The near misses mark the matching rules. An "on" entry needs the whole text, so "claim:"
    // fails. An "after" entry needs its colon but accepts nothing behind it. A "firstPair" entry
    // compares the complete first pair, so "name:unlocked" fails, and so does the right pair in
    // second place.
    const std::vector<Row> rows = {
        {"claim", {"claim"}},
        {"claim:", {}},
        {"tap", {"tap by a sender"}},
        {"twice", {"claim", "claim"}},
        {"open:shop", {"open shop"}},
        {"open:", {"open "}},
        {"open", {}},
        {"name:unlock", {"unlock "}},
        {"name:unlock,bonus:bomb", {"unlock bomb"}},
        {"name:unlocked,bonus:bomb", {}},
        {"bonus:bomb,name:unlock", {}},
        {"", {}},
    };
    for (const Row& row : rows) {
        // A fresh screen for each row keeps the calls of one row out of the next.
        IntrusivePtr<Screen> screen = Screen::create();
        NodeExt::MenuCallback callback = table().bind(screen.get(), row.description);
        EXPECT_EQ(static_cast<bool>(callback), !row.calls.empty()) << "'" << row.description << "'";
        if (callback) callback(screen.get());
        EXPECT_EQ(screen->calls, row.calls) << "'" << row.description << "'";
    }
}

// The macro is bomb while binding and freeze while calling. The recorded bomb proves that the
// parameters were expanded at bind time.
TEST_F(ScreenCallbacksTest, WhatADescriptionCarriesIsReadWhenTheCallableIsMade) {
    IntrusivePtr<Screen> screen = Screen::create();
    Macros::set("item", "bomb");
    NodeExt::MenuCallback callback = table().bind(screen.get(), "name:unlock,bonus:##item##");
    Macros::set("item", "freeze");
    callback(nullptr);
    EXPECT_EQ(screen->calls, std::vector<std::string>{"unlock bomb"});
    // Macros are set process-wide, so they are cleared to keep the item out of other tests.
    Macros::clear();
}

TEST_F(ScreenCallbacksTest, ACallableOutlivingItsScreenDoesNothing) {
    // Declared outside the block so that it outlives the screen bound inside.
    NodeExt::MenuCallback callback;
    {
        IntrusivePtr<Screen> screen = Screen::create();
        callback = table().bind(screen.get(), "claim");
        EXPECT_EQ(screen->referenceCount(), 1) << "the callable does not hold the screen";
    }
    callback(nullptr);  // the screen is gone: nothing is called, nothing crashes
    // Binding to no screen still yields a callable, one that does nothing. An empty callable means
    // that no entry matched the description.
    NodeExt::MenuCallback unbound = table().bind(nullptr, "claim");
    ASSERT_TRUE(unbound);
    unbound(nullptr);
}

// A process-wide screen that is no engine object is reached afresh at every call.
struct Shared : Singlton<Shared> {
    int claims = 0;
    void claim() { ++claims; }
};

TEST_F(ScreenCallbacksTest, AProcessWideScreenIsReachedAtEveryCall) {
    using SharedTable = ScreenCallbacks<Shared>;
    static const SharedTable shared{SharedTable::on("claim", &Shared::claim)};
    NodeExt::MenuCallback callback = shared.bind(Shared::shared(), "claim");
    callback(nullptr);
    EXPECT_EQ(Shared::shared()->claims, 1);
    // The reset drops the instance that was bound. The fresh one starts at zero claims, so a count
    // of 1 after the next call shows that the callable looked the instance up again; a kept
    // pointer would have left it at 0.
    resetSingletons();
    callback(nullptr);
    EXPECT_EQ(Shared::shared()->claims, 1) << "the fresh instance took the call";
}

}  // namespace
}  // namespace game
