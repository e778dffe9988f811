/*
 * Chooses a label's font from the ending of its name.
 */
#include "engine/ui/WidgetFont.h"

#include "engine/text/Label.h"

namespace engine::ui {

namespace {

bool isTrueTypeName(const std::string& name) {
    constexpr std::string_view ext = ".ttf";
    // The match is case-sensitive, and a bare ".ttf" is refused because something must precede the
    // extension.
    return name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
}

}  // namespace

void applyWidgetFont(Label& label, const std::string& name, float size) {
    if (isTrueTypeName(name) && label.setTTFConfig(TTFConfig(name, size))) return;
    label.setSystemFontName(name);
    label.setSystemFontSize(size);
}

}  // namespace engine::ui
