#pragma once
// A nested-scope trace log: callers open and close named scopes around the work they trace. This
// program produces no trace output, so say() writes nothing; the scopes are still kept, for a trace
// sink that would indent its lines by them.

#include <deque>
#include <string>

#include "core/Singlton.h"

namespace game {

class qxLog : public Singlton<qxLog> {
public:
    void push(const std::string& name) { scopes.push_back(name); }
    // Closes the innermost scope; nothing when none is open.
    void pop() {
        if (!scopes.empty()) scopes.pop_back();
    }
    void say(const std::string&) {}

    // The open scopes, innermost last.
    const std::deque<std::string>& getScopes() const { return scopes; }

private:
    std::deque<std::string> scopes;
};

}  // namespace game
