/*
 * Starting the action writes the stored text through xmlLoader::setProperty; until then the value
 * stays plain text, and a clone takes both strings but begins with its own done flag.
 */
#include "framework/ActionSetProperty.h"

#include "engine/base/Create.h"
#include "framework/XmlLoader.h"

namespace game {

bool ActionSetProperty::init(const std::string& property, const std::string& value) {
    property_ = property;
    value_ = value;
    return true;
}

void ActionSetProperty::start(engine::Node* target) {
    engine::InstantAction::start(target);
    xmlLoader::setProperty(target, property_, value_);
    done_ = true;
}

ActionSetProperty* ActionSetProperty::clone() const {
    return clonedFrom(engine::create<ActionSetProperty>(property_, value_));
}

}  // namespace game
