/*
 * Connects C++ to a Java VM by turning textual method signatures into letter codes, checking C++
 * arguments against them, and then making the JNI call. A call obtains the thread's environment,
 * refuses a mismatch, builds a jvalue array, invokes the method and turns a Java exception into a
 * log line with a neutral result. Classes and the ids of static methods and constructors are kept
 * in two maps under one mutex. A VM has to be set before lookups or calls can succeed. Builds
 * without JNI get stubs with the same interface.
 */
#include "engine/jni/JavaBridge.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/jni/Utf16.h"

namespace engine {

// The function-local static makes the first call create the bridge, even when several threads
// arrive together; later calls return the same object.
JavaBridge& JavaBridge::shared() {
    // Leaked on purpose: natives may still call in while static objects are being destroyed.
    static auto* bridge = new JavaBridge;
    return *bridge;
}

// Ownership moves with the handle: the old reference is released first, then the source is emptied
// so that two objects never delete the same global reference. Without the self-check, moving an
// object onto itself would release its reference and leave it null.
JavaObject& JavaObject::operator=(JavaObject&& other) noexcept {
    if (this != &other) {
        reset();
        ref_ = other.ref_;
        other.ref_ = nullptr;
    }
    return *this;
}

#if TDG_HAVE_JNI

namespace {

constexpr const char* kTag = "jni";

// Parses one field type at sig[i]; appends its letter ('s' for String, 'L' for any other reference).
bool parseType(const std::string& sig, size_t& i, std::string& out, bool allowVoid) {
    if (i >= sig.size()) return false;
    const char c = sig[i];
    switch (c) {
        case 'Z': case 'B': case 'C': case 'S': case 'I': case 'J': case 'F': case 'D':
            out.push_back(c);
            ++i;
            return true;
        case 'V':
            if (!allowVoid) return false;
            out.push_back(c);
            ++i;
            return true;
        case 'L': {
            const size_t end = sig.find(';', i);
            // Refuses a class name with no closing semicolon, and the empty name "L;".
            if (end == std::string::npos || end == i + 1) return false;
            out.push_back(sig.compare(i, end - i + 1, "Ljava/lang/String;") == 0 ? 's' : 'L');
            i = end + 1;
            return true;
        }
        case '[': {
            while (i < sig.size() && sig[i] == '[') ++i;
            // The element type is parsed to validate it and to advance i, but its letter is thrown
            // away: an array is a plain object reference whatever it holds. "[[I" therefore gives
            // a single 'L', while "[" and "[V" are refused.
            std::string element;
            if (!parseType(sig, i, element, false)) return false;
            out.push_back('L');
            return true;
        }
        default:
            return false;
    }
}

// Example: "(ILjava/lang/String;[F)V" gives params "IsL" and result 'V'. The letters line up one
// to one with the Java parameters, which is what allows checkCall to compare by index. After a
// failure params may hold the letters read so far, so callers have to drop it.
bool parseSignature(const std::string& sig, std::string& params, char& result) {
    params.clear();
    if (sig.empty() || sig[0] != '(') return false;
    size_t i = 1;
    while (i < sig.size() && sig[i] != ')') {
        if (!parseType(sig, i, params, false)) return false;
    }
    // The loop also stops at the end of the text, so reaching it here means there was no closing
    // parenthesis.
    if (i >= sig.size()) return false;
    ++i;
    std::string r;
    // Exactly one return type must use up the rest of the text: "()VV" fails because i stops one
    // short of the end.
    if (!parseType(sig, i, r, true) || i != sig.size()) return false;
    result = r[0];
    return true;
}

// A String may be taken as a general object, but a general object is refused as a string, because
// takeString casts the reference to jstring without looking at its class. Everything else needs
// the exact letter, so a long result cannot be read as an int.
bool resultFits(char result, char want) {
    if (want == 'V') return true;
    if (want == 'L') return result == 'L' || result == 's';
    return result == want;
}

// Names the kinds that javaArg can produce, for log text; other letters print as "?".
const char* kindName(char k) {
    switch (k) {
        case 'Z': return "bool";
        case 'I': return "int";
        case 'F': return "float";
        case 'C': return "char16_t";
        case 's': return "string";
        case 'L': return "object";
        default: return "?";
    }
}

// Refuses calls whose C++ arguments or requested result do not match the Java signature: a
// mismatched jvalue array is undefined behaviour inside the VM, not an exception. `what` names the
// method in the log and is only called on a mismatch.
template <class What>
bool checkCall(const What& what, const std::string& params, char result, char want, const detail::JavaArg* args,
               size_t n) {
    // Comparing the counts first keeps params[k] in range below. n leaves out the 'V' entry that
    // the header's templates append, which is there so that the array is not empty for a call
    // without arguments.
    if (params.size() != n) {
        logAt(LogLevel::Warn, kTag, "JavaBridge: %s: called with %zu arguments, the signature takes %zu",
              what().c_str(), n, params.size());
        return false;
    }
    for (size_t k = 0; k < n; ++k) {
        // The match is exact, with no widening. Since javaArg produces only Z, I, F, C, s and L, a
        // method with a byte, short, long or double parameter is refused here, and so is a
        // JavaObject passed where the signature names String.
        if (params[k] != args[k].kind) {
            logAt(LogLevel::Warn, kTag, "JavaBridge: %s: argument %zu is a %s, which does not match the signature",
                  what().c_str(), k + 1, kindName(args[k].kind));
            return false;
        }
    }
    if (!resultFits(result, want)) {
        logAt(LogLevel::Warn, kTag, "JavaBridge: %s: its result cannot be taken as %s", what().c_str(),
              kindName(want));
        return false;
    }
    return true;
}

std::string describe(const JavaMethod& m) { return m.classPath + "." + m.name + m.signature; }

// The throwable's toString and its top frame, as one line. Clears everything it raises itself.
std::string throwableText(JNIEnv* env, jthrowable t) {
    std::string text = "(no description)";
    jclass throwable = env->FindClass("java/lang/Throwable");
    if (!throwable) {
        env->ExceptionClear();
        return text;
    }
    jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
    jmethodID trace = env->GetMethodID(throwable, "getStackTrace", "()[Ljava/lang/StackTraceElement;");
    if (toString) {
        auto s = static_cast<jstring>(env->CallObjectMethod(t, toString));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else {
            text = JavaBridge::fromJava(env, s);
        }
        if (s) env->DeleteLocalRef(s);
    }
    if (trace) {
        auto frames = static_cast<jobjectArray>(env->CallObjectMethod(t, trace));
        if (env->ExceptionCheck()) {
            env->ExceptionClear();
        } else if (frames && env->GetArrayLength(frames) > 0) {
            jobject top = env->GetObjectArrayElement(frames, 0);
            jclass frameClass = top ? env->GetObjectClass(top) : nullptr;
            jmethodID frameText = frameClass ? env->GetMethodID(frameClass, "toString", "()Ljava/lang/String;") : nullptr;
            if (frameText) {
                auto s = static_cast<jstring>(env->CallObjectMethod(top, frameText));
                if (env->ExceptionCheck()) env->ExceptionClear();
                else text += " at " + JavaBridge::fromJava(env, s);
                if (s) env->DeleteLocalRef(s);
            }
            // Covers a failed array read or method lookup above, so that the clean-up and the
            // caller go on with nothing pending.
            if (env->ExceptionCheck()) env->ExceptionClear();
            if (frameClass) env->DeleteLocalRef(frameClass);
            if (top) env->DeleteLocalRef(top);
        }
        if (frames) env->DeleteLocalRef(frames);
    }
    if (env->ExceptionCheck()) env->ExceptionClear();
    env->DeleteLocalRef(throwable);
    return text;
}

// Takes the pending exception, if any, and returns its description ("" when none was pending).
std::string takeException(JNIEnv* env) {
    jthrowable t = env->ExceptionOccurred();
    if (!t) return {};
    // The throwable stays reachable through the local reference t after the clear, and the clear
    // has to come first because describing it calls back into Java.
    env->ExceptionClear();
    std::string text = throwableText(env, t);
    env->DeleteLocalRef(t);
    return text;
}

// The jvalue array for one call. Strings are made here and deleted when the call is over.
class CallArgs {
public:
    CallArgs(JNIEnv* env, const detail::JavaArg* args, size_t n) : env_(env), n_(n) {
        // Sized before data() is taken, because a later resize could move the array. Eight
        // arguments still fit inline_; a ninth switches to heap_.
        if (n > kInline) heap_.resize(n);
        jvalue* v = data();
        for (size_t k = 0; k < n; ++k) {
            const detail::JavaArg& a = args[k];
            switch (a.kind) {
                case 'Z': v[k].z = a.z ? JNI_TRUE : JNI_FALSE; break;
                case 'I': v[k].i = a.i; break;
                case 'F': v[k].f = a.f; break;
                case 'C': v[k].c = a.c; break;
                case 'L': v[k].l = a.o; break;
                case 's': {
                    jstring s = JavaBridge::toJava(env, a.s);
                    if (!s) {
                        // A string that could not be made marks the whole set as unusable, so
                        // callers test ok() before passing data() to the VM.
                        ok_ = false;
                        v[k].l = nullptr;
                        break;
                    }
                    strings_.push_back(s);
                    v[k].l = s;
                    break;
                }
                default: v[k].l = nullptr; break;
            }
        }
    }
    ~CallArgs() {
        // Deleted explicitly because a native thread that stays attached may not return to Java,
        // which is when local references would otherwise be freed; repeated calls would fill its
        // reference table.
        for (jstring s : strings_) env_->DeleteLocalRef(s);
    }
    CallArgs(const CallArgs&) = delete;
    CallArgs& operator=(const CallArgs&) = delete;

