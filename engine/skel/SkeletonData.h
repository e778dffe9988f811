#pragma once
// Skeleton data in our own JSON format:
//
//   { "bones": [ {"name":"root"}, {"name":"bullet","parent":"root","x":12,"y":40,"rotation":0,
//                 "scaleX":1,"scaleY":1} ],
//     "slots": [ {"name":"body","bone":"root","attachment":"body"} ],
//     "skins": { "default": {"body":["body","body_hit"]}, "red": {"body":["body_red"]} },
//     "animations": { "walk": {"duration":0.8, "events":[{"name":"step","time":0.4,"int":0,
//                                                         "float":0,"string":""}]},
//                     "action": {"duration":1.0} } }
//
// Every section and member is optional except names, a slot's bone and an event's time. A bone's
// parent must come before it; names are unique. A missing duration is the largest event time, or 0. Rotations are in
// degrees, counter-clockwise.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Object.h"
#include "engine/base/RefPtr.h"
#include "engine/skel/Atlas.h"

namespace engine::skel {

struct BoneData {
    std::string name;
    int parent = -1;  // index into bones(), -1 for a root
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // the setup attachment; "" for an empty slot
};

struct SkinData {
    std::string name;
    // Slot name -> the attachment names the skin has for it.
    std::map<std::string, std::vector<std::string>> attachments;
    bool has(const std::string& slot, const std::string& attachment) const;
};

struct EventData {
    std::string name;
    float time = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct AnimationData {
    std::string name;
    float duration = 0;
    std::vector<EventData> events;  // by time, file order within one time
};

class SkeletonData : public Object {
public:
    // Null, with a log line, when the file is missing or its JSON is malformed. The atlas is retained
    // and may be null.
    static SkeletonData* load(const std::string& jsonPath, Atlas* atlas);
    // The same from text already read; `origin` names it in log lines.
    static SkeletonData* parse(std::string_view json, const std::string& origin, Atlas* atlas);

    // Bones and slots in file order; animations and skins by name.
    const std::vector<AnimationData>& animations() const { return animations_; }
    const std::vector<BoneData>& bones() const { return bones_; }
    const std::vector<SlotData>& slots() const { return slots_; }
    const std::vector<SkinData>& skins() const { return skins_; }
    const AnimationData* findAnimation(const std::string& name) const;
    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const SkinData* findSkin(const std::string& name) const;
    Atlas* atlas() const { return atlas_.get(); }

private:
    friend class SkeletonParser;
    SkeletonData() = default;

    std::vector<BoneData> bones_;
    std::vector<SlotData> slots_;
    std::vector<SkinData> skins_;
    std::vector<AnimationData> animations_;
    std::map<std::string, int> boneIndex_, slotIndex_, skinIndex_, animationIndex_;
    RefPtr<Atlas> atlas_;
};

}  // namespace engine::skel
