// Action texts come from node files and action files that designers edit; no text may crash the
// parser, exhaust the stack or build an unbounded frame list. Whatever a text builds is also cloned,
// reversed and stepped on a label, so the game's own actions see the values the text carried.

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/IntrusivePtr.h"
#include "engine/actions/Action.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/scene/Director.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/View.h"
#include "engine/text/Label.h"
#include "framework/ActionLanguage.h"
#include "framework/Macros.h"
#include "fuzz/FuzzSupport.h"

#ifndef TDG_ASSETS_DIR
#error "TDG_ASSETS_DIR must name the sample assets"
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    fuzz::addView();
    engine::FileSystem::shared().setResourceRoot(TDG_ASSETS_DIR);
    engine::FileSystem::shared().setMissingFileNotice(false);
    return 0;
}

namespace {

void exercise(engine::Action* action) {
    game::IntrusivePtr<engine::Node> parent(engine::Node::create());
    game::IntrusivePtr<engine::Label> label(engine::Label::create());
    label->setString("12");
    parent->addChild(label.get());
    action->start(label.get());
    for (int i = 0; i < 8 && !action->isDone() && action->target(); ++i) action->step(0.1f);
    if (action->target()) action->stop();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    game::Macros::clear();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (game::IntrusivePtr<engine::Action> action = game::parseActionText(text)) {
        game::IntrusivePtr<engine::Action> copy(action->clone());
        game::IntrusivePtr<engine::Action> back(action->reverse());
        exercise(action.get());
        if (copy) exercise(copy.get());
        if (back) exercise(back.get());
    }
    game::clearAnimationCache();
    engine::AutoreleasePool::bottom().drain();
    return 0;
}
