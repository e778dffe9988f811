// Scene archives (cutscenes) come from the game's data; no file may crash the reader or the timeline
// built from it. Whatever loads is played to its end in a few large steps, so every frame's events
// and the keys between frames are reached, and its timeline is cloned and played the same way.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/actions/Timeline.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/device/SceneArchive.h"
#include "engine/scene/Node.h"
#include "fuzz/FuzzSupport.h"

using namespace engine;

namespace {

void playOut(Timeline& timeline) {
    int events = 0;
    timeline.setEventListener([&events](const std::string&, int) { ++events; });
    timeline.setEndListener([] {});
    const float dt = timeline.duration() / 7 + 1e-6f;
    for (int i = 0; i < 9 && !timeline.isDone(); ++i) timeline.step(dt);
    if (!timeline.isDone()) std::abort();
    if (events > static_cast<int>(timeline.events().size())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        RefPtr<Node> root(SceneArchive::loadFromText(text, "fuzz.xml"));
        if (root) {
            RefPtr<Timeline> timeline(SceneArchive::timelineOf(root.get()));
            if (!timeline) std::abort();
            RefPtr<Timeline> copy(timeline->clone());
            playOut(*timeline);
            if (copy) {
                copy->start(root.get());
                playOut(*copy);
                copy->stop();
            }
            root->stopAllActions();
        }
    }
    AutoreleasePool::bottom().drain();
    return 0;
}
