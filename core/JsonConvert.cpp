#include "core/JsonConvert.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace game {

template <>
rapidjson::Document strTo<rapidjson::Document>(const std::string& text) {
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError()) document.SetNull();
    return document;
}

template <>
std::string toStr<rapidjson::Document>(const rapidjson::Document& document) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    document.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace game
