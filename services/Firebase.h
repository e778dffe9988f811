#pragma once
// The remote configuration as the game hears it: the Java side reports each remote value, then that
// all have arrived, or that the request failed. Those reports reach these lists on the engine's
// thread; listeners subscribe by an id of their own and remove themselves by it.

#include <functional>
#include <string>

#include "core/ObServer.h"
#include "engine/base/Object.h"

namespace game::firebase {

using ValueEvent = ObServer<engine::Object, std::function<void(const std::string& key, const std::string& value)>>;
using Event = ObServer<engine::Object, std::function<void()>>;

// Where the Java side's remote-configuration methods live.
inline constexpr char package[] = "org.lanthorn.cpp";
inline constexpr char classname[] = "FirebaseImpl";

// Asks the Java side for the remote configuration; the values and the outcome come back through the
// lists below. Without a Java side nothing answers.
void requestRemoteConfig();

// One remote value: its key and its text.
extern ValueEvent remoteConfigSetValue;
// Every remote value has been reported.
extern Event remoteConfigFinished;
// The request for the remote configuration failed; no value comes.
extern Event remoteConfigFailed;

}  // namespace game::firebase
