#pragma once
// A stack of pools of objects to release once; the host drains the bottom pool at each frame's end.

#include <cstddef>
#include <vector>

namespace engine {

class Object;

class AutoreleasePool {
public:
    static AutoreleasePool& current();   // the top of the stack
    static AutoreleasePool& bottom();    // the frame pool

    void add(Object* o) { objects_.push_back(o); }
    // Releases each entry once, in the order it was added. Entries added while draining are drained too.
    void drain();
    bool contains(const Object* o) const;
    size_t size() const { return objects_.size(); }

private:
    friend class AutoreleaseScope;
    std::vector<Object*> objects_;
};

// Pushes a nested pool for a scope and drains it at the end.
class AutoreleaseScope {
public:
    AutoreleaseScope();
    ~AutoreleaseScope();
    AutoreleaseScope(const AutoreleaseScope&) = delete;
    AutoreleaseScope& operator=(const AutoreleaseScope&) = delete;
};

}  // namespace engine
