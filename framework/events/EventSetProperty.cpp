/*
 * Stores the attributes in setParam; each execute then resolves the target, chooses the fixed or a
 * random value and hands it to xmlLoader.
 */
#include "framework/events/EventSetProperty.h"

#include "core/Convert.h"
#include "core/IntrusivePtr.h"
#include "engine/base/Random.h"
#include "framework/Factory.h"
#include "framework/XmlLoader.h"

namespace game {

namespace {

[[maybe_unused]] const bool kSupplied =
    (Factory::supply("setproperty", Factory::defaultCreator<EventSetProperty>()), true);

}  // namespace

void EventSetProperty::setParam(const std::string& name, const std::string& text) {
    if (name == "property") {
        property = text;
        propertyId = xmlLoader::strToPropertyType(text);
    } else if (name == "value") {
        value = text;
    } else if (name == "value_random") {
        split(randomValues, text, ',');
    } else {
        EventBase::setParam(name, text);
    }
}

std::string EventSetProperty::getParam(const std::string&) { return std::string(); }

void EventSetProperty::execute(NodeExt* owner) {
    engine::Node* target = getTarget(owner);
    if (!target) return;
    std::string v = value;
    // A non-empty list overrides "value"; with "yes,no" a draw of 7 gives index 7 % 2 = 1, so
    // "no".
    if (!randomValues.empty())
        v = randomValues[static_cast<size_t>(engine::Random::shared().crand()) % randomValues.size()];
    // A property may run game code that lets the target go.
    const IntrusivePtr<engine::Node> keep(target);
    // The id is tried first; if that call returns false, the same value is passed again under the
    // property's name.
    if (!xmlLoader::setProperty(target, propertyId, v)) xmlLoader::setProperty(target, property, v);
}

}  // namespace game
