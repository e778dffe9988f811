#pragma once
// A skeleton in the scene: tracks of animation entries with queued followers, events, completion, mixes,
// skins and slot attachments, and the bone hierarchy in its setup pose. No bones are animated, so an
// animation is its timeline of events. Drawing records one Skeleton command.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/skel/SkeletonData.h"

namespace engine::skel {

class SkeletonNode;

// One animation on one track. Valid until it is replaced or cleared.
class TrackEntry {
public:
    const std::string& animationName() const { return animation_->name; }
    int trackIndex() const { return track_; }
    bool loop() const { return loop_; }
    void setLoop(bool on) { loop_ = on; }
    float delay() const { return delay_; }
    // Seconds played since it started (after its delay), in its own scaled time.
    float trackTime() const { return static_cast<float>(time_); }
    float duration() const { return animation_->duration; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = s; }
    float alpha() const { return alpha_; }
    void setAlpha(float a) { alpha_ = a; }
    float mixDuration() const { return mixDuration_; }
    void setMixDuration(float s) { mixDuration_ = s; }
    // The animation this one replaced, "" when it started on an empty track.
    const std::string& mixFrom() const { return mixFrom_; }

private:
    friend class SkeletonNode;
    TrackEntry(const AnimationData* animation, int track, bool loop, float delay)
        : animation_(animation), track_(track), loop_(loop), delay_(delay), delayLeft_(delay) {}

    const AnimationData* animation_;
    int track_;
    bool loop_;
    float delay_;
    double delayLeft_;
    double time_ = 0;
    long iteration_ = 0;     // iterations finished
    bool completed_ = false; // a non-looping entry that reached its end holds its last pose
    float timeScale_ = 1;
    float alpha_ = 1;
    float mixDuration_ = 0;
    std::string mixFrom_;
};

struct SkelEvent {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
    float time = 0;
};

class SkeletonNode : public Node {
public:
    using EventListener = std::function<void(TrackEntry&, const SkelEvent&)>;
    using CompleteListener = std::function<void(TrackEntry&)>;

    static SkeletonNode* create(SkeletonData* data);
    SkeletonNode() = default;
    // Retains the data, takes the setup pose and the default skin. False for null data.
    virtual bool initWithData(SkeletonData* data);
    ~SkeletonNode() override;

    SkeletonData* data() const { return data_.get(); }

    // Replaces the track's entry and drops what was queued on it. An unknown name returns null (logged
    // once) and changes nothing.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // Queues behind the track's last entry: it starts when the one before completes (not looping) or at
    // the end of its loop iteration (looping), plus the delay. On an empty track it starts now, after
    // the delay.
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    TrackEntry* current(int track) const;
    void clearTracks();
    void clearTrack(int track);

    void setMix(const std::string& from, const std::string& to, float seconds);
    // The mix set for the pair, else the default mix.
    float mix(const std::string& from, const std::string& to) const;
    void setDefaultMix(float seconds) { defaultMix_ = seconds; }
    float defaultMix() const { return defaultMix_; }

    // Unknown names return false and change nothing.
    bool setSkin(const std::string& name);
    const std::string& skinName() const { return skin_; }
    // The name must be one the current or the default skin has for the slot; "" hides the slot.
    bool setAttachment(const std::string& slot, const std::string& name);
    // "" for a hidden or unknown slot.
    std::string attachment(const std::string& slot) const;

    void setToSetupPose();
    // Bones are never animated, so they always are in their setup pose.
    void setBonesToSetupPose() {}
    void setSlotsToSetupPose();

    // In the node's space, through the bone hierarchy; flipX mirrors x.
    std::optional<Vec2> boneWorldPosition(const std::string& bone) const;

    void setFlipX(bool on) { flipX_ = on; }
    bool flipX() const { return flipX_; }
    void setTimeScale(float s) { timeScale_ = s; }
    float timeScale() const { return timeScale_; }
    void setDebugBones(bool on) { debugBones_ = on; }
    bool debugBones() const { return debugBones_; }
    void setDebugSlots(bool on) { debugSlots_ = on; }
    bool debugSlots() const { return debugSlots_; }

    // An empty function clears the listener.
    void setEventListener(EventListener fn) { eventListener_ = std::move(fn); }
    void setCompleteListener(CompleteListener fn) { completeListener_ = std::move(fn); }

    // Advances every track by dt x the node's time scale x the entry's time scale. The owner schedules
    // it; the node does not schedule itself.
    void update(float dt) override;
    void draw(Renderer& renderer, const Affine& world, uint32_t flags) override;
    const char* kindName() const override { return "SkeletonNode"; }

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
        // The front of the queue is armed once its predecessor ended; it starts when the wait runs out.
        bool armed = false;
        double armedLeft = 0;
    };

    const AnimationData* lookUp(const std::string& name);
    Track* track(int index, bool create);
    void advance(int index, double dt);
    void arm(Track& t);
    void startQueued(Track& t);
    // Fire a listener; false when the entry is no longer its track's current one afterwards.
    bool fireEvents(int index, const std::shared_ptr<TrackEntry>& e, double from, double to);
    bool fireComplete(int index, const std::shared_ptr<TrackEntry>& e);

    RefPtr<SkeletonData> data_;
    std::vector<Track> tracks_;
    std::map<std::pair<std::string, std::string>, float> mixes_;
    float defaultMix_ = 0;
    std::string skin_;
    std::vector<std::string> attachments_;  // per slot
    std::set<std::string> reportedUnknown_;
    bool flipX_ = false;
    float timeScale_ = 1;
    bool debugBones_ = false, debugSlots_ = false;
    EventListener eventListener_;
    CompleteListener completeListener_;
};

}  // namespace engine::skel
