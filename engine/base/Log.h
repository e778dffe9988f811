#pragma once
// One-line logging with a replaceable, thread-safe sink.

#include <cstdarg>
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warn, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string& tag, const std::string& line)>;

    // Replaces the sink; an empty function restores the default (stderr, "[tag] line").
    static void setSink(Sink sink);
    // The installed sink (empty for the default), so that a temporary sink can put it back.
    static Sink sink();
    static void write(LogLevel level, const std::string& tag, const std::string& line);
    // Logs at Error and aborts. Used for misuse that cannot be repaired (a release at count 0).
    [[noreturn]] static void fatal(const std::string& line);
};

// printf-style, one line, tag "engine".
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logTag(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void logAt(LogLevel level, const char* tag, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

std::string formatv(const char* fmt, va_list args);
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace engine
