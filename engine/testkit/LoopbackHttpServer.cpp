/*
 * Serves scripted HTTP replies on the loopback interface and records what clients send. One thread
 * accepts connections and gives each its own thread, which reads a single request, looks up the
 * reply by path, records the request, waits out the reply's delay, answers and closes. The mutex
 * guards the replies, the recorded requests and the connection list. Shutdown reaches blocked
 * threads in two ways: the wake pipe ends polls, and the condition variable ends timed waits.
 */
#include "engine/testkit/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "engine/base/Log.h"

namespace engine::testkit {

namespace {

// Compared before each read, so the buffer can pass it by up to one 4096-byte chunk.
constexpr size_t kMaxHead = 64 * 1024;
constexpr size_t kMaxBody = 16 * 1024 * 1024;

// Drops blanks at both ends and a carriage return at the end, so " 12 \r" becomes "12"; a blank
// string becomes empty.
std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

const char* reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 501: return "Not Implemented";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

// Content-Length is the body's size in bytes, and the connection is announced as closing because
// each one carries a single exchange.
std::string replyText(const LoopbackHttpServer::Reply& r) {
    std::string out = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\n";
    out += "Content-Length: " + std::to_string(r.body.size()) + "\r\n";
    out += "Connection: close\r\n";
    for (const auto& [name, value] : r.headers) out += name + ": " + value + "\r\n";
    out += "\r\n";
    out += r.body;
    return out;
}

}  // namespace

// Names match without regard to case and the first match wins. A missing header and an empty one
// both give ""; hasHeader tells them apart.
std::string LoopbackHttpServer::Received::header(const std::string& name) const {
    for (const auto& [n, v] : headers)
        if (strcasecmp(n.c_str(), name.c_str()) == 0) return v;
    return {};
}

bool LoopbackHttpServer::Received::hasHeader(const std::string& name) const {
    for (const auto& h : headers)
        if (strcasecmp(h.first.c_str(), name.c_str()) == 0) return true;
    return false;
}

LoopbackHttpServer::LoopbackHttpServer() {
    if (pipe(wakePipe_) != 0) {
        logTag("testkit", "LoopbackHttpServer: pipe failed: %s", std::strerror(errno));
        return;
    }
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        logTag("testkit", "LoopbackHttpServer: socket failed: %s", std::strerror(errno));
        return;
    }
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then writes back into addr, so
    // servers can run side by side.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd, 64) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        logTag("testkit", "LoopbackHttpServer: cannot listen on 127.0.0.1: %s", std::strerror(errno));
        close(fd);
        return;
    }
    // Set before the thread starts, because acceptLoop polls this descriptor at once.
    listenFd_ = fd;
    port_ = ntohs(addr.sin_port);
    acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    stopping_ = true;
    if (wakePipe_[1] >= 0) {
        char c = 1;
        // The byte is never read back, so the pipe stays readable and this one write wakes the
        // accept loop and every connection thread in poll.
        [[maybe_unused]] ssize_t n = write(wakePipe_[1], &c, 1);
    }
    cv_.notify_all();
    if (acceptThread_.joinable()) acceptThread_.join();
    // The accept loop has ended, so the list no longer grows.
    for (auto& t : connections_) t.join();
    // Descriptors are closed only after the joins; a thread still polling one could otherwise meet
    // a reused number.
    if (listenFd_ >= 0) close(listenFd_);
    for (int p : wakePipe_)
        if (p >= 0) close(p);
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

// Replaces an earlier reply for the path. A request that has already looked up its reply keeps its
// own copy.
void LoopbackHttpServer::respond(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

void LoopbackHttpServer::respond(const std::string& path, int status, const std::string& body, double delaySeconds) {
    Reply r;
    r.status = status;
    r.body = body;
    r.delaySeconds = delaySeconds;
    respond(path, std::move(r));
}

std::vector<LoopbackHttpServer::Received> LoopbackHttpServer::received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

// A stopping server also ends the wait, hence the second test of the count: with n = 2 and one
// request received, the result is false.
bool LoopbackHttpServer::waitForRequests(size_t n, double timeoutSeconds) const {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                        [&] { return received_.size() >= n || stopping_; }) &&
           received_.size() >= n;
}

void LoopbackHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            break;
        }
        if (stopping_ || (fds[1].revents & POLLIN)) break;
        if (!(fds[0].revents & POLLIN)) continue;
        int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard lock(mutex_);
        // The thread owns fd and closes it however serve ends. Its handle stays in the list until
        // the destructor joins it, even when the work is long done.
        connections_.emplace_back([this, fd] {
            serve(fd);
            close(fd);
        });
    }
}

// Waits without a time limit for data or shutdown. A hang-up or error counts as readable, so that
// the recv that follows reports it.
bool LoopbackHttpServer::waitReadable(int fd) const {
    for (;;) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
        int n = poll(fds, 2, -1);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 || stopping_ || (fds[1].revents & POLLIN)) return false;
        return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
    }
}

