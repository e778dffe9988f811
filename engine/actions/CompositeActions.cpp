/*
 * Combines actions into larger ones that run in a row, side by side or repeatedly. Time reaches
 * the finite ones in two ways: step(dt) hands the children slices of seconds, update(t) hands them
 * a fraction, and both advance the same record of finished children or rounds. An ended child gets
 * its final step or update first and is then stopped. A child can run code that stops the parent,
 * so target() is tested again before going on.
 */
#include "engine/actions/CompositeActions.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

// The finite actions of a list; the others are logged and left out.
std::vector<RefPtr<FiniteAction>> finiteChildren(const std::vector<Action*>& list, const char* who) {
    std::vector<RefPtr<FiniteAction>> out;
    out.reserve(list.size());
    for (Action* a : list) {
        if (!a) {
            log("%s: null action left out", who);
            continue;
        }
        // The cast tells endless actions from finite ones by their class, not by the value of
        // duration().
        auto* f = dynamic_cast<FiniteAction*>(a);
        if (!f) {
            log("%s: endless action left out", who);
            continue;
        }
        out.emplace_back(f);
    }
    return out;
}

// Null makes the caller's init() fail, unlike in a list, where a bad entry is merely left out.
FiniteAction* finiteInner(Action* inner, const char* who) {
    if (!inner) {
        log("%s: null inner action", who);
        return nullptr;
    }
    auto* f = dynamic_cast<FiniteAction*>(inner);
    if (!f) log("%s: the inner action must be finite", who);
    return f;
}

template <class T>
std::vector<Action*> rawList(const std::vector<RefPtr<T>>& list) {
    std::vector<Action*> out;
    out.reserve(list.size());
    for (auto& a : list) out.push_back(a.get());
    return out;
}

// Normalised time of a child that spans [begin, begin + length] at parent time `now`.
float localTime(double now, double begin, double length) {
    // At now = 1.5 a child with begin 1 and length 2 is at 0.25. A length of 0 would divide by
    // zero, so it counts as finished.
    return length > 0 ? static_cast<float>((now - begin) / length) : 1.0f;
}

}  // namespace

// --- Sequence ---

Sequence* Sequence::create(std::initializer_list<Action*> actions) { return create(std::vector<Action*>(actions)); }

Sequence* Sequence::create(const std::vector<Action*>& actions) { return engine::create<Sequence>(actions); }

bool Sequence::init(const std::vector<Action*>& actions) {
    actions_ = finiteChildren(actions, "Sequence");
    ends_.clear();
    double sum = 0;
    for (auto& a : actions_) {
        // Durations 1, 0.5 and 2 give the end times 1, 1.5 and 3.5.
        sum += a->duration();
        ends_.push_back(sum);
    }
    // Rounded up so that a parent handing out this duration always reaches the last end time.
    return initWithDuration(detail::ceilToFloat(sum));
}

void Sequence::start(Node* target) {
    IntervalAction::start(target);
    current_ = 0;
    currentStarted_ = false;
    fed_ = 0;
    // The first child captures its start values now, like any action that is run.
    if (!actions_.empty()) startCurrent();
}

// Children after the first start only when their turn comes, so each captures the values its
// predecessor left on the target.
void Sequence::startCurrent() {
    currentStarted_ = true;
    fed_ = beginOf(current_);
    actions_[current_]->start(target());
}

void Sequence::finishCurrent() {
    FiniteAction* a = actions_[current_].get();
    // A child that stopped itself has no target any more and isn't stopped again.
    if (a->target()) a->stop();
    ++current_;
    currentStarted_ = false;
}

// One frame can cross several children. With durations 1 and 0.5 and a frame from 0.8 to 1.2, the
// first child gets the closing 0.2 and is stopped, then the second starts and gets 0.2. A child of
// duration 0 ends where it begins, so it is stepped with 0 and finished in the same frame.
void Sequence::step(float dt) {
    double now = elapsed() + dt;
    setElapsed(now);
    while (current_ < actions_.size()) {
        if (!target()) return;  // stopped from inside a child
        if (!currentStarted_) startCurrent();
        FiniteAction* a = actions_[current_].get();
        double end = ends_[current_];
        bool ends = now >= end;
        double slice = (ends ? end : now) - fed_;
        fed_ = ends ? end : now;
        a->step(ends ? detail::ceilToFloat(slice) : static_cast<float>(slice));
        if (!target()) return;
        if (!ends) break;
        finishCurrent();
    }
}

