#pragma once
// The creation convention: new T, then init(args...). On false the object is deleted and null is
// returned; otherwise the object is autoreleased.

#include <utility>

namespace engine {

template <class T, class... Args>
T* create(Args&&... args) {
    T* obj = new T();
    if (!obj->init(std::forward<Args>(args)...)) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

}  // namespace engine
