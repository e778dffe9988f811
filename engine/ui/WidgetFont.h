#pragma once
// The font of a widget's label, named the way widget callers name it: a ".ttf" file or a system font.

#include <string>

namespace engine {
class Label;
}

namespace engine::ui {

// A name ending in ".ttf" is a TrueType file at that size; a file that cannot be loaded, like any
// other name, gives the system font of that name and size.
void applyWidgetFont(Label& label, const std::string& name, float size);

}  // namespace engine::ui
