package org.lanthorn.cpp;

import org.tdgame.fake.FakeRuntime;

/** Stand-in for the host activity: social login, mail, Tenjin, and the entries it starts itself. */
public final class AppActivity {
    private AppActivity() {}

    static {
        FakeRuntime.loadNativeLibrary();
    }

    public static native void facebookLoginSuccessed(boolean success);
    public static native void setInstallSource(String network, boolean organic, boolean known);
    public static native void nativeSetPhoneID(String id);

    public static void facebookLogEvent(String json) {
        FakeRuntime.record("AppActivity", "facebookLogEvent", json);
    }

    /** "facebook.login": true (default), false, or none for no answer. */
    public static void facebookLogin() {
        FakeRuntime.record("AppActivity", "facebookLogin");
        String mode = FakeRuntime.value("facebook.login", "true");
        switch (mode) {
            case "true":
            case "false":
                boolean success = mode.equals("true");
                FakeRuntime.later(() -> facebookLoginSuccessed(success));
                break;
            case "none":
                break;
            default:
                FakeRuntime.unknownValue("facebook.login", mode);
        }
    }

    public static String getToken() {
        FakeRuntime.record("AppActivity", "getToken");
        return FakeRuntime.value("facebook.token", "");
    }

    public static void sendSupportMail(String text) {
        FakeRuntime.record("AppActivity", "sendSupportMail", text);
    }

    public static void logEventTenjin(String json) {
        FakeRuntime.record("AppActivity", "logEventTenjin", json);
    }
}
