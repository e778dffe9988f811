// Level identity: the text forms in both directions, stepping along the path, and the two orders.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "player/LevelDescriptor.h"

namespace game {
namespace {

using LD = LevelDescriptor;
using Path = std::vector<uint64_t>;

TEST(LevelDescriptor, ReadsTextForms) {
    struct Row {
        const char* text;
        int type;
        char separator;
        Path path;
        GameMode mode;
    };
    const Row rows[] = {
        {"3_1_hard", 34, '_', {2, 0}, GameMode::hard},
        {"2_0", 1, '_', {2, 0}, GameMode::normal},
        {"3.1", 2, '.', {2, 0}, GameMode::normal},
        {"", 1, '_', {0}, GameMode::normal},
        {"", 34, '_', {0}, GameMode::normal},
        // Without a mode flag a word is ignored; with one it is the mode, wherever it stands.
        {"hard_4", 1, '_', {4}, GameMode::normal},
        {"survival_4", LD::ZeroBased | LD::ModeFirst, '_', {4}, GameMode::survival},
        {"4__2", 1, '_', {4, 0, 2}, GameMode::normal},  // an empty piece reads 0
        {"4_x1_2", 1, '_', {4, 2}, GameMode::normal},
        {"league", LD::ModeLast, '_', {0}, GameMode::league},
        // A one-based 0 names no level: it reads as the first, not as a wrapped-round index.
        {"0_2", 2, '_', {0, 1}, GameMode::normal},
        {"99999999999999999999999", 1, '_', {UINT64_MAX}, GameMode::normal},
        {"-1", 1, '_', {0}, GameMode::normal},
    };
    for (const Row& r : rows) {
        const LD level(r.text, r.type, r.separator);
        EXPECT_EQ(level.getIndices(), r.path) << r.text << " / " << r.type;
        EXPECT_EQ(level.getMode(), r.mode) << r.text << " / " << r.type;
    }
}

TEST(LevelDescriptor, WritesTextForms) {
    const LD hard(LD(2, 0, GameMode::normal), GameMode::hard);
    struct Row {
        int type;
        char separator;
        const char* text;
    };
    const Row rows[] = {
        {1, '_', "2_0"},
        {2, '.', "3.1"},
        {34, '_', "3_1_hard"},
        {LD::ZeroBased | LD::ModeFirst, '.', "hard.2.0"},
        {LD::ModeLast, '_', "hard"},
        {0, '_', ""},
    };
    for (const Row& r : rows) EXPECT_EQ(hard.toString(r.type, r.separator), r.text) << r.type;
    // The keys of the user data leave the mode out, so both variants share them.
    EXPECT_EQ(hard.toString(1, '_'), LD(2, 0, GameMode::normal).toString(1, '_'));
    // Every form with indices reads back to the same level.
    for (int type : {2 | 32, 1 | 16, 2 | 16 | 32})
        EXPECT_TRUE(LD(hard.toString(type, '_'), type, '_') == hard) << type;
}

TEST(LevelDescriptor, StepsAlongThePath) {
    struct Row {
        Path start;
        Path previous;
        Path next;
        Path parent;
    };
    const Row rows[] = {
        {{4}, {3}, {5}, {4}},
        {{4, 0}, {4}, {4, 1}, {4}},
        {{0}, {0}, {1}, {0}},
        {{1, 2, 3}, {1, 2, 2}, {1, 2, 4}, {1, 2}},
    };
    for (const Row& r : rows) {
        LD level(r.start[0], GameMode::hard);
        for (size_t i = 1; i < r.start.size(); ++i) level.addSubIndex(r.start[i]);
        EXPECT_EQ(level.getPreviousLevel().getIndices(), r.previous);
        EXPECT_EQ(level.getNextLevel().getIndices(), r.next);
        EXPECT_EQ(level.getParentLevel().getIndices(), r.parent);
        EXPECT_EQ(level.getNextLevel().getMode(), GameMode::hard);
    }
    LD level(7, GameMode::normal);
    level.setLastIndex(2);
    level.addSubIndex(9);
    EXPECT_EQ(level.getPrimaryIndex(), 2u);
    EXPECT_EQ(level.getLastIndex(), 9u);
    EXPECT_EQ(level.getIndecesCount(), 2u);
    EXPECT_EQ(LD().getIndices(), Path{0});
}

TEST(LevelDescriptor, OrdersByModeThenPath) {
    const LD n1(1, GameMode::normal), n2(2, GameMode::normal), h0(0, GameMode::hard);
    const LD n15(1, 5, GameMode::normal), n16(1, 6, GameMode::normal);
    struct Row {
        LD a, b;
        bool less, before;
    };
    const Row rows[] = {
        {n1, n2, true, true},
        {n15, n16, true, true},
        {n1, h0, true, false},   // mode first; never before a level of another mode
        {n1, n15, true, false},  // a prefix comes first, but is not before its own sub-level
        {n15, n2, true, false},  // n15 is deeper than n2
        {n1, LD(2, 3, GameMode::normal), true, true},
        {n2, n1, false, false},
        {n1, n1, false, false},
    };
    for (const Row& r : rows) {
        const std::string what = r.a.toString(34, '.') + " vs " + r.b.toString(34, '.');
        EXPECT_EQ(r.a < r.b, r.less) << what;
        EXPECT_EQ(r.a.isBefore(r.b), r.before) << what;
        EXPECT_EQ(r.a <= r.b, r.less || r.a == r.b) << what;
    }
    EXPECT_TRUE(n1 != LD(n1, GameMode::hard));
}

}  // namespace
}  // namespace game
