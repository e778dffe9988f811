#pragma once
// A small HTTP/1.1 server on 127.0.0.1 with an ephemeral port, for tests of the HTTP client.
//
// Replies are scripted per path (status, body, delay); every request that arrives is recorded.
// Each connection is served on its own thread and closed after one reply. The destructor stops
// everything promptly, cutting short any scripted delay.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::testkit {

class LoopbackHttpServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        double delaySeconds = 0;  // wait before answering
        std::vector<std::pair<std::string, std::string>> headers;
    };
    struct Received {
        std::string method;
        std::string path;    // the target without its query
        std::string target;  // as sent, query included
        std::vector<std::pair<std::string, std::string>> headers;
        std::string body;
        // The first header of that name, compared without case; empty when absent.
        std::string header(const std::string& name) const;
        bool hasHeader(const std::string& name) const;
    };

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // False (and logged) when the socket could not be opened.
    bool isRunning() const { return listenFd_ >= 0; }
    uint16_t port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by the path.
    std::string url(const std::string& path) const;

    // Paths without a script get 404 and "not found".
    void respond(const std::string& path, Reply reply);
    void respond(const std::string& path, int status, const std::string& body, double delaySeconds = 0);

    // The requests received so far, in order of arrival (complete heads and bodies only).
    std::vector<Received> received() const;
    // Blocks until at least n requests arrived; false when the time-out passed first.
    bool waitForRequests(size_t n, double timeoutSeconds) const;

private:
    void acceptLoop();
    void serve(int fd);
    bool readRequest(int fd, Received& out, std::string& badRequest);
    bool waitReadable(int fd) const;
    bool sleepUnlessStopped(double seconds);
    static void sendAll(int fd, const std::string& data);

    int listenFd_ = -1;
    int wakePipe_[2] = {-1, -1};
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;  // new requests, and stopping
    std::map<std::string, Reply> replies_;
    std::vector<Received> received_;
    std::vector<std::thread> connections_;
};

}  // namespace engine::testkit
