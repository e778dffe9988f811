/*
 * Turns file names into full paths and reads, writes, removes and renames files by them. A
 * relative name is tried in each search directory in order, while an absolute one must lie in a
 * readable folder or the writable directory; reads go through resolve(), writes through
 * writablePath(). mutex_ guards the folder lists and both caches, and is free while file contents
 * are read or written. Generation counters keep a lookup that overlaps a change of folders, or a
 * read that overlaps a write, from caching its old result. Writes, removals, renames and folder
 * settings assert the engine thread; lookups and reads do not.
 */
#include "engine/files/FileSystem.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/base/Thread.h"
#include "engine/files/Plist.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

// An empty name becomes "/", the root of the disk, so a caller that means the working directory
// must handle empty first.
std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

// Relative directories are taken from the working directory, so later chdir calls do not move them.
std::string absoluteDir(const std::string& dir) {
    if (!dir.empty() && dir.front() == '/') return withSlash(dir);
    std::error_code ec;
    fs::path cwd = fs::current_path(ec);
    if (ec) return withSlash(dir.empty() ? "." : dir);
    // With /srv/game as working directory, "" gives "/srv/game/" and "res/../data" gives
    // "/srv/game/data/".
    return withSlash((dir.empty() ? cwd : cwd / dir).lexically_normal().string());
}

// The error_code form: the throwing one would let an unreadable parent escape as an exception.
bool isDirectory(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// stat follows symbolic links and accepts directories, so a directory counts as found and only
// fails later, when it is read.
bool onDisk(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Works on the text alone, without following links: "/g/./a" and "/g/b/../a" share the key "/g/a".
// Storing and dropping must both use it to meet at the same entry.
std::string cacheKey(const std::string& path) { return fs::path(path).lexically_normal().string(); }

// The lexical form of an absolute directory, ending with "/": "a/./b/../c" is "a/c/".
std::string normalDir(const std::string& dir) { return withSlash(fs::path(dir).lexically_normal().string()); }

// False when the relative name's ".." segments climb above the folder it is looked up in.
bool staysInside(const std::string& name) {
    int depth = 0;
    size_t begin = 0;
    // The <= admits a last pass for the empty segment after a trailing slash, which changes
    // nothing. "a/../b" runs through depths 1, 0, 1 and passes; "a/../../b" reaches -1 and fails
    // at once, whatever follows.
    while (begin <= name.size()) {
        size_t end = name.find('/', begin);
        if (end == std::string::npos) end = name.size();
        const std::string_view segment(name.data() + begin, end - begin);
        if (segment == "..") {
            if (--depth < 0) return false;
        } else if (!segment.empty() && segment != ".") {
            ++depth;
        }
        begin = end + 1;
    }
    return true;
}

// dir must end with "/", so that "/game/" does not match "/gamedata/x". The second test admits the
// folder itself written without its slash, "/game".
bool below(const std::string& normalName, const std::string& dir) {
    return normalName.compare(0, dir.size(), dir) == 0 || normalName + "/" == dir;
}

// resolve gives an empty path for a refused name, which has been logged already.
bool wasRefused(const std::string& name, const std::string& path) { return path.empty() && !name.empty(); }

// Refused names are logged once each; past this many the set starts again.
constexpr size_t kRememberedRefusals = 256;

std::string defaultWritableDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The base-directory rules say a relative XDG_DATA_HOME is to be ignored.
    if (xdg && xdg[0] == '/') return withSlash(xdg) + "tdgame/";
    const char* home = std::getenv("HOME");
    std::string base = home && home[0] ? home : "";
    // An unset or empty HOME falls back to the user database, then to a hidden folder in the
    // working directory.
    if (base.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) base = pw->pw_dir;
    }
    if (base.empty()) return absoluteDir("") + ".tdgame/";
    return withSlash(base) + ".local/share/tdgame/";
}

void warn(const std::string& line) { Log::write(LogLevel::Warn, "engine", line); }

