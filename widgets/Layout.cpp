/*
 * Adds the node mixin to the engine's layout, and a property that cuts the list of children to a
 * given length.
 */
#include "widgets/Layout.h"

#include <algorithm>

#include "core/Convert.h"
#include "framework/Factory.h"

namespace game {

namespace {

[[maybe_unused]] const bool kSupplied =
    (Factory::supply("ui_layout", Factory::defaultCreator<Layout>()), true);

}  // namespace

Layout::~Layout() = default;

bool Layout::init() {
    engine::ui::Layout::init();
    NodeExt::init();
    return true;
}

bool Layout::setProperty(const std::string& name, const std::string& value) {
    if (name != "truncate_children") return NodeExt::setProperty(name, value);
    // A negative count keeps nothing, as 0 does.
    const size_t keep = static_cast<size_t>(std::max(strToInt(value), 0));
    // Sorting comes first so that the entries cut from the back are the last in child order: five
    // children with a count of 3 lose the fourth and fifth.
    sortChildren();
    while (children().size() > keep) removeChild(children().back(), true);
    doLayout();
    return true;
}

}  // namespace game
