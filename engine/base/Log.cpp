/*
 * Formats printf-style messages and passes them to one replaceable sink, or to stderr when none is
 * set. The variadic functions all format through formatv, and those that log then call Log::write.
 * One mutex guards the sink.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {

std::mutex& sinkMutex() {
    // Never deleted, so logging still works from destructors that run at exit.
    static auto* m = new std::mutex;
    return *m;
}

Log::Sink& sinkSlot() {
    static auto* s = new Log::Sink;
    return *s;
}

}  // namespace

void Log::setSink(Sink sink) {
    std::lock_guard lock(sinkMutex());
    sinkSlot() = std::move(sink);
}

Log::Sink Log::sink() {
    std::lock_guard lock(sinkMutex());
    return sinkSlot();
}

void Log::write(LogLevel level, const std::string& tag, const std::string& line) {
    std::lock_guard lock(sinkMutex());
    if (sinkSlot()) {
        // The sink runs with the mutex held and std::mutex is not recursive, so a sink must not
        // log or call setSink itself.
        sinkSlot()(level, tag, line);
    } else {
        std::fprintf(stderr, "[%s] %s\n", tag.c_str(), line.c_str());
    }
}

void Log::fatal(const std::string& line) {
    write(LogLevel::Error, "engine", "fatal: " + line);
    std::abort();
}

std::string formatv(const char* fmt, va_list args) {
    va_list copy;
    // The first vsnprintf uses up the copy, leaving args intact for a second pass.
    va_copy(copy, args);
    char small[512];
    int n = std::vsnprintf(small, sizeof small, fmt, copy);
    va_end(copy);
    if (n < 0) return {};
    // n leaves out the terminator, so 511 characters still fit and 512 take the second pass.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string out(static_cast<size_t>(n), '\0');
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    return out;
}

std::string format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = formatv(fmt, args);
    va_end(args);
    return s;
}

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = formatv(fmt, args);
    va_end(args);
    Log::write(LogLevel::Info, "engine", s);
}

void logTag(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = formatv(fmt, args);
    va_end(args);
    Log::write(LogLevel::Info, tag, s);
}

void logAt(LogLevel level, const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    std::string s = formatv(fmt, args);
    va_end(args);
    Log::write(level, tag, s);
}

}  // namespace engine
