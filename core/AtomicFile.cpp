#include "core/AtomicFile.h"

#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"

namespace game {

bool writeFileAtomically(const std::string& path, const std::string& bytes) {
    // The file utilities write "path.tmp", fsync it and rename it over the target; they remove the
    // temporary and log the failing step when anything goes wrong.
    return engine::FileSystem::shared().writeText(path, bytes);
}

bool keepUnreadableCopy(const std::string& path, const std::string& bytes) {
    const std::string copy = path + ".bad";
    if (!writeFileAtomically(copy, bytes)) {
        engine::logAt(engine::LogLevel::Error, "game", "could not keep the unreadable file %s as %s", path.c_str(),
                      copy.c_str());
        return false;
    }
    engine::logAt(engine::LogLevel::Warn, "game", "the unreadable file %s is kept as %s", path.c_str(), copy.c_str());
    return true;
}

bool moveUnreadableAside(const std::string& path) {
    const std::string aside = path + ".bad";
    if (!engine::FileSystem::shared().renameFile(path, aside)) {
        engine::logAt(engine::LogLevel::Error, "game", "could not move the unreadable file %s aside; it is not written over",
                      path.c_str());
        return false;
    }
    engine::logAt(engine::LogLevel::Warn, "game", "the unreadable file %s is moved aside as %s", path.c_str(),
                  aside.c_str());
    return true;
}

}  // namespace game
