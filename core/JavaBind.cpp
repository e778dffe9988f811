/*
 * Turns a package, class, method and argument notation into a JNI class path and signature, then
 * runs one static Java call through the shared bridge. The constructor builds the signature up to
 * its closing parenthesis. Every call form then passes its own result notation to
 * findMethodInfoWithResult, which completes the signature and fills methodInfo. The bridge is
 * asked to call only when that lookup succeeds, so a bind marked invalid while parsing never
 * reaches Java.
 */
#include "core/JavaBind.h"

#include <algorithm>

#include "core/LogOnce.h"
#include "engine/base/Log.h"

namespace game {

namespace {

engine::JavaBridge& bridge() { return engine::JavaBridge::shared(); }

}  // namespace

std::string JavaBind::jniType(const std::string& item) {
    if (item == "%b") return "Z";
    if (item == "%d") return "I";
    if (item == "%f") return "F";
    if (item == "%c") return "C";
    if (item == "%s") return "Ljava/lang/String;";
    if (item == "void") return "V";
    return std::string();
}

JavaBind::JavaBind(const std::string& package, const std::string& className, const std::string& method,
                   const std::string& args) {
    classPath = package + "." + className;
    std::replace(classPath.begin(), classPath.end(), '.', '/');

    // Each item runs from a '%' to the next one or to the end; text before the first '%' is ignored.
    signature = "(";
    // For "%s%d" the first item is "%s" (0 up to 2) and the second "%d" (2 to the end), giving
    // "(Ljava/lang/String;I". An item keeps whatever follows its letter, so "%d " with a trailing
    // blank is unknown.
    for (size_t start = args.find('%'); start != std::string::npos;) {
        const size_t next = args.find('%', start + 1);
        const std::string item = args.substr(start, next == std::string::npos ? std::string::npos : next - start);
        const std::string type = jniType(item);
        if (type.empty()) {
            log_once("JavaBind: '%s' in the notation '%s' of %s.%s is not an argument type; the call is skipped",
                     item.c_str(), args.c_str(), classPath.c_str(), method.c_str());
            valid_ = false;
            break;
        }
        signature += type;
        start = next;
    }
    signature += ")";
    this->method = method;
}

bool JavaBind::findMethodInfoWithResult(const std::string& result) {
    if (!valid_) return false;
    // Joined in a local string, so signature stays without a result type and a second lookup
    // starts from the same text.
    const std::string full = signature + jniType(result);
    methodInfo = bridge().findStatic(classPath, method, full);
    engine::log("JavaBind: find method [ %s \n\t\t %s %s ] %s", classPath.c_str(), full.c_str(), method.c_str(),
                methodInfo ? "exist" : "not found");
    return methodInfo.has_value();
}

void JavaBind::callWithBool(bool value) {
    // The notation must match the argument passed, here "%b": the signature comes from the
    // notation alone and is not compared with the value.
    if (findMethodInfoWithResult("void")) bridge().callVoid(*methodInfo, value);
}

void JavaBind::callWithTextsAndFloat(const std::string& s1, const std::string& s2, float value) {
    if (findMethodInfoWithResult("void")) bridge().callVoid(*methodInfo, s1, s2, value);
}

void JavaBind::call() {
    if (findMethodInfoWithResult("void")) bridge().callVoid(*methodInfo);
}

void JavaBind::call(const std::string& s) {
    if (findMethodInfoWithResult("void")) bridge().callVoid(*methodInfo, s);
}

void JavaBind::call(const std::string& s1, const std::string& s2) {
    if (findMethodInfoWithResult("void")) bridge().callVoid(*methodInfo, s1, s2);
}

// false can mean a Java false or a method that was not found; findMethodInfoWithResult tells the
// two apart.
bool JavaBind::bool_call() { return findMethodInfoWithResult("%b") && bridge().callBool(*methodInfo); }

int JavaBind::int_call() { return findMethodInfoWithResult("%d") ? bridge().callInt(*methodInfo) : 0; }

std::string JavaBind::string_call() { return findMethodInfoWithResult("%s") ? bridge().callString(*methodInfo) : std::string(); }

}  // namespace game
