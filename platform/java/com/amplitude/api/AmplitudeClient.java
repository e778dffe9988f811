package com.amplitude.api;

import org.json.JSONObject;
import org.tdgame.fake.FakeRuntime;

/** Stand-in for the Amplitude client; an event is recorded with its properties' JSON text. */
public final class AmplitudeClient {
    AmplitudeClient() {}

    public void logEvent(String event, JSONObject properties) {
        FakeRuntime.record("AmplitudeClient", "logEvent", event, properties);
    }
}
