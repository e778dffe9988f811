/*
 * Runs the shared FileSystem against real temporary directories and checks both its answers and
 * its log lines. Tests write files straight to disk, look them up through search paths, and
 * compare results with what LogCapture collected. Resolved paths and, when switched on, file
 * contents are cached, so several tests change the disk directly to see when an old answer stands
 * and when it is dropped. Because the object is one shared instance, the fixture resets it before
 * and after each test. Writes are also made to fail at different steps, and the last test runs
 * lookups on four threads while the settings change.
 */
#include "engine/files/FileSystem.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/files/TempDirectory.h"
#include "engine/testkit/LogCapture.h"
#include "engine/testkit/TempDir.h"

namespace {

using engine::FileSystem;
using engine::testkit::LogCapture;
using engine::testkit::TempDir;
namespace stdfs = std::filesystem;

// The directories are members, so they still exist when TearDown resets the file system and are
// destroyed after it.
class FileSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs.reset();
        // Sends relative writes to a scratch folder. Without it they would go to the default
        // directory, which is taken from the user's environment.
        fs.setWritableDirectory(writable.path());
    }
    void TearDown() override { fs.reset(); }

    FileSystem& fs = FileSystem::shared();
    TempDir root;
    TempDir writable;
};

// Reads the disk directly, past the lookup and caches under test, and in binary so no byte is
// translated. A file that can't be opened yields an empty string.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// --- search-path resolution ------------------------------------------------------------------

struct ResolveCase {
    const char* label;
    std::vector<std::string> paths;  // "@other/" stands for a second, absolute directory
    std::string name;
    std::string expected;  // below the root; "@other/..." in the other directory; "=" unchanged
    // Also decides the log check: with the notice on, a name that isn't found must produce two
    // lines, otherwise none.
    bool found;
};

TEST_F(FileSystemTest, SearchPathResolutionTable) {
    TempDir other;
    // a.txt exists in the root and in res, b.txt in res and in hd, so the order of the search
    // paths alone decides which one is returned.
    root.write("a.txt", "root a");
    root.write("res/a.txt", "res a");
    root.write("res/b.txt", "res b");
    root.write("hd/b.txt", "hd b");
    root.write("res/sub/d.txt", "d");
    other.write("c.txt", "c");
    const std::string absMissing = other.path() + "/nothing.txt";
    const std::string absPresent = other.path() + "/c.txt";

    const ResolveCase cases[] = {
        {"root entry", {""}, "a.txt", "a.txt", true},
        {"first path wins", {"res", ""}, "a.txt", "res/a.txt", true},
        {"root before res", {"", "res"}, "a.txt", "a.txt", true},
        {"hd before res", {"hd", "res"}, "b.txt", "hd/b.txt", true},
        {"res before hd", {"res", "hd"}, "b.txt", "res/b.txt", true},
        {"skips paths without the file", {"hd", "res"}, "a.txt", "res/a.txt", true},
        {"trailing slash", {"res/"}, "a.txt", "res/a.txt", true},
        {"duplicates", {"hd", "hd", "res"}, "a.txt", "res/a.txt", true},
        {"name with folders", {"hd", "res"}, "sub/d.txt", "res/sub/d.txt", true},
        {"absolute search path", {"res", "@other/"}, "c.txt", "@other/c.txt", true},
        {"absolute name", {"res", "@other/"}, absPresent, "=", true},
        {"absolute missing name", {"res", "@other/"}, absMissing, "=", false},
        {"missing name", {"", "res", "hd"}, "missing.txt", "=", false},
        {"found only outside the paths", {"hd"}, "a.txt", "=", false},
        {"no search paths", {}, "a.txt", "=", false},
    };

    fs.setResourceRoot(root.path());
    // The whole table runs twice. Switching the notice off may change the log but neither the
    // paths nor the found results.
    for (bool noticeOn : {true, false}) {
        fs.setMissingFileNotice(noticeOn);
        for (const ResolveCase& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (noticeOn ? " (notice on)" : " (notice off)"));
            std::vector<std::string> paths;
            for (const std::string& p : c.paths) {
                // rfind at position 0 is a starts-with test, and 7 is the length of "@other/". The
                // bare marker becomes the other directory with a trailing slash.
                paths.push_back(p.rfind("@other/", 0) == 0 ? other.path() + "/" + p.substr(7) : p);
            }
            fs.setSearchPaths(paths);
            // "=" means the name comes back as it was given, "@other/c.txt" lies in the second
            // directory, and the rest lies below the root: "res/a.txt" becomes the root path plus
            // "/res/a.txt".
            std::string expected = c.expected == "="                      ? c.name
                                   : c.expected.rfind("@other/", 0) == 0 ? other.path() + "/" + c.expected.substr(7)
                                                                          : root.path() + "/" + c.expected;
            // A fresh capture for each case, so the counts start from zero.
            LogCapture log;
            EXPECT_EQ(fs.fullPath(c.name), expected);
            EXPECT_EQ(fs.exists(c.name), c.found);
            int notices = log.count("file not found: " + c.name);
            EXPECT_EQ(notices, !c.found && noticeOn ? 2 : 0);  // one from fullPath, one from exists
            // No other message may appear, so the total must equal the notices counted.
            EXPECT_EQ(static_cast<int>(log.lines().size()), notices);
        }
    }
}