    bool ok() const { return ok_; }
    jvalue* data() { return n_ > kInline ? heap_.data() : inline_; }

private:
    static constexpr size_t kInline = 8;
    JNIEnv* env_;
    size_t n_;
    jvalue inline_[kInline] = {};
    std::vector<jvalue> heap_;
    std::vector<jstring> strings_;
    bool ok_ = true;
};

// Runs at thread exit through the thread_local in env(). vm stays null unless env() itself
// attached the thread, so threads that belong to Java or were attached elsewhere are left
// attached.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment() {
        if (vm) vm->DetachCurrentThread();
    }
};

}  // namespace

// Works from whichever thread drops the object, because env() attaches it if needed. With no
// environment to be had, the handle is just forgotten. Calling it again does nothing.
void JavaObject::reset() {
    if (!ref_) return;
    if (JNIEnv* env = JavaBridge::shared().env()) env->DeleteGlobalRef(ref_);
    ref_ = nullptr;
}

// The release half of the exchange pairs with the acquire load in vm(), so a thread that sees the
// pointer also sees what was written before it was set. Setting the same VM again, or null, logs
// nothing.
void JavaBridge::setVM(JavaVM* vm) {
    JavaVM* old = vm_.exchange(vm, std::memory_order_acq_rel);
    if (old && vm && old != vm) logAt(LogLevel::Warn, kTag, "JavaBridge: the VM was replaced");
}

