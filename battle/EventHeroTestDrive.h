#pragma once
// "herotestsrive": the hero test drive of "hero" opens over the battle scene of the node whose event
// list runs, when the setting "useHero" is on. getParam("hero") gives the hero.

#include <string>

#include "framework/EventBase.h"

namespace game {

class EventHeroTestDrive : public EventBase {
public:
    TDG_CREATE_FUNC(EventHeroTestDrive)
    EventHeroTestDrive() = default;

    bool init() override { return true; }
    void execute(NodeExt* node) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override;

private:
    std::string hero;
};

}  // namespace game
