/*
 * Drives the Java control class through static calls over the bridge. Each member looks its method
 * up by name and JNI signature, and calls it only when the lookup succeeds, so a failed lookup
 * ends in an empty or false result.
 */
#include "engine/testkit/JavaFakes.h"

#include "engine/base/Log.h"
#include "engine/jni/JavaBridge.h"

namespace engine::testkit {

namespace {

constexpr const char* kControl = "org/tdgame/fake/Control";
constexpr const char* kString = "Ljava/lang/String;";

// Looked up anew at each call; the signature must match the Java declaration exactly, return type
// included.
std::optional<JavaMethod> control(const char* method, const std::string& signature) {
    return JavaBridge::shared().findStatic(kControl, method, signature);
}

}  // namespace

void JavaFakes::set(const std::string& key, const std::string& value) {
    if (auto m = control("set", "(Ljava/lang/String;Ljava/lang/String;)V")) JavaBridge::shared().callVoid(*m, key, value);
}

std::string JavaFakes::get(const std::string& key) {
    if (auto m = control("get", "(Ljava/lang/String;)Ljava/lang/String;")) return JavaBridge::shared().callString(*m, key);
    return {};
}

void JavaFakes::reset() {
    if (auto m = control("reset", "()V")) JavaBridge::shared().callVoid(*m);
}

std::vector<std::string> JavaFakes::calls() {
    std::vector<std::string> lines;
    auto m = control("calls", "()Ljava/lang/String;");
    if (!m) return lines;
    const std::string text = JavaBridge::shared().callString(*m);
    // Splits at newlines: "a\nb\n" gives "a" and "b", with no empty line for the final newline,
    // while an empty line in the middle is kept.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

void JavaFakes::clearCalls() {
    if (auto m = control("clearCalls", "()V")) JavaBridge::shared().callVoid(*m);
}

bool JavaFakes::awaitIdle(int timeoutMs) {
    if (auto m = control("awaitIdle", "(I)Z")) return JavaBridge::shared().callBool(*m, timeoutMs);
    return false;
}

void JavaFakes::fireImpl(const std::string& event, const std::vector<std::string>& a) {
    std::string signature = "(";
    // The bound is inclusive because the event name is itself a string argument: one extra
    // argument gives "(Ljava/lang/String;Ljava/lang/String;)V".
    for (size_t i = 0; i <= a.size(); ++i) signature += kString;
    signature += ")V";
    auto m = control("fire", signature);
    if (!m) {
        logTag("jni", "JavaFakes: Control.fire%s not found", signature.c_str());
        return;
    }
    JavaBridge& bridge = JavaBridge::shared();
    // The bridge takes its arguments one by one, so each count needs its own call. The default
    // case reads a[2] and relies on the limit of three that fire() asserts at compile time.
    switch (a.size()) {
        case 0: bridge.callVoid(*m, event); break;
        case 1: bridge.callVoid(*m, event, a[0]); break;
        case 2: bridge.callVoid(*m, event, a[0], a[1]); break;
        default: bridge.callVoid(*m, event, a[0], a[1], a[2]); break;
    }
}

}  // namespace engine::testkit
