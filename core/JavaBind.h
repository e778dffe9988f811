#pragma once
// Calls one static Java method of the host application, described by package, class, method and a
// short argument notation instead of a JNI signature: "%b" boolean, "%d" int, "%f" float, "%c" char,
// "%s" String, and "void" for no result. "%s%d" stands for (Ljava/lang/String;I).
//
// Made for one call: construct, then call once with the arguments. The result type is fixed by the
// call used. A notation item outside the table makes the bind invalid (logged once): its calls do
// nothing and return the neutral value. A method that is not found is logged and called never.

#include <optional>
#include <string>
#include <type_traits>

#include "engine/jni/JavaBridge.h"

namespace game {

class JavaBind {
public:
    // Package "a.b" and class "C.D" give the class path "a/b/C/D".
    JavaBind(const std::string& package, const std::string& className, const std::string& method,
             const std::string& args);

    // Looks the static method up with the result notation appended to the signature; logs whether
    // it exists. false for an invalid bind.
    bool findMethodInfoWithResult(const std::string& result);

    // Static void methods. The template forms take their argument type explicitly (call<bool>(b),
    // call<float>(s1, s2, f)), so a text argument always reaches the String forms.
    template <class T>
    void call(std::type_identity_t<T> value) {
        static_assert(std::is_same_v<T, bool>, "the one-argument form takes a boolean");
        callWithBool(value);
    }
    template <class T>
    void call(const std::string& s1, const std::string& s2, std::type_identity_t<T> value) {
        static_assert(std::is_same_v<T, float>, "the three-argument form takes two texts and a float");
        callWithTextsAndFloat(s1, s2, value);
    }
    void call();
    void call(const std::string& s);
    void call(const std::string& s1, const std::string& s2);

    // Static methods without arguments; false, 0 or "" when not found (and "" for a null String).
    bool bool_call();
    int int_call();
    std::string string_call();

    bool isValid() const { return valid_; }
    const std::string& getClassPath() const { return classPath; }
    const std::string& getSignature() const { return signature; }

    // The JNI type of one notation item ("%d" gives "I", "void" gives "V"); empty when unknown.
    static std::string jniType(const std::string& item);

private:
    void callWithBool(bool value);
    void callWithTextsAndFloat(const std::string& s1, const std::string& s2, float value);

    std::string classPath;
    std::string method;
    std::string signature;
    std::optional<engine::JavaMethod> methodInfo;
    bool valid_ = true;
};

}  // namespace game
