package org.tdgame.fake;

import com.vintaro.appodeal.AdsPlugin;
import org.lanthorn.cpp.AppActivity;

/** The tests' handle on the stand-ins: scripted keys, the call record, Java-initiated entries. */
public final class Control {
    private Control() {}

    /** Scripts a key; a null value removes it. */
    public static void set(String key, String value) {
        FakeRuntime.set(key, value);
    }

    /** The scripted value, or null when the key is not set. */
    public static String get(String key) {
        return FakeRuntime.get(key);
    }

    /** Forgets every scripted key and recorded call. Queued callbacks still run. */
    public static void reset() {
        FakeRuntime.clearValues();
        FakeRuntime.clearCalls();
    }

    /** One line per stand-in call, "Class.method(arg,...)", in call order. */
    public static String calls() {
        return FakeRuntime.calls();
    }

    public static void clearCalls() {
        FakeRuntime.clearCalls();
    }

    public static boolean awaitIdle(int timeoutMs) {
        return FakeRuntime.awaitIdle(timeoutMs);
    }

    // Fixed arities, so native code can call fire through plain static signatures.
    public static void fire(String event) {
        dispatch(event, new String[0]);
    }

    public static void fire(String event, String a) {
        dispatch(event, new String[] {a});
    }

    public static void fire(String event, String a, String b) {
        dispatch(event, new String[] {a, b});
    }

    public static void fire(String event, String a, String b, String c) {
        dispatch(event, new String[] {a, b, c});
    }

    /** Entries the Java side starts by itself, queued on the callback thread like any callback. */
    private static void dispatch(String event, String[] args) {
        switch (String.valueOf(event)) {
            case "installSource":
                if (arity(event, args, 3)) {
                    String network = args[0];
                    boolean organic = Boolean.parseBoolean(args[1]);
                    boolean known = Boolean.parseBoolean(args[2]);
                    FakeRuntime.later(() -> AppActivity.setInstallSource(network, organic, known));
                }
                break;
            case "phoneId":
                if (arity(event, args, 1)) {
                    String id = args[0];
                    FakeRuntime.later(() -> AppActivity.nativeSetPhoneID(id));
                }
                break;
            case "rewardedVideoLoaded":
                if (arity(event, args, 1)) {
                    boolean loaded = Boolean.parseBoolean(args[0]);
                    FakeRuntime.later(() -> AdsPlugin.nativeOnRewardedVideoLoaded(loaded));
                }
                break;
            case "interstitialLoaded":
                if (arity(event, args, 1)) {
                    boolean loaded = Boolean.parseBoolean(args[0]);
                    FakeRuntime.later(() -> AdsPlugin.nativeOnInterstitialLoaded(loaded));
                }
                break;
            default:
                FakeRuntime.log("Control.fire: unknown event '" + event + "'; ignored");
        }
    }

    private static boolean arity(String event, String[] args, int wanted) {
        if (args.length == wanted) return true;
        FakeRuntime.log("Control.fire: " + event + " takes " + wanted + " arguments, got " + args.length + "; ignored");
        return false;
    }
}
