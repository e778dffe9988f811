// The player's key/value store: typed values across a restart, atomic saves, a damaged file kept
// aside, keys that cannot be element names, and the first-launch clock.

#include <sys/resource.h>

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
    // A stamp so old that the difference passes the int range reads as the largest int.
    store.write_string("first_launch_time", "1");
    clock.set(4'000'000'000.0);
    EXPECT_EQ(store.getElapsedTimeTimeFromFirstLaunch(), 2147483647);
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

}  // namespace
}  // namespace game
