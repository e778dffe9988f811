/*
 * Turns "spine" properties into calls on the skeleton node, in two phases split by initialized_.
 * Before loading, setProperty stores the two paths and queues the rest in deferred_; tryInitSpine
 * gets the data from SpineCache, raises the flag and has the queue replayed through setProperty.
 * From then on setInitialized carries out properties at once, until "Reset" lowers the flag again.
 * Names without the prefix go to NodeExt. Atlas pages come from the shared cache, so a filter set
 * through one node also applies to others using the same atlas.
 */
#include "widgets/SpineNode.h"

#include "core/Convert.h"
#include "core/LogOnce.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/files/FileSystem.h"
#include "framework/Factory.h"
#include "framework/Macros.h"
#include "framework/ParamCollection.h"
#include "widgets/SpineCache.h"

namespace game {

namespace {

constexpr char kPrefix[] = "spine";
constexpr float kSetupPoseDelay = 0.1f;

// Runs during static initialisation, so the factory learns the type name without a call from
// elsewhere.
[[maybe_unused]] const bool kSupplied = [] {
    Factory::supply("spine", Factory::defaultCreator<SpineNode>());
    return true;
}();

// An unknown or empty word means Linear, which setFilter(text) relies on when no comma is given.
SpineNode::Filter filterOf(const std::string& word) {
    if (word == "Nearest") return SpineNode::Filter::Nearest;
    if (word == "MipMap") return SpineNode::Filter::MipMap;
    return SpineNode::Filter::Linear;
}

engine::MinFilter minFilterOf(SpineNode::Filter f) {
    switch (f) {
        case SpineNode::Filter::Nearest: return engine::MinFilter::Nearest;
        case SpineNode::Filter::MipMap: return engine::MinFilter::LinearMipmapLinear;
        case SpineNode::Filter::Linear: break;
    }
    return engine::MinFilter::Linear;
}

// Magnification has no mipmap form; a "MipMap" word there still asks for mipmaps.
engine::MagFilter magFilterOf(SpineNode::Filter f) {
    return f == SpineNode::Filter::Nearest ? engine::MagFilter::Nearest : engine::MagFilter::Linear;
}

}  // namespace

SpineNode::SpineNode() { setSetupPoseIfNoAnimation(false); }

SpineNode::~SpineNode() = default;

// The number is read before the erase, which cuts the name at its first colon: "walk:1" has the
// colon at 4, gives track 1 and leaves "walk".
int SpineNode::separateAnimationTrackNumber(std::string& name) {
    const size_t colon = name.find(':');
    if (colon == std::string::npos) return 0;
    const int track = strTo<int>(name.substr(colon + 1));
    name.erase(colon);
    return track;
}

bool SpineNode::setProperty(const std::string& name, const std::string& value) {
    if (!startsWith(name, kPrefix)) return NodeExt::setProperty(name, Macros::parse(value));
    // sizeof counts the terminating zero, hence the minus one: 6 - 1 = 5, so "spinePlay" leaves
    // "Play".
    const std::string key = name.substr(sizeof kPrefix - 1);
    if (initialized_) {
        setInitialized(key, value);
    } else if (key == "Atlas") {
        atlasPath_ = Macros::parse(value);
        tryInitSpine();
    } else if (key == "Skeleton") {
        skeletonPath_ = Macros::parse(value);
        tryInitSpine();
    } else {
        // Queued under the full name and with macros unexpanded, because the replay passes the
        // pair through setProperty again and any expansion happens then.
        deferred_.emplace_back(name, value);
    }
    return true;
}

void SpineNode::setInitialized(const std::string& key, const std::string& value) {
    // Only the paths and the flag are reset; the old data and tracks are dealt with by
    // tryInitSpine at the next load. Properties that come meanwhile are queued.
    if (key == "Reset") {
        skeletonPath_.clear();
        atlasPath_.clear();
        initialized_ = false;
    } else if (key == "FlipX") {
        setFlipX(strTo<bool>(value));
        update(0);
    } else if (key == "Slot") {
        setSlotAttachment(value);
    } else if (key == "Play" || key == "PlayOnce" || key == "Next" || key == "NextOnce") {
        std::string animation = Macros::parse(value);
        const int track = separateAnimationTrackNumber(animation);
        // True for "Play" and "Next", false for the names ending in "Once": in "PlayOnce", 8
        // letters long, the compare starts at 4. The first letter then tells playing now from
        // queueing.
        const bool loop = key.size() < 4 || key.compare(key.size() - 4, 4, "Once") != 0;
        if (key[0] == 'P') setAnimation(track, animation, loop);
        else addAnimation(track, animation, loop, 0);
    } else if (key == "Skin") {
        setSkin(Macros::parse(value));
    } else if (key == "Filter") {
        setFilter(value);
    } else if (key == "Skeleton") {
        clearTracks();
        skeletonPath_ = Macros::parse(value);
        initWithData(SpineCache::shared()->getSkeleton(skeletonPath_, atlasPath_));
    } else if (key == "MixTime") {
        setMixTime(strTo<float>(value));
    } else if (key == "Setup") {
        if (value == "slots") setSlotsToSetupPose();
        else if (value == "bones") setBonesToSetupPose();
        else setToSetupPose();
    } else if (key == "ForceSetup") {
        setSetupPoseIfNoAnimation(strTo<bool>(value));
    } else if (key == "DebugBones") {
        setDebugBones(strTo<bool>(value));
    } else if (key == "DebugSlots") {
        setDebugSlots(strTo<bool>(value));
    } else if (key == "TimeScale") {
        setTimeScale(strTo<float>(value));
    } else if (key == "TrackAlpha") {
        // "1:0.5" splits at index 1 into track 1 and alpha 0.5.
        const size_t colon = value.find(':');
        const std::string alpha = colon == std::string::npos ? std::string() : value.substr(colon + 1);
        setTrackAlpha(strTo<int>(value.substr(0, colon)), strTo<float>(alpha));
    } else {
        log_once("SpineNode: unknown property 'spine%s'; skipped", key.c_str());
    }
}

void SpineNode::tryInitSpine() {
    if (skeletonPath_.empty() || atlasPath_.empty()) return;
    engine::FileSystem& fs = engine::FileSystem::shared();
    // Checked before the cache is asked, because SpineCache keeps a failed load: a file that
    // appears later can still be loaded by a later call.
    if (!fs.exists(skeletonPath_) || !fs.exists(atlasPath_)) return;
    engine::skel::SkeletonData* loaded = SpineCache::shared()->getSkeleton(skeletonPath_, atlasPath_);
    if (!loaded) {
        log_once("SpineNode: skeleton '%s' does not load; the node keeps waiting", skeletonPath_.c_str());
        return;
    }
    // Entries on the tracks point into the data they were started from.
    if (data() && data() != loaded) clearTracks();
    initWithData(loaded);
    // Must be set before the replay: applyDeferredProperties does nothing while it is false, and
    // setProperty would queue instead of act.
    initialized_ = true;
    setEventListener([this](engine::skel::TrackEntry& entry, const engine::skel::SkelEvent& event) {
        onEvent(entry, event);
    });
    applyDeferredProperties();
    scheduleUpdate();
}

void SpineNode::applyDeferredProperties() {
    // A queued "spineReset" sends the rest back to waiting, and the queue with them.
    while (!deferred_.empty() && initialized_) {
        // Copied and popped before it is applied, so the pair stays valid and is not applied
        // twice, whatever the property does.
        const auto [name, value] = deferred_.front();
        deferred_.pop_front();
        setProperty(name, value);
    }
}

void SpineNode::setSetupPoseIfNoAnimation(bool on) {
    setupPoseWhenDone_ = on;
    if (!on) {
        setCompleteListener(nullptr);
        return;
    }
    // The return to the setup pose is left to an action, so the tracks are not cleared inside the
    // listener, which is still being handed one of their entries.
    setCompleteListener([this](engine::skel::TrackEntry&) {
        runAction(engine::Sequence::create(
            {engine::DelayTime::create(kSetupPoseDelay), engine::CallFunc::create([this] { forceSetupPose(); })}));
    });
}

void SpineNode::forceSetupPose() {
    clearTracks();
    setToSetupPose();
}

void SpineNode::onEvent(engine::skel::TrackEntry&, const engine::skel::SkelEvent& event) { runEvent(event.name); }

void SpineNode::setSlotAttachment(const std::string& pairs) {
    const ParamCollection slots(pairs);
    for (const auto& [slot, attachment] : slots.values()) setAttachment(slot, attachment);
}

void SpineNode::setMixTime(float seconds) {
    // Without data there is nothing to pair. Mixes have a direction, so both orders are set: three
    // differently named animations give 3 * 2 = 6 calls.
    if (!data()) return;
    const auto& animations = data()->animations();
    for (const auto& from : animations)
        for (const auto& to : animations)
            if (from.name != to.name) setMix(from.name, to.name, seconds);
}

void SpineNode::setTrackAlpha(int track, float alpha) {
    // A track with no current entry is skipped, and the alpha is not kept for an animation started
    // later.
    if (engine::skel::TrackEntry* entry = current(track)) entry->setAlpha(alpha);
}

void SpineNode::setFilter(const std::string& text) {
    // "Nearest,Linear" splits at index 7. Without a comma the whole text is the minification word
    // and magnification falls back to Linear.
    const size_t comma = text.find(',');
    const std::string min = text.substr(0, comma);
    const std::string mag = comma == std::string::npos ? std::string() : text.substr(comma + 1);
    setFilter(filterOf(min), filterOf(mag));
}

void SpineNode::setFilter(Filter min, Filter mag) {
    if (atlasPath_.empty()) return;
    engine::skel::Atlas* atlas = SpineCache::shared()->getAtlas(atlasPath_);
    if (!atlas) return;
    engine::skel::AtlasPage& page = atlas->firstPage();
    page.setFilters(minFilterOf(min), magFilterOf(mag));
    page.setWraps(page.wrapS, page.wrapT);
    if (mag == Filter::MipMap && min != Filter::MipMap && page.texture) page.texture->generateMipmap();
}

engine::Vec2 SpineNode::getBonePosition(const std::string& bone) const {
    return boneWorldPosition(bone).value_or(engine::Vec2::Zero);
}

}  // namespace game
