#pragma once
// How game data finds its TrueType fonts. Screens name them by file ("DejaVuSans.ttf"), looked up
// through the engine's search paths: a game folder that ships a font of that name wins, and the
// DejaVu folder of Debian's fonts-dejavu-core, searched last, supplies the rest. No font file is
// copied into the game data.

namespace game {

inline constexpr char kSystemFontDirectory[] = "/usr/share/fonts/truetype/dejavu/";

// Appends the system font folder to the search paths unless it is there already. Engine thread only.
void addSystemFontSearchPath();

}  // namespace game
