/*
 * Plays a skeleton's animations as timelines of events and answers questions about its skin, slots
 * and bones. update gives the scaled time to advance, one track after another; advance moves the
 * current entry from boundary to boundary, calls listeners through fireEvents and fireComplete,
 * and hands over to queued entries through arm and startQueued. Listeners may call back into the
 * node and change or clear tracks, so the entry is held by shared_ptr and the track is looked up
 * again after a callback.
 */
#include "engine/skel/SkeletonNode.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine::skel {

namespace {

constexpr int kMaxTracks = 64;
// Bounds the work of one update (a tiny looping animation under a large dt): time left after this
// many boundaries is dropped.
constexpr int kMaxStepsPerUpdate = 1000;
constexpr double kNever = std::numeric_limits<double>::infinity();

}  // namespace

SkeletonNode* SkeletonNode::create(SkeletonData* data) {
    auto* n = new SkeletonNode;
    if (!n->initWithData(data)) {
        n->release();
        return nullptr;
    }
    n->autorelease();
    return n;
}

SkeletonNode::~SkeletonNode() = default;

bool SkeletonNode::initWithData(SkeletonData* data) {
    if (!data) {
        log("SkeletonNode: no skeleton data");
        return false;
    }
    data_ = data;
    skin_ = data->findSkin("default") ? "default" : "";
    setToSetupPose();
    return true;
}

// --- tracks ---

const AnimationData* SkeletonNode::lookUp(const std::string& name) {
    const AnimationData* a = data_ ? data_->findAnimation(name) : nullptr;
    if (!a && reportedUnknown_.insert(name).second) log("skeleton: unknown animation '%s'", name.c_str());
    return a;
}

SkeletonNode::Track* SkeletonNode::track(int index, bool create) {
    if (index < 0 || index >= kMaxTracks) {
        if (create) log("skeleton: track %d is out of range", index);
        return nullptr;
    }
    if (static_cast<size_t>(index) >= tracks_.size()) {
        if (!create) return nullptr;
        // Growing may move the tracks, so a Track pointer taken earlier goes stale. Index 3 on a
        // node without tracks also makes empty tracks 0 to 2.
        tracks_.resize(index + 1);
    }
    return &tracks_[index];
}

TrackEntry* SkeletonNode::setAnimation(int index, const std::string& name, bool loop) {
    const AnimationData* anim = lookUp(name);
    if (!anim) return nullptr;
    Track* t = track(index, true);
    if (!t) return nullptr;
    auto e = std::shared_ptr<TrackEntry>(new TrackEntry(anim, index, loop, 0));
    if (t->current) {
        e->mixFrom_ = t->current->animationName();
        e->mixDuration_ = mix(e->mixFrom_, name);
    }
    t->current = e;
    t->queue.clear();
    t->armed = false;
    return e.get();
}

TrackEntry* SkeletonNode::addAnimation(int index, const std::string& name, bool loop, float delay) {
    const AnimationData* anim = lookUp(name);
    if (!anim) return nullptr;
    Track* t = track(index, true);
    if (!t) return nullptr;
    auto e = std::shared_ptr<TrackEntry>(new TrackEntry(anim, index, loop, std::max(0.f, delay)));
    if (!t->current) {
        t->current = e;
        return e.get();
    }
    t->queue.push_back(e);
    // Behind an entry that already finished, the wait starts now.
    if (t->queue.size() == 1 && t->current->completed_) arm(*t);
    return e.get();
}

TrackEntry* SkeletonNode::current(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return nullptr;
    return tracks_[index].current.get();
}

void SkeletonNode::clearTracks() { tracks_.clear(); }

void SkeletonNode::clearTrack(int index) {
    if (index < 0 || static_cast<size_t>(index) >= tracks_.size()) return;
    // The track is emptied, not erased, because its index is its position in tracks_.
    tracks_[index] = Track{};
}

void SkeletonNode::setMix(const std::string& from, const std::string& to, float seconds) {
    mixes_[{from, to}] = seconds;
}

float SkeletonNode::mix(const std::string& from, const std::string& to) const {
    auto it = mixes_.find({from, to});
    return it == mixes_.end() ? defaultMix_ : it->second;
}

void SkeletonNode::arm(Track& t) {
    // A running countdown is left alone: advance calls this at each iteration end, and a restart
    // there would keep a delay longer than the loop from running out. With a 1 s loop and a 1.5 s
    // delay, the wait starts at 1 s, has 0.5 s left at 2 s and ends at 2.5 s.
    if (t.armed || t.queue.empty()) return;
    t.armed = true;
    t.armedLeft = t.queue.front()->delay_;
}

