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

    static bool isConnected();
    static bool isSyncProcess();

    // Sign-in succeeded, or failed (also after signing out).
    static Event OnConnected;
    static Event OnConnectFailed;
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
};

}  // namespace game
