// JSON texts reach the game as configuration files and as remotely configured values; no text may
// crash the jsoncpp helper, and whatever it reads must write out as text that reads back alike.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/JsonHelper.h"
#include "engine/base/Log.h"
#include "fuzz/FuzzSupport.h"

namespace {

// The way the game's readers walk a value: members type-checked before conversion.
void walk(const Json::Value& v, int depth) {
    if (depth > 64) return;
    if (v.isObject()) {
        for (const std::string& name : v.getMemberNames()) {
            if (!v.isMember(name)) std::abort();
            walk(v[name], depth + 1);
        }
    } else if (v.isArray()) {
        for (Json::ArrayIndex i = 0; i < v.size(); ++i) walk(v[i], depth + 1);
    } else if (v.isString()) {
        (void)v.asString();
    } else if (v.isInt()) {
        (void)v.asInt();
    } else if (v.isDouble()) {
        (void)v.asDouble();
    }
}

}  // namespace

// jsoncpp is a system library built without frame pointers: the fast unwinder records a different
// allocation stack for nearly every allocation it makes while recursing, and AddressSanitizer keeps
// every distinct stack for good, so a long run would grow past the fuzzer's memory limit. Reports
// still show where a bad access happened; they lose the allocation and free stacks.
extern "C" const char* __asan_default_options() { return "malloc_context_size=0"; }

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::silenceLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const Json::Value value = game::JsonHelper::strToJson(text);
    walk(value, 0);
    // The writer escapes text as UTF-16 units, so bytes that are no UTF-8 come back changed (and two
    // such names may become one); from then on what is written reads back as the same value and
    // writes as the same text.
    const Json::Value again = game::JsonHelper::strToJson(game::JsonHelper::jsonToStr(value));
    if (again.type() != value.type()) std::abort();
    const std::string written = game::JsonHelper::jsonToStr(again);
    const Json::Value third = game::JsonHelper::strToJson(written);
    if (third != again || game::JsonHelper::jsonToStr(third) != written) std::abort();
    return 0;
}