// On failure err holds the errno value. A failed open leaves out untouched, while a failed read
// empties it, so no partial contents come back.
bool readWholeFile(const std::string& path, std::string& out, int& err) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        err = errno;
        return false;
    }
    out.clear();
    char buf[65536];
    for (;;) {
        // A read may return fewer bytes than asked for, so only 0 means the end; a call
        // interrupted by a signal is repeated.
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            out.append(buf, static_cast<size_t>(n));
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            err = errno;
            ::close(fd);
            out.clear();
            return false;
        }
    }
    ::close(fd);
    return true;
}

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A write may take only part of the data: with 10 bytes left and 4 written, the next call
        // starts 4 bytes on and offers 6.
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

FileSystem& FileSystem::shared() {
    // Allocated once and not deleted, so the instance stays usable while other static objects are
    // destroyed at exit.
    static auto* instance = new FileSystem;
    return *instance;
}

FileSystem::FileSystem() {
    root_ = absoluteDir("");
    // The single empty path stands for the resource root itself; with an empty list no relative
    // name could be found.
    searchPaths_ = {""};
    rebuildSearchDirs();
}

void FileSystem::reset() {
    ENGINE_ASSERT_THREAD();
    std::unique_lock lock(mutex_);
    root_ = absoluteDir("");
    searchPaths_ = {""};
    readableDirs_.clear();
    // Has to follow the assignments above, because the derived folders are built from them;
    // earlier, it would carry the old readable directories over.
    rebuildSearchDirs();
    refused_.clear();
    readCacheOn_ = false;
    readCache_.clear();
    ++readGeneration_;
    generation_.fetch_add(1, std::memory_order_release);
    writable_.clear();
    writableReady_ = false;
    notice_ = true;
    // Taken while mutex_ is held, so code that holds missingMutex_ must not wait for mutex_, or
    // the two could deadlock.
    std::lock_guard missingLock(missingMutex_);
    missing_.clear();
}

// Outside the constructor, callers hold mutex_ exclusively. It must run after each change to the
// root, the search paths or the readable directories.
void FileSystem::rebuildSearchDirs() {
    searchDirs_.clear();
    for (const std::string& sp : searchPaths_) {
        // With root "/game/", the paths "", "hd" and "/mods" become "/game/", "/game/hd/" and
        // "/mods/".
        searchDirs_.push_back(isAbsolute(sp) ? withSlash(sp) : sp.empty() ? root_ : withSlash(root_ + sp));
    }
    readFolders_.clear();
    readFolders_.push_back(normalDir(root_));
    for (const std::string& dir : searchDirs_) readFolders_.push_back(normalDir(dir));
    for (const std::string& dir : readableDirs_) readFolders_.push_back(dir);
    // Changed folders can make a cached name resolve elsewhere, so all entries go. The new
    // generation stops a resolve() that copied the old directories from adding its result
    // afterwards.
    pathCache_.clear();
    ++pathGeneration_;
    generation_.fetch_add(1, std::memory_order_release);
}

void FileSystem::setResourceRoot(const std::string& dir) {
    ENGINE_ASSERT_THREAD();
    std::unique_lock lock(mutex_);
    root_ = absoluteDir(dir);
    rebuildSearchDirs();
}

std::string FileSystem::resourceRoot() const {
    std::shared_lock lock(mutex_);
    return root_;
}

void FileSystem::setSearchPaths(std::vector<std::string> paths) {
    ENGINE_ASSERT_THREAD();
    std::unique_lock lock(mutex_);
    searchPaths_ = std::move(paths);
    rebuildSearchDirs();
}

void FileSystem::addSearchPath(const std::string& path, bool front) {
    ENGINE_ASSERT_THREAD();
    std::unique_lock lock(mutex_);
    // The position sets precedence, as resolve() takes the first directory that holds the file.
    searchPaths_.insert(front ? searchPaths_.begin() : searchPaths_.end(), path);
    rebuildSearchDirs();
}

std::vector<std::string> FileSystem::searchPaths() const {
    std::shared_lock lock(mutex_);
    return searchPaths_;
}

uint64_t FileSystem::generation() const {
    // Counts every change of either, without the lock.
    return generation_.load(std::memory_order_acquire);
}

bool FileSystem::isAbsolute(const std::string& path) { return !path.empty() && path.front() == '/'; }

