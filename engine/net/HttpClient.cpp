/*
 * Runs HTTP requests one at a time on a single worker thread. send() copies a request into a Job
 * and queues it, workerLoop() performs it with curl and posts the Result to the scheduler, and
 * deliver() finds the request again by its sequence number and runs its callback. mutex_ guards
 * the queue, the outstanding count and the worker flag; the worker leaves the pending requests,
 * the records and the settings alone.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>

#include "engine/base/Log.h"
#include "engine/base/Thread.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {

const std::vector<std::string>& defaultHosts() {
    static const std::vector<std::string> hosts{"127.0.0.1", "localhost", "::1"};
    return hosts;
}

std::string lowered(std::string s) {
    // The lambda takes unsigned char because tolower() is undefined for negative char values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The host curl would contact for this URL, parsed by curl itself so that the policy and the
// transfer can never read a URL differently. Empty when the URL does not parse.
std::string hostOf(const std::string& url) {
    // Stays empty on every failure path; hostAllowed() refuses an empty host unless all hosts are
    // allowed.
    std::string host;
    CURLU* u = curl_url();
    if (!u) return host;
    // Guessing the scheme lets "localhost:8080/x" parse, as it does in a transfer.
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME) == CURLUE_OK) {
        char* part = nullptr;
        if (curl_url_get(u, CURLUPART_HOST, &part, 0) == CURLUE_OK && part) {
            host = part;
            curl_free(part);
        }
    }
    curl_url_cleanup(u);
    // curl returns an IPv6 host in brackets: "[::1]" becomes "::1", the form used in the allowed
    // list.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    return lowered(host);
}

// Rounds to the nearest millisecond, so 2.5 gives 2500. Zero and negative values give 0, which
// curl takes as no limit for the whole transfer but as its own default for connecting.
long millis(double seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000.0 + 0.5) : 0L; }

// curl may deliver a body in many pieces, so each is appended. Returning anything but the full
// byte count would abort the transfer.
size_t appendBody(char* data, size_t size, size_t n, void* user) {
    auto* out = static_cast<std::vector<char>*>(user);
    out->insert(out->end(), data, data + size * n);
    return size * n;
}

// Called once per header line. The data is not null-terminated, hence the explicit length. Status
// lines and the blank line that ends a block are not kept.
size_t appendHeader(char* data, size_t size, size_t n, void* user) {
    auto* out = static_cast<std::vector<std::string>*>(user);
    std::string line(data, size * n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    // An interim reply (100 Continue) starts its own header block; keep the final one only.
    if (line.rfind("HTTP/", 0) == 0) out->clear();
    else if (!line.empty()) out->push_back(std::move(line));
    return size * n;
}

}  // namespace

HttpClient& HttpClient::shared() {
    static HttpClient* client = new HttpClient;
    return *client;
}

// The global set-up runs here, before the worker that makes the transfers exists.
HttpClient::HttpClient() : allowedHosts_(defaultHosts()) { curl_global_init(CURL_GLOBAL_DEFAULT); }

void HttpClient::setAllowedHosts(const std::vector<std::string>& hosts) {
    allowedHosts_.clear();
    // hostOf() gives lower case and the comparison is exact, so entries are lowered too. An IPv6
    // entry must come without brackets.
    for (const auto& h : hosts) allowedHosts_.push_back(lowered(h));
}

// Matches whole names only: allowing "localhost" does not allow "a.localhost".
bool HttpClient::hostAllowed(const std::string& host) const {
    if (allowAll_) return true;
    if (host.empty()) return false;
    return std::find(allowedHosts_.begin(), allowedHosts_.end(), host) != allowedHosts_.end();
}

void HttpClient::send(HttpRequest* request) {
    ENGINE_ASSERT_THREAD();
    if (!request) {
        log("http: send without a request");
        return;
    }
    // The job is a snapshot: changing the request or the client's settings later does not affect
    // what is queued, and the worker never touches the request object.
    Job job;
    job.seq = nextSeq_++;
    job.type = request->requestType();
    job.url = request->url();
    job.host = hostOf(job.url);
    job.headers = request->headers();
    job.body = request->requestData();
    job.connectTimeout = connectTimeout_;
    job.readTimeout = readTimeout_;
    job.allowAll = allowAll_;
    // The policy is decided at sending, so a later setAllowedHosts() does not change this job.
    job.blocked = !hostAllowed(job.host);
    job.scheduler = &Director::shared().scheduler();

    const char* method = HttpRequest::methodName(job.type);
    // Recorded before the outcome is known, blocked requests included.
    records_.push_back(HttpRecord{method, job.url, job.headers, std::string(job.body.begin(), job.body.end()),
                                  static_cast<int64_t>(Director::shared().totalFrames())});
    if (job.blocked && request->isPrivate()) log("http: %s to a private address blocked by host policy", method);
    else if (job.blocked) log("http: %s to '%s' blocked by host policy", method, job.host.c_str());

    // Holds the request until deliver() takes it out.
    pending_.emplace(job.seq, RefPtr<HttpRequest>(request));
    {
        std::lock_guard lock(mutex_);
        // Blocked requests also pass through the queue so that callbacks keep the order of sending.
        queue_.push_back(std::move(job));
        // Counted under the same lock as the push, so the worker cannot take the job and lower the
        // count first.
        ++outstanding_;
        if (!workerStarted_) {
            workerStarted_ = true;
            // The client lives for the whole process, so its worker is never joined.
            std::thread([this] { workerLoop(); }).detach();
        }
    }
    workCv_.notify_one();
}

void HttpClient::workerLoop() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // The predicate covers spurious wake-ups and a notify that came before the wait.
            workCv_.wait(lock, [this] { return !queue_.empty(); });
            // Taken out under the lock but performed after it is released, so send() does not
            // block during a transfer.
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        Result result;
        if (job.blocked) {
            result.seq = job.seq;
            result.host = job.host;
            result.blocked = true;
            result.error = "blocked by host policy";
        } else {
            result = perform(job);
        }
        // Posted before the count drops, so once waitIdle() returns true the results of all jobs
        // have been handed to the scheduler.
        job.scheduler->post([this, r = std::move(result)]() mutable { deliver(std::move(r)); });
        {
            std::lock_guard lock(mutex_);
            --outstanding_;
        }
        idleCv_.notify_all();
    }
}

HttpClient::Result HttpClient::perform(const Job& job) {
    Result r;
    r.seq = job.seq;
    r.host = job.host;
    CURL* h = curl_easy_init();
    if (!h) {
        r.error = "could not create a transfer";
        return r;
    }
    // Zeroed because curl may fail without writing a message; the empty first byte then selects
    // curl_easy_strerror() below.
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(h, CURLOPT_URL, job.url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errbuf);
    // Keeps curl from using signals for time-outs, which does not work well off the main thread.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Other schemes (file:, ftp:, ...) would reach past what the policy checks.
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, millis(job.connectTimeout));
    // This limit covers the whole transfer, connecting included, not just the reading. With 30 and
    // 60 seconds set, a connection made after 20 seconds leaves 40 for the rest.
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, millis(job.readTimeout));
    // Under the policy a proxy from the environment would carry loopback requests off the machine.
    if (!job.allowAll) curl_easy_setopt(h, CURLOPT_PROXY, "");

    switch (job.type) {
        case HttpRequest::Type::Get: curl_easy_setopt(h, CURLOPT_HTTPGET, 1L); break;
        case HttpRequest::Type::Post: curl_easy_setopt(h, CURLOPT_POST, 1L); break;
        // Only the method word is replaced; a body, if there is one, is attached below.
        case HttpRequest::Type::Put: curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "PUT"); break;
        case HttpRequest::Type::Delete: curl_easy_setopt(h, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    }
    // A POST sets its fields even when empty, since curl would otherwise read the body from its
    // read callback. PUT and DELETE attach one only if there are bytes, and GET drops it.
    if (job.type != HttpRequest::Type::Get && (job.type == HttpRequest::Type::Post || !job.body.empty())) {
        // The size must be set before the copy: it tells curl how many bytes to take, so bodies
        // may contain zero bytes.
        curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE, static_cast<long>(job.body.size()));
        curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, job.body.empty() ? "" : job.body.data());
    }

    curl_slist* headers = nullptr;
    // curl copies each line but not the list, which therefore has to live until the transfer is
    // over.
    for (const auto& line : job.headers) headers = curl_slist_append(headers, line.c_str());
    // Waiting for "100 Continue" only adds a round trip for the small bodies sent here.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers);

    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &r.data);
    curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, appendHeader);
    curl_easy_setopt(h, CURLOPT_HEADERDATA, &r.headers);

    // Redirects are not followed, which is curl's default, so a 302 comes back as the response.
    // Following it could reach a host that hostAllowed() has not seen.
    CURLcode rc = curl_easy_perform(h);
    // Success means only that a reply arrived: a 404 lands here with code 404 and no error text.
    if (rc == CURLE_OK) {
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        r.code = static_cast<int>(status);
    } else {
        // Body bytes received before the failure stay in r.data and are delivered with the error.
        r.code = -1;
        r.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(h);
    return r;
}

void HttpClient::deliver(Result result) {
    auto it = pending_.find(result.seq);
    if (it == pending_.end()) return;  // dropped by reset()
    // Taken out of the map before the callback runs, so the callback can call send() or reset()
    // without disturbing this delivery.
    RefPtr<HttpRequest> request = std::move(it->second);
    pending_.erase(it);

    // For a private request neither the host nor curl's message, which may name it, is logged.
    if (result.code < 0 && !result.blocked && request->isPrivate())
        log("http: %s to a private address failed", HttpRequest::methodName(request->requestType()));
    else if (result.code < 0 && !result.blocked)
        log("http: %s to '%s' failed: %s", HttpRequest::methodName(request->requestType()), result.host.c_str(),
            result.error.c_str());

    RefPtr<HttpResponse> response(HttpResponse::create(request));
    response->setResponseCode(result.code);
    response->setErrorBuffer(std::move(result.error));
    response->setResponseData(std::move(result.data));
    response->setResponseHeaders(std::move(result.headers));
    // A copy, so that a callback may give the request a new callback and send it again.
    HttpRequest::ResponseCallback callback = request->responseCallback();
    if (callback) callback(this, response.get());
}

// Waits for the worker only. Callbacks run when the scheduler handles the posted results, so some
// may still be due after a true return.
bool HttpClient::waitIdle(double timeoutSeconds) {
    std::unique_lock lock(mutex_);
    bool idle = idleCv_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                 [this] { return outstanding_ == 0; });
    if (!idle) log("http: waitIdle gave up after %.3f s with %d request(s) in flight", timeoutSeconds, outstanding_);
    return idle;
}

void HttpClient::reset() {
    // Every transfer is bounded by its own time-outs; this bound only guards against a hung peer
    // with the time-outs switched off.
    waitIdle(600);
    // Results already posted find no entry in deliver() and are dropped without a callback.
    // nextSeq_ is not rewound, so such a late result cannot match a request sent after the reset.
    pending_.clear();
    records_.clear();
    allowedHosts_ = defaultHosts();
    allowAll_ = false;
    connectTimeout_ = 30;
    readTimeout_ = 60;
}

}  // namespace engine