// On false, a filled badRequest means the client is owed a 400; an empty one means the connection
// ended or the server is stopping, and nothing is sent.
bool LoopbackHttpServer::readRequest(int fd, Received& out, std::string& badRequest) {
    std::string buf;
    size_t headEnd = std::string::npos;
    char chunk[4096];
    // The whole buffer is searched after each read, since the blank line that ends the head may
    // arrive split over two reads.
    while ((headEnd = buf.find("\r\n\r\n")) == std::string::npos) {
        if (buf.size() > kMaxHead) {
            badRequest = "request head too large";
            return false;
        }
        if (!waitReadable(fd)) return false;
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        buf.append(chunk, static_cast<size_t>(n));
    }

    std::string head = buf.substr(0, headEnd);
    // What was read past the head is already the start of the body.
    std::string rest = buf.substr(headEnd + 4);
    size_t lineEnd = head.find("\r\n");
    std::string requestLine = head.substr(0, lineEnd);
    size_t sp1 = requestLine.find(' ');
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, which gives the target "/a?x=1" and
    // the path "/a".
    size_t sp2 = sp1 == std::string::npos ? sp1 : requestLine.find(' ', sp1 + 1);
    if (sp2 == std::string::npos) {
        badRequest = "malformed request line";
        return false;
    }
    out.method = requestLine.substr(0, sp1);
    out.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
    out.path = out.target.substr(0, out.target.find('?'));

    size_t pos = lineEnd == std::string::npos ? head.size() : lineEnd + 2;
    while (pos < head.size()) {
        size_t end = head.find("\r\n", pos);
        if (end == std::string::npos) end = head.size();
        std::string line = head.substr(pos, end - pos);
        pos = end + 2;
        size_t colon = line.find(':');
        if (colon == std::string::npos) {
            badRequest = "malformed header line";
            return false;
        }
        out.headers.emplace_back(trimmed(line.substr(0, colon)), trimmed(line.substr(colon + 1)));
    }

    if (out.hasHeader("Transfer-Encoding")) {
        badRequest = "chunked request bodies are not supported";
        return false;
    }
    size_t length = 0;
    std::string cl = out.header("Content-Length");
    if (!cl.empty()) {
        char* endp = nullptr;
        unsigned long long v = std::strtoull(cl.c_str(), &endp, 10);
        // "12x" fails because parsing stops at the x; "-1" wraps to a huge value and fails the
        // size limit.
        if (*endp != '\0' || v > kMaxBody) {
            badRequest = "bad Content-Length";
            return false;
        }
        length = static_cast<size_t>(v);
    }
    // A client that sent this header may hold its body back until it sees the interim reply.
    if (strcasecmp(out.header("Expect").c_str(), "100-continue") == 0) sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
    while (rest.size() < length) {
        if (!waitReadable(fd)) return false;
        ssize_t n = recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) return false;
        rest.append(chunk, static_cast<size_t>(n));
    }
    out.body = rest.substr(0, length);
    return true;
}

// True when the full delay has passed, false when shutdown cut it short. Notifications meant for
// waitForRequests wake it too, but the predicate sends it back to waiting.
bool LoopbackHttpServer::sleepUnlessStopped(double seconds) {
    if (seconds <= 0) return !stopping_;
    std::unique_lock lock(mutex_);
    return !cv_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_.load(); });
}

void LoopbackHttpServer::sendAll(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // A send may take only part of the data, so the loop goes on from there. MSG_NOSIGNAL
        // turns a write to a closed connection into an error instead of a SIGPIPE that would end
        // the process.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;  // the client went away; nothing to tell it
        sent += static_cast<size_t>(n);
    }
}

void LoopbackHttpServer::serve(int fd) {
    Received req;
    std::string bad;
    if (!readRequest(fd, req, bad)) {
        if (!bad.empty()) {
            Reply r;
            r.status = 400;
            r.body = bad;
            sendAll(fd, replyText(r));
        }
        return;
    }
    Reply reply;
    {
        std::lock_guard lock(mutex_);
        auto it = replies_.find(req.path);
        if (it != replies_.end()) {
            // Copied, so that the lock is not held through the delay and the sending.
            reply = it->second;
        } else {
            reply.status = 404;
            reply.body = "not found";
        }
        // Comes after the lookup, because the move empties req. The request is recorded before the
        // delay, so a test can see it while its reply is still held back.
        received_.push_back(std::move(req));
    }
    cv_.notify_all();
    if (!sleepUnlessStopped(reply.delaySeconds)) return;
    sendAll(fd, replyText(reply));
    // Let the client read the whole reply before the close.
    shutdown(fd, SHUT_WR);
}

}  // namespace engine::testkit