// Needs a non-empty queue, which armed guarantees. The follower behind is not armed here; its wait
// begins when this entry ends an iteration.
void SkeletonNode::startQueued(Track& t) {
    std::shared_ptr<TrackEntry> next = t.queue.front();
    t.queue.pop_front();
    t.armed = false;
    next->delayLeft_ = 0;  // its delay was the wait just spent
    if (t.current) {
        next->mixFrom_ = t.current->animationName();
        next->mixDuration_ = mix(next->mixFrom_, next->animationName());
    }
    t.current = std::move(next);
}

void SkeletonNode::update(float dt) {
    // Listeners may remove and release this node.
    RefPtr<SkeletonNode> keep(this);
    double scaled = std::max(0.0, static_cast<double>(dt) * timeScale_);
    // size() is read again each round because listeners can clear or add tracks. One added at a
    // higher index still gets this update's time; a replacement on the same index waits for the
    // next update.
    for (size_t i = 0; i < tracks_.size(); ++i) advance(static_cast<int>(i), scaled);
}

bool SkeletonNode::fireEvents(int index, const std::shared_ptr<TrackEntry>& e, double from, double to) {
    const auto& events = e->animation_->events;
    // First event after `from`.
    auto it = std::upper_bound(events.begin(), events.end(), from,
                               [](double t, const EventData& ev) { return t < ev.time; });
    for (; it != events.end() && it->time <= to; ++it) {
        if (!eventListener_) continue;
        SkelEvent ev{it->name, it->intValue, it->floatValue, it->stringValue, it->time};
        // Runs a copy: the listener may set another one, which would destroy the function while it
        // is still executing.
        auto fn = eventListener_;
        fn(*e, ev);
        if (static_cast<size_t>(index) >= tracks_.size() || tracks_[index].current != e) return false;
    }
    return true;
}

bool SkeletonNode::fireComplete(int index, const std::shared_ptr<TrackEntry>& e) {
    if (completeListener_) {
        auto fn = completeListener_;
        fn(*e);
    }
    return static_cast<size_t>(index) < tracks_.size() && tracks_[index].current == e;
}

// Moves one track through the given node-scaled time, boundary by boundary: the end of the current
// entry's delay, each iteration end (events first, then complete), and the start of a queued entry.
void SkeletonNode::advance(int index, double dt) {
    // A zero-length entry completes once per update, looping or not.
    const TrackEntry* zeroDone = nullptr;
    for (int steps = 0; steps < kMaxStepsPerUpdate; ++steps) {
        Track* t = track(index, false);
        if (!t || !t->current) return;
        std::shared_ptr<TrackEntry> e = t->current;  // alive through its own callbacks
        // The delay is spent in node time, before the entry's own time scale applies. Of a dt of
        // 0.5 with 0.2 left, 0.3 goes on to playback in the same round.
        if (e->delayLeft_ > 0) {
            if (dt < e->delayLeft_) {
                e->delayLeft_ -= dt;
                return;
            }
            dt -= e->delayLeft_;
            e->delayLeft_ = 0;
        }
        double ts = std::max(0.f, e->timeScale_);
        double duration = e->animation_->duration;
        double iterEnd = (e->iteration_ + 1) * duration;
        double toIterEnd = kNever;
        if (!e->completed_) {
            if (duration <= 0) toIterEnd = zeroDone == e.get() ? kNever : 0;
            else if (ts > 0) toIterEnd = (iterEnd - e->time_) / ts;
        }
        // This wait counts node time too, so it runs down even while the entry is paused by a time
        // scale of 0.
        double toStart = t->armed ? std::max(0.0, t->armedLeft) : kNever;
        double step = std::min({dt, toIterEnd, toStart});
        // On a tie the iteration end goes first, so its completion is reported before the follower
        // starts.
        bool endsIteration = toIterEnd <= dt && toIterEnd <= toStart;
        bool startsNext = !endsIteration && toStart <= dt;
        if (step <= 0 && !endsIteration && !startsNext) return;

        double before = e->time_;
        // At an iteration end the time is set to the boundary rather than summed, so rounding does
        // not build up over many loops. With duration 1, time_ 0.75 and dt 0.5, the first round
        // steps 0.25 and covers events in (0.75, 1]; the second covers (0, 0.25] of the next
        // iteration.
        e->time_ = endsIteration ? iterEnd : e->time_ + step * ts;
        dt -= step;
        if (t->armed) t->armedLeft -= step;
        if (!e->completed_ && duration > 0) {
            double base = e->iteration_ * duration;
            if (!fireEvents(index, e, before - base, std::min(e->time_ - base, duration))) return;
            // A listener may have grown tracks_ and moved this track; the true result means it
            // still exists.
            t = track(index, false);
        }
        if (endsIteration) {
            // The state changes before the listener runs, so an addAnimation call made from the
            // complete callback of a finished entry sees completed_ and arms its follower.
            ++e->iteration_;
            if (!e->loop_) e->completed_ = true;
            if (duration <= 0) zeroDone = e.get();
            if (!fireComplete(index, e)) return;
            t = track(index, false);
            arm(*t);
            // Hand on at once when there is no wait; otherwise the next round finds the start.
            if (t->armed && t->armedLeft <= 0) startQueued(*t);
            continue;
        }
        if (startsNext) {
            startQueued(*t);
            continue;
        }
        if (dt <= 0) return;
    }
    // Out of steps: whatever time is left is skipped, the entry stays at its place.
}

