#pragma once
// The JSON document row of the value texts: strTo parses with rapidjson, toStr writes compactly.
// Kept apart from core/Convert.h so that only the users of JSON include rapidjson.

#include <string>

#include <rapidjson/document.h>

#include "core/Convert.h"

namespace game {

// A text that does not parse gives a null document.
template <>
rapidjson::Document strTo<rapidjson::Document>(const std::string& text);
template <>
std::string toStr<rapidjson::Document>(const rapidjson::Document& document);

}  // namespace game
