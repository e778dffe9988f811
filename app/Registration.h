#pragma once
// The game's own type names for XML: the tags that a node's "type", an event, an award or a
// condition names, beyond the framework's (Factory). This is the one list of them; every game class
// that XML builds by name is booked in app/Registration.cpp, in the order the list gives.
//
// Engine thread only.

#include <string>
#include <vector>

namespace game {

class Factory;

// Books every name of the list with the type factory (made first, with the framework's names, when it
// does not exist yet). Once, during the launch, before the first scene. The first booking of a name
// wins, so a framework name is never replaced. A name whose class is not part of the build yet is
// booked with a stand-in that builds nothing and logs once.
void registration();

// The same bookings into the given registry. The test kit has every new registry booked this way.
void registerGameTypes(Factory& factory);

// The list's names in booking order, with whether their class is part of this build.
struct GameTypeName {
    std::string name;
    bool inBuild = false;
};
const std::vector<GameTypeName>& gameTypeNames();

}  // namespace game
