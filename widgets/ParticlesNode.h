#pragma once
// A particle effect placed and driven from XML (type name "particles"): the engine's particle system
// with the node mixin. Besides the common properties it takes
//   plist       the effect description file (premultiplied alpha unless the file asks for additive)
//   play        yes restarts the effect from its beginning, no stops the emission
//   count       the total number of particles
//   texture     a frame of a loaded sheet, else an image file
//   simulation  "free", "relative" or "grouped" (anything else reads as free)

#include <string>

#include "core/Convert.h"
#include "core/IntrusivePtr.h"
#include "engine/nodes/ParticleSystem.h"
#include "framework/NodeExt.h"

namespace game {

class ParticlesNode : public engine::ParticleSystem, public NodeExt {
public:
    TDG_CREATE_FUNC(ParticlesNode)
    ParticlesNode() = default;
    ~ParticlesNode() override;

    // Room for 50 particles until a description or "count" says otherwise.
    bool init() override;

    using NodeExt::setProperty;
    bool setProperty(const std::string& name, const std::string& value) override;

    const char* kindName() const override { return "ParticlesNode"; }
};

// 0 "free", 1 "relative", 2 "grouped".
template <>
std::string toStr<engine::ParticleSystem::PositionType>(const engine::ParticleSystem::PositionType& type);
template <>
engine::ParticleSystem::PositionType strTo<engine::ParticleSystem::PositionType>(const std::string& text);

}  // namespace game