// current_ never goes back within a run: finished children stay finished when t falls, and t >= 1
// finishes all that are left.
void Sequence::update(float t) {
    double total = ends_.empty() ? 0.0 : ends_.back();
    double now = t >= 1 ? total : t * total;
    while (current_ < actions_.size()) {
        if (!target()) return;
        if (!currentStarted_) startCurrent();
        RefPtr<FiniteAction> a = actions_[current_];
        double begin = beginOf(current_), end = ends_[current_];
        if (t >= 1 || now >= end) {
            a->update(1);
            if (!target()) return;
            finishCurrent();
            continue;
        }
        a->update(localTime(now, begin, end - begin));
        break;
    }
}

void Sequence::stop() {
    // Only a started child needs stopping; those before it were handled by finishCurrent().
    if (current_ < actions_.size() && currentStarted_) {
        FiniteAction* a = actions_[current_].get();
        if (a->target()) a->stop();
    }
    currentStarted_ = false;
    IntervalAction::stop();
}

Sequence* Sequence::clone() const {
    std::vector<Action*> copies;
    for (auto& a : actions_) copies.push_back(a->clone());
    return clonedFrom(create(copies));
}

Sequence* Sequence::reverse() const {
    std::vector<Action*> reversed;
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        FiniteAction* r = (*it)->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// --- Spawn ---

Spawn* Spawn::create(std::initializer_list<Action*> actions) { return create(std::vector<Action*>(actions)); }

Spawn* Spawn::create(const std::vector<Action*>& actions) { return engine::create<Spawn>(actions); }

bool Spawn::init(const std::vector<Action*>& actions) {
    actions_ = finiteChildren(actions, "Spawn");
    float longest = 0;
    for (auto& a : actions_) longest = std::max(longest, a->duration());
    return initWithDuration(longest);
}

void Spawn::start(Node* target) {
    IntervalAction::start(target);
    finished_.assign(actions_.size(), false);
    fed_.assign(actions_.size(), 0.0);
    for (auto& a : actions_) a->start(target);
}

// Each child has its own fed_ entry, the parent time handed to it so far. With children of 0.5 and
// 2 seconds and a frame from 0.4 to 0.6, the first gets 0.1 and is stopped while the second gets
// 0.2.
void Spawn::step(float dt) {
    if (finished_.size() != actions_.size()) return;  // never started
    double now = elapsed() + dt;
    setElapsed(now);
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!target()) return;
        if (finished_[i]) continue;
        FiniteAction* a = actions_[i].get();
        double end = a->duration();
        bool ends = now >= end;
        double slice = (ends ? end : now) - fed_[i];
        fed_[i] = ends ? end : now;
        a->step(ends ? detail::ceilToFloat(slice) : static_cast<float>(slice));
        if (!target()) return;
        if (ends) {
            finished_[i] = true;
            if (a->target()) a->stop();
        }
    }
}

void Spawn::update(float t) {
    if (finished_.size() != actions_.size()) return;  // never started
    double now = t >= 1 ? duration() : static_cast<double>(t) * duration();
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (!target()) return;
        if (finished_[i]) continue;
        RefPtr<FiniteAction> a = actions_[i];
        double end = a->duration();
        if (t >= 1 || now >= end) {
            a->update(1);
            if (!target()) return;
            finished_[i] = true;
            if (a->target()) a->stop();
        } else {
            a->update(localTime(now, 0, end));
        }
    }
}

// The size check covers a spawn that was never started; finished children were stopped when they
// ended.
void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i)
        if (i < finished_.size() && !finished_[i] && actions_[i]->target()) actions_[i]->stop();
    IntervalAction::stop();
}

// Asks the flags rather than elapsed(), which update() doesn't advance. Before start() only an
// empty spawn counts as done.
bool Spawn::isDone() const {
    if (finished_.size() != actions_.size()) return actions_.empty();
    return std::all_of(finished_.begin(), finished_.end(), [](bool f) { return f; });
}

Spawn* Spawn::clone() const {
    std::vector<Action*> copies;
    for (auto& a : actions_) copies.push_back(a->clone());
    return clonedFrom(create(copies));
}

