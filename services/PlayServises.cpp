/*
 * Holds the play-services session in static members and sends requests to the Java side. The
 * outcome comes in through the onSign and userData methods, which update the state; the sign-in
 * ones also raise the observer lists. syncProcess is set by a cloud load or save and cleared by
 * the matching userData method, and signOut is refused in between.
 */
#include "services/PlayServises.h"

#include "core/JavaBind.h"
#include "core/Singlton.h"
#include "core/UserDataBase.h"
#include "engine/base/Log.h"
#include "framework/ParamCollection.h"
#include "services/AdsPlugin.h"

namespace game {

namespace {

constexpr char kPackage[] = "com.vintaro.playservices";
constexpr char kClass[] = "Playservices";
constexpr char kSignedInOnce[] = "signInPlayservices";

}  // namespace

bool PlayServises::connected = false;
bool PlayServises::syncProcess = false;
PlayServises::Event PlayServises::OnConnected;
PlayServises::Event PlayServises::OnConnectFailed;
PlayServises::Event PlayServises::eventOnLoadFinished;
PlayServises::Event PlayServises::eventOnSignIn;
PlayServises::Event PlayServises::eventOnSignInFailed;
PlayServises::Event PlayServises::eventOnLoad;
PlayServises::Event PlayServises::eventOnLoadFailed;
std::string PlayServises::userName;
std::string PlayServises::userNickname;
std::string PlayServises::playerId;
std::function<void(const std::string&)> PlayServises::CloudUserData::cloudNotify;

namespace {
// The session with the services ends with a reset of the singletons (between tests): the player is
// signed out and no cloud save is under way. The listeners stay; their owners remove them.
[[maybe_unused]] const bool kJoinsTheReset = (addSingletonReset([] {
                                                  // The enclosing comma expression exists to register
                                                  // this lambda during static initialisation; the
                                                  // constant's own value carries no information.
                                                  PlayServises::resetSession();
                                              }),
                                              true);
}  // namespace

// Changes the state silently: no event is pushed, so listeners are not told that the session
// ended.
void PlayServises::resetSession() {
    connected = false;
    syncProcess = false;
    userName.clear();
    userNickname.clear();
    playerId.clear();
}

bool PlayServises::isConnected() { return connected; }
bool PlayServises::isSyncProcess() { return syncProcess; }

void PlayServises::signIn() {
    // A player already signed in causes no Java call; eventOnLoad is raised at once instead.
    if (connected) {
        eventOnLoad.pushevent();
        return;
    }
    JavaBind(kPackage, kClass, "SignInIntent", "").call();
}

void PlayServises::signInSilently() { JavaBind(kPackage, kClass, "SignInSilently", "").call(); }

void PlayServises::signOut() {
    // Signing out during a cloud load or save is ignored, not postponed; the caller has to ask
    // again.
    if (!connected || syncProcess) return;
    JavaBind(kPackage, kClass, "SignOut", "").call();
}

std::string PlayServises::getPlayerName() {
    UserDataBase* store = UserDataBase::shared();
    // A name the player typed wins over the account's; without a store or with an empty entry,
    // userName is returned.
    const std::string typed = store ? store->get_string("player_changed_name") : std::string();
    return typed.empty() ? userName : typed;
}

void PlayServises::onSignIn() {
    UserDataBase* store = UserDataBase::shared();
    // The stored flag limits "gp_signed" to the first successful sign-in recorded in this user
    // data. Without a store the event is skipped, but the sign-in still takes effect.
    if (store && !store->get<bool>(kSignedInOnce, false)) {
        ParamCollection event;
        event.set("event", "gp_signed");
        event.set("value", "successful");
        AdsPlugin::shared()->sendStatistic_(event);
        store->write<bool>(kSignedInOnce, true);
    }
    // Set before the push so that a listener can call CloudUserData::load right away; with the
    // flag still false, the load would be refused.
    connected = true;
    OnConnected.pushevent();
}

void PlayServises::onSignInFailed() {
    connected = false;
    OnConnectFailed.pushevent();
}

void PlayServises::onSignOut() {
    connected = false;
    // Signing out raises the same list as a failed sign-in, so its listeners cannot tell the two
    // apart.
    OnConnectFailed.pushevent();
}

void PlayServises::CloudUserData::load() {
    // Offline, the failure is reported before load returns, and syncProcess is left as it was.
    if (!connected) {
        eventOnLoadFailed.pushevent();
        return;
    }
    // Set before the Java call, so an answer arriving during the call clears the flag and is not
    // overwritten afterwards.
    syncProcess = true;
    engine::logTag("game", "CloudUserData::load()");
    JavaBind(kPackage, kClass, "LoadSnapshot", "").call();
}

void PlayServises::CloudUserData::save(const std::string& data) {
    // Unlike load, an offline save is dropped without any event.
    if (!connected) return;
    syncProcess = true;
    // The snapshot is the player's whole save; only its size goes to the log.
    engine::logTag("game", "CloudUserData::save()");
    engine::logTag("game", "data = %zu bytes", data.size());
    JavaBind(kPackage, kClass, "SaveSnapshot", "%s").call(data);
}

void PlayServises::CloudUserData::userDataLoad(const std::string& data) {
    // The receiver may install another receiver while it runs.
    if (auto notify = cloudNotify) notify(data);
    // Cleared only after the receiver returns, so isSyncProcess stays true and signOut is ignored
    // while it handles the data.
    syncProcess = false;
}

void PlayServises::CloudUserData::userDataLoadError() { syncProcess = false; }

void PlayServises::CloudUserData::userDataSaved() { syncProcess = false; }

void PlayServises::Leaderboard::record(const std::string&, int) {}

void PlayServises::Leaderboard::open(const std::string&) {}

}  // namespace game
