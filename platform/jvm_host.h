#pragma once
// Boots the one JVM of the process and hands it to the JavaBridge.

#include <string>
#include <vector>

namespace engine {

class JvmHost {
public:
    struct Options {
        std::string classPath;                  // empty: the build's stand-in jar
        std::string libraryPath;                // empty: the folder of libtdgame_core.so, else of the executable
        std::vector<std::string> extraOptions;  // "-Xcheck:jni" in tests, --jvm-option from the host
    };

    // Creates the VM with -Djava.class.path, -Djava.library.path, -Xrs and the extra options, then
    // calls JavaBridge::setVM. At most once per process: HotSpot cannot be created twice, so later
    // calls return the first result and ignore their options. The VM is never destroyed.
    static bool boot(const Options& options);

    // The stand-in jar this build made.
    static std::string defaultClassPath();
};

}  // namespace engine