TEST_F(FileSystemTest, ResolvedPathsStayCachedUntilThePathsOrTheRootChange) {
    root.write("res/b.txt", "res");
    root.write("hd/b.txt", "hd");
    fs.setResourceRoot(root.path());
    fs.setSearchPaths({"res", "hd"});
    ASSERT_EQ(fs.fullPath("b.txt"), root.path() + "/res/b.txt");

    // Removed behind the file system's back: the cached answer stands until the paths change.
    stdfs::remove(root.path() + "/res/b.txt");
    EXPECT_EQ(fs.fullPath("b.txt"), root.path() + "/res/b.txt");
    // The list is the same as before, yet setting it drops the cached answers. The new search
    // passes res, where the file is gone, and finds hd.
    fs.setSearchPaths({"res", "hd"});
    EXPECT_EQ(fs.fullPath("b.txt"), root.path() + "/hd/b.txt");

    root.write("res/b.txt", "res again");
    // Recreating the file on its own would leave the cached hd answer in place; adding a search
    // path is what forces the new lookup.
    fs.addSearchPath("res", true);
    EXPECT_EQ(fs.fullPath("b.txt"), root.path() + "/res/b.txt");

    TempDir root2;
    root2.write("res/b.txt", "other root");
    // Cached answers are full paths below the old root, so they have to go. The search paths
    // themselves stay, and res is searched in the new root.
    fs.setResourceRoot(root2.path());
    EXPECT_EQ(fs.fullPath("b.txt"), root2.path() + "/res/b.txt");
    EXPECT_EQ(fs.readText("b.txt"), "other root");
}

TEST_F(FileSystemTest, MissingFilesReadEmptyWithOneNoticeEach) {
    fs.setResourceRoot(root.path());
    {
        // The block ends this capture before the quiet one below starts.
        LogCapture log;
        EXPECT_EQ(fs.readText("nope.txt"), "");
        EXPECT_TRUE(fs.readBytes("nope.bin").empty());
        EXPECT_TRUE(fs.readValueMap("nope.plist").empty());
        EXPECT_TRUE(fs.readValueVector("nope-list.plist").empty());
        // Whole lines in order: each read reports its name once, with no second notice from the
        // lookup inside it.
        EXPECT_EQ(log.lines(), (std::vector<std::string>{"file not found: nope.txt", "file not found: nope.bin",
                                                         "file not found: nope.plist",
                                                         "file not found: nope-list.plist"}));
    }
    fs.setMissingFileNotice(false);
    LogCapture quiet;
    EXPECT_EQ(fs.readText("nope.txt"), "");
    EXPECT_TRUE(quiet.lines().empty());
}

