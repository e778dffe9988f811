#include "core/LogOnce.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <unordered_set>

#include "core/Singlton.h"
#include "engine/base/Log.h"

namespace game {

namespace {

constexpr size_t kMaxMessage = 16380;
constexpr size_t kMaxRemembered = 4096;

struct Memory {
    std::mutex mutex;
    std::unordered_set<std::string> seen;
};

Memory& memory() {
    static auto* m = new Memory;  // never destroyed: messages may be logged during static destruction
    return *m;
}

// A reset of the singletons (between tests) forgets the texts logged so far, so each test sees its
// own first lines.
[[maybe_unused]] const bool kJoinsTheReset = (addSingletonReset([] {
                                                  Memory& m = memory();
                                                  std::lock_guard lock(m.mutex);
                                                  m.seen.clear();
                                              }),
                                              true);

}  // namespace

void log_once(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = engine::formatv(format, args);
    va_end(args);
    if (text.size() > kMaxMessage) text.resize(kMaxMessage);
    {
        Memory& m = memory();
        std::lock_guard lock(m.mutex);
        if (m.seen.count(text)) return;
        if (m.seen.size() >= kMaxRemembered) m.seen.clear();
        m.seen.insert(text);
    }
    engine::Log::write(engine::LogLevel::Debug, "game", text);
}

void fileLog(const std::string& text) {
    FILE* f = std::fopen("log.txt", "a");
    if (!f) return;
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

}  // namespace game
