package org.lanthorn.cpp;

import java.util.ArrayList;
import java.util.List;
import org.tdgame.fake.FakeRuntime;

/** Stand-in for the Firebase wrapper: remote configuration, events, crash-report keys. */
public final class FirebaseImpl {
    private FirebaseImpl() {}

    static {
        FakeRuntime.loadNativeLibrary();
    }

    public static native void firebaseSetValue(String key, String value);
    public static native void firebaseRemoteConfigFinished();
    public static native void firebaseRemoteConfigFailed();

    /**
     * "firebase.values" ("k=v;k2=v2", default empty) are reported one by one, then "firebase.result":
     * finished (default) or failed.
     */
    public static void requestRemoteConfig() {
        FakeRuntime.record("FirebaseImpl", "requestRemoteConfig");
        List<Runnable> steps = new ArrayList<>();
        for (String pair : FakeRuntime.value("firebase.values", "").split(";")) {
            if (pair.isEmpty()) continue;
            int eq = pair.indexOf('=');
            if (eq <= 0) {
                FakeRuntime.unknownValue("firebase.values", pair);
                continue;
            }
            String key = pair.substring(0, eq);
            String value = pair.substring(eq + 1);
            steps.add(() -> firebaseSetValue(key, value));
        }
        String result = FakeRuntime.value("firebase.result", "finished");
        switch (result) {
            case "finished":
                steps.add(FirebaseImpl::firebaseRemoteConfigFinished);
                break;
            case "failed":
                steps.add(FirebaseImpl::firebaseRemoteConfigFailed);
                break;
            default:
                FakeRuntime.unknownValue("firebase.result", result);
        }
        FakeRuntime.later(steps.toArray(new Runnable[0]));
    }

    public static void logEvent(String json) {
        FakeRuntime.record("FirebaseImpl", "logEvent", json);
    }

    public static void add_crashlytics_key(String key, String value) {
        FakeRuntime.record("FirebaseImpl", "add_crashlytics_key", key, value);
    }
}
