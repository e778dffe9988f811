package com.vintaro.appodeal;

import org.tdgame.fake.FakeRuntime;

/** Stand-in for the Appodeal wrapper: interstitials and rewarded videos. */
public final class AdsPlugin {
    private AdsPlugin() {}

    static {
        FakeRuntime.loadNativeLibrary();
    }

    public static native void nativeStartInterstital();
    public static native void nativeStartVideo();
    public static native void nativeFinishedVideo(boolean success);
    public static native void nativeNoOffersVideo();
    public static native void nativeOnRewardedVideoLoaded(boolean loaded);
    public static native void nativeOnInterstitialLoaded(boolean loaded);

    /** "appodeal.video": finish:true (default), finish:false, nooffers or none. */
    public static void playAd() {
        FakeRuntime.record("AdsPlugin", "playAd");
        String mode = FakeRuntime.value("appodeal.video", "finish:true");
        switch (mode) {
            case "finish:true":
                FakeRuntime.later(AdsPlugin::nativeStartVideo, () -> nativeFinishedVideo(true));
                break;
            case "finish:false":
                FakeRuntime.later(AdsPlugin::nativeStartVideo, () -> nativeFinishedVideo(false));
                break;
            case "nooffers":
                FakeRuntime.later(AdsPlugin::nativeNoOffersVideo);
                break;
            case "none":
                break;
            default:
                FakeRuntime.unknownValue("appodeal.video", mode);
        }
    }

    /** "appodeal.interstitial": show (default) or none. */
    public static void showInterstitial() {
        FakeRuntime.record("AdsPlugin", "showInterstitial");
        String mode = FakeRuntime.value("appodeal.interstitial", "show");
        switch (mode) {
            case "show":
                FakeRuntime.later(AdsPlugin::nativeStartInterstital);
                break;
            case "none":
                break;
            default:
                FakeRuntime.unknownValue("appodeal.interstitial", mode);
        }
    }
}
