/*
 * Drives the shared HTTP client against a server on the loopback interface and compares what the
 * two ends saw. A test scripts replies on the server by path, sends requests, waits until the
 * client is idle and then steps the engine, because callbacks run only inside a frame. Each
 * callback copies its response into an Outcome, which is checked against the server's received
 * list and the client's own request records. The client outlives a single test, so its settings,
 * records and pending callbacks are reset after each one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/testkit/EngineTest.h"
#include "engine/testkit/LogCapture.h"
#include "engine/testkit/LoopbackHttpServer.h"

namespace engine {
namespace {

using Type = HttpRequest::Type;
using testkit::LoopbackHttpServer;

// What one callback saw.
struct Outcome {
    bool called = false;
    // Counts deliveries, so a callback that runs twice shows up; the flag above would hide it.
    int calls = 0;
    // Stays 0 until a callback runs. A request that got no HTTP reply reports -1, so the two cases
    // can be told apart.
    int code = 0;
    bool succeeded = false;
    std::string error;
    std::string data;
    std::vector<std::string> headers;
    std::string tag;
    std::thread::id thread;
    // The engine's frame counter as read inside the callback, to prove in which frame the delivery
    // happened.
    uint64_t frame = 0;
};

class HttpClientTest : public testkit::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure here makes gtest skip the test body, so a server that did not start is
        // reported once instead of as a row of odd -1 codes.
        ASSERT_TRUE(server.isRunning());
    }
    void TearDown() override {
        // Runs before the base class tears the engine down. Without it, changed timeouts, allowed
        // hosts, records and undelivered callbacks would leak into the next test.
        HttpClient::shared().reset();
        EngineTest::TearDown();
    }

    // Sends without keeping the request: the client must hold it until delivery.
    std::shared_ptr<Outcome> send(Type type, const std::string& url, const std::string& tag = "",
                                  std::vector<std::string> headers = {}, std::optional<std::string> body = {}) {
        // Owned jointly by the caller and the callback, since the callback runs in a later frame,
        // long after this function has returned.
        auto out = std::make_shared<Outcome>();
        HttpRequest* r = HttpRequest::create();
        r->setRequestType(type);
        r->setUrl(url);
        r->setTag(tag);
        r->setHeaders(headers);
        // No body and an empty body are different cases: without a value the request data is never
        // set. The size is passed along so that a body may contain zero bytes.
        if (body) r->setRequestData(body->data(), body->size());
        r->setResponseCallback([out](HttpClient* client, HttpResponse* resp) {
            EXPECT_EQ(client, &HttpClient::shared());
            out->called = true;
            ++out->calls;
            out->code = resp->responseCode();
            out->succeeded = resp->succeeded();
            out->error = resp->errorBuffer();
            // A copy of the bytes, so the test can compare them once the callback has returned.
            out->data.assign(resp->responseData().begin(), resp->responseData().end());
            out->headers = resp->responseHeaders();
            out->tag = resp->request()->tag();
            out->thread = std::this_thread::get_id();
            out->frame = Director::shared().totalFrames();
        });
        HttpClient::shared().send(r);
        return out;
    }

    // The documented way to wait for replies: waitIdle, then one frame delivers them.
    void settle() {
        // A fatal assertion leaves only this helper. If the wait runs out, no frame is stepped and
        // the calling test goes on to its own checks.
        ASSERT_TRUE(HttpClient::shared().waitIdle(20));
        host.step();
    }

    // gtest builds a new fixture for each test, so scripts, port and received list start afresh
    // every time.
    LoopbackHttpServer server;
};

// Sends the whole table before waiting once, so besides each single reply this also checks that
// rows, server log and client records line up by index.
TEST_F(HttpClientTest, GetAndPostReachTheServerAndReportTheReply) {
    struct Row {
        Type type;
        std::string path;
        int status;      // scripted; 0 = no script (the server answers 404)
        std::string reply;
        std::vector<std::string> headers;
        std::optional<std::string> body;
        int expectCode;
        bool expectSucceeded;
    };
    // The /echo body contains a zero byte, so its length of 5 is spelled out; built from the
    // literal alone, the string would end after "a=1".
    const std::vector<Row> rows = {
        {Type::Get, "/hello?x=1&y=two", 200, "hi there", {"X-Probe: get"}, {}, 200, true},
        {Type::Post, "/rate", 201, "", {}, {}, 201, true},  // a POST with no body at all
        {Type::Post, "/echo", 200, "ok", {"Content-Type: text/plain"}, std::string("a=1\0b", 5), 200, true},
        {Type::Get, "/missing", 0, "", {}, {}, 404, false},
        {Type::Put, "/put", 500, "broken", {}, std::string("v"), 500, false},
        {Type::Delete, "/item/3", 204, "", {}, {}, 204, true},
    };
    // Indexed by the numeric value of Type, so the order must match the enumerators.
    const char* methods[] = {"GET", "POST", "PUT", "DELETE"};
    for (const auto& row : rows)
        if (row.status) server.respond(row.path.substr(0, row.path.find('?')), row.status, row.reply);

    std::vector<std::shared_ptr<Outcome>> outs;
    for (const auto& row : rows) outs.push_back(send(row.type, server.url(row.path), row.path, row.headers, row.body));
    // No frame is stepped between the first send and this line, so one number holds for all the
    // records.
    uint64_t sentAt = Director::shared().totalFrames();
    settle();

    auto got = server.received();
    // Fatal on purpose: the loop below indexes this list and the records by row.
    ASSERT_EQ(got.size(), rows.size());
    const auto& records = HttpClient::shared().requests();
    ASSERT_EQ(records.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        const char* method = methods[static_cast<int>(row.type)];
        SCOPED_TRACE(std::string(method) + " " + row.path);
        // The server saw the requests in the order they were sent (one worker, FIFO).
        EXPECT_EQ(got[i].method, method);
        EXPECT_EQ(got[i].target, row.path);
        EXPECT_EQ(got[i].body, row.body.value_or(""));
        for (const auto& h : row.headers) {
            std::string name = h.substr(0, h.find(':'));
            // Skips the colon and the space after it, so "X-Probe: get" is compared as "get".
            EXPECT_EQ(got[i].header(name), h.substr(h.find(':') + 2));
        }
        if (row.type == Type::Post && !row.body) {
            // The explicit zero tells the server that no body follows.
            EXPECT_EQ(got[i].header("Content-Length"), "0");
        }

        const Outcome& o = *outs[i];
        EXPECT_EQ(o.calls, 1);
        EXPECT_EQ(o.code, row.expectCode);
        EXPECT_EQ(o.succeeded, row.expectSucceeded);
        // A 404 or 500 is still a completed transfer: succeeded is false, yet the error text stays
        // empty. Text appears only when no reply was obtained.
        EXPECT_EQ(o.error, "");
        // For a path without a script the server's 404 carries the body "not found".
        EXPECT_EQ(o.data, row.status ? row.reply : "not found");
        EXPECT_EQ(o.tag, row.path);
        // Response headers arrive as whole "Name: value" lines, so the search is for the full
        // line.
        EXPECT_NE(std::find(o.headers.begin(), o.headers.end(), "Connection: close"), o.headers.end());

        EXPECT_EQ(records[i].method, method);
        EXPECT_EQ(records[i].url, server.url(row.path));
        EXPECT_EQ(records[i].headers, row.headers);
        EXPECT_EQ(records[i].body, row.body.value_or(""));
        EXPECT_EQ(records[i].frame, static_cast<int64_t>(sentAt));
    }
}

// Runs the same request on both sides of a one-second read limit: a delay of 1.5 must fail with
// -1, a delay of 0.1 must succeed.
TEST_F(HttpClientTest, ReadTimeoutEndsASlowReplyWithMinusOne) {
    struct Row {
        double timeout;
        double delay;
        int expectCode;
    };
    const std::vector<Row> rows = {
        {1.0, 1.5, -1},   // the reply comes too late
        {1.0, 0.1, 200},  // well within the limit
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("delay " + std::to_string(row.delay));
        // Set before sending and changed on the shared client; the reset in TearDown restores the
        // default.
        HttpClient::shared().setTimeoutForRead(row.timeout);
        server.respond("/slow", 200, "late", row.delay);
        // Created anew for each row, so the checks look only at what this row logged.
        testkit::LogCapture logs;
        auto out = send(Type::Get, server.url("/slow"));
        settle();
        ASSERT_TRUE(out->called);
        EXPECT_EQ(out->code, row.expectCode);
        if (row.expectCode < 0) {
            EXPECT_FALSE(out->succeeded);
            EXPECT_NE(out->error, "");
            // A request that timed out hands over no part of the late reply.
            EXPECT_EQ(out->data, "");
            EXPECT_TRUE(logs.contains("failed"));
            // The failure is logged by host, never with the path or query.
            EXPECT_FALSE(logs.contains("/slow"));
        } else {
            EXPECT_EQ(out->data, "late");
        }
    }
    // Both requests really went out.
    EXPECT_EQ(server.received().size(), rows.size());
}

TEST_F(HttpClientTest, CallbacksArriveOnTheEngineThreadInTheFrameAfterWaitIdle) {
    int closedPort;
    {
        LoopbackHttpServer gone;
        // The server is destroyed at the end of this block, which leaves a port number with
        // nothing listening on it. Connecting there fails although the host is allowed.
        closedPort = gone.port();
    }
    server.respond("/ok", 200, "fine");
    server.respond("/err", 503, "busy");
    // A braced list is evaluated from left to right, so the requests go out in this order and the
    // expected codes below use the same indexes.
    std::vector<std::shared_ptr<Outcome>> outs = {
        send(Type::Get, server.url("/ok"), "ok"),
        send(Type::Post, "http://example.invalid/x", "blocked"),
        send(Type::Get, server.url("/err"), "err"),
        send(Type::Get, "http://127.0.0.1:" + std::to_string(closedPort) + "/", "refused"),
    };
    // Waits without settle(), because the state between the end of the transfers and the next
    // frame is what matters here.
    ASSERT_TRUE(HttpClient::shared().waitIdle(20));
    // Finished, but nothing is delivered outside a frame, not even for the blocked request.
    for (auto& o : outs) EXPECT_FALSE(o->called);

    // Read before the step. The callbacks must see this same number, so delivery happens before
    // the counter moves on.
    uint64_t frame = Director::shared().totalFrames();
    host.step();
    // The 503 is a reply and keeps its code; both the blocked and the refused request give -1.
    const int expect[] = {200, -1, 503, -1};
    for (size_t i = 0; i < outs.size(); ++i) {
        SCOPED_TRACE(outs[i]->tag);
        EXPECT_TRUE(outs[i]->called);
        EXPECT_EQ(outs[i]->calls, 1);
        EXPECT_EQ(outs[i]->thread, std::this_thread::get_id());
        EXPECT_EQ(outs[i]->frame, frame);
        EXPECT_EQ(outs[i]->code, expect[i]);
    }
    EXPECT_EQ(outs[1]->error, "blocked by host policy");
    EXPECT_NE(outs[3]->error, "");
    // Two requests end in -1, and only the error text tells a policy refusal from a failed
    // connection.
    EXPECT_NE(outs[3]->error, "blocked by host policy");

    // Later frames deliver nothing twice.
    host.step(3);
    for (auto& o : outs) EXPECT_EQ(o->calls, 1);
}

TEST_F(HttpClientTest, CallbacksKeepTheOrderOfSending) {
    // The first reply is slow, the blocked one needs no network at all: still first in, first out.
    server.respond("/slow", 200, "a", 0.3);
    server.respond("/fast", 200, "b");
    // The callbacks hold a reference to this local. Either all three arrive before the test ends,
    // or the reset in TearDown drops those still waiting.
    std::vector<std::string> order;
    for (const auto& [url, tag] : std::vector<std::pair<std::string, std::string>>{
             {server.url("/slow"), "slow"}, {"http://203.0.113.9/", "blocked"}, {server.url("/fast"), "fast"}}) {
        HttpRequest* r = HttpRequest::create();
        r->setUrl(url);
        r->setTag(tag);
        r->setResponseCallback([&order](HttpClient*, HttpResponse* resp) { order.push_back(resp->request()->tag()); });
        HttpClient::shared().send(r);
    }
    // Steps frames while the transfers are still running, so replies may be spread over several
    // frames. The order must hold even then, not just when all are delivered together.
    ASSERT_TRUE(host.stepUntilWall([&] { return order.size() == 3; }, std::chrono::seconds(20)));
    EXPECT_EQ(order, (std::vector<std::string>{"slow", "blocked", "fast"}));
}

TEST_F(HttpClientTest, HostsOutsideThePolicyAreBlockedAndRecorded) {
    struct Row {
        std::string url;
        bool blocked;
    };
    const std::string port = std::to_string(server.port());
    const std::vector<Row> rows = {
        {"http://example.com/api/chat.postMessage?token=secret", true},
        {"https://10.0.0.1/", true},
        {"http://127.0.0.1@example.com/", true},  // user info, the host is example.com
        {"http://localhost.example.com:" + port + "/", true},
        {"http://127.0.0.2:" + port + "/", true},
        {"not a url at all", true},
        {"http://127.0.0.1:" + port + "/ok", false},
        {"http://LOCALHOST:" + port + "/ok", false},
        {"127.0.0.1:" + port + "/ok", false},  // no scheme: read as http, as the transfer does
    };
    server.respond("/ok", 200, "fine");
    testkit::LogCapture logs;
    std::vector<std::shared_ptr<Outcome>> outs;
    for (const auto& row : rows) outs.push_back(send(Type::Post, row.url, row.url));
    settle();

    size_t allowed = 0;
    const auto& records = HttpClient::shared().requests();
    // Blocked requests are recorded as well, with the URL exactly as it was given.
    ASSERT_EQ(records.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].url);
        EXPECT_TRUE(outs[i]->called);
        EXPECT_EQ(records[i].method, "POST");
        EXPECT_EQ(records[i].url, rows[i].url);
        if (rows[i].blocked) {
            EXPECT_EQ(outs[i]->code, -1);
            EXPECT_EQ(outs[i]->error, "blocked by host policy");
        } else {
            ++allowed;
            EXPECT_EQ(outs[i]->code, 200);
        }
    }
    EXPECT_EQ(server.received().size(), allowed);
    // Of the nine rows three are allowed and six blocked, so the server sees three requests and
    // the log gets six lines, one per refusal.
    EXPECT_EQ(logs.count("blocked by host policy"), static_cast<int>(rows.size() - allowed));
    // The secret in the query string stays out of the log.
    EXPECT_FALSE(logs.contains("secret"));
}

TEST_F(HttpClientTest, AllowedHostsAndAllowAllDecideWhatGoesOut) {
    server.respond("/ok", 200, "fine");
    HttpClient& http = HttpClient::shared();

    // Only the name is allowed, so the address does not leave the process.
    http.setAllowedHosts({"LocalHost"});
    auto byAddress = send(Type::Get, server.url("/ok"));
    auto byName = send(Type::Get, "http://localhost:" + std::to_string(server.port()) + "/ok");
    settle();
    EXPECT_EQ(byAddress->error, "blocked by host policy");
    EXPECT_EQ(byName->code, 200);
    EXPECT_EQ(server.received().size(), 1u);

    // Lifting the policy (the host's --allow-network) lets anything through, even with no list.
    http.setAllowedHosts({});
    http.setAllowAll(true);
    auto lifted = send(Type::Get, server.url("/ok"));
    settle();
    EXPECT_EQ(lifted->code, 200);
    // The received list keeps growing during the test: one request from the first part and one
    // from this.
    EXPECT_EQ(server.received().size(), 2u);

    // Other schemes never run, not even with the policy lifted.
    auto file = send(Type::Get, std::string("file://") + TDG_SOURCE_DIR + "/CMakeLists.txt");
    settle();
    EXPECT_EQ(file->code, -1);
    // The text differs from the policy's, which shows that the scheme was turned down by a
    // separate check that allowAll does not lift.
    EXPECT_NE(file->error, "blocked by host policy");
    EXPECT_EQ(file->data, "");
}

TEST_F(HttpClientTest, ResetDropsUndeliveredCallbacksAndRestoresDefaults) {
    HttpClient& http = HttpClient::shared();
    server.respond("/ok", 200, "fine");
    // Each setting is moved away from its default first; otherwise the checks after the reset
    // would pass even if it restored nothing.
    http.setAllowAll(true);
    http.setAllowedHosts({});
    http.setTimeoutForRead(10);
    http.setTimeoutForConnect(5);
    auto out = send(Type::Get, server.url("/ok"));
    // The transfer has finished but no frame has run, so the callback is waiting for delivery at
    // the moment of the reset.
    ASSERT_TRUE(http.waitIdle(20));

    http.reset();
    host.step(2);
    EXPECT_FALSE(out->called);  // its callback belonged to the previous test
    EXPECT_TRUE(http.requests().empty());
    EXPECT_FALSE(http.allowAll());
    EXPECT_EQ(http.allowedHosts(), (std::vector<std::string>{"127.0.0.1", "localhost", "::1"}));
    EXPECT_EQ(http.timeoutForRead(), 60);
    EXPECT_EQ(http.timeoutForConnect(), 30);

    // The client still works after a reset.
    auto again = send(Type::Get, server.url("/ok"));
    // Also proves that the restored list is in use, since the list was empty before the reset.
    settle();
    EXPECT_EQ(again->code, 200);
}

// A private request's secrets stay out of the log: neither a blocked one nor a failed one names its
// host or quotes the transfer's error, while a plain request still does.
TEST_F(HttpClientTest, APrivateRequestsHostIsNeverLogged) {
    int closedPort = 0;
    {
        LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    testkit::LogCapture logs;
    // The first URL is refused by the policy; the second passes it and fails on connecting. That
    // covers both places where a line is logged.
    for (const std::string& url : {std::string("https://secret-host.invalid/x?token=t0ken"),
                                   "http://127.0.0.1:" + std::to_string(closedPort) + "/?token=t0ken"}) {
        HttpRequest* r = HttpRequest::create();
        r->setRequestType(Type::Post);
        r->setUrl(url);
        r->setPrivate(true);
        HttpClient::shared().send(r);
    }
    // The counterpart without the private mark: its host must still appear, so the checks below
    // cannot pass merely because nothing names hosts.
    send(Type::Get, "http://plain-host.invalid/");
    ASSERT_TRUE(HttpClient::shared().waitIdle(20));
    host.step();
    EXPECT_TRUE(logs.contains("http: POST to a private address blocked by host policy"));
    EXPECT_TRUE(logs.contains("http: POST to a private address failed"));
    EXPECT_TRUE(logs.contains("plain-host.invalid"));
    // Searched with its colon, as it would appear in an address, so that the same digits elsewhere
    // in the log do not count.
    const std::string port = ":" + std::to_string(closedPort);
    for (const std::string& secret : {std::string("secret-host"), std::string("t0ken"), port})
        EXPECT_FALSE(logs.contains(secret)) << secret;
}

}  // namespace
}  // namespace engine
