#pragma once
// Plays a scene archive (engine/device/SceneArchive.h):  <cutscene path="cutscenes/intro.xml"/>
//
// The archive's tree is built by the node loader, placed at the centre of the visible area and put on
// a scene of its own, which is pushed over the running one, not put in its place: the pop that ends
// the timeline at its last frame returns to the screen that played it. Each frame event of the
// timeline runs the root's event of that name (when the root is a NodeExt with one), so the archive's
// node file says what its frame events do. An archive that cannot be read is logged and nothing is
// pushed.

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
