// One JVM for the whole binary, booted before the first test.
#include "engine/testkit/JvmEnvironment.h"

namespace {

[[maybe_unused]] auto* const jvm = engine::testkit::JvmEnvironment::install();

}  // namespace
