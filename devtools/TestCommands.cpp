/*
 * Carries out the new-user command by calling the shared controller's resetUser().
 */
#include "devtools/TestCommands.h"

#include "player/BaseController.h"

namespace game::testing {

void CommandNewUser::execute() { BaseController::shared()->resetUser(); }

}  // namespace game::testing
