#pragma once
// The process-wide registry of type names as written in XML (a node's "type", an event's tag, a
// component's tag) and the creators behind them.
//
// The constructor books the framework's names in table order. The first booking of a name wins, so
// later bookings (the application's own types) cannot replace a framework name. Some framework names
// stand for classes of higher folders (widgets, the consent window); those folders supply their
// creators with Factory::supply during static initialisation. A framework name whose class is not
// part of the build yet builds nothing and logs once. The game's own names are not booked here: the
// application books them all from one list (registration(), app/Registration.h) once during the
// launch.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/IntrusivePtr.h"
#include "core/Singlton.h"
#include "framework/CachedCast.h"
#include "engine/base/Object.h"

namespace game {

class Factory : public Singlton<Factory> {
public:
    using Creator = std::function<IntrusivePtr<engine::Object>()>;

    Factory();

    // The argument-less create of the class: the program's create<>() or the engine's own create().
    template <class T>
    static Creator defaultCreator() {
        return [] { return IntrusivePtr<engine::Object>(T::create()); };
    }

    // Registers the creator under the name; a name already booked keeps its first creator.
    template <class T>
    void book(const std::string& name, Creator creator = defaultCreator<T>()) {
        creators_.emplace(name, std::move(creator));
    }

    // Empty when the name is not booked (no message) or when creation failed. One lookup and the
    // creator's call: a supplied class is booked with its own creator as soon as both exist.
    IntrusivePtr<engine::Object> build(std::string_view name) const;

    // build, then a run-time test for T: an object of another class is released at once.
    template <class T>
    IntrusivePtr<T> build(std::string_view name) const {
        IntrusivePtr<engine::Object> object = build(name);
        return IntrusivePtr<T>(cachedCast<T>(object.get()));
    }

    bool isBooked(std::string_view name) const { return creators_.find(name) != creators_.end(); }

    // The framework's names, in booking order.
    static const std::vector<std::string>& frameworkNames();

    // Supplies the creator of a framework name whose class lives above this folder. The first supply
    // of a name wins; a name outside the framework table is ignored with a log line.
    static void supply(const std::string& frameworkName, Creator creator);

    // Run at the end of every construction, after the framework's names, with the new registry;
    // empty by default. The test kit puts the game's list here, since tests make a fresh registry
    // after every reset; the launch books the list itself.
    static std::function<void(Factory&)>& onCreated();

private:
    struct NameHash {
        using is_transparent = void;
        // FNV-1a, inline: the names are a few characters long.
        size_t operator()(std::string_view name) const noexcept {
            uint64_t h = 1469598103934665603ull;
            for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
            return static_cast<size_t>(h);
        }
    };
    // A supplied creator replaces the stand-in of its framework name.
    void replaceSupplied(const std::string& name, const Creator& creator);

    std::unordered_map<std::string, Creator, NameHash, std::equal_to<>> creators_;
};

}  // namespace game
