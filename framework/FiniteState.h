#pragma once
// A small event-driven state machine. States and events are named by integers the user chooses (the
// game's enumerations); each state maps event ids to target state ids and may fall back on the
// transitions of other states. Events are queued by push_event and applied in batches by process.
//
// The units build their behaviour on it: they push events often and process once per frame. Not an
// engine object; engine thread only.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace game::FiniteState {

class Machine;

class Event {
public:
    explicit Event(Machine& machine) : machine_(&machine) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set_string_name(const std::string& name);
    const std::string& get_string_name() const { return name_; }
    void set_name(int id);
    int get_name() const { return id_; }
    // Null for the placeholder.
    Machine* machine() const { return machine_; }

    // The shared stand-in that by-name lookups return for a name no event has: id -1, name "dummy",
    // part of no machine, and immune to every setter.
    static Event& placeholder();

private:
    Event();

    Machine* machine_;
    std::string name_;
    int id_ = 0;
    bool inert_ = false;
};

class State {
public:
    using Callback = std::function<void()>;
    using UpdateCallback = std::function<void(float)>;

    explicit State(Machine& machine) : machine_(&machine) {}
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    virtual ~State() = default;

    void set_string_name(const std::string& name);
    const std::string& get_string_name() const { return name_; }
    void set_name(int id);
    int get_name() const { return id_; }
    // Null for the placeholder.
    Machine* machine() const { return machine_; }

    // The first transition added for an event wins: a second one for the same event is refused.
    // An event or state id that names nothing in the machine is refused as well.
    virtual bool add_transition(int eventId, int stateId);
    // Falls back on that state's transitions for events this state does not cover; the states are
    // asked in the order they were added.
    virtual void inherit_transitions(int stateId);
    void crear_transactions();

    // The target state id for the event, or -1. An entry of the own table answers even when it is
    // -1, so an explicit "no transition" hides the inherited ones.
    virtual int process(const Event& event) const;
    // Calls the update callback, when one is set.
    virtual void update(float dt);
    // Call the callbacks of their list in order.
    virtual void onActivate();
    virtual void onDeactivate();

    // Empty callables are not added.
    void add_onActivateCallBack(Callback callback);
    void add_onDeactivateCallBack(Callback callback);
    void clear_onActivateCallBack() { activateCallbacks_.clear(); }
    void clear_onDeactivateCallBack() { deactivateCallbacks_.clear(); }
    void set_updateCallback(UpdateCallback callback);

    // The shared stand-in that by-name lookups return for a name no state has: id -1, name "dummy",
    // part of no machine. It has no transitions and keeps no callbacks.
    static State& placeholder();

private:
    struct PlaceholderTag {};
    explicit State(PlaceholderTag);

    // Inheritance may run in a circle (A falls back on B, B on A): the id of every state asked during
    // one lookup is remembered, and an id met again answers -1.
    int processVisiting(const Event& event, std::vector<int>& visited) const;
    static void runAll(const std::vector<Callback>& callbacks);

    Machine* machine_;
    std::string name_;
    int id_ = 0;
    bool inert_ = false;
    std::vector<int> transitions_;
    std::vector<int> inherited_;
    std::vector<Callback> activateCallbacks_;
    std::vector<Callback> deactivateCallbacks_;
    UpdateCallback updateCallback_;
};

class Machine {
public:
    Machine() = default;
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
    virtual ~Machine();

    // Creates a state of class State (or T, constructible from the machine), gives it the id, adds
    // the callable (when not empty) as its first activate callback and appends it. Duplicate ids are
    // accepted; lookups find the first.
    State* add_state(int id, State::Callback onActivate = nullptr) {
        return add_state<State>(id, std::move(onActivate));
    }
    template <class T>
    T* add_state(int id, State::Callback onActivate = nullptr) {
        auto state = std::make_unique<T>(*this);
        T* raw = state.get();
        raw->set_name(id);
        raw->add_onActivateCallBack(std::move(onActivate));
        states_.push_back(std::move(state));
        return raw;
    }
    // No duplicate check; lookups find the first.
    Event* add_event(int id);

    // The first with that id; null when there is none.
    State* state(int id) const;
    Event* event(int id) const;
    // The first with that name; the shared placeholder when there is none.
    State* state(const std::string& name) const;
    Event* event(const std::string& name) const;
    // Every state, in the order added.
    std::vector<State*> all_states() const;
    bool is_exist_state(int id) const { return state(id) != nullptr; }
    bool is_exist_state(const std::string& name) const;
    bool is_exist_event(int id) const { return event(id) != nullptr; }
    bool is_exist_event(const std::string& name) const;

    // Makes the state with that id current: the old current state is deactivated first, while it is
    // still current; then the new one becomes current and is activated. Starting the current state
    // deactivates and re-activates it. An id with no state changes nothing.
    void start(int id);
    // Queues the event with that id; an id with no event queues nothing. Nothing is processed here.
    void push_event(int id);
    // Takes the whole queue and applies its events in order, each from the state the previous one
    // reached. Events pushed meanwhile (by a callback, say) wait for the next call. Does nothing while
    // the machine is not active, and applies nothing before the first start.
    void process();
    // A machine that is not active keeps queueing; making it active processes the queue at once.
    void setActive(bool active);
    bool isActive() const { return active_; }

    // Null before the first start.
    State* current_state() const { return current_; }

private:
    void switchTo(State* next);

    bool active_ = true;
    State* current_ = nullptr;
    std::vector<std::unique_ptr<State>> states_;
    std::vector<std::unique_ptr<Event>> events_;
    std::deque<Event*> queue_;
};

}  // namespace game::FiniteState
