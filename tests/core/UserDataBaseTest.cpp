// The player's key/value store: typed values across a restart, atomic saves, a damaged file kept
// aside, an unreadable one moved aside, the index beside the document, keys that cannot be element
// names, the counters at their limits and the first-launch clock.

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include "core/UserDataBase.h"
#include "engine/base/Clock.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "tests/support/GameTest.h"

namespace game {
namespace {

namespace stdfs = std::filesystem;
using engine::testkit::LogCapture;

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The facade's role: the one store, reachable through shared().
struct Facade : UserDataBase {
    Facade() { _instance = this; }
};

class UserDataBaseTest : public testing_support::GameTest {
protected:
    std::string storePath() const { return writable.path() + "/xmlfile_pugi.xml"; }
};

TEST_F(UserDataBaseTest, ValuesSurviveARestartOnlyWhenSaved) {
    {
        UserDataBase store;
        EXPECT_EQ(store.get<int>("a", 7), 7);
        store.write<int>("a", 3);
        EXPECT_EQ(store.get<int>("a", 7), 3);
    }
    {
        UserDataBase store;  // never saved
        EXPECT_EQ(store.get<int>("a", 7), 7);
        store.write<int>("a", 3);
        store.write<bool>("sound_enabled", false);
        store.write<float>("volume", 0.3f);
        store.write<unsigned long>("big", 4'000'000'000ul);
        store.write<std::string>("name", "Zoë & <friends>");
        store.write_string("blank", "");
        ASSERT_TRUE(store.save());
    }
    UserDataBase store;
    EXPECT_EQ(store.get<int>("a", 7), 3);
    EXPECT_FALSE(store.get<bool>("sound_enabled", true));
    EXPECT_FLOAT_EQ(store.get<float>("volume", 1.f), 0.3f);
    EXPECT_EQ(store.get<unsigned long>("big", 0), 4'000'000'000ul);
    EXPECT_EQ(store.get<std::string>("name", ""), "Zoë & <friends>");
    // A stored empty value is a value, not a missing key.
    EXPECT_EQ(store.get_string("blank", "default"), "");
    EXPECT_EQ(store.get<int>("blank", 5), 0);

    // One line, no declaration, one element per key under "root".
    const std::string file = slurp(storePath());
    EXPECT_EQ(file.rfind("<root>", 0), 0u) << file;
    EXPECT_EQ(file.find('\n'), std::string::npos);
    EXPECT_NE(file.find("<a value=\"3\"/>"), std::string::npos) << file;
}

TEST_F(UserDataBaseTest, ClearEmptiesTheFileAtOnce) {
    {
        UserDataBase store;
        store.write<bool>("sound_enabled", false);
        ASSERT_TRUE(store.save());
        ASSERT_TRUE(store.clear());
        EXPECT_TRUE(store.get<bool>("sound_enabled", true));
        EXPECT_FALSE(store.getXmlRoot());
    }
    EXPECT_EQ(slurp(storePath()), "");
    LogCapture log;
    UserDataBase store;
    EXPECT_TRUE(store.get<bool>("sound_enabled", true));
    // An empty store file is not a damaged one.
    EXPECT_EQ(log.count("user data"), 0);
    EXPECT_FALSE(stdfs::exists(storePath() + ".bad"));
}

enum class Breakage { FileSizeLimit, TemporaryNameTaken };

TEST_F(UserDataBaseTest, AFailedSaveKeepsTheOldFile) {
    for (Breakage breakage : {Breakage::FileSizeLimit, Breakage::TemporaryNameTaken}) {
        SCOPED_TRACE(breakage == Breakage::FileSizeLimit ? "short write" : "temporary name taken");
        UserDataBase store;
        store.clear();
        store.write<int>("scores_1", 120);
        ASSERT_TRUE(store.save());
        const std::string old = slurp(storePath());

        store.write<std::string>("payload", std::string(256 * 1024, 'x'));
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (breakage == Breakage::FileSizeLimit) {
            rlimit small = saved;
            small.rlim_cur = 64 * 1024;  // the write stops part of the way through
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        } else {
            stdfs::create_directories(storePath() + ".tmp/occupied");
        }
        LogCapture log;
        const bool ok = store.save();
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        EXPECT_FALSE(ok);
        EXPECT_EQ(slurp(storePath()), old);
        EXPECT_TRUE(log.contains("cannot write " + storePath())) << (log.lines().empty() ? "" : log.lines()[0]);
        if (breakage == Breakage::FileSizeLimit) {
            EXPECT_FALSE(stdfs::exists(storePath() + ".tmp"));
        }
        stdfs::remove_all(storePath() + ".tmp");
        UserDataBase reread;
        EXPECT_EQ(reread.get<int>("scores_1", 0), 120);
    }
}

TEST_F(UserDataBaseTest, ADamagedFileIsKeptAsBadBeforeAnythingOverwritesIt) {
    // Cut in the middle of the third element: the first two were read before the error.
    const std::string damaged = R"(<root><scores_1 value="120" /><fuel value="7" /><level_3 val)";
    const std::string bad = storePath() + ".bad";
    {
        std::ofstream(bad) << "an older copy";
        std::ofstream(storePath(), std::ios::binary) << damaged;
    }
    LogCapture log;
    UserDataBase store;
    EXPECT_TRUE(log.contains("user data: " + storePath() + " does not parse"));
    EXPECT_EQ(slurp(bad), damaged);
    EXPECT_EQ(store.get<int>("scores_1", 0), 120);
    EXPECT_EQ(store.get<int>("fuel", 0), 7);

    store.write<int>("fuel", 8);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(slurp(bad), damaged);
    UserDataBase reread;
    EXPECT_EQ(reread.get<int>("fuel", 0), 8);
}

// A file that exists but gives no bytes: a directory in its place (which bites even as root) or no
// read permission (which root ignores).
enum class Unreadable { Directory, NoPermission };

void makeUnreadable(const std::string& path, Unreadable how) {
    if (how == Unreadable::Directory) {
        stdfs::create_directories(path + "/inside");
        return;
    }
    std::ofstream(path, std::ios::binary) << R"(<root><scores_1 value="120"/></root>)";
    stdfs::permissions(path, stdfs::perms::none);
}

TEST_F(UserDataBaseTest, AFileThatCannotBeReadIsMovedAsideAndNeverOverwritten) {
    bool skipped = false;
    for (Unreadable how : {Unreadable::Directory, Unreadable::NoPermission}) {
        SCOPED_TRACE(how == Unreadable::Directory ? "a directory" : "no read permission");
        if (how == Unreadable::NoPermission && geteuid() == 0) {
            skipped = true;
            continue;
        }
        stdfs::remove_all(storePath());
        stdfs::remove_all(storePath() + ".bad");
        makeUnreadable(storePath(), how);
        {
            LogCapture log;
            UserDataBase store;  // no exception escapes the constructor
            EXPECT_TRUE(log.contains("user data: cannot read " + storePath() + "; the store starts empty"));
            EXPECT_TRUE(log.contains("is moved aside as " + storePath() + ".bad"));
            EXPECT_FALSE(log.contains("kept as"));
            EXPECT_EQ(store.get<int>("scores_1", 0), 0);
            store.write<int>("fuel", 3);
            ASSERT_TRUE(store.save());
        }
        // The original is the ".bad", whole; the save went beside it.
        if (how == Unreadable::Directory) {
            EXPECT_TRUE(stdfs::is_directory(storePath() + ".bad/inside"));
        } else {
            stdfs::permissions(storePath() + ".bad", stdfs::perms::owner_read);
            EXPECT_EQ(slurp(storePath() + ".bad"), R"(<root><scores_1 value="120"/></root>)");
        }
        EXPECT_EQ(UserDataBase().get<int>("fuel", 0), 3);

        // Where it cannot be moved either, the store never writes over it.
        stdfs::remove_all(storePath());
        stdfs::remove_all(storePath() + ".bad");
        stdfs::create_directories(storePath() + ".bad/occupied");
        makeUnreadable(storePath(), how);
        LogCapture log;
        UserDataBase store;
        EXPECT_TRUE(log.contains("could not move the unreadable file " + storePath() + " aside"));
        store.write<int>("fuel", 4);
        EXPECT_FALSE(store.save());
        EXPECT_FALSE(store.clear());
        EXPECT_TRUE(log.contains("user data: not saved; " + storePath() + " could not be read"));
        EXPECT_EQ(stdfs::is_directory(storePath()), how == Unreadable::Directory);
        if (how == Unreadable::NoPermission) {
            stdfs::permissions(storePath(), stdfs::perms::owner_read);
            EXPECT_EQ(slurp(storePath()), R"(<root><scores_1 value="120"/></root>)");
        }
    }
    if (skipped) GTEST_SKIP() << "running as root: a file without read permission is still read";
}

// Each key finds its element through the index; the document, and so the file, is what a walk over
// the elements would have read and written.
TEST_F(UserDataBaseTest, TheIndexKeepsTheFileAsTheDocumentHasIt) {
    // A repeated key (the first is the key's), a name that is no key, text between the elements.
    std::ofstream(storePath(), std::ios::binary)
        << R"(<root><a value="1"/><b/><a value="2"/> <x:y value="9"/><c value="3"/></root>)";
    {
        UserDataBase store;
        EXPECT_EQ(store.get<int>("a", 0), 1);
        EXPECT_EQ(store.get_string("b", "none"), "none");
        EXPECT_EQ(store.get<int>("c", 0), 3);
        store.write<int>("a", 5);
        store.write_string("b", "set");
        store.write<int>("d", 4);
        ASSERT_TRUE(store.save());
    }
    EXPECT_EQ(slurp(storePath()),
              R"(<root><a value="5"/><b value="set"/><a value="2"/><x:y value="9"/><c value="3"/><d value="4"/></root>)");

    // A store that starts with a root of another element grows its own "root" after it.
    UserDataBase store;
    ASSERT_TRUE(store.loadText(R"(<other/>)"));
    store.write_string("k", "v");
    EXPECT_EQ(store.fileText(), R"(<other/><root><k value="v"/></root>)");
    EXPECT_EQ(store.get_string("k"), "v");
    // Thousands of keys, each found again after its neighbours were written.
    for (int i = 0; i < 3000; ++i) store.write<int>("key_" + std::to_string(i), i);
    for (int i = 0; i < 3000; i += 7) EXPECT_EQ(store.get<int>("key_" + std::to_string(i), -1), i);
    ASSERT_FALSE(store.loadText("<root><k value=\"w\"/><cut"));
    EXPECT_EQ(store.get_string("k"), "w");
    EXPECT_EQ(store.get<int>("key_7", -1), -1);
    ASSERT_TRUE(store.loadText(""));
    EXPECT_FALSE(store.getXmlRoot());
    EXPECT_EQ(store.get_string("k", "gone"), "gone");
}

TEST_F(UserDataBaseTest, AFileDamagedAtItsStartGivesAnEmptyStore) {
    const std::string damaged("\x00\x01garbage<root>", 15);
    std::ofstream(storePath(), std::ios::binary).write(damaged.data(), static_cast<std::streamsize>(damaged.size()));
    LogCapture log;
    UserDataBase store;
    EXPECT_TRUE(log.contains("does not parse"));
    EXPECT_EQ(slurp(storePath() + ".bad"), damaged);
    EXPECT_EQ(store.get<int>("anything", 4), 4);
}

TEST_F(UserDataBaseTest, OnlyXmlNamesAreStoredAsKeys) {
    struct Row {
        std::string key;
        bool stored;
    };
    const std::vector<Row> rows = {
        {"ok_1", true},   {"_private", true}, {"a.b-c", true}, {"\xc3\xa9t\xc3\xa9", true},  // "été"
        {"a b", false},   {"1x", false},      {"<", false},    {"", false},
        {"-x", false},    {".x", false},      {"a:b", false},  {"a\"b", false},
        {"a/b", false},   {"a>b", false},
    };
    UserDataBase store;
    LogCapture log;
    for (const Row& row : rows) {
        SCOPED_TRACE("key '" + row.key + "'");
        store.write_string(row.key, "v");
        EXPECT_EQ(store.get_string(row.key, "default"), row.stored ? "v" : "default");
        EXPECT_EQ(log.count("user data: key '" + row.key + "' is not an XML name"), row.stored ? 0 : 1);
    }
    // Refused twice, logged once.
    store.write_string("a b", "v");
    EXPECT_EQ(log.count("user data: key 'a b' is not an XML name"), 1);

    ASSERT_TRUE(store.save());
    pugi::xml_document reparsed;
    ASSERT_TRUE(reparsed.load_file(storePath().c_str()));
    UserDataBase reread;
    for (const Row& row : rows) {
        if (row.stored) {
            EXPECT_EQ(reread.get_string(row.key), "v") << row.key;
        }
    }
}

TEST_F(UserDataBaseTest, ElapsedTimeCountsFromTheFirstCall) {
    auto& clock = engine::SimClock::shared();
    {
        UserDataBase store;
        EXPECT_EQ(store.getElapsedTimeTimeFromFirstLaunch(), 0);
        clock.advance(90);
        EXPECT_EQ(store.getElapsedTimeTimeFromFirstLaunch(), 90);
        ASSERT_TRUE(store.save());
    }
    clock.advance(10);
    UserDataBase store;
    EXPECT_EQ(store.getElapsedTimeTimeFromFirstLaunch(), 100);
    // A clock set back before the stamp: no time has passed.
    clock.set(kEpoch - 3600);
    EXPECT_EQ(store.getElapsedTimeTimeFromFirstLaunch(), 0);
}

TEST_F(UserDataBaseTest, ElapsedTimeWorksPastTheYear2038) {
    auto& clock = engine::SimClock::shared();
    clock.set(3'000'000'000.0);
    UserDataBase store;
    EXPECT_EQ(store.getElapsedTimeTimeFromFirstLaunch(), 0);
    EXPECT_EQ(store.get_string("first_launch_time"), "3000000000");
    clock.advance(5);
    EXPECT_EQ(store.getElapsedTimeTimeFromFirstLaunch(), 5);
    // A stamp so old that the difference passes the int range reads as the largest int, also one
    // at the far end of the 64-bit range; one in the far future as no time passed.
    store.write_string("first_launch_time", "1");
    clock.set(4'000'000'000.0);
    EXPECT_EQ(store.getElapsedTimeTimeFromFirstLaunch(), 2147483647);
    store.write_string("first_launch_time", "-9223372036854775808");
    EXPECT_EQ(store.getElapsedTimeTimeFromFirstLaunch(), 2147483647);
    store.write_string("first_launch_time", "9223372036854775807");
    EXPECT_EQ(store.getElapsedTimeTimeFromFirstLaunch(), 0);
}

TEST_F(UserDataBaseTest, SharedIsTheStoreTheFacadeSetUp) {
    EXPECT_EQ(UserDataBase::shared(), nullptr);
    {
        Facade facade;
        EXPECT_EQ(UserDataBase::shared(), &facade);
        facade.incremenPlayedRewardedVideoCount();
        facade.incremenPlayedRewardedVideoCount();
        EXPECT_EQ(UserDataBase::shared()->getPlayedRewardedVideoCount(), 2);
    }
    EXPECT_EQ(UserDataBase::shared(), nullptr);
}

TEST_F(UserDataBaseTest, TheVideoCountStopsAtTheTopOfTheIntRange) {
    // A stored count at the top, or past it (read as the top).
    for (const char* stored : {"2147483647", "99999999999"}) {
        SCOPED_TRACE(stored);
        UserDataBase store;
        store.write_string("playRewardedVideoCount", stored);
        store.incremenPlayedRewardedVideoCount();
        EXPECT_EQ(store.getPlayedRewardedVideoCount(), 2147483647);
        EXPECT_EQ(store.get_string("playRewardedVideoCount"), "2147483647");
    }
}

}  // namespace
}  // namespace game
