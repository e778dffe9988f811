#pragma once
// Resource lookup through search paths, reads, atomic writes and the writable directory.
//
// Lookups and reads (fullPath, exists, isAbsolute, readBytes, readText, readValueMap,
// readValueVector) may be called from any thread; everything that changes the search paths, the
// caches' settings or files on disk is engine-thread only.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

class FileSystem {
public:
    // Process lifetime: never destroyed.
    static FileSystem& shared();

    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;

    // A relative directory is taken from the working directory. resourceRoot() ends with "/".
    void setResourceRoot(const std::string& dir);
    std::string resourceRoot() const;

    // "" is the root itself; relative entries are below the root. Order matters; duplicates stay.
    void setSearchPaths(std::vector<std::string> paths);
    void addSearchPath(const std::string& path, bool front = false);
    std::vector<std::string> searchPaths() const;
    // Changes whenever the search paths or the root change and with every write or removal, so a
    // cache of what files held can tell that it may be stale.
    uint64_t generation() const;

    // Absolute names come back as they are. Otherwise the first search path holding the name gives
    // root/path/name, and a name found nowhere comes back unchanged.
    //
    // Names stay inside the folders the game reads: a relative name whose ".." segments climb above
    // the folder it is looked up in, or an absolute name outside the resource root, the search
    // paths, the writable directory and the readable directories below, is refused: logged once
    // ("file name outside the game's folders: <name>"), found nowhere, and its full path is empty,
    // so that nothing opens it. "ini/../images/a.png" stays inside and is looked up as usual.
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const;
    // exists() for a file that may well be absent (a save that a new player has not made yet): an
    // absence gives no notice and is not counted as missing.
    bool probe(const std::string& name) const;
    static bool isAbsolute(const std::string& path);
    // Absolute names below the directory are read as given, like those below the resource root: for
    // files that the host's options name. Engine thread only.
    void addReadableDirectory(const std::string& dir);
    // While on, a lookup or read that finds nothing logs "file not found: <name>".
    void setMissingFileNotice(bool on);

    // The files that a lookup or read found nowhere while the notice was on, or could not read, and
    // those a loader found but could not use (noteUnusable, with the parser's complaint logged by the
    // loader): each name counts once. The host's summary line gives the count.
    void noteUnusable(const std::string& name) const;
    size_t missingCount() const;

    // Empty when missing or unreadable.
    std::vector<uint8_t> readBytes(const std::string& name) const;
    std::string readText(const std::string& name) const;
    // The whole file into out; false when it is missing, refused or cannot be read (a directory, no
    // permission, an I/O error), logged as the other reads log. out is empty then.
    bool readText(const std::string& name, std::string& out) const;
    // Keeps the contents of files read, by full path, until a write or removal of that path.
    void setReadCache(bool on);

    // Relative paths are below the writable directory. The old file is replaced whole or not at all.
    bool writeText(const std::string& path, const std::string& text);
    bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);
    bool removeFile(const std::string& path);
    // Moves the file (or directory) to the new name, replacing a file of that name; relative paths
    // are below the writable directory. Needs no permission to read the file. Logged and false on
    // failure.
    bool renameFile(const std::string& from, const std::string& to);
    // Creates missing parents too; true when the directory exists afterwards.
    bool createDirectory(const std::string& path);
    // Ends with "/". By default $XDG_DATA_HOME/tdgame/ or ~/.local/share/tdgame/; created when first
    // asked for.
    std::string writableDirectory();
    void setWritableDirectory(const std::string& dir);

    // Property lists; an empty result when missing or malformed.
    ValueMap readValueMap(const std::string& name) const;
    ValueVector readValueVector(const std::string& name) const;

    // Back to the defaults: the working directory as root, search paths {""}, the default writable
    // directory, no readable directories, empty caches, read cache off, missing-file notice on, no
    // file counted as missing.
    void reset();

private:
    FileSystem();

    std::string resolve(const std::string& name, bool& found) const;
    // True when an absolute name lies inside a folder the game reads. Under the lock.
    bool insideReadFolders(const std::string& name) const;
    void refuse(const std::string& name) const;
    bool readResolved(const std::string& name, std::string& out, std::string& path) const;
    bool writeFile(const std::string& path, const char* data, size_t size);
    std::string writablePath(const std::string& path);
    void rebuildSearchDirs();
    void dropReadCacheEntry(const std::string& fullPath);
    // The notice for a name found nowhere; also counts it as missing while the notice is on.
    void notice(const std::string& name) const;

    mutable std::shared_mutex mutex_;
    std::string root_;
    std::vector<std::string> searchPaths_;
    // The search paths as directories ending with "/", in order.
    std::vector<std::string> searchDirs_;
    // The root, the search directories and the readable directories, normalised, ending with "/":
    // where absolute names may point.
    std::vector<std::string> readFolders_;
    std::vector<std::string> readableDirs_;
    // Refused names already logged; a bounded set.
    mutable std::unordered_set<std::string> refused_;
    // Found names only: a missing file may appear later (a write), so misses are looked up again.
    mutable std::unordered_map<std::string, std::string> pathCache_;
    // Bumped whenever the search paths or the root change, so a lookup that raced with the change
    // does not cache a stale result.
    uint64_t pathGeneration_ = 0;
    bool readCacheOn_ = false;
    mutable std::unordered_map<std::string, std::string> readCache_;
    // Bumped by every write and removal, for the same reason.
    uint64_t readGeneration_ = 0;
    // Bumped with each of the two above.
    std::atomic<uint64_t> generation_{0};
    std::string writable_;
    bool writableReady_ = false;
    std::atomic<bool> notice_{true};
    mutable std::mutex missingMutex_;
    mutable std::set<std::string> missing_;
};

}  // namespace engine
