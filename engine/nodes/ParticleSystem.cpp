/*
 * Loads an emitter's settings from a property list and tracks whether it is still emitting. Both
 * file and dictionary loading end in initWithDictionary(), which resets the count and timing first
 * and then overlays the keys that are present. On stage, update() adds up elapsed time against the
 * duration and switches emission off, while draw() records one command that carries the current
 * state.
 */
#include "engine/nodes/ParticleSystem.h"

#include <cfloat>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/files/FileSystem.h"
#include "engine/render/Renderer.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

namespace {

// Keys that initWithDictionary() consumes; a newly interpreted key belongs here too, or it will
// also show up in description().
const char* const kKnownKeys[] = {"maxParticles", "duration", "blendFuncSource", "blendFuncDestination",
                                  "textureFileName", "emitterType", "positionType"};

// Keeps the trailing slash so a file name can be appended directly: "fx/fire.plist" gives "fx/",
// and a bare "fire.plist" gives an empty string.
std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

const Value* find(const ValueMap& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? nullptr : &it->second;
}

}  // namespace

ParticleSystem* ParticleSystem::create(int totalParticles) {
    auto* p = new ParticleSystem;
    if (!p->initWithTotalParticles(totalParticles)) {
        p->release();
        return nullptr;
    }
    p->autorelease();
    return p;
}

ParticleSystem* ParticleSystem::createWithFile(const std::string& plist) {
    auto* p = new ParticleSystem;
    if (!p->initWithFile(plist)) {
        p->release();
        return nullptr;
    }
    p->autorelease();
    return p;
}

ParticleSystem::~ParticleSystem() = default;

bool ParticleSystem::initWithTotalParticles(int totalParticles) {
    if (totalParticles < 0) {
        log("ParticleSystem: negative particle count %d", totalParticles);
        return false;
    }
    totalParticles_ = totalParticles;
    duration_ = -1;
    elapsed_ = 0;
    active_ = true;
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plist) {
    FileSystem& fs = FileSystem::shared();
    // The resolved path is kept because the texture is looked up in its directory.
    std::string full = fs.fullPath(plist);
    ValueMap dict = fs.readValueMap(full);
    if (dict.empty()) {
        log("ParticleSystem: no particle description in %s", plist.c_str());
        return false;
    }
    return initWithDictionary(dict, directoryOf(full));
}

bool ParticleSystem::initWithDictionary(const ValueMap& source, const std::string& directory) {
    ValueMap dict = source;
    int count = 0;
    if (const Value* v = find(dict, "maxParticles")) count = v->asInt();
    if (count < 0) {
        log("ParticleSystem: negative maxParticles %d, using 0", count);
        count = 0;
    }
    // Must run before the duration is read, since it sets duration_ back to -1. A missing duration
    // key therefore means endless.
    initWithTotalParticles(count);
    if (const Value* v = find(dict, "duration")) {
        double d = v->asDouble();
        // NaN and values beyond a float read as endless.
        duration_ = (d == d && d <= FLT_MAX && d >= -FLT_MAX) ? static_cast<float>(d) : -1.f;
    }
    if (const Value* v = find(dict, "blendFuncSource")) blend_.src = static_cast<uint32_t>(v->asInt());
    if (const Value* v = find(dict, "blendFuncDestination")) blend_.dst = static_cast<uint32_t>(v->asInt());
    if (const Value* v = find(dict, "emitterType")) emitterType_ = v->asInt();
    if (const Value* v = find(dict, "positionType")) {
        int t = v->asInt();
        // An unknown value is logged and the current position type stays.
        if (t >= 0 && t <= 2) positionType_ = static_cast<PositionType>(t);
        else log("ParticleSystem: unknown positionType %d", t);
    }
    if (const Value* v = find(dict, "textureFileName")) {
        std::string name = v->asString();
        if (!name.empty()) {
            // Always beside the description, whatever the name says.
            if (Texture* t = TextureCache::shared().load(directory + name)) setTexture(t);
        }
    }
    // Erases from the local copy, so the caller's map is untouched and only uninterpreted keys
    // remain to be moved out.
    for (const char* key : kKnownKeys) dict.erase(key);
    description_ = std::move(dict);
    return true;
}

void ParticleSystem::setTexture(Texture* texture) {
    setTextureWithRect(texture, texture ? Rect(Vec2::Zero, texture->contentSize()) : Rect::Zero);
}

void ParticleSystem::setTextureWithRect(Texture* texture, const Rect& rect) {
    texture_ = texture;
    textureRect_ = rect;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

void ParticleSystem::update(float dt) {
    // A zero duration is handled like a negative one: the clock does not advance and emission goes
    // on.
    if (!active_ || duration_ <= 0) return;
    elapsed_ += dt;
    // With a duration of 1 and steps of 0.4, the sums are 0.4, 0.8 and 1.2, so the third step
    // stops emission. elapsed_ keeps its value until resetSystem() clears it.
    if (elapsed_ >= duration_) stopSystem();
}

void ParticleSystem::draw(Renderer& renderer, const Affine& world, uint32_t) {
    if (!renderer.recording()) return;
    DrawCommand c = renderer.commandFor(DrawKind::Particles, *this, world);
    renderer.extraOf(c).emissionActive = active_;
    c.texture = texture_ ? drawnames::internFor(texture_.get(), texture_->path()) : 0;
    c.blend = blend_;
    renderer.add(c);
}

}  // namespace engine
