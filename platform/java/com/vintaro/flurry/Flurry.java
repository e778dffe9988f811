package com.vintaro.flurry;

import org.tdgame.fake.FakeRuntime;

/** Stand-in for the Flurry analytics wrapper. */
public final class Flurry {
    private Flurry() {}

    public static void logEvent(String json) {
        FakeRuntime.record("Flurry", "logEvent", json);
    }
}
