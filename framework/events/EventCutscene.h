#pragma once
// Plays a scene exported by the engine's scene editor:  <cutscene path="cutscenes/intro.csb"/>
//
// The scene holding the archive's node is pushed over the running one, not put in its place, so the
// pop that ends the archive's timeline returns to the screen that played it. The headless engine's
// archive loader reads nothing (it logs), so here the event does nothing.

#include <string>

#include "framework/EventBase.h"

namespace game {

class EventCutscene : public EventBase {
public:
    TDG_CREATE_FUNC(EventCutscene)
    EventCutscene() = default;

    void execute(NodeExt* owner) override;
    // "path".
    void setParam(const std::string& name, const std::string& value) override;
    // "path".
    std::string getParam(const std::string& name) override;

private:
    std::string path;
};

}  // namespace game
