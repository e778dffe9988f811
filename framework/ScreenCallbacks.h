#pragma once
// A screen's menu callbacks as one table: each entry names a description (whole, by a prefix, or by
// the first pair of a parameter line) and what it calls on the screen. bind() makes the callable of
// the first matching entry; get_callback_by_description asks its table first and hands any other
// description to its base class:
//
//   static const ScreenCallbacks<WindowMine> table{
//       ScreenCallbacks<WindowMine>::on("claim", &WindowMine::claim),
//       ScreenCallbacks<WindowMine>::on("upgrade", &WindowMine::upgrade),
//   };
//   if (MenuCallback callback = table.bind(this, description)) return callback;
//   return LayerExt::get_callback_by_description(description);
//
// A screen that is an engine object is held weakly: once it is gone the callable does nothing. A
// process-wide screen that is none (the controller) is reached through Screen::shared() at each
// call. What a description carries (the rest after a prefix, the pairs of a parameter line) is read
// when the callable is made, so the macros of that moment apply.

#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/Convert.h"
#include "core/IntrusivePtr.h"
#include "engine/base/Object.h"
#include "framework/ParamCollection.h"

namespace game {

template <class Screen>
class ScreenCallbacks {
public:
    // What a made callable does with the screen; the sender is the menu item.
    using Call = std::function<void(Screen& screen, engine::Object* sender)>;
    // Turns what the description carries into the call, when the callable is made.
    using Prepare = std::function<Call(const std::string& carried)>;

    enum class Match { Whole, Prefix, FirstPair };
    struct Entry {
        Match match;
        std::string text;
        Prepare prepare;
    };

    // The description is exactly the text.
    static Entry on(std::string text, void (Screen::*member)()) {
        return {Match::Whole, std::move(text), [member](const std::string&) -> Call {
                    return [member](Screen& s, engine::Object*) { (s.*member)(); };
                }};
    }
    static Entry on(std::string text, void (Screen::*member)(engine::Object* sender)) {
        return {Match::Whole, std::move(text), [member](const std::string&) -> Call {
                    return [member](Screen& s, engine::Object* sender) { (s.*member)(sender); };
                }};
    }
    static Entry on(std::string text, Call call) {
        return {Match::Whole, std::move(text), [call = std::move(call)](const std::string&) { return call; }};
    }
    // The description is the prefix and a rest; the member gets the rest.
    static Entry after(std::string prefix, void (Screen::*member)(const std::string& rest)) {
        return {Match::Prefix, std::move(prefix), [member](const std::string& rest) -> Call {
                    return [member, rest](Screen& s, engine::Object*) { (s.*member)(rest); };
                }};
    }
    // The description is the prefix and a rest; the function makes the call from the rest (empty to
    // make no callable).
    static Entry after(std::string prefix, Prepare prepare) { return {Match::Prefix, std::move(prefix), std::move(prepare)}; }
    // The description is a parameter line whose first pair is the text ("name:unlock,bonus:b"); the
    // member gets the whole line as a collection.
    static Entry firstPair(std::string pair, void (Screen::*member)(const ParamCollection& params)) {
        return {Match::FirstPair, std::move(pair), [member](const std::string& line) -> Call {
                    return [member, params = ParamCollection(line)](Screen& s, engine::Object*) { (s.*member)(params); };
                }};
    }

    ScreenCallbacks(std::initializer_list<Entry> entries) : entries_(entries) {}

    // The callable of the first entry that matches the description; empty when none does (or its
    // entry makes none). Bound to no screen (a mixin that is no node), the callable does nothing.
    std::function<void(engine::Object*)> bind(Screen* screen, const std::string& description) const {
        for (const Entry& entry : entries_) {
            std::string carried;
            if (!matches(entry, description, carried)) continue;
            Call call = entry.prepare(carried);
            if (!call) return nullptr;
            if constexpr (std::is_base_of_v<engine::Object, Screen>) {
                engine::WeakPtr<Screen> weak(screen);
                return [weak, call](engine::Object* sender) {
                    if (IntrusivePtr<Screen> held = lock(weak)) call(*held, sender);
                };
            } else {
                return [call](engine::Object* sender) {
                    if (Screen* shared = Screen::shared()) call(*shared, sender);
                };
            }
        }
        return nullptr;
    }

private:
    static bool matches(const Entry& entry, const std::string& description, std::string& carried) {
        switch (entry.match) {
            case Match::Whole:
                return description == entry.text;
            case Match::Prefix:
                if (!startsWith(description, entry.text)) return false;
                carried = description.substr(entry.text.size());
                return true;
            case Match::FirstPair:
                if (!startsWith(description, entry.text)) return false;
                if (description.size() != entry.text.size() && description[entry.text.size()] != ParamCollection::delimiter)
                    return false;
                carried = description;
                return true;
        }
        return false;
    }

    std::vector<Entry> entries_;
};

}  // namespace game
