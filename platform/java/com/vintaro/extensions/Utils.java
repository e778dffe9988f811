package com.vintaro.extensions;

import org.tdgame.fake.FakeRuntime;

/** Stand-in for the device utilities. */
public final class Utils {
    private Utils() {}

    public static boolean isInternetAvailable() {
        FakeRuntime.record("Utils", "isInternetAvailable");
        return FakeRuntime.flag("utils.internet", true);
    }

    public static void openStorePage() {
        FakeRuntime.record("Utils", "openStorePage");
    }

    public static String getDeviceId() {
        FakeRuntime.record("Utils", "getDeviceId");
        return FakeRuntime.value("utils.deviceId", "0123456789abcdef");
    }

    public static String getVersionName() {
        FakeRuntime.record("Utils", "getVersionName");
        return FakeRuntime.value("utils.versionName", "1.0.0");
    }

    public static int getVersionCode() {
        FakeRuntime.record("Utils", "getVersionCode");
        String text = FakeRuntime.value("utils.versionCode", "1");
        try {
            return Integer.parseInt(text.trim());
        } catch (NumberFormatException e) {
            FakeRuntime.unknownValue("utils.versionCode", text);
            return 1;
        }
    }
}
