/*
 * Provides the process with a Java VM and passes it to JavaBridge, adopting one that already
 * exists or starting a new one. boot() does this under a lock and remembers the outcome. Empty
 * paths are filled from the helpers above it, and the bridge receives a VM only on success.
 */
#include "platform/jvm_host.h"

#include <jni.h>
#include <link.h>
#include <unistd.h>

#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/base/Log.h"
#include "engine/jni/JavaBridge.h"

namespace engine {

namespace {

constexpr const char* kTag = "jvm";

// Visitor for dl_iterate_phdr: a non-zero result ends the walk. The whole file name must match, so
// "/opt/game/libtdgame_core.so" yields "/opt/game".
int findGameLibrary(struct dl_phdr_info* info, size_t, void* data) {
    const std::string name = info->dlpi_name ? info->dlpi_name : "";
    if (std::filesystem::path(name).filename() == "libtdgame_core.so") {
        *static_cast<std::string*>(data) = std::filesystem::path(name).parent_path().string();
        return 1;
    }
    return 0;
}

// System.loadLibrary must find the copy of the game library this process already has, so that the
// Java side and the host share one engine.
std::string defaultLibraryPath() {
    std::string dir;
    dl_iterate_phdr(findGameLibrary, &dir);
    if (!dir.empty()) return dir;
    // Reached when the library was not found or its name carried no folder. The error code keeps
    // an unreadable link from throwing; the answer is then the current directory.
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

}  // namespace

std::string JvmHost::defaultClassPath() {
#ifdef TDG_FAKES_JAR
    return TDG_FAKES_JAR;
#else
    return {};
#endif
}

bool JvmHost::boot(const Options& options) {
    // Held until boot() returns, so a second thread waits for the first attempt and then gets its
    // result.
    static std::mutex mutex;
    static enum { NotTried, Running, Failed } state = NotTried;
    std::lock_guard lock(mutex);
    if (state == Running) return true;
    if (state == Failed) {
        logAt(LogLevel::Warn, kTag, "JvmHost: the JVM failed to start earlier; not trying again");
        return false;
    }

    // Someone in this process may have created the VM already (an embedding test runner, say).
    JavaVM* vm = nullptr;
    // Receives the number of existing VMs; the buffer has room for one.
    jsize count = 0;
    if (JNI_GetCreatedJavaVMs(&vm, 1, &count) == JNI_OK && count > 0 && vm) {
        JavaBridge::shared().setVM(vm);
        state = Running;
        logAt(LogLevel::Info, kTag, "JvmHost: using the JVM already running in this process");
        return true;
    }

    const std::string classPath = options.classPath.empty() ? defaultClassPath() : options.classPath;
    const std::string libraryPath = options.libraryPath.empty() ? defaultLibraryPath() : options.libraryPath;
    std::error_code ec;
    // Only a warning: the start goes on with the path as given.
    if (classPath.empty() || !std::filesystem::exists(classPath, ec))
        logAt(LogLevel::Warn, kTag, "JvmHost: class path '%s' does not exist; Java lookups will fail",
              classPath.c_str());

    std::vector<std::string> texts = {"-Djava.class.path=" + classPath, "-Djava.library.path=" + libraryPath,
                                      "-Xrs"};
    // Must come before the pointers are taken below, since growing the vector can move its
    // strings.
    texts.insert(texts.end(), options.extraOptions.begin(), options.extraOptions.end());
    std::vector<JavaVMOption> jvmOptions(texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        // Points into texts without copying, so texts must stay unchanged until JNI_CreateJavaVM
        // returns.
        jvmOptions[i].optionString = texts[i].data();
        jvmOptions[i].extraInfo = nullptr;
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(jvmOptions.size());
    args.options = jvmOptions.data();
    // An unrecognised option makes creation fail, and that failure then stands for the rest of the
    // process.
    args.ignoreUnrecognized = JNI_FALSE;

    JNIEnv* env = nullptr;
    const jint rc = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (rc != JNI_OK || !vm) {
        state = Failed;
        logAt(LogLevel::Error, kTag, "JvmHost: JNI_CreateJavaVM failed (%d)", static_cast<int>(rc));
        return false;
    }
    JavaBridge::shared().setVM(vm);
    state = Running;
    std::string extras;
    // Each option gets a leading space, so one extra logs as ", options -Xcheck:jni"; with none
    // both parts are empty.
    for (const auto& o : options.extraOptions) extras += " " + o;
    logAt(LogLevel::Info, kTag, "JvmHost: JVM started (class path %s, library path %s%s%s)", classPath.c_str(),
          libraryPath.c_str(), extras.empty() ? "" : ", options", extras.c_str());
    return true;
}

}  // namespace engine