JNIEnv* JavaBridge::env() {
    JavaVM* vm = this->vm();
    if (!vm) return nullptr;
    void* env = nullptr;
    const jint got = vm->GetEnv(&env, JNI_VERSION_1_6);
    // The usual path: Java threads and threads attached by an earlier call return here. JNIEnv
    // pointers belong to one thread, so callers ask again for each operation instead of storing
    // the result in the bridge.
    if (got == JNI_OK) return static_cast<JNIEnv*>(env);
    if (got != JNI_EDETACHED) {
        logAt(LogLevel::Error, kTag, "JavaBridge: GetEnv failed (%d)", static_cast<int>(got));
        return nullptr;
    }
    // Attached as a daemon so a native thread never keeps the VM from shutting down; the guard
    // detaches it when the thread ends.
    thread_local ThreadAttachment attachment;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("tdg-native"), nullptr};
    if (vm->AttachCurrentThreadAsDaemon(&env, &args) != JNI_OK) {
        logAt(LogLevel::Error, kTag, "JavaBridge: could not attach the thread to the VM");
        return nullptr;
    }
    // Recorded only once attaching has succeeded, so the guard never detaches a thread that was
    // not attached here.
    attachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

// The class returned is a global reference owned by the cache, so callers must not delete it.
// Failures are not cached, and a class that was not found is looked up again next time.
jclass JavaBridge::findClass(JNIEnv* env, const std::string& classPath) {
    if (classPath.find('.') != std::string::npos) {
        logAt(LogLevel::Warn, kTag, "JavaBridge: class path %s has dots; JNI class paths use slashes",
              classPath.c_str());
        return nullptr;
    }
    {
        std::lock_guard lock(cacheMutex_);
        auto it = classes_.find(classPath);
        if (it != classes_.end()) return it->second;
    }
    // Outside the lock: loading a class runs its static initialiser, which may call back in here.
    jclass local = env->FindClass(classPath.c_str());
    if (!local) {
        const std::string why = takeException(env);
        logAt(LogLevel::Debug, kTag, "JavaBridge: class %s not found: %s", classPath.c_str(), why.c_str());
        return nullptr;
    }
    // FindClass gives a local reference, good only on this thread and for a limited time; the
    // cache is shared between threads and needs a global one.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (!global) return nullptr;
    std::lock_guard lock(cacheMutex_);
    // Two threads may both have loaded the class while the lock was free. The first to insert
    // wins; the other deletes its own global reference and returns the cached one.
    auto [it, inserted] = classes_.emplace(classPath, global);
    if (!inserted) env->DeleteGlobalRef(global);
    return it->second;
}

