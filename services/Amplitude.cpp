/*
 * Turns an event's parameters into a JSON text and hands it to the Java client through JNI.
 * logEvent finds the client, builds a Java JSON object from propertiesJson's text and makes the
 * call; each step that yields nothing ends the send without an error to the caller.
 */
#include "services/Amplitude.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include <json/value.h>
#include <json/writer.h>

#include "core/Constants.h"
#include "core/LogOnce.h"
#include "engine/jni/JavaBridge.h"

namespace game::amplitude {

namespace {

// JNI spells class names with slashes, and the signatures below must match the Java methods
// exactly or the lookup fails.
constexpr char kAmplitude[] = "com/amplitude/api/Amplitude";
constexpr char kGetInstance[] = "()Lcom/amplitude/api/AmplitudeClient;";
constexpr char kJsonObject[] = "org/json/JSONObject";
constexpr char kJsonObjectFromText[] = "(Ljava/lang/String;)V";
constexpr char kLogEvent[] = "(Ljava/lang/String;Lorg/json/JSONObject;)V";

// The whole text as a single-precision number; an empty text is 0. Not-a-number and the infinities
// have no JSON form and stay texts.
bool readNumber(const std::string& text, double& number) {
    if (text.empty()) {
        number = 0;
        return true;
    }
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The parse must consume the whole text: "12.5" becomes a number, while "12abc" stops early
    // and stays a text. "1e50" overflows to infinity and stays a text as well. Single precision
    // also limits whole numbers: "16777217" is read as 16777216.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    number = value;
    return true;
}

}  // namespace

std::string propertiesJson(const ParamCollection& params) {
    Json::Value properties(Json::objectValue);
    for (const auto& [key, value] : params.values()) {
        // The name is passed to the client as a separate argument, so it is kept out of the
        // properties.
        if (key == analytics::paramEventName) continue;
        double number = 0;
        if (readNumber(value, number)) properties[key] = number;
        else properties[key] = value;
    }
    Json::StreamWriterBuilder builder;
    builder["indentation"] = "";
    return Json::writeString(builder, properties);
}

void logEvent(const ParamCollection& params) {
    const std::string event = params.get(analytics::paramEventName);
    engine::JavaBridge& bridge = engine::JavaBridge::shared();
    const std::optional<engine::JavaMethod> getInstance = bridge.findStatic(kAmplitude, "getInstance", kGetInstance);
    if (!getInstance) {
        log_once("amplitude: no client on the Java side; its events are not sent");
        return;
    }
    const engine::JavaObject client = bridge.callStaticObject(*getInstance);
    if (!client) return;
    const engine::JavaObject properties = bridge.newObject(kJsonObject, kJsonObjectFromText, propertiesJson(params));
    if (!properties) return;
    bridge.callVoidMethod(client, "logEvent", kLogEvent, event, properties);
}

}  // namespace game::amplitude
