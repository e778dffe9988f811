/*
 * Builds the sprites that accompany a shot or a lasting state of a unit: hits, bolts, glows, fire,
 * ice, beams and healing. ShootsEffectsCreate picks them by the description's "type" and returns
 * them without a parent, so the caller has to add them to the scene. After that each effect ends
 * itself, through an action that removes it or an update that checks its time or its unit. Static
 * registries keep a unit from getting a second glow or fire and a shooter from getting a second
 * field of ice; destructors and ShootsEffectsIce::death take the entries out again.
 */
#include "battle/ShootsEffects.h"

#include <algorithm>
#include <cmath>

#include "core/Convert.h"
#include "core/Geometry.h"
#include "core/ImageManager.h"
#include "core/LogOnce.h"
#include "core/TowerRadius.h"
#include "core/TripleRoute.h"
#include "engine/actions/AppearanceActions.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/base/Random.h"
#include "engine/files/FileSystem.h"
#include "engine/sprites/Animate.h"
#include "framework/ActionLanguage.h"
#include "framework/ParamCollection.h"
#include "framework/XmlLoader.h"
#include "units/UnitBoard.h"

namespace game {

namespace {

// rand() / 2^31: uniform in [0, 1), from the engine's seeded sequence.
float unitRand() { return static_cast<float>(engine::Random::shared().crand()) / 2147483648.0f; }

// Shows the first frame of the animation and plays it: forever, or once and then the node goes.
void play(engine::Sprite& sprite, engine::Animation* animation, bool forever) {
    if (!animation) return;
    // The frame is set at once because the sprite may be measured before the animation steps:
    // ShootsEffectsLighting reads its width during init.
    if (!animation->frames().empty()) sprite.setSpriteFrame(animation->frames().front().spriteFrame.get());
    engine::Animate* animate = engine::Animate::create(animation);
    if (!animate) return;
    if (forever) sprite.runAction(engine::RepeatForever::create(animate));
    else sprite.runAction(engine::Sequence::create({animate, engine::RemoveSelf::create()}));
}

// The point of a unit's parameter; zero without one.
engine::Vec2 paramPoint(const Unit& unit, const std::string& key) {
    const std::string value = unit.getParamCollection().get(key);
    return value.empty() ? engine::Vec2() : strTo<engine::Vec2>(value);
}

}  // namespace

// --- the dispatcher ---

std::vector<IntrusivePtr<engine::Node>> ShootsEffectsCreate(Unit* shooter, Unit* target, const std::string& description) {
    // A missing unit gives an empty list. An unknown type is no error either: the node of "path"
    // can still be made.
    std::vector<IntrusivePtr<engine::Node>> out;
    if (!shooter || !target) return out;
    const ParamCollection params(description);
    const std::string type = params.get("type");
    const IntrusivePtr<Unit> from(shooter), to(target);
    const Unit::Extra& x = target->extra();
    if (type == "ice") {
        auto& registry = ShootsEffectsIce::registry();
        const float duration = shooter->getEffect().velocityTime;
        auto it = registry.find(shooter);
        if (it != registry.end()) {
            // The shooter's field is still there: its patches get the current duration and nothing
            // new is returned.
            for (const IntrusivePtr<ShootsEffectsIce>& patch : it->second.second) patch->setDuration(duration);
        } else {
            std::vector<int> layers;
            const std::string names = params.get("unitlayers");
            if (!names.empty()) {
                std::vector<std::string> parts;
                split_t(parts, names, '|');
                for (const std::string& n : parts) layers.push_back(strToUnitLayer(n));
            }
            std::vector<engine::Vec2> points;
            ShootsEffectsIce::computePoints(shooter, shooter->position(), points, shooter->getRadius(), 20, layers);
            auto& entry = registry[shooter];
            // The strong reference keeps the shooter alive while its patches last, so the raw
            // pointer used as the key cannot come to mean another unit.
            entry.first = from;
            for (const engine::Vec2& p : points) {
                if (IntrusivePtr<ShootsEffectsIce> patch = ShootsEffectsIce::create(shooter, p, duration)) {
                    entry.second.push_back(patch);
                    out.emplace_back(patch.get());
                }
            }
            // An empty entry must not stay: the next shot would find it, take the field as present
            // and never try to make patches.
            if (entry.second.empty()) registry.erase(shooter);
        }
    } else if (type == "fire") {
        // Null, and nothing added, when the target is burning already or the effect does not hold
        // on it.
        if (auto made = ShootsEffectsFire::make(to, x.firePosition, ShootsEffectsElectro::man, x.fireScale))
            out.emplace_back(made.get());
    } else if (type == "laser") {
        const unsigned angle = shooter->getMover().getCurrentAngle();
        // The start point depends on the facing: 225 degrees reads "position2", and an angle other
        // than 135, 225 and 315 reads "position0".
        const int index = angle == 135 ? 1 : angle == 225 ? 2 : angle == 315 ? 3 : 0;
        const engine::Vec2 offset = strTo<engine::Vec2>(params.get("position" + std::to_string(index)));
        const float width = strTo<float>(params.get("width", "1"));
        const engine::Color3B colour = strTo<engine::Color3B>(params.get("color", "FF0000"));
        if (auto made = ShootsEffectLaser::create(shooter, target, offset, width, colour)) out.emplace_back(made.get());
    } else if (type == "medic") {
        if (auto made = ShootsEffectHealing::create(target, params.get("image"), params.get("animation")))
            out.emplace_back(made.get());
    } else if (type == "bullet") {
        if (auto hit = ShootsEffectsBullet::create(target->position())) out.emplace_back(hit.get());
        if (auto splash = ShootsEffectsSplash::create(target->position())) out.emplace_back(splash.get());
    } else if (type == "freezing") {
        const std::string center = params.get("center");
        const engine::Vec2 anchor = center.empty() ? engine::Vec2(0.5f, 0) : strTo<engine::Vec2>(center);
        const bool hide = strTo<bool>(params.get("hideunit", "true"));
        const int z = strTo<int>(params.get("z", "2"));
        if (auto made = ShootsEffectsFreezing::create(to, x.freezingPosition, anchor, ShootsEffectsElectro::man,
                                                      x.freezingScale, hide, z))
            out.emplace_back(made.get());
    } else if (type == "lighting") {
        const std::string byAngle = "offset" + std::to_string(shooter->getMover().getCurrentAngle());
        // An offset for the exact angle, such as "offset135", wins over the common "offset".
        const engine::Vec2 offset = strTo<engine::Vec2>(params.isExist(byAngle) ? params.get(byAngle) : params.get("offset"));
        const std::string colour = params.get("color", "white");
        if (auto bolt = ShootsEffectsLighting::create(from, to, offset, params.get("animatepath"), colour))
            out.emplace_back(bolt.get());
        const auto size = x.electroSize == "big" ? ShootsEffectsElectro::tank : ShootsEffectsElectro::man;
        // A new bolt is made at each shot, but the glow only when the target has none yet.
        if (auto glow = ShootsEffectsElectro::make(to, x.electroPosition, size, x.electroScale))
            out.emplace_back(glow.get());
    }
    const std::string path = params.get("path");
    // Done for any type, on top of the effects above.
    if (!path.empty() && engine::FileSystem::shared().exists(path)) {
        if (IntrusivePtr<engine::Node> extra = xmlLoader::load_node(path)) {
            extra->setPosition(target->position());
            extra->setScale(strTo<float>(params.get("scale", "1")));
            engine::Node* node = extra.get();
            // The callback belongs to the node, so it holds the node by plain pointer: a counted
            // one would keep the node alive through itself. The target is held by a counted
            // pointer and can be followed even after it has left the board.
            extra->schedule([node, to](float) { node->setPosition(to->position()); }, "update");
            out.push_back(extra);
        }
    }
    return out;
}

// The ice registry owns its shooters and patches, so clearing it releases them. A patch still on
// screen copes with that: death finds no entry and just removes the sprite.
void ShootsEffectsClear() {
    ShootsEffectsElectro::units().clear();
    ShootsEffectsIce::registry().clear();
}

// --- hit and splash ---

bool ShootsEffectsBullet::init(const engine::Vec2& at) {
    if (!engine::Sprite::init()) return false;
    // Drawn into named values to fix their order; two calls inside one argument list could be made
    // in either order, and the seeded sequence would then give other positions.
    const float u = unitRand(), v = unitRand();
    // 2 * u - 1 turns [0, 1) into [-1, 1): u = 0.75 moves the hit 12.5 to the right, out of at
    // most 25 either way.
    setPosition(engine::Vec2(at.x + (2 * u - 1) * 25, at.y + (2 * v - 1) * 12 / getIsometricRatio()));
    play(*this, createAnimation("splash::splash1_00", 1, 11, ".png", 0.5f), false);
    return true;
}

bool ShootsEffectsSplash::init(const engine::Vec2& at) {
    if (!engine::Sprite::init()) return false;
    const float u = unitRand(), v = unitRand(), w = unitRand();
    // Centred 20 above the point, so the splash lies 10 to 30 above it and up to 10 to either
    // side.
    setPosition(engine::Vec2(at.x + (2 * u - 1) * 10, at.y + 20 + (2 * v - 1) * 10));
    // Between 0.4 and 0.6.
    setScale(0.5f + (2 * w - 1) * 0.1f);
    setRotation(static_cast<float>(engine::Random::shared().crand() % 360));
    play(*this, createAnimation("gamescene::shot_splash/shot000", 1, 3, ".png", 0.05f), false);
    return true;
}

// --- lightning ---

bool ShootsEffectsLighting::init(const IntrusivePtr<Unit>& from, const IntrusivePtr<Unit>& to, const engine::Vec2& offset,
                                 const std::string& animatePath, const std::string& colour) {
    if (!engine::Sprite::init() || !from || !to) return false;
    shooter = from;
    target = to;
    startOffset = offset;
    setPosition(shooter->position() + startOffset);
    // The left end sits on the shooter, so turning and stretching in update move only the far end.
    setAnchorPoint(engine::Vec2(0, 0.5f));
    if (animatePath.empty()) {
        play(*this, createAnimation("lighting::" + colour + "/lighting000", 1, 6, ".png", 0.1f), true);
    } else if (IntrusivePtr<engine::Action> action = xmlLoader::load_action_from_file(animatePath)) {
        // Only an action with a duration can be repeated; another kind is not run.
        if (auto* interval = dynamic_cast<engine::IntervalAction*>(action.get()))
            runAction(engine::RepeatForever::create(interval));
    }
    endOffset = paramPoint(*target, "head");
    const std::string spreadText = target->getParamCollection().get("random_bullet");
    if (!spreadText.empty()) {
        const engine::Vec2 s = strTo<engine::Vec2>(spreadText);
        const float u = unitRand(), v = unitRand();
        // The whole spread is s.x, half of it to each side: 40 gives -20 to 20. It is drawn once,
        // so the bolt keeps to one point of the target's body while both units move.
        endOffset.x += s.x * (2 * u - 1) * 0.5f;
        endOffset.y += s.y * (2 * v - 1) * 0.5f;
    }
    lifetime = 0.5f;
    setLocalZOrder(9999);
    // Places, turns and stretches the bolt before it is first drawn; startOffset, endOffset and
    // lifetime must be set by now.
    update(0);
    scheduleUpdate();
    return true;
}

void ShootsEffectsLighting::update(float dt) {
    lifetime -= dt;
    // The bolt also ends early when the target leaves its parent or has no health left.
    if (lifetime <= 0 || !target->parent() || !(target->getCurrentHealth() > 0)) {
        unscheduleUpdate();
        removeFromParent();
        return;
    }
    const engine::Vec2 from = shooter->position() + startOffset;
    const engine::Vec2 to = target->position() + endOffset;
    setPosition(from);
    setRotation(getDirectionByVector(to - from));
    const float width = contentSize().width;
    // A distance of 300 with a frame 100 wide gives 3. A sprite that has no picture yet has width
    // 0 and keeps scale 1 instead of dividing by it.
    setScaleX(width > 0 ? from.distance(to) / width : 1.0f);
}

// --- electric glow ---

std::set<Unit*>& ShootsEffectsElectro::units() {
    // Allocated and never deleted, so a sprite destroyed late in the process's exit can still take
    // its unit out of the set.
    static auto* set = new std::set<Unit*>;
    return *set;
}

IntrusivePtr<ShootsEffectsElectro> ShootsEffectsElectro::make(const IntrusivePtr<Unit>& unit, const engine::Vec2& offset,
                                                              Size size, float scale) {
    // One glow per unit: a second request gives null while the first is registered.
    if (!unit || units().count(unit.get())) return nullptr;
    IntrusivePtr<ShootsEffectsElectro> made = create(unit, offset, size, scale);
    if (made) {
        units().insert(unit.get());
        // Only a glow that make entered may erase the entry; one whose init failed, or one made
        // through create, leaves the set alone.
        made->registered = true;
    }
    return made;
}

ShootsEffectsElectro::~ShootsEffectsElectro() {
    if (registered && unit) units().erase(unit.get());
}

bool ShootsEffectsElectro::init(const IntrusivePtr<Unit>& who, const engine::Vec2& at, Size size, float scale) {
    if (!engine::Sprite::init() || !who) return false;
    // The unit is set first, since the position and checkClean read it.
    unit = who;
    offset = at;
    setPosition(unit->position() + offset);
    // Refuses a unit on which the effect does not hold, so no sprite appears only to vanish at the
    // first update. Fire and freezing go through this init too, each with its own checkClean and
    // picture.
    if (checkClean()) return false;
    initWithAnimation(size);
    setLocalZOrder(9999);
    setScale(scale);
    scheduleUpdate();
    return true;
}

bool ShootsEffectsElectro::initWithAnimation(Size size) {
    const std::string kind = size == tank ? "tank" : "man";
    play(*this, createAnimation("electro::electro_" + kind + "_000", 1, 4, ".png", 0.1f), true);
    return true;
}

bool ShootsEffectsElectro::baseClean() const { return !unit->isRunning() || !(unit->getCurrentHealth() > 0); }

bool ShootsEffectsElectro::checkClean() const {
    // The glow lasts while the unit runs with health left, its resistance is at most 1.01 and the
    // remaining amount is above 0.001.
    const qxEffect& e = unit->getEffect();
    return baseClean() || e.electroResist > 1.01f || e.electroAmount <= 0.001f;
}

void ShootsEffectsElectro::update(float) {
    if (checkClean()) {
        unscheduleUpdate();
        removeFromParent();
        return;
    }
    setPosition(unit->position() + offset);
}

// --- burning ---

std::set<Unit*>& ShootsEffectsFire::units() {
    // Separate from the glow's set, so a unit can glow and burn at once.
    static auto* set = new std::set<Unit*>;
    return *set;
}

IntrusivePtr<ShootsEffectsFire> ShootsEffectsFire::make(const IntrusivePtr<Unit>& unit, const engine::Vec2& offset,
                                                        Size size, float scale) {
    if (!unit || units().count(unit.get())) return nullptr;
    IntrusivePtr<ShootsEffectsFire> made = create(unit, offset, size, scale);
    // Entered after create: when init fails, the sprite's destructor erases the unit, which at
    // that point is not in the set.
    if (made) units().insert(unit.get());
    return made;
}

ShootsEffectsFire::~ShootsEffectsFire() {
    if (unit) units().erase(unit.get());
    // Only the burning's own set: the glow's registry is not this sprite's.
    registered = false;
}

bool ShootsEffectsFire::init(const IntrusivePtr<Unit>& who, const engine::Vec2& at, Size size, float scale) {
    if (!ShootsEffectsElectro::init(who, at, size, scale)) return false;
    // Set after the base init: the flames stand on their lower edge and rise from the unit's
    // point.
    setAnchorPoint(engine::Vec2(0.5f, 0));
    return true;
}

bool ShootsEffectsFire::initWithAnimation(Size) {
    play(*this, createAnimation("fire2::fire2_00", 1, 10, ".png", 0.5f), true);
    return true;
}

bool ShootsEffectsFire::checkClean() const {
    const qxEffect& e = unit->getEffect();
    return baseClean() || e.fireResist > 1.01f || e.fireAmount <= 0.001f;
}

void ShootsEffectsFire::update(float dt) {
    // Follows the unit's order each frame in place of the 9999 set by the base init. It comes
    // before the base update, which may remove the sprite and with it the last reference.
    setLocalZOrder(unit->localZOrder() - 2);
    ShootsEffectsElectro::update(dt);
}

// --- ice block ---

ShootsEffectsFreezing::~ShootsEffectsFreezing() {
    // The base destructor runs after this one and reads the flag; the block is not entered in the
    // glow's set.
    registered = false;
    if (!unit) return;
    // Undoes what init switched, however the block ends: the normal skin is shown and the frozen
    // one hidden.
    if (engine::Node* skin = unit->childByName("skin")) skin->setVisible(true);
    if (engine::Node* frozen = unit->childByName("freezing_skin")) frozen->setVisible(false);
}

bool ShootsEffectsFreezing::init(const IntrusivePtr<Unit>& who, const engine::Vec2& at, const engine::Vec2& anchor,
                                 Size size, float scale, bool hideUnit, int z) {
    if (!ShootsEffectsElectro::init(who, at, size, scale)) {
        // Not slowed: nothing was hidden, nothing to show again.
        unit = nullptr;
        return false;
    }
    setAnchorPoint(anchor);
    zOffset = z;
    // With "hideunit" false the normal skin stays visible behind or under the block; the frozen
    // skin is shown in both cases, if the unit has one.
    if (engine::Node* skin = unit->childByName("skin"); skin && hideUnit) skin->setVisible(false);
    if (engine::Node* frozen = unit->childByName("freezing_skin")) frozen->setVisible(true);
    return true;
}

bool ShootsEffectsFreezing::initWithAnimation(Size) {
    // One still picture takes the place of the base's looping animation.
    setTexture("images/effects/ice_block.png");
    return true;
}

bool ShootsEffectsFreezing::checkClean() const {
    const qxEffect& e = unit->getEffect();
    // Lasts until the slowing's time runs out or its rate falls below 0.001.
    return baseClean() || e.velocityRate < 0.001f || e.velocityMoveTimeLeft <= 0.001f;
}

void ShootsEffectsFreezing::update(float dt) {
    setLocalZOrder(unit->localZOrder() + zOffset);
    ShootsEffectsElectro::update(dt);
}

// --- ice patches ---

std::map<Unit*, std::pair<IntrusivePtr<Unit>, std::vector<IntrusivePtr<ShootsEffectsIce>>>>& ShootsEffectsIce::registry() {
    static auto* map = new std::map<Unit*, std::pair<IntrusivePtr<Unit>, std::vector<IntrusivePtr<ShootsEffectsIce>>>>;
    return *map;
}

bool ShootsEffectsIce::init(Unit* from, const engine::Vec2& at, float seconds) {
    if (!engine::Sprite::init()) return false;
    shooter = from;
    duration = seconds;
    // The remainder plus one picks among "ice1.png", "ice2.png" and "ice3.png".
    setTexture("images/effects/ice" + std::to_string(engine::Random::shared().crand() % 3 + 1) + ".png");
    setLocalZOrder(-9999);
    setPosition(at);
    setOpacity(0);
    // Fades in to 200 within 0.2 seconds; update leaves the opacity alone for that time, or the
    // two would overwrite each other.
    runAction(engine::FadeTo::create(0.2f, 200));
    scheduleUpdate();
    return true;
}

void ShootsEffectsIce::update(float dt) {
    elapsed += dt;
    // Full at 200 until the last second, then falling evenly: with a duration of 3, the opacity is
    // 200 at 1.5 seconds and 100 at 2.5. The clamp keeps the value from going negative before the
    // cast to a byte.
    if (elapsed > 0.2f) setOpacity(static_cast<uint8_t>(std::clamp(std::min(duration - elapsed, 1.0f), 0.0f, 1.0f) * 200));
    if (elapsed > duration) death();
}

void ShootsEffectsIce::death() {
    // The registry and the parent may hold the last references, and both are dropped below; this
    // one keeps the patch alive to the end of the method.
    IntrusivePtr<ShootsEffectsIce> keep(this);
    unscheduleUpdate();
    auto& map = registry();
    auto it = map.find(shooter);
    if (it != map.end()) {
        auto& patches = it->second.second;
        patches.erase(std::remove(patches.begin(), patches.end(), keep), patches.end());
        // With the last patch the entry goes, which releases the shooter and lets its next shot
        // lay a new field.
        if (patches.empty()) map.erase(it);
    }
    removeFromParent();
}

// Covers the radius with rings 30 apart, sets points about 30 apart on each ring and keeps those
// on a creeps' route. Without a board no point is added.
void ShootsEffectsIce::computePoints(Unit* from, const engine::Vec2& centre, std::vector<engine::Vec2>& out, float radius,
                                     float tolerance, std::vector<int> layers) {
    if (layers.empty()) layers = {4, 1};
    UnitBoard* board = from ? from->getGameBoard() : nullptr;
    if (!board) return;
    const TripleRoutes& routes = board->getCreepsRoutes();
    constexpr float kStep = 30;
    std::vector<engine::Vec2> ring;
    // The first ring starts at a random radius below 30, so fields differ from shot to shot.
    for (float r = unitRand() * kStep; r < radius; r += kStep) {
        // The circumference divided by the step: a radius of 60 gives 12 points.
        const int n = static_cast<int>(2 * 3.14159265f * r / kStep);
        // Rings too small for two points, below a radius of about 9.5, are skipped; this also
        // keeps 0 out of the division in the next line.
        if (n <= 1) continue;
        const float startAngle = unitRand() * static_cast<float>(360 / n);
        ring.clear();
        computePointsByRadius(ring, r, n, startAngle);
        for (engine::Vec2 p : ring) {
            p.x += centre.x;
            // Flattened to half its height before the centre is added; the other way round the
            // centre itself would be halved.
            p.y = p.y * 0.5f + centre.y;
            for (int layer : layers) {
                if (checkPointOnRoute(routes, p, tolerance, layer)) {
                    out.push_back(p);
                    // One matching layer is enough; going on would add the same point again for
                    // another layer.
                    break;
                }
            }
        }
    }
}

void ShootsEffectsIce::computePoints(Unit* from, const engine::Vec2& centre, std::vector<engine::Vec2>& out, float radius,
                                     float tolerance) {
    computePoints(from, centre, out, radius, tolerance, {});
}

// --- laser beam ---

bool ShootsEffectLaser::init(Unit* shooter, Unit* target, const engine::Vec2& offset, float width,
                             const engine::Color3B& colour) {
    if (!engine::Node::init() || !shooter || !target) return false;
    // Both ends are taken once: the beam lasts only 0.2 seconds and does not follow the units.
    const engine::Vec2 from = shooter->position() + offset;
    const engine::Vec2 to = target->position() + engine::Vec2(0, 20);
    if (IntrusivePtr<engine::Sprite> beam = ImageManager::sprite("images/square.png")) {
        // The scale is the distance itself, which fits a picture one unit wide.
        beam->setScaleX(from.distance(to));
        beam->setScaleY(2 * width);
        beam->setRotation(getDirectionByVector(to - from));
        beam->setPosition(from);
        beam->setAnchorPoint(engine::Vec2(0, 0.5f));
        beam->setColor(colour);
        beam->setOpacity(0);
        beam->runAction(engine::Sequence::create({engine::FadeTo::create(0.1f, 192), engine::FadeTo::create(0.1f, 64)}));
        addChild(beam.get());
    }
    // The same 0.2 seconds as the two fades of the beam; a longer fade there would be cut off
    // here.
    runAction(engine::Sequence::create({engine::DelayTime::create(0.2f), engine::RemoveSelf::create()}));
    return true;
}

// --- healing ---

bool ShootsEffectHealing::init(Unit* target, const std::string& image, const std::string& animation) {
    if (!engine::Sprite::init() || !target) return false;
    if (!image.empty()) setTexture(image);
    // A name other than "blue" and "red" leaves the still image, if one was given.
    engine::Animation* frames = nullptr;
    if (animation == "blue") frames = createAnimation("healing.blue::hill_blue_00", 1, 19, ".png", 1.0f);
    else if (animation == "red") frames = createAnimation("healing.red::hill_red00", 1, 19, ".png", 1.0f);
    if (frames) {
        setAnchorPoint(engine::Vec2(0.5f, 0));
        if (engine::Animate* animate = engine::Animate::create(frames)) runAction(animate);
    }
    setPosition(target->position());
    setLocalZOrder(999);
    // Rises 20 in one second and goes. The fades below add up to the same second (0.2 + 0.6 +
    // 0.2), so it is invisible by the time it is removed.
    runAction(engine::Sequence::create(
        {engine::EaseInOut::create(engine::MoveBy::create(1.0f, engine::Vec2(0, 20)), 1.0f), engine::RemoveSelf::create()}));
    setOpacity(0);
    runAction(engine::Sequence::create(
        {engine::FadeIn::create(0.2f), engine::DelayTime::create(0.6f), engine::FadeOut::create(0.2f)}));
    return true;
}

}  // namespace game
