#pragma once
// The range of a tower on the isometric battlefield: an ellipse flattened vertically by the
// configured isometric ratio, the test that matches it, and the one range-circle sprite the whole
// game shows around the tower being built or selected. Engine thread only.

#include "engine/base/Types.h"
#include "engine/scene/Node.h"

namespace game {

// The setting "isometricValue", read on the first call and kept for the rest of the process (a reset
// of the singletons, between tests, forgets it). Engine thread. Every
// reader of the setting goes through here: a value that is absent or not above 0 reads as 1 (no
// flattening), logged once, so nothing ever divides by it.
float getIsometricRatio();

// True when b lies within the range ellipse of that radius around a: the vertical distance counts
// ratio times (the boundary is inside).
bool checkRadiusByEllipse(const engine::Vec2& a, const engine::Vec2& b, float radius);

// Shows the range circle ("circle.png" in the folder the setting "resourceGameSceneFolder" names,
// made on first use and kept) on the parent at z-order 99999, centred at the position and scaled to
// a half-width of radius and a half-height of radius / ratio. It is taken from any earlier parent
// first. Nothing is shown when the image does not load (logged once).
void showRadius(engine::Node* parent, const engine::Vec2& position, float radius);
// Removes the circle (with clean-up) when the parent holds it.
void hideRadius(engine::Node* parent);
// True while the circle is on no node, also before it was ever made.
bool radiusTowerIsHidden();

}  // namespace game
