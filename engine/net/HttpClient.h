#pragma once
// Asynchronous HTTP over libcurl with one worker thread, and a host policy that keeps the engine on
// loopback unless the host lifts it.
//
// send() and every other member are engine-thread calls. The worker sees plain data only; the engine
// thread wraps each result into an HttpResponse when the scheduler's queue delivers it.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

class Scheduler;

// One request as it was sent, blocked ones included.
struct HttpRecord {
    std::string method;
    std::string url;
    std::vector<std::string> headers;
    std::string body;
    int64_t frame = 0;  // Director::totalFrames() at send
};

class HttpClient {
public:
    static HttpClient& shared();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Queues the request; its callback arrives on the engine thread in a later frame, whatever the
    // outcome. The request is retained until then.
    void send(HttpRequest* request);

    // Seconds; 0 means no limit. The read time-out bounds the whole exchange, connection included.
    void setTimeoutForConnect(double seconds) { connectTimeout_ = seconds; }
    double timeoutForConnect() const { return connectTimeout_; }
    void setTimeoutForRead(double seconds) { readTimeout_ = seconds; }
    double timeoutForRead() const { return readTimeout_; }

    // Host names or addresses a request may reach, compared without case. Anything else completes
    // with -1 and "blocked by host policy" without leaving the process.
    void setAllowedHosts(const std::vector<std::string>& hosts);
    const std::vector<std::string>& allowedHosts() const { return allowedHosts_; }
    // Lifts the host policy (the host's --allow-network).
    void setAllowAll(bool allow) { allowAll_ = allow; }
    bool allowAll() const { return allowAll_; }

    const std::vector<HttpRecord>& requests() const { return records_; }

    // Blocks until every sent request has finished and its callback is queued for the next frame.
    // False when the time-out passed first.
    bool waitIdle(double timeoutSeconds = 30);

    // For tests: waits for work in flight, drops undelivered callbacks and the records, and restores
    // the default policy and time-outs.
    void reset();

private:
    HttpClient();

    struct Job {
        uint64_t seq = 0;
        HttpRequest::Type type = HttpRequest::Type::Get;
        std::string url;
        std::string host;
        std::vector<std::string> headers;
        std::vector<char> body;
        double connectTimeout = 0, readTimeout = 0;
        bool blocked = false;
        bool allowAll = false;
        Scheduler* scheduler = nullptr;
    };
    struct Result {
        uint64_t seq = 0;
        std::string host;
        int code = -1;
        bool blocked = false;
        std::string error;
        std::vector<char> data;
        std::vector<std::string> headers;
    };

    bool hostAllowed(const std::string& host) const;
    void workerLoop();
    static Result perform(const Job& job);
    void deliver(Result result);

    double connectTimeout_ = 30, readTimeout_ = 60;
    std::vector<std::string> allowedHosts_;
    bool allowAll_ = false;
    std::vector<HttpRecord> records_;
    // Requests awaiting delivery, by sequence number; touched on the engine thread only.
    std::map<uint64_t, RefPtr<HttpRequest>> pending_;
    uint64_t nextSeq_ = 1;

    std::mutex mutex_;  // guards queue_ and outstanding_
    std::condition_variable workCv_, idleCv_;
    std::deque<Job> queue_;
    int outstanding_ = 0;  // queued or running, not yet posted
    bool workerStarted_ = false;
};

}  // namespace engine