void FileSystem::addReadableDirectory(const std::string& dir) {
    ENGINE_ASSERT_THREAD();
    std::unique_lock lock(mutex_);
    // absoluteDir() leaves dots in an absolute path as they are, so normalDir() is needed for the
    // prefix test in below() to match.
    readableDirs_.push_back(normalDir(absoluteDir(dir)));
    rebuildSearchDirs();
}

// Expects mutex_ to be held, shared being enough. For that reason it cannot call
// writableDirectory(), which locks mutex_ itself and creates the folder.
bool FileSystem::insideReadFolders(const std::string& name) const {
    // Most absolute names are full paths this file system made: already normal, nothing to build.
    const bool plain = name.find("/.") == std::string::npos && name.find("//") == std::string::npos;
    const std::string normal = plain ? name : fs::path(name).lexically_normal().string();
    for (const std::string& dir : readFolders_)
        if (below(normal, dir)) return true;
    // The writable directory is made on first use; until then it is the one that use would make.
    return below(normal, normalDir(writable_.empty() ? defaultWritableDirectory() : writable_));
}

// Must be called without mutex_: a caller still holding its shared lock would block on the
// exclusive one taken here.
void FileSystem::refuse(const std::string& name) const {
    {
        std::unique_lock lock(mutex_);
        if (refused_.size() >= kRememberedRefusals) refused_.clear();
        if (!refused_.insert(name).second) return;
    }
    warn("file name outside the game's folders: " + name);
    noteUnusable(name);
}

void FileSystem::setMissingFileNotice(bool on) { notice_ = on; }

// With the notice off the name is not recorded either, so missingCount() does not grow.
void FileSystem::notice(const std::string& name) const {
    if (!notice_) return;
    warn("file not found: " + name);
    noteUnusable(name);
}

void FileSystem::noteUnusable(const std::string& name) const {
    std::lock_guard lock(missingMutex_);
    missing_.insert(name);
}

size_t FileSystem::missingCount() const {
    std::lock_guard lock(missingMutex_);
    return missing_.size();
}

// Returns the full path when found, the name unchanged when not, and an empty string when the name
// is refused; wasRefused() relies on that difference.
std::string FileSystem::resolve(const std::string& name, bool& found) const {
    found = false;
    if (name.empty()) return name;
    if (isAbsolute(name)) {
        bool inside;
        {
            std::shared_lock lock(mutex_);
            inside = insideReadFolders(name);
        }
        if (!inside) {
            refuse(name);
            return std::string();
        }
        found = onDisk(name);
        return name;
    }
    if (!staysInside(name)) {
        refuse(name);
        return std::string();
    }
    std::vector<std::string> dirs;
    uint64_t generation;
    {
        std::shared_lock lock(mutex_);
        // A hit skips the disk, so removeFile() and renameFile() have to erase the entries of the
        // files they touch.
        if (auto it = pathCache_.find(name); it != pathCache_.end()) {
            found = true;
            return it->second;
        }
        // Copied so that the slow stat calls run without the lock; the generation shows later
        // whether the copy is still current.
        dirs = searchDirs_;
        generation = pathGeneration_;
    }
    for (const std::string& dir : dirs) {
        std::string candidate = dir + name;
        if (!onDisk(candidate)) continue;
        std::unique_lock lock(mutex_);
        if (generation == pathGeneration_) pathCache_.emplace(name, candidate);
        found = true;
        return candidate;
    }
    // A miss is not cached, so a file created later is found by the next call.
    return name;
}

std::string FileSystem::fullPath(const std::string& name) const {
    bool found;
    std::string path = resolve(name, found);
    if (!found && !wasRefused(name, path)) notice(name);
    return path;
}

bool FileSystem::exists(const std::string& name) const {
    bool found;
    const std::string path = resolve(name, found);
    if (!found && !wasRefused(name, path)) notice(name);
    return found;
}

// Unlike exists(), gives no notice of a missing file, yet resolve() still logs a refused name.
bool FileSystem::probe(const std::string& name) const {
    bool found;
    resolve(name, found);
    return found;
}

