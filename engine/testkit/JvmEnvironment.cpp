#include "engine/testkit/JvmEnvironment.h"

#include "engine/jni/JavaBridge.h"

#ifdef TDG_HAVE_JVM_HOST
#include "platform/jvm_host.h"
#endif

namespace engine::testkit {

void JvmEnvironment::SetUp() {
#ifdef TDG_HAVE_JVM_HOST
    EXPECT_TRUE(JvmHost::boot({JvmHost::defaultClassPath(), "", {"-Xcheck:jni"}}))
        << "the JVM did not start; see the log above";
#else
    // Built without a JDK: the tests run against a bridge with no VM.
#endif
}

JvmEnvironment* JvmEnvironment::install() {
    auto* env = new JvmEnvironment;
    ::testing::AddGlobalTestEnvironment(env);  // GoogleTest takes ownership
    return env;
}

}  // namespace engine::testkit
