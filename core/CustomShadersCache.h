#pragma once
// The game's own shader programs, built from a pair of source files (name + ".vsh", name + ".fsh"),
// shared by name, and rebuilt in place when the engine recreates its renderer, so nodes that hold a
// program keep a working one.
//
// Engine thread only.

#include <map>
#include <string>

#include "core/IntrusivePtr.h"
#include "core/Singlton.h"
#include "engine/render/ShaderProgram.h"

namespace game {

class CustomShadersCache : public Singlton<CustomShadersCache> {
public:
    static constexpr const char* kRendererRecreatedEvent = "event_renderer_recreated";

    // Listens for the renderer-recreated event for the rest of the process.
    void onCreate() override;

    // The program stored under the name (possibly empty), else one built now from the name's two
    // source files. A build that fails is remembered as an empty program, so it is not tried again.
    IntrusivePtr<engine::ShaderProgram> program(const std::string& name);
    // Stores the program under the name beside any entries it has.
    void add(const std::string& name, const IntrusivePtr<engine::ShaderProgram>& program);
    // Reads, links and updates every stored program again from its name's source files.
    void reload();

private:
    std::multimap<std::string, IntrusivePtr<engine::ShaderProgram>> programs_;
};

}  // namespace game