// The signature is parsed before the VM is asked, so a malformed one is logged without loading the
// class. The parsed letters travel in the JavaMethod, which spares callStatic from parsing again.
std::optional<JavaMethod> JavaBridge::findStatic(const std::string& classPath, const std::string& method,
                                                 const std::string& signature) {
    JNIEnv* e = env();
    if (!e) return std::nullopt;
    JavaMethod m;
    if (!parseSignature(signature, m.params, m.result)) {
        logAt(LogLevel::Warn, kTag, "JavaBridge: malformed signature %s for %s.%s", signature.c_str(),
              classPath.c_str(), method.c_str());
        return std::nullopt;
    }
    m.cls = findClass(e, classPath);
    if (!m.cls) return std::nullopt;
    // For class "a/B", method "f" and signature "(I)V" the key is "a/B.f(I)V". Including the
    // signature keeps overloads apart.
    std::string key = classPath;
    key += '.';
    key += method;
    key += signature;
    {
        std::lock_guard lock(cacheMutex_);
        auto it = methods_.find(key);
        if (it != methods_.end()) m.id = it->second;
    }
    if (!m.id) {
        // Called without the lock, because looking up a static method can initialise the class,
        // and that Java code may re-enter the bridge; cacheMutex_ is not recursive.
        m.id = e->GetStaticMethodID(m.cls, method.c_str(), signature.c_str());
        if (!m.id) {
            const std::string why = takeException(e);
            logAt(LogLevel::Debug, kTag, "JavaBridge: static method %s.%s%s not found: %s", classPath.c_str(),
                  method.c_str(), signature.c_str(), why.c_str());
            return std::nullopt;
        }
        std::lock_guard lock(cacheMutex_);
        // If another thread stored the same key meanwhile, emplace keeps its entry; both ids name
        // the same method. Ids stay valid because the cached global reference keeps the class
        // loaded.
        methods_.emplace(std::move(key), m.id);
    }
    m.classPath = classPath;
    m.name = method;
    m.signature = signature;
    return m;
}

