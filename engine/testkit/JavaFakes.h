#pragma once
// The Java stand-ins as tests see them: org/tdgame/fake/Control through the JavaBridge.
//
// Without a VM every member is neutral: nothing is set, calls() is empty, awaitIdle() is false.

#include <string>
#include <vector>

namespace engine::testkit {

class JavaFakes {
public:
    // Scripts a key of the stand-ins ("appodeal.video" = "finish:false", say).
    void set(const std::string& key, const std::string& value);
    // The scripted value; "" when unset.
    std::string get(const std::string& key);
    // Forgets every scripted key and recorded call.
    void reset();
    // One line per stand-in call, "Class.method(arg,...)", in call order.
    std::vector<std::string> calls();
    void clearCalls();
    // Waits until the callback thread has run everything queued, so the native entries have posted
    // their work; the next frame delivers it. False on time-out or without a VM.
    bool awaitIdle(int timeoutMs = 5000);

    // A Java-initiated entry: fire("phoneId", id), fire("installSource", network, "true", "false").
    // Up to three arguments.
    template <class... S>
    void fire(const std::string& event, const S&... args) {
        static_assert(sizeof...(S) <= 3, "Control.fire takes up to three arguments");
        fireImpl(event, {std::string(args)...});
    }

private:
    void fireImpl(const std::string& event, const std::vector<std::string>& args);
};

}  // namespace engine::testkit
