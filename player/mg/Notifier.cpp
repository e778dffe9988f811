/*
 * Registers the notifier class so the factory can build it by name.
 */
#include "player/mg/Notifier.h"

#include "player/mg/Factory.h"

namespace game::mg {

TDG_MG_REGISTER(Notifier)

}  // namespace game::mg
