package com.vintaro.chartboost;

import org.tdgame.fake.FakeRuntime;

/** Stand-in for the Chartboost wrapper. */
public final class ChartBoost {
    private ChartBoost() {}

    static {
        FakeRuntime.loadNativeLibrary();
    }

    public static native void nativeStartVideo();
    public static native void nativeFinishedVideo(boolean success);

    /** "chartboost.video": finish:true (default), finish:false or none. */
    public static void showRewardedVideo() {
        FakeRuntime.record("ChartBoost", "showRewardedVideo");
        String mode = FakeRuntime.value("chartboost.video", "finish:true");
        switch (mode) {
            case "finish:true":
                FakeRuntime.later(ChartBoost::nativeStartVideo, () -> nativeFinishedVideo(true));
                break;
            case "finish:false":
                FakeRuntime.later(ChartBoost::nativeStartVideo, () -> nativeFinishedVideo(false));
                break;
            case "none":
                break;
            default:
                FakeRuntime.unknownValue("chartboost.video", mode);
        }
    }

    public static boolean rewardedVideoAvailabled() {
        FakeRuntime.record("ChartBoost", "rewardedVideoAvailabled");
        return FakeRuntime.flag("chartboost.videoReady", false);
    }

    public static boolean interstitialAvailabled() {
        FakeRuntime.record("ChartBoost", "interstitialAvailabled");
        return FakeRuntime.flag("chartboost.interstitialReady", false);
    }

    public static void showInterstitial() {
        FakeRuntime.record("ChartBoost", "showInterstitial");
    }

    public static void showMoreApps() {
        FakeRuntime.record("ChartBoost", "showMoreApps");
    }
}
