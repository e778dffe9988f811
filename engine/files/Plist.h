#pragma once
// Reads XML property lists into Values.
//
// Elements: dict (key/value pairs), key, string, integer, real, true, false, array; date and data
// are kept as their text. An integer outside the int range becomes a Double. A malformed document
// logs one line naming `origin` and the problem, and gives an empty result; input is never trusted
// to be well formed or shallow.

#include <string>
#include <string_view>

#include "engine/base/Value.h"

namespace engine::plist {

// The top value must be a dict.
ValueMap parseMap(std::string_view text, const std::string& origin);
// The top value must be an array.
ValueVector parseVector(std::string_view text, const std::string& origin);

}  // namespace engine::plist