// want is the letter the typed wrapper will read from the result, or 'V' to discard it. Whatever
// goes wrong, the wrapper gets a default JavaResult: false, 0, 0.0 or null. An object result is a
// local reference that the caller must pass to takeString or takeObject.
detail::JavaResult JavaBridge::callStatic(const JavaMethod& m, char want, const detail::JavaArg* args, size_t n) {
    detail::JavaResult r;
    if (!m.cls || !m.id) return r;
    JNIEnv* e = env();
    if (!e) return r;
    if (!checkCall([&] { return describe(m); }, m.params, m.result, want, args, n)) return r;
    CallArgs call(e, args, n);
    if (!call.ok()) {
        const std::string why = takeException(e);
        logAt(LogLevel::Error, kTag, "JavaBridge: %s: could not make a string argument: %s", describe(m).c_str(),
              why.c_str());
        return r;
    }
    jvalue* v = call.data();
    // Chosen by the declared result, not by want, because the JNI function has to match the
    // method's real return type even when the value is dropped.
    switch (m.result) {
        case 'V': e->CallStaticVoidMethodA(m.cls, m.id, v); break;
        case 'Z': r.z = e->CallStaticBooleanMethodA(m.cls, m.id, v) == JNI_TRUE; break;
        case 'I': r.i = e->CallStaticIntMethodA(m.cls, m.id, v); break;
        case 'F': r.f = e->CallStaticFloatMethodA(m.cls, m.id, v); break;
        // JavaResult has no field for bytes, chars, shorts, longs or doubles. These cases are
        // reached with want 'V', as resultFits refuses the other letters the wrappers pass.
        case 'B': e->CallStaticByteMethodA(m.cls, m.id, v); break;
        case 'C': e->CallStaticCharMethodA(m.cls, m.id, v); break;
        case 'S': e->CallStaticShortMethodA(m.cls, m.id, v); break;
        case 'J': e->CallStaticLongMethodA(m.cls, m.id, v); break;
        case 'D': e->CallStaticDoubleMethodA(m.cls, m.id, v); break;
        default: r.o = e->CallStaticObjectMethodA(m.cls, m.id, v); break;
    }
    // Checked before the result is used: after a throw the returned value means nothing, and a
    // pending exception would upset the next JNI call on this thread.
    if (e->ExceptionCheck()) {
        const std::string why = takeException(e);
        logAt(LogLevel::Warn, kTag, "JavaBridge: %s threw %s", describe(m).c_str(), why.c_str());
        if (r.o) e->DeleteLocalRef(r.o);
        return {};
    }
    // callVoid ignores the result, so an object returned by the method has to be released here.
    if (want == 'V' && r.o) {
        e->DeleteLocalRef(r.o);
        r.o = nullptr;
    }
    return r;
}

// Consumes the local reference. The cast holds because callString asks for 's', which checkCall
// accepts only for a method declared to return String.
std::string JavaBridge::takeString(jobject local) {
    if (!local) return {};
    JNIEnv* e = env();
    if (!e) return {};
    std::string s = fromJava(e, static_cast<jstring>(local));
    e->DeleteLocalRef(local);
    return s;
}

// Trades the local reference for a global one, so the JavaObject may be kept and used on other
// threads. If the VM cannot make the global reference, the result is an empty JavaObject.
JavaObject JavaBridge::takeObject(jobject local) {
    if (!local) return {};
    JNIEnv* e = env();
    if (!e) return {};
    jobject global = e->NewGlobalRef(local);
    e->DeleteLocalRef(local);
    return JavaObject(global);
}

