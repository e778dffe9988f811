#pragma once
// A node tree as text, one node a line, indented by depth, for designers checking a screen headless:
//   Layer "window" pos=0.00x0.00 size=1024.00x768.00 visible=yes z=0

#include <string>

#include "engine/scene/Node.h"

namespace game {

std::string nodeTreeText(const engine::Node* root);

}  // namespace game
