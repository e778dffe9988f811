// Particle descriptions are property lists from the game's data; no input may crash the reader or the
// system built from it. The texture is looked up beside the description, here in a folder that does
// not exist, so no file is ever read.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/files/Plist.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Runtime.h"
#include "fuzz/FuzzSupport.h"

using namespace engine;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    Director::shared().renderer().setLevel(Renderer::Level::Full);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        ValueMap dict = plist::parseMap(text, "fuzz.plist");
        RefPtr<ParticleSystem> p = RefPtr<ParticleSystem>::adopt(new ParticleSystem);
        if (p->initWithDictionary(dict, "/nonexistent-fuzz-folder/")) {
            for (int i = 0; i < 3; ++i) p->update(0.5f);
            Renderer& r = Director::shared().renderer();
            p->visit(r, Affine::Identity, 0);
            r.flush();
        }
    }
    AutoreleasePool::bottom().drain();
    return 0;
}
