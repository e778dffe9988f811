#pragma once
// Calls into the JVM from any thread: static method lookup by class path, name and signature, typed
// calls with C++ arguments, a few object calls, and real UTF-8 <-> UTF-16 string conversion.
//
// Built without a JDK (TDG_HAVE_JNI == 0) the bridge has no VM: every lookup fails and every call
// returns false, 0, 0.0 or "".

#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#if TDG_HAVE_JNI
#include <jni.h>
#else
// The handful of JNI handle types the interface names, declared as jni.h declares them for C++.
struct JavaVM_;
struct JNIEnv_;
class _jobject;
class _jclass;
class _jstring;
struct _jmethodID;
using JavaVM = JavaVM_;
using JNIEnv = JNIEnv_;
using jobject = _jobject*;
using jclass = _jclass*;
using jstring = _jstring*;
using jmethodID = _jmethodID*;
#endif

namespace engine {

// A static method found by findStatic. The class is a global reference owned by the bridge's class
// cache, which lives as long as the process, so copies of a JavaMethod stay valid on every thread.
struct JavaMethod {
    jclass cls = nullptr;
    jmethodID id = nullptr;
    std::string classPath;
    std::string name;
    std::string signature;
    std::string params;  // one letter per parameter: Z B C S I J F D, 's' for String, 'L' other objects
    char result = 'V';   // the same letters, 'V' for void
};

// Owns one global reference; deleting it needs the VM, which is never destroyed.
class JavaObject {
public:
    JavaObject() = default;
    explicit JavaObject(jobject globalRef) : ref_(globalRef) {}
    JavaObject(const JavaObject&) = delete;
    JavaObject& operator=(const JavaObject&) = delete;
    JavaObject(JavaObject&& other) noexcept : ref_(other.ref_) { other.ref_ = nullptr; }
    JavaObject& operator=(JavaObject&& other) noexcept;
    ~JavaObject() { reset(); }

    jobject get() const { return ref_; }
    explicit operator bool() const { return ref_ != nullptr; }
    void reset();

private:
    jobject ref_ = nullptr;
};

namespace detail {

// One call argument, erased so the JNI work stays in the source file.
struct JavaArg {
    explicit JavaArg(char k) : kind(k) {}
    char kind;  // 'Z', 'I', 'F', 'C', 's' (String from UTF-8), 'L' (object reference)
    bool z = false;
    int i = 0;
    float f = 0;
    char16_t c = 0;
    std::string_view s;
    jobject o = nullptr;
};

inline JavaArg javaArg(bool v) { JavaArg a('Z'); a.z = v; return a; }
inline JavaArg javaArg(int v) { JavaArg a('I'); a.i = v; return a; }
inline JavaArg javaArg(float v) { JavaArg a('F'); a.f = v; return a; }
inline JavaArg javaArg(char16_t v) { JavaArg a('C'); a.c = v; return a; }
inline JavaArg javaArg(const std::string& v) { JavaArg a('s'); a.s = v; return a; }
inline JavaArg javaArg(const char* v) { JavaArg a('s'); a.s = v ? std::string_view(v) : std::string_view(); return a; }
inline JavaArg javaArg(const JavaObject& v) { JavaArg a('L'); a.o = v.get(); return a; }
// Any other type (double, long, unsigned, ...) has no Java mapping here: convert explicitly.
template <class T>
JavaArg javaArg(T) = delete;

struct JavaResult {
    bool z = false;
    int i = 0;
    float f = 0;
    jobject o = nullptr;  // a local reference, for object results
};

}  // namespace detail

class JavaBridge {
public:
    // Process lifetime; never destroyed.
    static JavaBridge& shared();

    // Set once by JvmHost::boot or by JNI_OnLoad of the game library.
    void setVM(JavaVM* vm);
    JavaVM* vm() const { return vm_.load(std::memory_order_acquire); }
    bool available() const { return vm() != nullptr; }

    // The calling thread's environment, attaching the thread when needed; a thread attached here is
    // detached when it ends. Null without a VM.
    JNIEnv* env();