JavaObject JavaBridge::newObjectImpl(const std::string& classPath, const std::string& ctorSignature,
                                     const detail::JavaArg* args, size_t n) {
    JNIEnv* e = env();
    if (!e) return {};
    // Serves both as log text and as the key in methods_, for example "a/B.<init>(I)V". The name
    // <init> keeps constructors apart from ordinary methods in the shared map.
    const std::string what = classPath + ".<init>" + ctorSignature;
    std::string params;
    char result = 'V';
    // JNI constructors are declared as returning void, so a signature such as "(I)I" is refused
    // even though it parses.
    if (!parseSignature(ctorSignature, params, result) || result != 'V') {
        logAt(LogLevel::Warn, kTag, "JavaBridge: malformed constructor signature %s", what.c_str());
        return {};
    }
    // Checked before the class is looked up, so a mismatched call does not load it.
    if (!checkCall([&] { return what; }, params, result, 'V', args, n)) return {};
    jclass cls = findClass(e, classPath);
    if (!cls) {
        logAt(LogLevel::Warn, kTag, "JavaBridge: class %s not found", classPath.c_str());
        return {};
    }
    jmethodID ctor = nullptr;
    {
        std::lock_guard lock(cacheMutex_);
        auto it = methods_.find(what);
        if (it != methods_.end()) ctor = it->second;
    }
    if (!ctor) {
        ctor = e->GetMethodID(cls, "<init>", ctorSignature.c_str());
        if (!ctor) {
            const std::string why = takeException(e);
            logAt(LogLevel::Warn, kTag, "JavaBridge: constructor %s not found: %s", what.c_str(), why.c_str());
            return {};
        }
        std::lock_guard lock(cacheMutex_);
        methods_.emplace(what, ctor);
    }
    CallArgs call(e, args, n);
    if (!call.ok()) {
        const std::string why = takeException(e);
        logAt(LogLevel::Error, kTag, "JavaBridge: %s: could not make a string argument: %s", what.c_str(), why.c_str());
        return {};
    }
    jobject local = e->NewObjectA(cls, ctor, call.data());
    if (e->ExceptionCheck()) {
        const std::string why = takeException(e);
        logAt(LogLevel::Warn, kTag, "JavaBridge: %s threw %s", what.c_str(), why.c_str());
        if (local) e->DeleteLocalRef(local);
        return {};
    }
    // A successful construction leaves one local reference, which takeObject replaces with the
    // global one the caller will own.
    return takeObject(local);
}

// Accepts a method with any result type and drops the result. The caller must keep obj alive for
// the whole call, since its reference is used directly and not duplicated.
void JavaBridge::callVoidMethodImpl(const JavaObject& obj, const std::string& name, const std::string& signature,
                                    const detail::JavaArg* args, size_t n) {
    JNIEnv* e = env();
    if (!e) return;
    if (!obj) {
        logAt(LogLevel::Warn, kTag, "JavaBridge: %s%s called on a null object", name.c_str(), signature.c_str());
        return;
    }
    std::string params;
    char result = 'V';
    if (!parseSignature(signature, params, result)) {
        logAt(LogLevel::Warn, kTag, "JavaBridge: malformed signature %s for %s", signature.c_str(), name.c_str());
        return;
    }
    if (!checkCall([&] { return name + signature; }, params, result, 'V', args, n)) return;
    // Instance methods are looked up on the object's own class each time: few callers, rare calls.
    jclass cls = e->GetObjectClass(obj.get());
    // Searching from the object's runtime class also finds inherited methods. The id outlives the
    // local class reference deleted below, because the live object keeps its class loaded.
    jmethodID id = e->GetMethodID(cls, name.c_str(), signature.c_str());
    if (!id) {
        const std::string why = takeException(e);
        logAt(LogLevel::Warn, kTag, "JavaBridge: method %s%s not found: %s", name.c_str(), signature.c_str(),
              why.c_str());
        e->DeleteLocalRef(cls);
        return;
    }
    e->DeleteLocalRef(cls);
    CallArgs call(e, args, n);
    if (!call.ok()) {
        const std::string why = takeException(e);
        logAt(LogLevel::Error, kTag, "JavaBridge: %s%s: could not make a string argument: %s", name.c_str(),
              signature.c_str(), why.c_str());
        return;
    }
    jvalue* v = call.data();
    jobject dropped = nullptr;
    switch (result) {
        case 'V': e->CallVoidMethodA(obj.get(), id, v); break;
        case 'Z': e->CallBooleanMethodA(obj.get(), id, v); break;
        case 'B': e->CallByteMethodA(obj.get(), id, v); break;
        case 'C': e->CallCharMethodA(obj.get(), id, v); break;
        case 'S': e->CallShortMethodA(obj.get(), id, v); break;
        case 'I': e->CallIntMethodA(obj.get(), id, v); break;
        case 'J': e->CallLongMethodA(obj.get(), id, v); break;
        case 'F': e->CallFloatMethodA(obj.get(), id, v); break;
        case 'D': e->CallDoubleMethodA(obj.get(), id, v); break;
        default: dropped = e->CallObjectMethodA(obj.get(), id, v); break;
    }
    // Releasing a local reference is one of the few JNI operations permitted while an exception is
    // pending, so this may come before the check.
    if (dropped) e->DeleteLocalRef(dropped);
    if (e->ExceptionCheck()) {
        const std::string why = takeException(e);
        logAt(LogLevel::Warn, kTag, "JavaBridge: %s%s threw %s", name.c_str(), signature.c_str(), why.c_str());
    }
}

