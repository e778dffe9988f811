#include "services/Firebase.h"

namespace game::firebase {

ValueEvent remoteConfigSetValue;
Event remoteConfigFinished;
Event remoteConfigFailed;

}  // namespace game::firebase
