#pragma once
// Two small logging helpers: a message logged only the first time its text appears, and an append
// to "log.txt" in the working directory.

#include <string>

namespace game {

// Formats the message (at most 16,380 characters) and writes it to the engine's log unless the very
// same text was written by log_once before. At most 4096 distinct texts are remembered; when the
// memory is full it starts afresh, so a long run repeats an old message rather than growing without
// bound.
void log_once(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Appends the text to "log.txt" in the working directory; nothing happens when it cannot be opened.
void fileLog(const std::string& text);

}  // namespace game
