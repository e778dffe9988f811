/*
 * Looks programs up by name, builds and links them on a miss, and repeats the build on the same
 * objects when the renderer-recreated event arrives.
 */
#include "core/CustomShadersCache.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace game {

void CustomShadersCache::onCreate() {
    engine::Director::shared().dispatcher().addCustomListener(kRendererRecreatedEvent,
                                                              [](engine::CustomEvent*) { shared()->reload(); });
}

IntrusivePtr<engine::ShaderProgram> CustomShadersCache::program(const std::string& name) {
    if (auto it = programs_.find(name); it != programs_.end()) return it->second;
    IntrusivePtr<engine::ShaderProgram> built(engine::ShaderProgram::createFromFiles(name + ".vsh", name + ".fsh"));
    if (built && built->link()) {
        built->updateUniforms();
    } else {
        built = nullptr;
    }
    programs_.emplace(name, built);
    return built;
}

// The name must also be the path stem of the program's source files, since reload derives both
// file names from it.
void CustomShadersCache::add(const std::string& name, const IntrusivePtr<engine::ShaderProgram>& program) {
    programs_.emplace(name, program);
}

void CustomShadersCache::reload() {
    for (const auto& [name, stored] : programs_) {
        // Failed builds are stored empty, so a reload does not retry them either.
        if (!stored) continue;
        IntrusivePtr<engine::ShaderProgram> program = stored;
        // Rebuilding the shared object instead of replacing it keeps pointers held elsewhere
        // valid.
        program->reset();
        program->initWithFiles(name + ".vsh", name + ".fsh");
        program->link();
        program->updateUniforms();
        engine::log("CustomShadersCache: reload custom shader: [%s:%d]", name.c_str(), program->objectId());
    }
}

}  // namespace game
