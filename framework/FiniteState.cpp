/*
 * Runs a state machine driven by queued events. push_event queues an event, process takes the
 * queue as one batch and asks the current state for each event's target, and switchTo runs the
 * leaving and entering callbacks around the change. The machine owns its states and events; they
 * refer to each other by integer id. Both the event and the target state must exist before a
 * transition can name them.
 */
#include "framework/FiniteState.h"

#include <algorithm>

namespace game::FiniteState {

namespace {
// Doubles as the filler of unused table slots and as the "no target" answer of process, so it must
// not be used as the id of a target state.
constexpr int kNoTransition = -1;
constexpr char kPlaceholderName[] = "dummy";
}  // namespace

// --- Event ---

Event::Event() : machine_(nullptr), name_(kPlaceholderName), id_(-1), inert_(true) {}

// One instance is shared by failed lookups by name. The setters skip inert objects, otherwise one
// caller's change would show up for the others.
Event& Event::placeholder() {
    static Event instance;
    return instance;
}

void Event::set_string_name(const std::string& name) {
    if (!inert_) name_ = name;
}

void Event::set_name(int id) {
    if (!inert_) id_ = id;
}

// --- State ---

State::State(PlaceholderTag) : machine_(nullptr), name_(kPlaceholderName), id_(-1), inert_(true) {}

State& State::placeholder() {
    static State instance{PlaceholderTag{}};
    return instance;
}

void State::set_string_name(const std::string& name) {
    if (!inert_) name_ = name;
}

void State::set_name(int id) {
    if (!inert_) id_ = id;
}

bool State::add_transition(int eventId, int stateId) {
    if (inert_ || !machine_) return false;
    if (eventId < 0 || !machine_->is_exist_event(eventId) || !machine_->is_exist_state(stateId)) return false;
    const size_t index = static_cast<size_t>(eventId);
    // The table is indexed by event id: adding event 5 to an empty table makes six slots, with 0
    // to 4 holding kNoTransition. Its size follows the largest id, so small, dense ids keep it
    // short.
    if (transitions_.size() <= index) transitions_.resize(index + 1, kNoTransition);
    // The first transition for an event stays; a second one is refused with false.
    if (transitions_[index] != kNoTransition) return false;
    transitions_[index] = stateId;
    return true;
}

void State::inherit_transitions(int stateId) {
    // Only the id is kept and it is looked up during processing, so the inherited state may be
    // added to the machine later.
    if (!inert_) inherited_.push_back(stateId);
}

void State::crear_transactions() {
    transitions_.clear();
    inherited_.clear();
}

int State::process(const Event& event) const {
    if (inert_ || !machine_) return kNoTransition;
    // Its own table answers at once; only a walk through the states it inherits from needs the list
    // of states visited.
    const int eventId = event.get_name();
    if (eventId >= 0 && static_cast<size_t>(eventId) < transitions_.size()) return transitions_[eventId];
    if (inherited_.empty()) return kNoTransition;
    std::vector<int> visited;
    return processVisiting(event, visited);
}

int State::processVisiting(const Event& event, std::vector<int>& visited) const {
    if (inert_ || !machine_) return kNoTransition;
    // Ends cycles: if A inherits from B and B from A, the walk goes A, B, then meets A again and
    // gives up on that branch. A state reached by two routes is asked once.
    if (std::find(visited.begin(), visited.end(), id_) != visited.end()) return kNoTransition;
    visited.push_back(id_);

    const int eventId = event.get_name();
    if (eventId >= 0 && static_cast<size_t>(eventId) < transitions_.size()) return transitions_[eventId];
    // Depth first, in the order the states were inherited: the first one that yields a target
    // wins. Ids without a state are skipped.
    for (int id : inherited_) {
        const State* parent = machine_->state(id);
        if (!parent) continue;
        const int target = parent->processVisiting(event, visited);
        if (target != kNoTransition) return target;
    }
    return kNoTransition;
}

void State::update(float dt) {
    if (updateCallback_) {
        // A copy: the callback may replace itself.
        const UpdateCallback callback = updateCallback_;
        callback(dt);
    }
}

void State::onActivate() { runAll(activateCallbacks_); }

void State::onDeactivate() { runAll(deactivateCallbacks_); }

void State::runAll(const std::vector<Callback>& callbacks) {
    // A callback may add to the list or clear it: each one is copied before it runs, and callbacks
    // added meanwhile wait for the next activation.
    const size_t count = callbacks.size();
    // count keeps out callbacks added during the run; the second test stops the loop when a
    // callback has cleared the list.
    for (size_t i = 0; i < count && i < callbacks.size(); ++i) {
        const Callback callback = callbacks[i];
        callback();
    }
}

void State::add_onActivateCallBack(Callback callback) {
    // Empty callbacks are dropped here because runAll calls what it finds, and calling an empty
    // std::function throws.
    if (!inert_ && callback) activateCallbacks_.push_back(std::move(callback));
}

void State::add_onDeactivateCallBack(Callback callback) {
    if (!inert_ && callback) deactivateCallbacks_.push_back(std::move(callback));
}

void State::set_updateCallback(UpdateCallback callback) {
    // An empty callback is accepted and switches updating off, as update tests it before the call.
    if (!inert_) updateCallback_ = std::move(callback);
}

// --- Machine ---

Machine::~Machine() = default;

Event* Machine::add_event(int id) {
    // Held by unique_ptr, so the returned pointer and those in queue_ stay valid when the vector
    // grows. Ids are not checked for duplicates; a lookup returns the first match.
    events_.push_back(std::make_unique<Event>(*this));
    Event* event = events_.back().get();
    event->set_name(id);
    return event;
}

State* Machine::state(int id) const {
    for (const auto& s : states_)
        if (s->get_name() == id) return s.get();
    return nullptr;
}

Event* Machine::event(int id) const {
    for (const auto& e : events_)
        if (e->get_name() == id) return e.get();
    return nullptr;
}

State* Machine::state(const std::string& name) const {
    for (const auto& s : states_)
        if (s->get_string_name() == name) return s.get();
    // Unlike the lookup by id, this never returns null; is_exist_state tells a real state from the
    // placeholder.
    return &State::placeholder();
}

Event* Machine::event(const std::string& name) const {
    for (const auto& e : events_)
        if (e->get_string_name() == name) return e.get();
    return &Event::placeholder();
}

std::vector<State*> Machine::all_states() const {
    std::vector<State*> out;
    out.reserve(states_.size());
    for (const auto& s : states_) out.push_back(s.get());
    return out;
}

bool Machine::is_exist_state(const std::string& name) const {
    return std::any_of(states_.begin(), states_.end(), [&](const auto& s) { return s->get_string_name() == name; });
}

bool Machine::is_exist_event(const std::string& name) const {
    return std::any_of(events_.begin(), events_.end(), [&](const auto& e) { return e->get_string_name() == name; });
}

void Machine::start(int id) {
    // An unknown id leaves the current state as it is. Starting the state that is already current
    // runs its leaving and entering callbacks again.
    if (State* next = state(id)) switchTo(next);
}

void Machine::push_event(int id) {
    // Unknown ids are dropped. Events pushed while the machine is inactive stay queued until
    // setActive(true) processes them.
    if (Event* e = event(id)) queue_.push_back(e);
}

void Machine::process() {
    if (!active_ || queue_.empty()) return;
    // The batch is the queue as it stands; what its transitions push waits for the next process.
    // A batch of a few events (the usual one) is copied to the stack, and the queue keeps its room,
    // so that processing allocates nothing.
    constexpr size_t kInline = 8;
    Event* inlineBatch[kInline];
    std::vector<Event*> spill;
    const size_t count = queue_.size();
    Event** batch = inlineBatch;
    if (count > kInline) {
        spill.assign(queue_.begin(), queue_.end());
        batch = spill.data();
    } else {
        std::copy(queue_.begin(), queue_.end(), inlineBatch);
    }
    // Cleared before the first transition runs, so that events pushed by callbacks are not wiped
    // with the batch.
    queue_.clear();
    for (size_t i = 0; i < count; ++i) {
        Event* e = batch[i];
        if (!current_) continue;
        // Each event is put to the state current at its turn. If A goes to B on event 1 and B goes
        // to C on event 2, a batch of 1, 2 started in A ends in C.
        const int target = current_->process(*e);
        // An event without a transition is used up, not kept for a later state.
        if (target == kNoTransition) continue;
        if (State* next = state(target)) switchTo(next);
    }
}

void Machine::setActive(bool active) {
    active_ = active;
    if (active_) process();
}

void Machine::switchTo(State* next) {
    // The old state is still current_ while its leaving callbacks run, and the new one already is
    // when its entering callbacks run. There is no old state on the first switch.
    if (current_) current_->onDeactivate();
    current_ = next;
    current_->onActivate();
}

}  // namespace game::FiniteState