// The run's count of missing files: each name once, whether a lookup, a read or a loader found it
// unusable; a probe for a file that may well be absent neither logs nor counts, and neither does a
// lookup while the notice is off.
TEST_F(FileSystemTest, MissingFilesAreCountedOnceEachAndProbesAreQuiet) {
    root.write("there.txt", "x");
    fs.setResourceRoot(root.path());
    LogCapture log;
    EXPECT_TRUE(fs.probe("there.txt"));
    // Same answer as exists would give, but without a log line or a count, which suits files such
    // as saves that may not be there yet.
    EXPECT_FALSE(fs.probe("save.xml"));
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(fs.missingCount(), 0u);

    EXPECT_FALSE(fs.exists("nope.png"));
    EXPECT_EQ(fs.fullPath("nope.png"), "nope.png");
    EXPECT_EQ(fs.readText("nope.png"), "");
    EXPECT_EQ(fs.missingCount(), 1u) << "one name, asked for three times";
    // This file exists but is reported as unusable by its full path. Two reports of the same path
    // add one, taking the count from 1 to 2.
    fs.noteUnusable(fs.fullPath("there.txt"));
    fs.noteUnusable(fs.fullPath("there.txt"));
    EXPECT_EQ(fs.missingCount(), 2u);
    EXPECT_FALSE(fs.removeFile("never-written.xml"));
    EXPECT_EQ(fs.missingCount(), 2u) << "nothing to remove is no file the run missed";

    // With the notice off a miss isn't counted either, so the total stays at 2 until reset clears
    // it.
    fs.setMissingFileNotice(false);
    EXPECT_FALSE(fs.exists("quiet.png"));
    EXPECT_EQ(fs.missingCount(), 2u);
    fs.reset();
    EXPECT_EQ(fs.missingCount(), 0u);
}

// Scratch folders of the test kit, the benchmarks and the fuzz targets go where TMPDIR says.
TEST_F(FileSystemTest, TemporaryFoldersHonourTmpdir) {
    const char* before = std::getenv("TMPDIR");
    // Copied because the setenv calls below may invalidate the pointer from getenv. From here on
    // that pointer is used only to tell unset from set.
    const std::string saved = before ? before : "";
    const std::string withSlash = root.path() + "/";
    struct Row {
        const char* label;
        const char* value;  // nullptr: unset
        std::string base;
    } rows[] = {
        {"TMPDIR set", root.path().c_str(), root.path()},
        {"TMPDIR with a trailing slash", withSlash.c_str(), root.path()},
        {"TMPDIR empty", "", "/tmp"},
        {"TMPDIR unset", nullptr, "/tmp"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        if (row.value) setenv("TMPDIR", row.value, 1);
        else unsetenv("TMPDIR");
        const std::string made = engine::makeTempDirectory("tdg-probe-");
        // Compares the beginning alone; the rest of the name is up to makeTempDirectory.
        EXPECT_EQ(made.rfind(row.base + "/tdg-probe-", 0), 0u) << made;
        EXPECT_TRUE(stdfs::is_directory(made));
        stdfs::remove(made);
        {
            TempDir dir;
            EXPECT_EQ(dir.path().rfind(row.base + "/tdg-test-", 0), 0u) << dir.path();
        }
    }
    // The environment belongs to the whole process and later tests make temporary folders too. A
    // variable that was unset is unset again, not left empty.
    if (before) setenv("TMPDIR", saved.c_str(), 1);
    else unsetenv("TMPDIR");
}

TEST_F(FileSystemTest, AnUnreadablePathLogsItsReason) {
    root.write("folder/inside.txt", "x");
    fs.setResourceRoot(root.path());
    LogCapture log;
    // The name resolves, because the folder exists, and the failure comes when it is read. That is
    // why the log has a reason and a full path instead of "file not found".
    EXPECT_EQ(fs.readText("folder"), "");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains("cannot read file " + root.path() + "/folder"));
    // The checked read tells a failure from an empty file.
    root.write("empty.txt", "");
    // Starts with old text to show that a failed read clears the output and doesn't leave the
    // previous contents behind.
    std::string out = "old";
    EXPECT_FALSE(fs.readText("folder", out));
    EXPECT_EQ(out, "");
    // Both this read and the failed one leave an empty string, so the return value is what tells
    // them apart.
    EXPECT_TRUE(fs.readText("empty.txt", out));
    EXPECT_FALSE(fs.readText("missing.txt", out));
}

