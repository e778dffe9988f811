#pragma once
// Progress towards named goals. Each goal of "ini/achievements.xml" counts one game event ("build_tower",
// "kill_enemies", ...) up to its target; the battle board, the laboratory and the hero experience
// report events by name through process. A goal's progress is kept in the user data under the goal's
// own name (in memory until the next save of the user data). Engine thread only.

#include <functional>
#include <map>
#include <set>
#include <string>

#include "core/Singlton.h"

namespace game {

class Achievements : public Singlton<Achievements> {
public:
    struct Info {
        std::string event;
        int value = 0;  // the target
        int current = 0;  // the progress; may end above the target
    };
    using ObtainedCallback = std::function<void(const std::string& goal)>;

    // Loads the goal table and becomes the hero experience's achievement counter.
    void onCreate() override;

    // The goal table afresh from "ini/achievements.xml", each goal's progress from the user data. A
    // missing or broken file leaves no goals (logged).
    void load();
    // Adds the amount to every goal that counts this event and is still below its target, and
    // stores the new progress. A goal that reaches its target here calls the obtained callback.
    void process(const std::string& event, int amount);
    // Adds every goal's name.
    void fetch(std::set<std::string>& names) const;
    // A copy; an empty Info for a name that is not a goal.
    Info info(const std::string& name) const;

    // Called once per goal, with its name, when its progress first reaches its target.
    void setObtainedCallback(ObtainedCallback callback) { obtained = std::move(callback); }

    // Nothing moves with time: progress changes only through process().
    void update(float) {}

protected:
    friend class Singlton<Achievements>;
    Achievements() = default;
    virtual ~Achievements() = default;

private:
    std::map<std::string, Info> goals;
    ObtainedCallback obtained;
};

// The platform's own achievement list has nothing to clear on this build.
inline void steam_clearAchievements() {}

}  // namespace game