// path receives what resolve() returned, even on failure. out may keep its old contents when the
// result is false, so callers pass an empty string or clear it.
bool FileSystem::readResolved(const std::string& name, std::string& out, std::string& path) const {
    bool found;
    path = resolve(name, found);
    if (!found) {
        if (!wasRefused(name, path)) notice(name);
        return false;
    }
    std::string key = cacheKey(path);
    uint64_t generation;
    bool caching;
    {
        std::shared_lock lock(mutex_);
        caching = readCacheOn_;
        // Taken before the file is opened, so that a write finishing during the read is noticed at
        // the end.
        generation = readGeneration_;
        if (caching) {
            if (auto it = readCache_.find(key); it != readCache_.end()) {
                out = it->second;
                return true;
            }
        }
    }
    int err = 0;
    if (!readWholeFile(path, out, err)) {
        // Raced with a removal: the file is as missing as if it had never been there.
        if (err == ENOENT) {
            notice(name);
        } else {
            warn("cannot read file " + path + ": " + std::strerror(err));
            noteUnusable(path);
        }
        return false;
    }
    if (caching) {
        std::unique_lock lock(mutex_);
        // The lock was free during the read. If it began at generation 5 and a write has since
        // made it 6, the text goes to the caller but not into the cache.
        if (readCacheOn_ && generation == readGeneration_) readCache_.emplace(key, out);
    }
    return true;
}

// A missing file and an empty one both give an empty vector; the readText() that returns bool
// tells them apart.
std::vector<uint8_t> FileSystem::readBytes(const std::string& name) const {
    std::string data, path;
    if (!readResolved(name, data, path)) return {};
    return std::vector<uint8_t>(data.begin(), data.end());
}

std::string FileSystem::readText(const std::string& name) const {
    std::string data, path;
    readResolved(name, data, path);
    return data;
}

bool FileSystem::readText(const std::string& name, std::string& out) const {
    std::string path;
    if (readResolved(name, out, path)) return true;
    out.clear();
    return false;
}

void FileSystem::setReadCache(bool on) {
    ENGINE_ASSERT_THREAD();
    std::unique_lock lock(mutex_);
    readCacheOn_ = on;
    // The new generation also covers a read in progress: it cannot store its text even if the
    // cache is switched on again before it ends.
    if (!on) {
        readCache_.clear();
        ++readGeneration_;
        generation_.fetch_add(1, std::memory_order_release);
    }
}

// Takes mutex_ itself, so callers must not hold it. The generation advances even when no entry was
// erased, because a read of the old contents may still be under way.
void FileSystem::dropReadCacheEntry(const std::string& fullPath) {
    std::unique_lock lock(mutex_);
    readCache_.erase(cacheKey(fullPath));
    ++readGeneration_;
    generation_.fetch_add(1, std::memory_order_release);
}

std::string FileSystem::writablePath(const std::string& path) {
    return isAbsolute(path) ? path : writableDirectory() + path;
}

bool FileSystem::writeText(const std::string& path, const std::string& text) {
    return writeFile(path, text.data(), text.size());
}

bool FileSystem::writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    return writeFile(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// The new contents go to "path.tmp" beside the target and are synced before the rename, so a crash
// or a full disk at any point leaves either the old file or the new one, never a torn mix.
bool FileSystem::writeFile(const std::string& path, const char* data, size_t size) {
    ENGINE_ASSERT_THREAD();
    if (path.empty()) {
        warn("cannot write a file without a name");
        return false;
    }
    const std::string full = writablePath(path);
    const std::string tmp = full + ".tmp";
    const char* step = nullptr;
    int err = 0;
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        step = "create";
        err = errno;
    } else {
        if (!writeAll(fd, data, size)) {
            step = "write";
        } else if (::fsync(fd) != 0) {
            step = "sync";
        }
        // The first failing step is the one reported: its errno is taken before close can change
        // it, and a close error after it is ignored.
        if (step) err = errno;
        if (::close(fd) != 0 && !step) {
            step = "close";
            err = errno;
        }
        if (!step && ::rename(tmp.c_str(), full.c_str()) != 0) {
            step = "rename";
            err = errno;
        }
        if (step) ::unlink(tmp.c_str());
    }
    if (step) {
        warn("cannot write " + full + ": " + step + " failed (" + std::strerror(err) + ")");
        return false;
    }
    // Makes the rename itself durable; the data is already safe, so a failure here changes nothing.
    std::string dir = fs::path(full).parent_path().string();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    // Has to follow the rename: dropped earlier, the entry could be filled again from the old
    // file.
    dropReadCacheEntry(full);
    return true;
}