// --- skins, slots, bones ---

bool SkeletonNode::setSkin(const std::string& name) {
    if (!data_ || !data_->findSkin(name)) {
        log("skeleton: unknown skin '%s'", name.c_str());
        return false;
    }
    // Attachments set earlier stay as they are; only later setAttachment calls are checked against
    // the new skin.
    skin_ = name;
    return true;
}

bool SkeletonNode::setAttachment(const std::string& slot, const std::string& name) {
    int s = data_ ? data_->findSlot(slot) : -1;
    if (s < 0) {
        log("skeleton: unknown slot '%s'", slot.c_str());
        return false;
    }
    if (!name.empty()) {
        const SkinData* current = data_->findSkin(skin_);
        const SkinData* fallback = data_->findSkin("default");
        bool known = (current && current->has(slot, name)) || (fallback && fallback->has(slot, name)) ||
                     data_->slots()[s].attachment == name;
        if (!known) {
            log("skeleton: slot '%s' has no attachment '%s'", slot.c_str(), name.c_str());
            return false;
        }
    }
    attachments_[s] = name;
    return true;
}

std::string SkeletonNode::attachment(const std::string& slot) const {
    int s = data_ ? data_->findSlot(slot) : -1;
    return s < 0 ? std::string() : attachments_[s];
}

void SkeletonNode::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void SkeletonNode::setSlotsToSetupPose() {
    attachments_.clear();
    if (!data_) return;
    // One entry per slot in data order, which is what lets findSlot's result index attachments_.
    for (const SlotData& s : data_->slots()) attachments_.push_back(s.attachment);
}

std::optional<Vec2> SkeletonNode::boneWorldPosition(const std::string& name) const {
    int b = data_ ? data_->findBone(name) : -1;
    if (b < 0) return std::nullopt;
    const auto& bones = data_->bones();
    // Walk up to the root, applying each parent's local transform to the point: x' = T R S x.
    Vec2 p(0, 0);
    // The walk starts at the bone's own origin, so its own rotation and scale have no effect, only
    // those of its ancestors. A bone at (12, 40) under a root at the origin turned 90 degrees
    // gives (12, 40), then (-40, 12).
    for (int i = b; i >= 0; i = bones[i].parent) {
        const BoneData& bone = bones[i];
        float rad = degreesToRadians(bone.rotation);
        float c = std::cos(rad), s = std::sin(rad);
        float x = p.x * bone.scaleX, y = p.y * bone.scaleY;
        p = Vec2(c * x - s * y + bone.x, s * x + c * y + bone.y);
    }
    if (flipX_) p.x = -p.x;
    return p;
}

// --- drawing ---

void SkeletonNode::draw(Renderer& renderer, const Affine& world, uint32_t) {
    if (!renderer.recording()) return;
    DrawCommand c = renderer.commandFor(DrawKind::Skeleton, *this, world);
    // Trailing empty tracks are dropped, but gaps stay as empty strings so that a position in the
    // list is a track index: walk, none, shoot, none records three entries.
    size_t used = tracks_.size();
    while (used > 0 && !tracks_[used - 1].current) --used;
    DrawExtra& x = renderer.extraOf(c);
    x.animations.reserve(used);
    for (size_t i = 0; i < used; ++i)
        x.animations.push_back(tracks_[i].current ? tracks_[i].current->animationName() : std::string());
    x.skin = skin_;
    // The page is recorded by its path, which is there even when the image could not be loaded.
    if (data_ && data_->atlas()) c.texture = drawnames::intern(data_->atlas()->firstPage().texturePath);
    renderer.add(c);
}

}  // namespace engine::skel
