/*
 * Makes the empty record type known to the factory by name.
 */
#include "player/mg/SerializedObject.h"

#include "player/mg/Factory.h"

namespace game::mg {

TDG_MG_REGISTER(SerializedObject)

}  // namespace game::mg
