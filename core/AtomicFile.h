#pragma once
// Saving player files so that a crash, a full disk or a bad write never costs the last good copy.

#include <string>

namespace game {

// Writes the bytes to "path.tmp" beside the target, syncs them and renames the temporary over the
// target. On any failure the old file stays as it was, the temporary is gone, the error is logged
// and the result is false. A relative path is below the writable directory.
bool writeFileAtomically(const std::string& path, const std::string& bytes);

// Keeps the bytes of a save that could not be read as "path.bad" (replacing an older copy), before
// anything can overwrite the original. Logs the copy; false when it could not be written.
bool keepUnreadableCopy(const std::string& path, const std::string& bytes);

// A save that exists but cannot be read at all (no permission, a directory in its place, an I/O
// error) has no bytes to copy: it is renamed to "path.bad" (replacing an older copy), which needs no
// permission to read it, so that the next save cannot replace it. Logs the move; false when the file
// could not be moved, and then the caller must not write over it.
bool moveUnreadableAside(const std::string& path);

}  // namespace game
