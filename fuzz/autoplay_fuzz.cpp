// "ini/gamescene/autoplay.xml" weights the gameplay bot's towers and is edited by hand. No file may
// crash the bot or its weighted pick: broken elements, weights of any text (negative, past the int
// range, summing past it), names repeated or empty. A pick is always one of the weighted names, or
// none.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "board/GameBoard.h"
#include "core/IntrusivePtr.h"
#include "core/Singlton.h"
#include "devtools/AutoGameplay.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileSystem.h"
#include "framework/XmlLoader.h"
#include "fuzz/FuzzSupport.h"
#include "units/Unit.h"

namespace {

std::string& weightsPath() {
    static std::string path;
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    const std::string root = fuzz::scratchDir("autoplay");
    auto& fs = engine::FileSystem::shared();
    fs.setResourceRoot(root);
    fs.setWritableDirectory(fuzz::scratchDir("autoplay_store"));
    fs.setMissingFileNotice(false);
    fs.createDirectory(root + "/ini");
    fs.createDirectory(root + "/ini/gamescene");
    weightsPath() = root + "/" + game::AutoGameplay::kWeightsFile;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writeFile(weightsPath(), data, size);
    // The file changed behind the engine's back.
    game::xmlLoader::purgeDocumentCache();
    {
        game::IntrusivePtr<game::GameBoard> board = game::make_intrusive<game::GameBoard>();
        game::AutoGameplay bot(board.get());
        for (int i = 0; i < 8; ++i) {
            const std::string name = game::generate_random_item(bot.getWeights());
            if (!name.empty() && !bot.getWeights().count(name)) std::abort();
        }
        bot.update(2.5f);
        bot.update(1.0f);
    }
    game::resetSingletons();
    engine::AutoreleasePool::bottom().drain();
    if (!game::all_units().empty()) std::abort();
    return 0;
}
