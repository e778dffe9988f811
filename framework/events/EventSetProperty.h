#pragma once
// Sets a property of the target as an XML attribute would:
//   <setproperty target="title" property="visible" value="no"/>
//   <setproperty target="title" property="visible" value_random="yes,no"/>
//
// With "value_random" (each occurrence adds its values) every run picks one of the values.

#include <string>
#include <vector>

#include "framework/EventBase.h"

namespace game {

class EventSetProperty : public EventBase {
public:
    TDG_CREATE_FUNC(EventSetProperty)
    EventSetProperty() = default;

    void execute(NodeExt* owner) override;
    // "property", "value", "value_random".
    void setParam(const std::string& name, const std::string& value) override;
    std::string getParam(const std::string& name) override;

private:
    std::string property;
    int propertyId = 0;
    std::string value;
    std::vector<std::string> randomValues;
};

}  // namespace game
