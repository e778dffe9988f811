/*
 * Plays keyframed node properties and named events from a normalised time. init() sorts the events
 * and splits each track's sparse keys into one sorted list per channel, start() resolves the track
 * paths to weakly held nodes, and update() turns the time into a frame, raises the events due and
 * lets apply() sample the channels. Tracks, compiled channels and nodes are matched by index. The
 * progress in raised_ and ended_ is reset only by start(), so a replay must go through it.
 */
#include "engine/actions/Timeline.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <type_traits>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Keeps the list sorted with one key per frame, which sample() needs to avoid dividing by zero. An
// unset value leaves the channel alone; rotation 5 and then 8 at frame 10 leave just 8.
template <class T>
void put(std::vector<std::pair<int, T>>& keys, int frame, const std::optional<T>& value) {
    if (!value) return;
    auto it = std::lower_bound(keys.begin(), keys.end(), frame, [](const auto& k, int f) { return k.first < f; });
    if (it != keys.end() && it->first == frame) it->second = *value;
    else keys.insert(it, {frame, *value});
}

// In double and kept within the float range: keys far apart never overflow into an infinity.
float lerp(float a, float b, float t) {
    const double v = a + (static_cast<double>(b) - a) * t;
    return static_cast<float>(std::clamp(v, -static_cast<double>(FLT_MAX), static_cast<double>(FLT_MAX)));
}
Vec2 lerp(const Vec2& a, const Vec2& b, float t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }

// The channel's value at the frame; false when it has no key.
template <class T>
bool sample(const std::vector<std::pair<int, T>>& keys, int frame, T& out) {
    if (keys.empty()) return false;
    if (frame <= keys.front().first) {
        out = keys.front().second;
        return true;
    }
    if (frame >= keys.back().first) {
        out = keys.back().second;
        return true;
    }
    // The two checks above guarantee a key on either side. A frame exactly on a key takes it as
    // prev, with t = 0. Keys of 0 at frame 10 and 100 at frame 20 give 50 at frame 15.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame, [](int f, const auto& k) { return f < k.first; });
    auto prev = std::prev(next);
    if constexpr (std::is_same_v<T, bool>) {
        out = prev->second;
    } else {
        const float t = static_cast<float>(frame - prev->first) / static_cast<float>(next->first - prev->first);
        out = lerp(prev->second, next->second, t);
    }
    return true;
}

// Empty segments are skipped, so "a//b" equals "a/b" and an empty path returns the root. A missing
// child ends the walk with null.
Node* findByPath(Node* root, const std::string& path) {
    Node* node = root;
    size_t from = 0;
    while (node && from < path.size()) {
        size_t to = path.find('/', from);
        if (to == std::string::npos) to = path.size();
        if (to > from) node = node->childByName(path.substr(from, to - from));
        from = to + 1;
    }
    return node;
}

}  // namespace

Timeline* Timeline::create(int lastFrame, float fps, std::vector<Track> tracks, std::vector<FrameEvent> events) {
    return engine::create<Timeline>(lastFrame, fps, std::move(tracks), std::move(events));
}

bool Timeline::init(int lastFrame, float fps, std::vector<Track> tracks, std::vector<FrameEvent> events) {
    // Writing !(fps > 0) also refuses NaN, which fps <= 0 would let through.
    if (lastFrame < 0 || !(fps > 0) || !std::isfinite(fps)) {
        log("timeline: %d frames at %g a second cannot be played", lastFrame, static_cast<double>(fps));
        return false;
    }
    lastFrame_ = lastFrame;
    fps_ = fps;
    tracks_ = std::move(tracks);
    events_ = std::move(events);
    std::stable_sort(events_.begin(), events_.end(), [](const FrameEvent& a, const FrameEvent& b) { return a.frame < b.frame; });
    compiled_.clear();
    for (const Track& track : tracks_) {
        // Sorts a copy, so that tracks() and clone() still see the keys as given. Stable order
        // lets the later of two keys on one frame win in put().
        std::vector<Key> keys = track.keys;
        std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.frame < b.frame; });
        Compiled c;
        for (const Key& key : keys) {
            put(c.position.keys, key.frame, key.position);
            put(c.scale.keys, key.frame, key.scale);
            put(c.rotation.keys, key.frame, key.rotation);
            put(c.opacity.keys, key.frame, key.opacity);
            put(c.visible.keys, key.frame, key.visible);
        }
        compiled_.push_back(std::move(c));
    }
    return initWithDuration(static_cast<float>(lastFrame_ / static_cast<double>(fps_)));
}

