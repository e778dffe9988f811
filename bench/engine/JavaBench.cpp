// Static Java calls through the bridge, against the stand-in jar. Calls are rare in the game (ads,
// analytics, sign-in); this is a baseline, not a hot path.
#include <benchmark/benchmark.h>

#include "engine/jni/JavaBridge.h"

#ifdef TDG_HAVE_JVM_HOST
#include "platform/jvm_host.h"
#endif

namespace {

bool bootJvm() {
#ifdef TDG_HAVE_JVM_HOST
    static const bool booted = engine::JvmHost::boot({});
    return booted;
#else
    return false;
#endif
}

// As the game calls Java: look the method up, then call it. Control.clearCalls records nothing, so
// the loop measures the bridge and the VM transition, not a growing call record.
void BM_JavaStaticCall(benchmark::State& state) {
    if (!bootJvm()) {
        state.SkipWithError("no JVM in this build");
        return;
    }
    auto& bridge = engine::JavaBridge::shared();
    for (auto _ : state) {
        auto m = bridge.findStatic("org/tdgame/fake/Control", "clearCalls", "()V");
        if (!m) {
            state.SkipWithError("the stand-in jar is not on the class path");
            return;
        }
        bridge.callVoid(*m);
    }
}
BENCHMARK(BM_JavaStaticCall);

// A String argument and a String result: both conversions and the local references.
void BM_JavaStaticCallString(benchmark::State& state) {
    if (!bootJvm()) {
        state.SkipWithError("no JVM in this build");
        return;
    }
    auto& bridge = engine::JavaBridge::shared();
    auto m = bridge.findStatic("org/tdgame/fake/Control", "get", "(Ljava/lang/String;)Ljava/lang/String;");
    auto set = bridge.findStatic("org/tdgame/fake/Control", "set", "(Ljava/lang/String;Ljava/lang/String;)V");
    if (!m || !set) {
        state.SkipWithError("the stand-in jar is not on the class path");
        return;
    }
    bridge.callVoid(*set, "bench.key", "a value of some length, ünïcödé 🏰");
    const std::string key = "bench.key";
    for (auto _ : state) benchmark::DoNotOptimize(bridge.callString(*m, key));
}
BENCHMARK(BM_JavaStaticCallString);

}  // namespace
