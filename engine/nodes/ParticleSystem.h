#pragma once
// A particle emitter as the game sees it: its description, texture, blend and whether it emits. No
// particles are simulated; the draw record carries whether emission is active.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "engine/scene/Node.h"
#include "engine/sprites/Texture.h"

namespace engine {

class ParticleSystem : public Node {
public:
    enum class PositionType { Free, Relative, Grouped };

    // Active and endless.
    static ParticleSystem* create(int totalParticles);
    // Null (logged) when the description cannot be read.
    static ParticleSystem* createWithFile(const std::string& plist);
    virtual bool initWithTotalParticles(int totalParticles);
    // Reads maxParticles, duration, blendFuncSource, blendFuncDestination, textureFileName (next to the
    // plist, through the texture cache), emitterType and positionType. Other keys are kept in
    // description(). False (logged) when the file is missing or not a property-list dictionary.
    virtual bool initWithFile(const std::string& plist);
    // The same from a description already read; the texture file is resolved against `directory`.
    virtual bool initWithDictionary(const ValueMap& dict, const std::string& directory);
    ~ParticleSystem() override;

    // True when the destination factor is ONE.
    bool isBlendAdditive() const { return blend_.dst == 1; }
    void setBlendFunc(const BlendFunc& b) { blend_ = b; }
    const BlendFunc& blendFunc() const { return blend_; }
    void setTotalParticles(int n) { totalParticles_ = n < 0 ? 0 : n; }
    int totalParticles() const { return totalParticles_; }
    void setTexture(Texture* texture);
    void setTextureWithRect(Texture* texture, const Rect& rect);
    Texture* texture() const { return texture_.get(); }
    const Rect& textureRect() const { return textureRect_; }

    // reset: active with nothing elapsed; stop: inactive.
    void resetSystem();
    void stopSystem() { active_ = false; }
    bool isActive() const { return active_; }
    // Seconds of emission; negative is endless.
    void setDuration(float seconds) { duration_ = seconds; }
    float duration() const { return duration_; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType positionType() const { return positionType_; }
    int emitterType() const { return emitterType_; }
    // The description's keys this class does not interpret.
    const ValueMap& description() const { return description_; }

    // Scheduled while on stage: a positive duration runs out in scaled time, then the system stops.
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& world, uint32_t flags) override;
    const char* kindName() const override { return "ParticleSystem"; }

private:
    RefPtr<Texture> texture_;
    Rect textureRect_;
    BlendFunc blend_ = BlendFunc::AlphaPremultiplied;
    int totalParticles_ = 0;
    float duration_ = -1;
    double elapsed_ = 0;
    bool active_ = true;
    int emitterType_ = 0;
    PositionType positionType_ = PositionType::Free;
    ValueMap description_;
};

}  // namespace engine