// Data files name other files; whatever they say, nothing outside the root, the search paths, the
// writable directory and the readable directories is opened.
TEST_F(FileSystemTest, NamesThatLeaveTheGameFoldersAreRefused) {
    TempDir other;  // beside the root in /tmp, so a climbing name really reaches it
    other.write("secret.txt", "secret");
    // The last path component is enough to climb from the root into its sibling, as in
    // "../name/secret.txt".
    const std::string otherName = stdfs::path(other.path()).filename().string();
    root.write("images/a.png", "image");
    root.write("ini/a.xml", "ini");
    const std::string save = writable.path() + "/save.xml";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // first read.
    std::ofstream(save) << "save";
    fs.setResourceRoot(root.path());
    fs.setSearchPaths({"ini", ""});

    struct Case {
        std::string name;
        std::string contents;  // "" for refused
    };
    const Case cases[] = {
        {"ini/../images/a.png", "image"},
        {"./images/./a.png", "image"},
        {"../ini/a.xml", ""},  // above the folder it is looked up in, though the root holds it
        {root.path() + "/images/a.png", "image"},
        {root.path() + "/ini/../images/a.png", "image"},
        {save, "save"},
        {"../" + otherName + "/secret.txt", ""},
        {"images/../../" + otherName + "/secret.txt", ""},
        {"a/../../../" + otherName + "/secret.txt", ""},
        {other.path() + "/secret.txt", ""},
        {root.path() + "/../" + otherName + "/secret.txt", ""},
        {"/etc/hostname", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log;
        // No allowed file in the table is empty, so empty contents can stand for a refusal.
        const bool inside = !c.contents.empty();
        std::string out = "old";
        EXPECT_EQ(fs.readText(c.name, out), inside);
        EXPECT_EQ(out, c.contents);
        EXPECT_EQ(fs.exists(c.name), inside);
        // A refused name resolves to an empty string, unlike a missing file, whose name comes back
        // unchanged. A caller that opens the result can't reach the refused path by accident.
        EXPECT_EQ(fs.fullPath(c.name).empty(), !inside);
        EXPECT_EQ(fs.readBytes(c.name).size(), c.contents.size());
        // One line for the name, however often it is asked for.
        EXPECT_EQ(log.count("file name outside the game's folders: " + c.name), inside ? 0 : 1);
        EXPECT_EQ(log.lines().size(), inside ? 0u : 1u);
    }

    // A folder that the host names explicitly is read as given.
    fs.addReadableDirectory(other.path());
    EXPECT_EQ(fs.readText(other.path() + "/secret.txt"), "secret");
    EXPECT_TRUE(fs.fullPath("../" + otherName + "/secret.txt").empty()) << "relative names still stay inside";
}

TEST_F(FileSystemTest, BytesRoundTripThroughAWriteAndARead) {
    // Has zero bytes in the middle and at the end, a newline and 0xff, so handling the data as a C
    // string or as text would shorten or change it.
    const std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', 0, 0xff, '\n', 0};
    ASSERT_TRUE(fs.writeBytes("blob.bin", bytes));
    EXPECT_EQ(fs.readBytes(writable.path() + "/blob.bin"), bytes);
}

// --- read cache ---------------------------------------------------------------------------------

TEST_F(FileSystemTest, ReadCacheKeepsContentsUntilTheFileIsWrittenOrRemoved) {
    const std::string path = root.write("save.txt", "one");
    fs.setResourceRoot(root.path());
    fs.setReadCache(true);
    ASSERT_EQ(fs.readText("save.txt"), "one");

    // Written directly to disk, so the file system has no way to notice and keeps serving "one".
    root.write("save.txt", "changed outside");
    EXPECT_EQ(fs.readText("save.txt"), "one");

    // Written by full path but read back by short name: the write has to invalidate the contents
    // for the file, whichever name was used.
    ASSERT_TRUE(fs.writeText(path, "two"));
    EXPECT_EQ(fs.readText("save.txt"), "two");

    ASSERT_TRUE(fs.removeFile(path));
    LogCapture log;
    EXPECT_EQ(fs.readText("save.txt"), "");
    EXPECT_TRUE(log.contains("file not found: save.txt"));

    // Turning the cache off forgets what it held.
    root.write("save.txt", "three");
    // The miss just before was not remembered. The recreated file is found at once, with no change
    // of search paths.
    ASSERT_EQ(fs.readText("save.txt"), "three");
    root.write("save.txt", "four");
    fs.setReadCache(false);
    EXPECT_EQ(fs.readText("save.txt"), "four");
}

// --- writes ---------------------------------------------------------------------------------------

TEST_F(FileSystemTest, WritesReplaceTheFileAndLeaveNoTemporary) {
    const std::string dir = writable.path() + "/";
    // Reported with a slash at the end although it was set without one, so names can be appended
    // directly.
    ASSERT_EQ(fs.writableDirectory(), dir);
    ASSERT_TRUE(fs.writeText("profile.xml", "<old/>"));
    ASSERT_TRUE(fs.writeText("profile.xml", "<new/>"));
    EXPECT_EQ(slurp(dir + "profile.xml"), "<new/>");
    // The new text goes to a ".tmp" file beside the target, which is then renamed over it; after
    // success that name must be gone.
    EXPECT_FALSE(stdfs::exists(dir + "profile.xml.tmp"));

    // Creates both missing levels in one call. Asking again for a directory that already exists,
    // as below, also counts as success.
    ASSERT_TRUE(fs.createDirectory("slots/2"));
    ASSERT_TRUE(fs.writeText("slots/2/state.xml", "s"));
    EXPECT_EQ(fs.readText(dir + "slots/2/state.xml"), "s");
    EXPECT_TRUE(fs.createDirectory("slots/2"));

    LogCapture log;
    EXPECT_FALSE(fs.removeFile("never-written.xml"));
    EXPECT_TRUE(log.contains("file not found: never-written.xml"));
    // The name belongs to a regular file, so the directory can't be made and the failure is logged
    // with its full path.
    EXPECT_FALSE(fs.createDirectory("profile.xml"));
    EXPECT_TRUE(log.contains("cannot create directory " + dir + "profile.xml"));
}

// The obstacles that make a write fail. Between them they hit creating the temporary file, writing
// it and renaming it.
enum class Breakage { TempIsADirectory, TargetIsADirectory, FileSizeLimit, MissingFolder };

struct FailedWriteCase {
    const char* label;
    Breakage breakage;
    const char* step;  // as the log line names it
};

TEST_F(FileSystemTest, AFailedWriteLeavesTheOldFileWhole) {
    const FailedWriteCase cases[] = {
        {"temporary name taken by a directory", Breakage::TempIsADirectory, "create failed"},
        {"target is a non-empty directory", Breakage::TargetIsADirectory, "rename failed"},
        {"file-size limit reached mid-write", Breakage::FileSizeLimit, "write failed"},
        {"folder missing", Breakage::MissingFolder, "create failed"},
    };
    const std::string old = "<player coins=\"120\"/>";
    // 1 << 20 is 1,048,576 bytes, far above the 65,536-byte limit set below, so the write can't
    // finish under it.
    const std::string big(1 << 20, 'x');

    for (const FailedWriteCase& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        std::string writePath = dir.path() + "/save.xml";
        std::string kept = writePath;  // the old contents that must survive
        switch (c.breakage) {
            case Breakage::TempIsADirectory:
                dir.write("save.xml", old);
                // Writing a file below this name turns "save.xml.tmp" into a directory, so the
                // temporary file can't be created.
                dir.write("save.xml.tmp/keep", "k");
                break;
            case Breakage::TargetIsADirectory:
                // A file can't be renamed over a directory. The old contents sit inside it, and
                // kept points there.
                kept = dir.write("save.xml/keep", old);
                break;
            case Breakage::FileSizeLimit:
                dir.write("save.xml", old);
                break;
            case Breakage::MissingFolder:
                kept = dir.write("save.xml", old);
                writePath = dir.path() + "/absent/save.xml";
                break;
        }
        const std::string tmp = writePath + ".tmp";

        // Root ignores permission bits, but not the file-size limit.
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        // By default this signal would end the test process when the limit is hit. Ignored, it
        // lets the write return an error that the code can handle.
        auto oldHandler = signal(SIGXFSZ, SIG_IGN);
        if (c.breakage == Breakage::FileSizeLimit) {
            rlimit small = saved;
            // Lowers the soft limit and leaves the hard one alone, so the process is allowed to
            // raise it again afterwards.
            small.rlim_cur = 64 * 1024;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        LogCapture log;
        bool ok = fs.writeText(writePath, big);
        // Restored before the checks, because the limit and the signal handler apply to the whole
        // process and not just to this write.
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldHandler);

        EXPECT_FALSE(ok);
        EXPECT_EQ(slurp(kept), old);
        // Exactly one line per failure. It is an ASSERT because the message below reads the first
        // line.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("cannot write " + writePath + ": " + c.step)) << log.lines()[0];
        if (c.breakage == Breakage::TempIsADirectory) {
            EXPECT_TRUE(stdfs::exists(tmp + "/keep"));  // not ours to remove
        } else {
            // After a failed write or rename the temporary file must be cleaned up; where create
            // failed there was none to begin with.
            EXPECT_FALSE(stdfs::exists(tmp));
        }
    }
}

// --- writable directory ---------------------------------------------------------------------

TEST_F(FileSystemTest, DefaultWritableDirectoryFollowsXdgThenHome) {
    TempDir home;
    const std::string xdg = home.path() + "/xdg";
    struct Row {
        const char* label;
        const char* xdgValue;  // nullptr: unset
        std::string expected;
    } rows[] = {
        {"XDG_DATA_HOME set", xdg.c_str(), xdg + "/tdgame/"},
        {"XDG_DATA_HOME relative is ignored", "relative/xdg", home.path() + "/.local/share/tdgame/"},
        {"XDG_DATA_HOME unset", nullptr, home.path() + "/.local/share/tdgame/"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        setenv("HOME", home.path().c_str(), 1);
        if (row.xdgValue) {
            setenv("XDG_DATA_HOME", row.xdgValue, 1);
        } else {
            unsetenv("XDG_DATA_HOME");
        }
        // Forgets the directory set by the fixture, so the default is worked out again from this
        // row's environment.
        fs.reset();
        EXPECT_EQ(fs.writableDirectory(), row.expected);
        // Nothing in the test creates this folder, so the file system must have made it, including
        // the levels above it.
        EXPECT_TRUE(stdfs::is_directory(row.expected));
        ASSERT_TRUE(fs.writeText("settings.xml", "ok"));
        EXPECT_EQ(slurp(row.expected + "settings.xml"), "ok");
    }
}

// --- threads ----------------------------------------------------------------------------------------

TEST_F(FileSystemTest, LookupsFromOtherThreadsSurviveSearchPathChanges) {
    root.write("hd/icon.png", "hd");
    root.write("sd/icon.png", "sd");
    fs.setResourceRoot(root.path());
    // Every fourth step empties the search paths, which makes misses normal here; with the notice
    // on they would be logged.
    fs.setMissingFileNotice(false);
    LogCapture log;
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        // The threads use the locals by reference, which holds because they are joined before the
        // function returns.
        readers.emplace_back([&] {
            while (!stop) {
                std::string text = fs.readText("icon.png");
                std::string path = fs.fullPath("icon.png");
                // Each call may land before or after a change, so hd, sd and a miss are all valid,
                // and text and path need not agree. Anything else, such as a half-built path,
                // counts as bad.
                if ((text != "hd" && text != "sd" && !text.empty()) ||
                    (path != "icon.png" && path != root.path() + "/hd/icon.png" &&
                     path != root.path() + "/sd/icon.png")) {
                    ++bad;
                }
            }
        });
    }
    for (int i = 0; i < 2000; ++i) {
        switch (i % 4) {
            case 0: fs.setSearchPaths({"hd", "sd"}); break;
            case 1: fs.setSearchPaths({"sd"}); break;
            // Alternates the read cache: i = 2 gives 2 % 8 == 2 and turns it on, i = 6 turns it
            // off, i = 10 turns it on again.
            case 2: fs.setReadCache(i % 8 == 2); break;
            case 3: fs.setSearchPaths({}); break;
        }
    }
    // Must come before the joins, since the readers loop until they see it.
    stop = true;
    for (auto& r : readers) r.join();
    EXPECT_EQ(bad, 0);
}

}  // namespace
