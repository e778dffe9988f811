#pragma once
// JSON text and files as jsoncpp values, for the readers of JSON configuration (the A/B tests, the
// leagues). Readers type-check members (isMember, isString, isInt...) before the as* conversions.

#include <string>

#include <json/value.h>

namespace game {

class JsonHelper {
public:
    // Parses with jsoncpp's reader in its default, lenient mode, keeping comments. The result is what
    // the reader built: a text that fails at once (an empty one included) gives a null value, one that
    // fails later gives the part read so far. A failure is logged once per message; nesting deeper
    // than 512 levels is a failure.
    static Json::Value strToJson(const std::string& text);

    // jsoncpp's stream writer with an indentation of one blank: one member or element a line.
    static std::string jsonToStr(const Json::Value& value);

    // strToJson of the whole file, read through the engine's file utilities; a missing file reads as
    // the empty text.
    static Json::Value load(const std::string& path);
};

}  // namespace game
