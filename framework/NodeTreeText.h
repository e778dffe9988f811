#pragma once
// A node tree as text, one node a line, indented by depth, for designers checking a screen headless:
//   Layer "window" pos=0.00x0.00 size=1024.00x768.00 visible=yes z=0
//   Sprite "icon" pos=10.00x10.00 size=32.00x32.00 visible=yes z=0 image=ui::star.png opacity=128
// After the fixed fields come those a screen file usually sets, each only when it differs from a
// fresh node's: scale, rotation, opacity, colour, shader, and what the node shows (image, nine-slice
// centre, text, percentage).

#include <string>

#include "engine/scene/Node.h"

namespace game {

std::string nodeTreeText(const engine::Node* root);

}  // namespace game
