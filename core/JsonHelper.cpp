/*
 * Converts between text and jsoncpp values: load reads a file and passes its text to strToJson,
 * and jsonToStr goes the other way. Failures do not reach the caller as exceptions from the
 * reader; they are logged and show only in the value returned.
 */
#include "core/JsonHelper.h"

#include <exception>
#include <memory>

#include <json/reader.h>
#include <json/writer.h>

#include "core/LogOnce.h"
#include "engine/files/FileSystem.h"

namespace game {

namespace {

constexpr int kStackLimit = 512;

bool blank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// jsoncpp lists each error over two indented lines; the log wants one line.
std::string oneLine(const std::string& errors) {
    std::string line;
    bool space = false;
    for (char c : errors) {
        if (c == '\n' || c == ' ') {
            space = !line.empty();
            continue;
        }
        if (space) line += ' ';
        space = false;
        line += c;
    }
    return line;
}

}  // namespace

Json::Value JsonHelper::strToJson(const std::string& text) {
    Json::Value value;
    // Blank text gives null without a log line, so a missing or empty file stays quiet.
    if (blank(text)) return value;
    Json::CharReaderBuilder builder;
    builder["collectComments"] = true;
    builder["stackLimit"] = kStackLimit;
    std::string errors;
    bool parsed = false;
    try {
        std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        parsed = reader->parse(text.data(), text.data() + text.size(), &value, &errors);
    } catch (const std::exception& e) {
        // The reader gives up by throwing past its stack limit; what it held is not kept.
        value = Json::Value();
        errors = e.what();
    }
    // The value is not reset here: after an ordinary syntax error the caller gets whatever the
    // reader had filled in.
    if (!parsed) {
        log_once("JsonHelper: bad JSON text (%zu bytes): %s", text.size(), oneLine(errors).c_str());
    }
    return value;
}

std::string JsonHelper::jsonToStr(const Json::Value& value) {
    Json::StreamWriterBuilder builder;
    builder["indentation"] = " ";
    return Json::writeString(builder, value);
}

Json::Value JsonHelper::load(const std::string& path) {
    return strToJson(engine::FileSystem::shared().readText(path));
}

}  // namespace game