void Timeline::start(Node* target) {
    IntervalAction::start(target);
    nodes_.clear();
    for (const Track& track : tracks_) {
        Node* node = target ? findByPath(target, track.path) : nullptr;
        if (!node && target) log("timeline: no node '%s' below '%s'; its track is skipped", track.path.c_str(), target->name().c_str());
        // A missing node still gets an entry, or later tracks would drive the wrong nodes.
        nodes_.emplace_back(node);
    }
    // Below frame 0, so that the first update raises frame 0's events; apply(0) raises none.
    raised_ = -1;
    ended_ = false;
    apply(0);
}

void Timeline::update(float t) {
    if (ended_) return;
    // A little over the exact product, so that a frame's own step is not read as the one before.
    const double reached = std::floor(static_cast<double>(t) * lastFrame_ + 1e-3);
    // With lastFrame 60, a product of 28.9999 counts as frame 29. Clamping before the cast keeps
    // an eased time outside [0, 1] within the timeline.
    const int frame = static_cast<int>(std::clamp(reached, 0.0, static_cast<double>(lastFrame_)));
    // A copy: a listener may drop the last other hold on this timeline.
    const RefPtr<Timeline> keep(this);
    for (const FrameEvent& event : events_) {
        // Raises the frames after raised_ up to this one: from 3 to 7, those of 4 to 7. A time
        // that moves back raises nothing but lowers raised_, so those events can come again.
        if (event.frame <= raised_ || event.frame > frame) continue;
        if (eventListener_) eventListener_(event.name, event.frame);
    }
    raised_ = frame;
    apply(frame);
    if (frame == lastFrame_ && !ended_) {
        // Set before the call, so an update made from inside the listener returns at once.
        ended_ = true;
        // Calls a copy, so the listener can replace endListener_ while it runs.
        if (EndListener end = endListener_) end();
    }
}

void Timeline::stop() {
    nodes_.clear();
    IntervalAction::stop();
}

void Timeline::apply(int frame) {
    current_ = frame;
    // After stop() the node list is empty, so a listener that stops the timeline leaves nothing to
    // apply.
    for (size_t i = 0; i < nodes_.size() && i < compiled_.size(); ++i) {
        Node* node = nodes_[i].get();
        if (!node) continue;
        const Compiled& c = compiled_[i];
        Vec2 v;
        float f = 0;
        bool b = false;
        if (sample(c.position.keys, frame, v)) node->setPosition(v);
        if (sample(c.scale.keys, frame, v)) node->setScale(v.x, v.y);
        if (sample(c.rotation.keys, frame, f)) node->setRotation(f);
        // Clamped before narrowing, since 300 would wrap round to 44 in eight bits.
        if (sample(c.opacity.keys, frame, f)) node->setOpacity(static_cast<uint8_t>(std::lround(std::clamp(f, 0.0f, 255.0f))));
        if (sample(c.visible.keys, frame, b)) node->setVisible(b);
    }
}

Timeline* Timeline::clone() const {
    Timeline* copy = create(lastFrame_, fps_, tracks_, events_);
    if (!copy) return nullptr;
    // create() takes no listeners, so they are copied here.
    copy->eventListener_ = eventListener_;
    copy->endListener_ = endListener_;
    return clonedFrom(copy);
}

}  // namespace engine
