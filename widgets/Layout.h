#pragma once
// The engine's UI layout widget with the node mixin (type name "ui_layout"), so that lists and
// panels laid out by the engine can be loaded from XML. The loader's "layout", "do_layout" and
// "clip" properties apply to it; "truncate_children" keeps a list to at most that many entries.

#include <string>

#include "core/IntrusivePtr.h"
#include "engine/ui/Layout.h"
#include "framework/NodeExt.h"

namespace game {

class Layout : public engine::ui::Layout, public NodeExt {
public:
    TDG_CREATE_FUNC(Layout)
    Layout() = default;
    ~Layout() override;

    // Always succeeds.
    bool init() override;

    using NodeExt::setProperty;
    // "truncate_children" = n: the children are put in child order, those after the first n are
    // removed (with clean-up), and the layout is laid out again. Other names go to the mixin.
    bool setProperty(const std::string& name, const std::string& value) override;

    const char* kindName() const override { return "GameLayout"; }
};

}  // namespace game