// The reversed children also start together, so a 1 s FadeIn beside a 3 s one still runs in the
// first second.
Spawn* Spawn::reverse() const {
    std::vector<Action*> reversed;
    for (auto& a : actions_) {
        FiniteAction* r = a->reverse();
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

// --- Repeat ---

Repeat* Repeat::create(Action* inner, unsigned times) { return engine::create<Repeat>(inner, times); }

bool Repeat::init(Action* inner, unsigned times) {
    FiniteAction* f = finiteInner(inner, "Repeat");
    if (!f) return false;
    inner_ = f;
    times_ = times;
    // With times = 0 the duration is 0 and the inner action is never started.
    return initWithDuration(detail::ceilToFloat(static_cast<double>(f->duration()) * times));
}

void Repeat::start(Node* target) {
    IntervalAction::start(target);
    done_ = 0;
    fed_ = 0;
    if (times_ > 0) inner_->start(target);
}

// Starting the inner action again makes it read the target anew, so a TintBy inside adds its delta
// on top of the last round.
void Repeat::finishIteration() {
    if (inner_->target()) inner_->stop();
    ++done_;
    if (done_ < times_) inner_->start(target());
}

// fed_ counts from the start of the whole run, not of one iteration. With d = 0.5, at least three
// rounds and a frame from 0.4 to 1.2, the slices are 0.1, 0.5 and 0.2. With d = 0 all remaining
// iterations run in a single step.
void Repeat::step(float dt) {
    double now = elapsed() + dt;
    setElapsed(now);
    double d = inner_->duration();
    while (done_ < times_) {
        if (!target()) return;
        double end = d * (done_ + 1);
        bool ends = now >= end;
        double slice = (ends ? end : now) - fed_;
        fed_ = ends ? end : now;
        inner_->step(ends ? detail::ceilToFloat(slice) : static_cast<float>(slice));
        if (!target()) return;
        if (!ends) break;
        finishIteration();
    }
}

void Repeat::update(float t) {
    double d = inner_->duration();
    double now = t >= 1 ? d * times_ : static_cast<double>(t) * d * times_;
    RefPtr<FiniteAction> keep = inner_;
    while (done_ < times_) {
        if (!target()) return;
        double begin = d * done_, end = d * (done_ + 1);
        if (t >= 1 || now >= end) {
            inner_->update(1);
            if (!target()) return;
            finishIteration();
            continue;
        }
        inner_->update(localTime(now, begin, d));
        break;
    }
}

void Repeat::stop() {
    if (done_ < times_ && inner_->target()) inner_->stop();
    IntervalAction::stop();
}

Repeat* Repeat::clone() const { return clonedFrom(create(inner_->clone(), times_)); }

Repeat* Repeat::reverse() const {
    FiniteAction* r = inner_->reverse();
    return r ? create(r, times_) : nullptr;
}

// --- RepeatForever ---

RepeatForever* RepeatForever::create(Action* inner) { return engine::create<RepeatForever>(inner); }

bool RepeatForever::init(Action* inner) {
    FiniteAction* f = finiteInner(inner, "RepeatForever");
    if (!f) return false;
    inner_ = f;
    return true;
}

void RepeatForever::start(Node* target) {
    Action::start(target);
    fed_ = 0;
    inner_->start(target);
}

// With d = 1, fed_ = 0.9 and dt = 2.3, the inner action gets 0.1 to close its round and is
// restarted. Of the 2.2 left over, fmod keeps 0.2, which is stepped at once. With d = 0 the inner
// action runs once per frame.
void RepeatForever::step(float dt) {
    double d = inner_->duration();
    double local = fed_ + dt;
    if (local < d) {
        fed_ = local;
        inner_->step(dt);
        return;
    }
    inner_->step(detail::ceilToFloat(d - fed_));
    // If the step stopped the loop, going on would start the inner action with a null target.
    if (!target()) return;
    if (inner_->target()) inner_->stop();
    inner_->start(target());
    // At most one iteration per step: whole iterations beyond the one that just ended are dropped.
    double rest = d > 0 ? std::fmod(local - d, d) : 0.0;
    fed_ = 0;
    if (rest > 0) {
        fed_ = rest;
        inner_->step(static_cast<float>(rest));
    }
}

void RepeatForever::stop() {
    if (inner_->target()) inner_->stop();
    Action::stop();
}

RepeatForever* RepeatForever::clone() const { return clonedFrom(create(inner_->clone())); }

RepeatForever* RepeatForever::reverse() const {
    FiniteAction* r = inner_->reverse();
    return r ? create(r) : nullptr;
}

// --- DelayTime ---

DelayTime* DelayTime::create(float duration) { return engine::create<DelayTime>(duration); }

// The clone is built from the duration alone, and clonedFrom() adds the tag.
DelayTime* DelayTime::clone() const { return clonedFrom(create(duration())); }

}  // namespace engine
