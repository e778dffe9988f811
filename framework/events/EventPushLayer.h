#pragma once
// Opens a window over the owner's screen:  <pushlayer path="ini/windows/reward.xml"/>
//
// The file is loaded as a window (LayerExt) while the owner is on the loader's directory stack and
// pushed onto the owner's SmartScene as an exclusive frame. Outside a SmartScene, or when the file
// builds no window, nothing happens. The target is not used.

#include <string>

#include "framework/EventBase.h"

namespace game {

class EventPushLayer : public EventBase {
public:
    TDG_CREATE_FUNC(EventPushLayer)
    EventPushLayer() = default;

    void execute(NodeExt* owner) override;
    // "path".
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override;

private:
    std::string path;
};

}  // namespace game
