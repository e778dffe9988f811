#pragma once
// The JSON document row of the value texts: strTo parses with rapidjson, toStr writes compactly.
// Kept apart from core/Convert.h so that only the users of JSON include rapidjson.
//
// Every rapidjson document of the game is read and written here. The library's own DOM parser, its
// writer, its string buffer and its deep copy all go through an internal stack that starts as a null
// pointer and is offset before its first allocation, which is undefined behaviour (sanitizers stop
// on it). So the text is parsed in place by the SAX reader into values built here, and written by a
// small writer of our own with the same compact output.

#include <string>

#include <rapidjson/document.h>

#include "core/Convert.h"

namespace game {

// Deepest nesting of arrays and objects a text may have; deeper texts do not parse (the reader
// recurses once per level).
constexpr int kJsonMaxDepth = 512;

// Parses the text into the document, replacing its value; the values are allocated by the
// document's allocator. On failure the document keeps its value, the result is false and error (when
// given) holds the reason with the offset. A text holding a NUL byte does not parse.
bool parseJson(rapidjson::Document& document, const std::string& text, std::string* error = nullptr);

// The value as compact JSON: no blanks, members in document order, numbers that were doubles keep a
// fraction ("1.0"), non-finite numbers written as null.
std::string writeJson(const rapidjson::Value& value);

// A text that does not parse gives a null document.
template <>
rapidjson::Document strTo<rapidjson::Document>(const std::string& text);
template <>
std::string toStr<rapidjson::Document>(const rapidjson::Document& document);

}  // namespace game
