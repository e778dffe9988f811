/*
 * Registers the node with the factory when static objects are set up, then turns XML attributes
 * into calls on the engine's particle system. init reserves a default pool, and setProperty later
 * changes the effect one attribute at a time, in the order they arrive. The two conversions
 * translate the position type to and from its XML word.
 */
#include "widgets/ParticlesNode.h"

#include "core/ImageManager.h"
#include "framework/Factory.h"
#include "framework/Macros.h"

namespace game {

namespace {

using PositionType = engine::ParticleSystem::PositionType;

[[maybe_unused]] const bool kSupplied = [] {
    Factory::supply("particles", Factory::defaultCreator<ParticlesNode>());
    return true;
}();

}  // namespace

template <>
std::string toStr<PositionType>(const PositionType& type) {
    switch (type) {
        case PositionType::Relative: return "relative";
        case PositionType::Grouped: return "grouped";
        // Free leaves the switch so that the last return also covers a value outside the
        // enumeration.
        case PositionType::Free: break;
    }
    return "free";
}

template <>
PositionType strTo<PositionType>(const std::string& text) {
    if (text == "relative") return PositionType::Relative;
    if (text == "grouped") return PositionType::Grouped;
    return PositionType::Free;
}

ParticlesNode::~ParticlesNode() = default;

bool ParticlesNode::init() {
    if (!NodeExt::init()) return false;
    return initWithTotalParticles(50);
}

bool ParticlesNode::setProperty(const std::string& name, const std::string& value) {
    if (name == "play") {
        if (strTo<bool>(value)) resetSystem();
        else stopSystem();
    } else if (name == "plist") {
        // The blend is touched only after a successful load; a failed one still counts as a
        // handled property.
        if (initWithFile(value) && !isBlendAdditive()) setBlendFunc(engine::BlendFunc::AlphaPremultiplied);
    } else if (name == "count") {
        setTotalParticles(strTo<int>(value));
    } else if (name == "texture") {
        if (engine::SpriteFrame* frame = ImageManager::shared()->spriteFrame(value))
            setTextureWithRect(frame->texture(), frame->rect());
        else
            setTexture(ImageManager::shared()->texture(value));
    } else if (name == "simulation") {
        setPositionType(strTo<PositionType>(value));
    } else {
        // Only values handed to the mixin go through Macros::parse; the names above take the text
        // as it came.
        return NodeExt::setProperty(name, Macros::parse(value));
    }
    return true;
}

}  // namespace game
