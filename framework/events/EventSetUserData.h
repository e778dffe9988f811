#pragma once
// Writes one value into the player's key/value store:  <setuserdata tutorial_done="yes"/>
//
// Every attribute is a key and its value, and the last attribute of the element wins (also one
// called "target"). The write changes the store in memory; the next save writes it out.

#include <string>

#include "framework/EventBase.h"

namespace game {

class EventSetUserData : public EventBase {
public:
    TDG_CREATE_FUNC(EventSetUserData)
    EventSetUserData() = default;

    void execute(NodeExt* owner) override;
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override;

private:
    std::string key;
    std::string value;
};

}  // namespace game