bool FileSystem::removeFile(const std::string& path) {
    ENGINE_ASSERT_THREAD();
    // Nothing to remove is worth the notice, but it is no file the run missed.
    if (path.empty()) {
        if (notice_) warn("file not found: ");
        return false;
    }
    const std::string full = writablePath(path);
    if (::unlink(full.c_str()) != 0) {
        int err = errno;
        if (err == ENOENT) {
            if (notice_) warn("file not found: " + path);
        } else {
            warn("cannot remove " + full + ": " + std::strerror(err));
        }
        return false;
    }
    dropReadCacheEntry(full);
    // Locked only now, since dropReadCacheEntry() above takes the same mutex.
    std::unique_lock lock(mutex_);
    // Compares values because several names can lead to one file: with search paths "" and "hd",
    // both "hd/a.png" and "a.png" may be cached as "/game/hd/a.png".
    std::erase_if(pathCache_, [&](const auto& entry) { return entry.second == full; });
    return true;
}

bool FileSystem::renameFile(const std::string& from, const std::string& to) {
    ENGINE_ASSERT_THREAD();
    if (from.empty() || to.empty()) {
        warn("cannot rename a file without a name");
        return false;
    }
    const std::string source = writablePath(from);
    const std::string target = writablePath(to);
    if (::rename(source.c_str(), target.c_str()) != 0) {
        warn("cannot rename " + source + " to " + target + ": " + std::strerror(errno));
        return false;
    }
    // Both entries go: the source no longer exists, and the target, which rename replaces if
    // present, has new contents.
    dropReadCacheEntry(source);
    dropReadCacheEntry(target);
    std::unique_lock lock(mutex_);
    std::erase_if(pathCache_, [&](const auto& entry) { return entry.second == source || entry.second == target; });
    return true;
}

bool FileSystem::createDirectory(const std::string& path) {
    ENGINE_ASSERT_THREAD();
    const std::string full = path.empty() ? writableDirectory() : writablePath(path);
    std::error_code ec;
    fs::create_directories(full, ec);
    // create_directories returns false for a directory that already existed, so success is judged
    // by looking at the disk instead.
    if (isDirectory(full)) return true;
    warn("cannot create directory " + full + ": " + (ec ? ec.message() : "a file of that name exists"));
    return false;
}

std::string FileSystem::writableDirectory() {
    std::string dir;
    std::error_code ec;
    {
        std::unique_lock lock(mutex_);
        if (writable_.empty()) writable_ = defaultWritableDirectory();
        // Later calls return here without touching the disk, until setWritableDirectory() or
        // reset() clears the flag.
        if (writableReady_) return writable_;
        // Tried once: a directory that cannot be made is reported once, and writes report their own
        // failures.
        writableReady_ = true;
        dir = writable_;
        fs::create_directories(dir, ec);
    }
    if (!isDirectory(dir)) {
        warn("cannot create the writable directory " + dir + ": " +
             (ec ? ec.message() : "a file of that name exists"));
    }
    return dir;
}

void FileSystem::setWritableDirectory(const std::string& dir) {
    ENGINE_ASSERT_THREAD();
    std::unique_lock lock(mutex_);
    writable_ = dir.empty() ? std::string() : absoluteDir(dir);
    // Leaves creating the folder to the next writableDirectory() call; an empty dir brings the
    // default location back.
    writableReady_ = false;
}

ValueMap FileSystem::readValueMap(const std::string& name) const {
    std::string text, path;
    // A file that cannot be read gives an empty map, and the parser is not called.
    if (!readResolved(name, text, path)) return {};
    return plist::parseMap(text, path);
}

ValueVector FileSystem::readValueVector(const std::string& name) const {
    std::string text, path;
    if (!readResolved(name, text, path)) return {};
    return plist::parseVector(text, path);
}

}  // namespace engine