// NewString takes UTF-16 units and a count, so the text needs no terminator and may contain zeros.
// NewStringUTF would expect Java's modified UTF-8, which encodes zero and characters beyond U+FFFF
// differently. The count is in units, not bytes: "é" is two bytes but one unit.
jstring JavaBridge::toJava(JNIEnv* env, std::string_view utf8) {
    if (!env) return nullptr;
    const std::u16string units = utf8ToUtf16(utf8);
    // The pointer cast below relies on the two types having the same size.
    static_assert(sizeof(jchar) == sizeof(char16_t));
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

// Leaves s alone: the caller still owns the reference. The length is in UTF-16 units, so a
// character beyond U+FFFF takes two of them until the conversion to UTF-8.
std::string JavaBridge::fromJava(JNIEnv* env, jstring s) {
    if (!env || !s) return {};
    const jsize len = env->GetStringLength(s);
    std::u16string units(static_cast<size_t>(len), u'\0');
    // A copy rather than GetStringChars, which may pin the string and must be paired with a release.
    env->GetStringRegion(s, 0, len, reinterpret_cast<jchar*>(units.data()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return {};
    }
    return utf16ToUtf8(units);
}

#else  // no JDK: no VM, every lookup fails and every call is neutral

void JavaObject::reset() { ref_ = nullptr; }

// vm_ is left null, so available() stays false and callers can test it the same way in both
// builds.
void JavaBridge::setVM(JavaVM* vm) {
    if (vm) logAt(LogLevel::Warn, "jni", "JavaBridge: built without JNI, the VM is ignored");
}

JNIEnv* JavaBridge::env() { return nullptr; }

std::optional<JavaMethod> JavaBridge::findStatic(const std::string&, const std::string&, const std::string&) {
    return std::nullopt;
}

// The default result is what makes the header's typed calls return false, 0 or 0.0 here, while
// their argument types are still checked at compile time by javaArg.
detail::JavaResult JavaBridge::callStatic(const JavaMethod&, char, const detail::JavaArg*, size_t) { return {}; }

JavaObject JavaBridge::newObjectImpl(const std::string&, const std::string&, const detail::JavaArg*, size_t) {
    return {};
}

void JavaBridge::callVoidMethodImpl(const JavaObject&, const std::string&, const std::string&, const detail::JavaArg*,
                                    size_t) {}

std::string JavaBridge::takeString(jobject) { return {}; }

JavaObject JavaBridge::takeObject(jobject) { return {}; }

jclass JavaBridge::findClass(JNIEnv*, const std::string&) { return nullptr; }

jstring JavaBridge::toJava(JNIEnv*, std::string_view) { return nullptr; }

std::string JavaBridge::fromJava(JNIEnv*, jstring) { return {}; }

#endif

}  // namespace engine
