#pragma once
// The one place that turns a text key into display text for the classes that cannot name the
// localisation: the property setter's "text" and "place_holder" (framework/), say.
//
// The localisation (`Language::string`) installs itself here when it is created; until then a key
// reads as itself, which is also what the localisation answers for a key it does not hold.
// Installing hands back the localiser it replaces, so an instance (or a test) can put it back.

#include <functional>
#include <string>

namespace game {

using PropertyLocaliser = std::function<std::string(const std::string& key)>;
PropertyLocaliser setPropertyLocaliser(PropertyLocaliser localiser);
std::string localisePropertyText(const std::string& key);

}  // namespace game
