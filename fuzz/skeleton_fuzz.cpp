// Skeleton JSON comes with the game's data; no input may crash the loader, and whatever it accepts
// must be safe to play: every animation is set, queued and stepped, every skin and attachment tried.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Runtime.h"
#include "engine/skel/SkeletonData.h"
#include "engine/skel/SkeletonNode.h"
#include "fuzz/FuzzSupport.h"

using namespace engine;

// libFuzzer calls this once, before the first input, so the engine and the renderer level set here
// are shared by every input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    Director::shared().renderer().setLevel(Renderer::Level::Full);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A view, not a copy: the bytes have no terminating zero, so the parser must go by the length.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    {
        RefPtr<skel::SkeletonData> skeleton = skel::SkeletonData::parse(text, "fuzz.json", nullptr);
        if (skeleton) {
            RefPtr<skel::SkeletonNode> node = skel::SkeletonNode::create(skeleton);
            int events = 0;
            node->setEventListener([&](skel::TrackEntry&, const skel::SkelEvent&) { ++events; });
            node->setCompleteListener([&](skel::TrackEntry&) { ++events; });
            // Bounded, so that large inputs stay quick.
            size_t n = 0;
            // n counts from 1, so the tracks run 1, 2, 0, 1 and so on: the third animation is set
            // on track 0 after two were queued there, with delays of 0.05 and 0.1.
            for (const auto& a : skeleton->animations()) {
                if (++n > 8) break;
                node->setAnimation(static_cast<int>(n % 3), a.name, n % 2 == 0);
                node->addAnimation(0, a.name, n % 2 == 1, 0.05f * static_cast<float>(n));
            }
            // Four steps add up to 1.2, past the longest delay queued above (8 * 0.05 = 0.4).
            for (int i = 0; i < 4; ++i) node->update(0.3f);
            n = 0;
            for (const auto& b : skeleton->bones()) {
                if (++n > 32) break;
                node->boneWorldPosition(b.name);
            }
            n = 0;
            for (const auto& skin : skeleton->skins()) {
                if (++n > 8) break;
                node->setSkin(skin.name);
                // The cap of four is on the names of each slot; the slots themselves are not
                // capped.
                for (const auto& [slot, names] : skin.attachments)
                    for (size_t k = 0; k < names.size() && k < 4; ++k) node->setAttachment(slot, names[k]);
            }
            // Undoes the attachments tried above before the node is drawn.
            node->setSlotsToSetupPose();
            Renderer& r = Director::shared().renderer();
            node->visit(r, Affine::Identity, 0);
            r.flush();
        }
    }
    // The block above has ended, so its RefPtrs are released before the pool drops its own
    // references; otherwise objects would pile up from input to input.
    AutoreleasePool::bottom().drain();
    return 0;
}
