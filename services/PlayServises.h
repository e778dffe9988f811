#pragma once
// The play-services account as the game sees it: whether the player is signed in, whether a cloud
// transfer is running, and the cloud save of the player's state as one text (the snapshot).
//
// The Java side reports sign-in and snapshot outcomes; its reports reach these functions on the
// engine's thread. Everything here runs on that thread.

#include <functional>
#include <string>

#include "core/ObServer.h"
#include "engine/base/Object.h"

namespace game {

class PlayServises {
public:
    using Event = ObServer<engine::Object, std::function<void()>>;

    static void init(bool) {}
    static bool isConnected();
    static bool isSyncProcess();

    // Interactive sign-in; when already connected, no sign-in starts and eventOnLoad is raised at once.
    static void signIn();
    static void signInSilently();
    // Only while connected and no cloud transfer runs.
    static void signOut();

    static void setUserId(const std::string& id) { playerId = id; }
    static void setUserDisplayName(const std::string& name) { userName = name; }
    static void setUserNickname(const std::string& name) { userNickname = name; }
    static const std::string& getUserId() { return playerId; }
    static const std::string& getUserDisplayName() { return userName; }
    static const std::string& getUserNickname() { return userNickname; }
    // The name the player typed ("player_changed_name") when there is one, else the account's name.
    static std::string getPlayerName();
    // Signed out, no cloud transfer under way, no account names: as at start-up. Run by the reset
    // of the singletons.
    static void resetSession();

    // Sign-in succeeded, or failed (also after signing out).
    static Event OnConnected;
    static Event OnConnectFailed;
    // Nothing raises these two here; listeners may subscribe.
    static Event eventOnSignIn;
    static Event eventOnSignInFailed;
    // Go on and load the cloud snapshot.
    static Event eventOnLoad;
    // A load was asked for while not connected.
    static Event eventOnLoadFailed;
    // The player state has applied a loaded snapshot.
    static Event eventOnLoadFinished;

    // Reports of the Java side.
    // The first successful sign-in of an install is reported to analytics ("gp_signed") and
    // remembered in the user data ("signInPlayservices").
    static void onSignIn();
    static void onSignInFailed();
    static void onSignOut();

    class CloudUserData {
    public:
        // Receives a loaded snapshot; the player state installs it. A snapshot arriving with none
        // installed is dropped.
        static std::function<void(const std::string&)> cloudNotify;

        // Asks the Java side for the snapshot when signed in (a transfer then runs); otherwise raises
        // eventOnLoadFailed.
        static void load();
        // Stores the text as the player's cloud snapshot when signed in; otherwise nothing.
        static void save(const std::string& data);

        // Reports of the Java side.
        static void userDataLoad(const std::string& data);
        static void userDataLoadError();
        static void userDataSaved();
    };

    // The play-services leaderboards. This platform has none: submitting and opening do nothing, and
    // the game keeps its bests in the user data (Leaderboard).
    class Leaderboard {
    public:
        static void record(const std::string& id, int score);
        static void open(const std::string& id);
    };

private:
    static bool connected;
    static bool syncProcess;
    static std::string userName;
    static std::string userNickname;
    static std::string playerId;
};

}  // namespace game
