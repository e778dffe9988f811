#pragma once
// A skeletal animation placed and driven from XML (type name "spine"): the engine's skeleton node
// with the node mixin. Every property whose name begins with "spine" drives the skeleton:
//
//   spineSkeleton, spineAtlas    the two files; the node shows nothing until both exist
//   spinePlay, spinePlayOnce     an animation on a track ("walk" on 0, "walk:1" on track 1)
//   spineNext, spineNextOnce     the same, queued after the track's current animation
//   spineSkin, spineSlot         a skin; slot:attachment pairs ("gun:gun_big,hat:")
//   spineMixTime, spineTimeScale, spineTrackAlpha ("1:0.5"), spineFlipX
//   spineFilter ("Nearest,Linear", "MipMap,Linear"), spineSetup ("slots", "bones", else all)
//   spineForceSetup              yes: 0.1 s after an animation completes, back to the setup pose
//   spineDebugBones, spineDebugSlots, spineReset (back to waiting for the two files)
//
// Until both files exist the other properties wait in a queue and are applied, in the order they
// came, once the skeleton is loaded; so XML may name them in any order. The skeleton's animation
// events run the node's XML events of the same names.

#include <deque>
#include <string>
#include <utility>

#include "core/IntrusivePtr.h"
#include "engine/base/Types.h"
#include "engine/skel/SkeletonNode.h"
#include "framework/NodeExt.h"

namespace game {

class SpineNode : public engine::skel::SkeletonNode, public NodeExt {
public:
    enum class Filter { Nearest, MipMap, Linear };

    TDG_CREATE_FUNC(SpineNode)
    SpineNode();
    ~SpineNode() override;

    bool init() override { return NodeExt::init(); }

    using NodeExt::setProperty;
    // true for every "spine" name; other names go to the mixin with their macros expanded.
    bool setProperty(const std::string& name, const std::string& value) override;
    bool getInitialized() const { return initialized_; }

    // Loads the skeleton once both files exist, then applies the waiting properties.
    void tryInitSpine();
    void applyDeferredProperties();
    void setSetupPoseIfNoAnimation(bool on);
    // Clears every track and returns the skeleton to its setup pose.
    void forceSetupPose();
    void setSlotAttachment(const std::string& pairs);
    // The mix between every two different animations of the skeleton.
    void setMixTime(float seconds);
    void setTrackAlpha(int track, float alpha);
    // "Min,Mag", each word "Nearest", "MipMap" or anything else for linear.
    void setFilter(const std::string& text);
    // On the atlas's page texture; nothing without an atlas path.
    void setFilter(Filter min, Filter mag);
    // (0, 0) for an unknown bone.
    engine::Vec2 getBonePosition(const std::string& bone) const;
    // "walk:1" -> name "walk", track 1; a name without ':' is track 0.
    static int separateAnimationTrackNumber(std::string& name);

    const char* kindName() const override { return "SpineNode"; }

private:
    void onEvent(engine::skel::TrackEntry& entry, const engine::skel::SkelEvent& event);
    void setInitialized(const std::string& key, const std::string& value);

    bool setupPoseWhenDone_ = false;
    std::string skeletonPath_;
    std::string atlasPath_;
    std::deque<std::pair<std::string, std::string>> deferred_;
    bool initialized_ = false;
};

}  // namespace game
