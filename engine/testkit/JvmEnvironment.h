#pragma once
// Boots the one JVM of a test binary, with the stand-in jar and -Xcheck:jni, before its first test.
// A JVM cannot be created twice in a process, so it is never torn down.

#include <gtest/gtest.h>

namespace engine::testkit {

class JvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override;

    // Registers the environment with GoogleTest; call from a static initialiser of the test binary.
    static JvmEnvironment* install();
};

}  // namespace engine::testkit