    // classPath uses slashes ("org/tdgame/fake/Control"). Not found or no VM: nullopt, and any
    // pending Java exception is cleared.
    std::optional<JavaMethod> findStatic(const std::string& classPath, const std::string& method,
                                         const std::string& signature);

    // Arguments: bool -> Z, int -> I, float -> F, char16_t -> C, std::string / const char* -> a
    // String made from UTF-8 and deleted after the call, JavaObject -> its reference. Arguments that
    // do not match the signature, or a result type the call cannot return, are refused with a log
    // line and a neutral result. callVoid accepts any result type and drops the result.
    template <class... A>
    void callVoid(const JavaMethod& m, const A&... args) {
        const detail::JavaArg list[] = {detail::javaArg(args)..., detail::JavaArg('V')};
        callStatic(m, 'V', list, sizeof...(A));
    }
    template <class... A>
    bool callBool(const JavaMethod& m, const A&... args) {
        const detail::JavaArg list[] = {detail::javaArg(args)..., detail::JavaArg('V')};
        return callStatic(m, 'Z', list, sizeof...(A)).z;
    }
    template <class... A>
    int callInt(const JavaMethod& m, const A&... args) {
        const detail::JavaArg list[] = {detail::javaArg(args)..., detail::JavaArg('V')};
        return callStatic(m, 'I', list, sizeof...(A)).i;
    }
    template <class... A>
    float callFloat(const JavaMethod& m, const A&... args) {
        const detail::JavaArg list[] = {detail::javaArg(args)..., detail::JavaArg('V')};
        return callStatic(m, 'F', list, sizeof...(A)).f;
    }
    // The String result in UTF-8; "" for null.
    template <class... A>
    std::string callString(const JavaMethod& m, const A&... args) {
        const detail::JavaArg list[] = {detail::javaArg(args)..., detail::JavaArg('V')};
        return takeString(callStatic(m, 's', list, sizeof...(A)).o);
    }
    // Any object result, held as a global reference.
    template <class... A>
    JavaObject callStaticObject(const JavaMethod& m, const A&... args) {
        const detail::JavaArg list[] = {detail::javaArg(args)..., detail::JavaArg('V')};
        return takeObject(callStatic(m, 'L', list, sizeof...(A)).o);
    }

    template <class... A>
    JavaObject newObject(const std::string& classPath, const std::string& ctorSignature, const A&... args) {
        const detail::JavaArg list[] = {detail::javaArg(args)..., detail::JavaArg('V')};
        return newObjectImpl(classPath, ctorSignature, list, sizeof...(A));
    }
    template <class... A>
    void callVoidMethod(const JavaObject& obj, const std::string& name, const std::string& signature,
                        const A&... args) {
        const detail::JavaArg list[] = {detail::javaArg(args)..., detail::JavaArg('V')};
        callVoidMethodImpl(obj, name, signature, list, sizeof...(A));
    }

    // A new local reference (the caller deletes it); null without an environment.
    static jstring toJava(JNIEnv* env, std::string_view utf8);
    // "" for a null string.
    static std::string fromJava(JNIEnv* env, jstring s);

private:
    JavaBridge() = default;

    detail::JavaResult callStatic(const JavaMethod& m, char want, const detail::JavaArg* args, size_t n);
    JavaObject newObjectImpl(const std::string& classPath, const std::string& ctorSignature,
                             const detail::JavaArg* args, size_t n);
    void callVoidMethodImpl(const JavaObject& obj, const std::string& name, const std::string& signature,
                            const detail::JavaArg* args, size_t n);
    std::string takeString(jobject local);
    JavaObject takeObject(jobject local);
    jclass findClass(JNIEnv* env, const std::string& classPath);

    std::atomic<JavaVM*> vm_{nullptr};
    std::mutex cacheMutex_;
    std::unordered_map<std::string, jclass> classes_;     // global references, never deleted
    std::unordered_map<std::string, jmethodID> methods_;  // "class.name(sig)"
};

}  // namespace engine
