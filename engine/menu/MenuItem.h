#pragma once
// A clickable item of a Menu. Anchor (0.5, 0.5).

#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Object* sender)>;

    MenuItem();
    static MenuItem* create(Callback callback = nullptr);
    bool initWithCallback(Callback callback);

    // May be replaced at any time, from inside the callback too.
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    const Callback& callback() const { return callback_; }

    // Calls the callback with this item, when enabled and a callback is set.
    virtual void activate();
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const { return enabled_; }
    // (position - anchor x size, size) in the parent's space.
    virtual Rect rect() const;

    const char* kindName() const override { return "MenuItem"; }

private:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine
