#pragma once
// "upgradetowers": the player's laboratory level of each tower of "towers" (names, comma-separated)
// becomes at least "level" (1); a level already bought higher stays. Towers built afterwards use it.
// The player's state is saved when a level rose.

#include <string>
#include <vector>

#include "framework/EventBase.h"

namespace game {

class EventUpgradeTowers : public EventBase {
public:
    TDG_CREATE_FUNC(EventUpgradeTowers)
    EventUpgradeTowers() = default;

    bool init() override { return true; }
    void execute(NodeExt* node) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override;

private:
    std::vector<std::string> towers;
    int level = 1;
};

}  // namespace game
