/*
 * Adds the system font folder behind the existing search paths and logs when the expected font is
 * absent from it.
 */
#include "core/FontSearchPath.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"

namespace game {

void addSystemFontSearchPath() {
    engine::FileSystem& fs = engine::FileSystem::shared();
    const std::vector<std::string> paths = fs.searchPaths();
    // A repeated call ends here, so neither the folder nor the log message is added twice.
    if (std::find(paths.begin(), paths.end(), kSystemFontDirectory) != paths.end()) return;
    fs.addSearchPath(kSystemFontDirectory);
    if (!fs.exists(std::string(kSystemFontDirectory) + "DejaVuSans.ttf"))
        engine::log("fonts: no DejaVu fonts in %s (Debian package fonts-dejavu-core); labels use system metrics",
                    kSystemFontDirectory);
}

}  // namespace game
