#pragma once
// The commands of the test scripts: one class per script tag, each run by execute().

namespace game::testing {

class ICommand {
public:
    virtual ~ICommand() = default;
    virtual void execute() = 0;

    // Set by a command that must run again on the next tick.
    bool waiting = false;
};

// "new_user": the player starts over as a new user (the controller resets the model).
class CommandNewUser : public ICommand {
public:
    void execute() override;
};

}  // namespace game::testing
