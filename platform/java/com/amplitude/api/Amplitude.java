package com.amplitude.api;

import org.tdgame.fake.FakeRuntime;

/** Stand-in for the Amplitude SDK's entry point. */
public final class Amplitude {
    private Amplitude() {}

    private static final AmplitudeClient instance = new AmplitudeClient();

    public static AmplitudeClient getInstance() {
        FakeRuntime.record("Amplitude", "getInstance");
        return instance;
    }
}
