/*
 * Defines the remote-configuration observer lists and forwards the request to the Java side.
 */
#include "services/Firebase.h"

#include "core/JavaBind.h"

namespace game::firebase {

ValueEvent remoteConfigSetValue;
Event remoteConfigFinished;
Event remoteConfigFailed;

void requestRemoteConfig() { JavaBind(package, classname, "requestRemoteConfig", "").call(); }

}  // namespace game::firebase
