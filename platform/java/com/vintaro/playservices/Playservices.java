package com.vintaro.playservices;

import org.tdgame.fake.FakeRuntime;

/** Stand-in for the play-services wrapper: sign-in and the saved-game snapshot. */
public final class Playservices {
    private Playservices() {}

    static {
        FakeRuntime.loadNativeLibrary();
    }

    private static final String SNAPSHOT = "playservices.snapshot";

    public static native void onSignIn();
    public static native void onSignInFailed();
    public static native void onSignOut();
    public static native void userDataLoad(String data);
    public static native void userDataLoadError();
    public static native void userDataSaved();

    public static void SignInIntent() {
        FakeRuntime.record("Playservices", "SignInIntent");
        signIn();
    }

    public static void SignInSilently() {
        FakeRuntime.record("Playservices", "SignInSilently");
        signIn();
    }

    /** "playservices.signIn": ok (default), fail or none. */
    private static void signIn() {
        String mode = FakeRuntime.value("playservices.signIn", "ok");
        switch (mode) {
            case "ok":
                FakeRuntime.later(Playservices::onSignIn);
                break;
            case "fail":
                FakeRuntime.later(Playservices::onSignInFailed);
                break;
            case "none":
                break;
            default:
                FakeRuntime.unknownValue("playservices.signIn", mode);
        }
    }

    public static void SignOut() {
        FakeRuntime.record("Playservices", "SignOut");
        FakeRuntime.later(Playservices::onSignOut);
    }

    /** "playservices.snapshot": the saved text (default ""), or "!error" for a failed load. */
    public static void LoadSnapshot() {
        FakeRuntime.record("Playservices", "LoadSnapshot");
        String text = FakeRuntime.value(SNAPSHOT, "");
        if (text.equals("!error")) FakeRuntime.later(Playservices::userDataLoadError);
        else FakeRuntime.later(() -> userDataLoad(text));
    }

    public static void SaveSnapshot(String data) {
        FakeRuntime.record("Playservices", "SaveSnapshot", data);
        FakeRuntime.set(SNAPSHOT, data == null ? "" : data);
        FakeRuntime.later(Playservices::userDataSaved);
    }
}
