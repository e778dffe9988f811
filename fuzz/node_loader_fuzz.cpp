// Node files come from asset folders that designers edit and A/B tests rewrite; no input may crash
// the loader, loop for ever or exhaust the stack. Templates named by the input resolve against the
// sample assets, so the fuzzer also walks real template files, and then against the seeds, so a seed
// may name itself or another seed as a template (fan_out.xml uses itself three times per level).

#include <cstddef>
#include <cstdint>

#include <pugixml.hpp>

#include "app/Registration.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/device/Device.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/View.h"
#include "framework/Macros.h"
#include "framework/XmlLoader.h"
#include "fuzz/FuzzSupport.h"

#ifndef TDG_ASSETS_DIR
#error "TDG_ASSETS_DIR must name the sample assets"
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    game::registration();
    fuzz::addView();
    engine::FileSystem::shared().setResourceRoot(TDG_ASSETS_DIR);
    engine::FileSystem::shared().addSearchPath(TDG_NODE_LOADER_SEEDS);
    engine::FileSystem::shared().setMissingFileNotice(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A node file's macros stay set after its load; start every input from an empty table.
    game::Macros::clear();
    pugi::xml_document doc;
    if (doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto)) {
        game::IntrusivePtr<engine::Node> node = game::xmlLoader::load_node(doc.document_element());
        // A tree that never went on stage still has what its nodes started at load time: updates
        // and timers (a window's per-frame update) and actions, which the director's scheduler and
        // action runner keep with their nodes. Its owner drops them, as a removal from a parent does,
        // so that nothing of one input outlives it.
        if (node) node->cleanup();
    }
    engine::AutoreleasePool::bottom().drain();
    // Events report unknown parameters in message boxes, which the device records.
    engine::Device::shared().clearRecords();
    return 0;
}
