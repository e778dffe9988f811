package org.tdgame.fake;

import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.ConcurrentHashMap;

/**
 * What every stand-in shares: the scripted keys, the call record, and the one daemon thread on which
 * scripted callbacks reach the native entries, in the order the calls were made.
 */
public final class FakeRuntime {
    private FakeRuntime() {}

    private static final ConcurrentHashMap<String, String> values = new ConcurrentHashMap<>();
    private static final List<String> calls = new ArrayList<>();

    private static final Object queueLock = new Object();
    private static final ArrayDeque<Runnable[]> queue = new ArrayDeque<>();
    private static int unfinished; // queued or running
    private static Thread thread;

    private static boolean loadTried;

    /**
     * Loads the game library for the stand-ins' native methods. In a host or game test it is already
     * in the process, and loading it again yields the same copy. Engine-only tests have none: they
     * register their natives with RegisterNatives instead.
     */
    public static synchronized void loadNativeLibrary() {
        if (loadTried) return;
        loadTried = true;
        try {
            System.loadLibrary("tdgame_core");
        } catch (UnsatisfiedLinkError e) {
            log("tdgame_core not loaded (" + e.getMessage() + "); only natives registered with RegisterNatives work");
        }
    }

    public static void log(String line) {
        System.err.println("[java] " + line);
    }

    /** Records one call as "Class.method(arg,...)". */
    public static void record(String cls, String method, Object... args) {
        StringBuilder b = new StringBuilder(cls).append('.').append(method).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) b.append(',');
            // One line per call, whatever the arguments hold.
            b.append(String.valueOf(args[i]).replace("\n", "\\n").replace("\r", "\\r"));
        }
        b.append(')');
        synchronized (calls) {
            calls.add(b.toString());
        }
    }

    public static String calls() {
        synchronized (calls) {
            return String.join("\n", calls);
        }
    }

    public static void clearCalls() {
        synchronized (calls) {
            calls.clear();
        }
    }

    public static String value(String key, String fallback) {
        String v = values.get(key);
        return v != null ? v : fallback;
    }

    public static String get(String key) {
        return key == null ? null : values.get(key);
    }

    /** A null value removes the key. */
    public static void set(String key, String value) {
        if (key == null) return;
        if (value == null) values.remove(key);
        else values.put(key, value);
    }

    public static void clearValues() {
        values.clear();
    }

    public static boolean flag(String key, boolean fallback) {
        String v = value(key, null);
        if (v == null) return fallback;
        if (v.equals("true")) return true;
        if (v.equals("false")) return false;
        unknownValue(key, v);
        return fallback;
    }

    public static void unknownValue(String key, String value) {
        log("unknown value '" + value + "' for " + key + "; ignored");
    }

    /**
     * Queues the steps of one scripted callback. Each step is a native call; a step whose native
     * entry is missing is logged and the next step still runs.
     */
    public static void later(Runnable... steps) {
        synchronized (queueLock) {
            queue.addLast(steps);
            unfinished++;
            if (thread == null) {
                thread = new Thread(FakeRuntime::runCallbacks, "tdg-java-callbacks");
                thread.setDaemon(true);
                thread.start();
            }
            queueLock.notifyAll();
        }
    }

    /** True once every queued callback has run; false when the time ran out first. */
    public static boolean awaitIdle(int timeoutMs) {
        long deadline = System.nanoTime() + Math.max(0, timeoutMs) * 1_000_000L;
        synchronized (queueLock) {
            while (unfinished > 0) {
                long leftMs = (deadline - System.nanoTime()) / 1_000_000L;
                if (leftMs <= 0) return false;
                try {
                    queueLock.wait(leftMs);
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    return unfinished == 0;
                }
            }
            return true;
        }
    }

    private static void runCallbacks() {
        for (;;) {
            Runnable[] steps;
            synchronized (queueLock) {
                while (queue.isEmpty()) {
                    try {
                        queueLock.wait();
                    } catch (InterruptedException e) {
                        // A daemon thread of the test process: nothing asks it to stop.
                    }
                }
                steps = queue.removeFirst();
            }
            for (Runnable step : steps) {
                try {
                    step.run();
                } catch (UnsatisfiedLinkError e) {
                    log("native entry not registered: " + e.getMessage());
                } catch (Throwable e) {
                    log("callback failed: " + e);
                }
            }
            synchronized (queueLock) {
                unfinished--;
                queueLock.notifyAll();
            }
        }
    }
}
