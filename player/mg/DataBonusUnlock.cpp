/*
 * Holds only the record's registration; its methods are inline in the header.
 */
#include "player/mg/DataBonusUnlock.h"

#include "player/mg/Factory.h"

namespace game::mg {

TDG_MG_REGISTER(DataBonusUnlock)

}  // namespace game::mg
