/*
 * Runs the HTTP client against a local server whose reply depends on the path, so each failure a
 * real server could cause is produced on demand. Blocking calls return an HttpResult directly;
 * asynchronous ones hand it to a callback that waits in a MainThreadExecutor until the test drains
 * it. The later tests are about lifetime: the executor and the captured variables outlive the
 * client, and a callback must not run once its client is gone. Time bounds are loose enough for a
 * slow machine yet well below the time-outs they are compared with.
 */
#include "engine/platform/http_client.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/platform/log.h"
#include "engine/platform/main_thread_executor.h"
#include "tests/support/loopback_http_server.h"

namespace {
using eng::HttpClient;
using eng::HttpOptions;
using eng::HttpResult;
using Clock = std::chrono::steady_clock;

using Server = testsupport::LoopbackHttpServer;

// 2097152 bytes, twice the 1048576 that the client names as its limit in the error text.
constexpr size_t kBigBody = 2 * 1024 * 1024;

// The behaviours the client is tried against, one a path.
Server::Reply byPath(const Server::Request& r) {
    if (r.path == "/ok") return {Server::answer("200 OK", "hello from the loopback server")};
    if (r.path == "/missing") return {Server::answer("404 Not Found", "no such page")};
    if (r.path == "/redirect") return {Server::answer("302 Found", "", "Location: /ok\r\n")};
    if (r.path == "/loop") return {Server::answer("302 Found", "", "Location: /loop\r\n")};
    if (r.path == "/to-file") return {Server::answer("302 Found", "", "Location: file:///etc/passwd\r\n")};
    // Something else listening on the port: no status line at all.
    if (r.path == "/not-http") return {"SSH-2.0-something else\r\n"};
    if (r.path == "/big-declared") return {Server::answer("200 OK", std::string(kBigBody, 'x'))};
    // No length announced: only counting what arrives can stop it.
    if (r.path == "/big-streamed") return {"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + std::string(kBigBody, 'x')};
    if (r.path == "/echo") {
        std::string type;
        // 14 is the length of "Content-Type: ". If the header starts at 20 and its line ends at
        // 50, the type is the 50 - 20 - 14 = 16 characters from 34 on, as long as
        // "application/json".
        if (auto p = r.head.find("Content-Type: "); p != std::string::npos)
            type = r.head.substr(p + 14, r.head.find("\r\n", p) - p - 14);
        return {Server::answer("200 OK", type + "|" + r.body)};
    }
    // Accepts and never answers.
    if (r.path == "/silent") return {"", true};
    // A mistyped path gets an error status instead of passing for one of the behaviours above.
    return {Server::answer("500 Internal Server Error", "unknown test path")};
}

// Short limits, so that a client that hangs fails its test in seconds.
HttpOptions quick() {
    HttpOptions o;
    o.connectTimeoutSeconds = 5;
    o.totalTimeoutSeconds = 10;
    return o;
}

TEST(HttpClient, AnswersFromTheServer) {
    struct Case {
        const char* path;
        bool ok;
        long status;
        std::string body;   // expected body (exact)
        std::string error;  // fragment of the error
    };
    // An HTTP error such as 404 still delivers its status and body although ok is false. Where the
    // client gives up on the exchange, status is 0 and the body empty, even for "/loop", whose 302
    // replies did arrive, and for the big bodies, of which no part is handed over.
    const Case cases[] = {
        {"/ok", true, 200, "hello from the loopback server", ""},
        {"/missing", false, 404, "no such page", "HTTP 404"},
        {"/redirect", true, 200, "hello from the loopback server", ""},
        {"/loop", false, 0, "", "too many redirects (more than 3)"},
        {"/to-file", false, 0, "", "refused a non-http address"},
        {"/not-http", false, 0, "", "the server's reply was not HTTP"},
        {"/big-declared", false, 0, "", "larger than 1048576 bytes"},
        {"/big-streamed", false, 0, "", "larger than 1048576 bytes"},
    };
    Server server(byPath);
    HttpClient client;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        HttpResult r = client.get(server.url(c.path), quick());
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body, c.body);
        // An empty fragment is found in any string, so success needs its own check that the error
        // is really empty.
        if (c.error.empty())
            EXPECT_EQ(r.error, "");
        else
            EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
    }
}

TEST(HttpClient, RefusedConnection) {
    // A socket bound but not listening: connections to its port are refused.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port was left at 0, so the system picks a free one and getsockname reads it back.
    // Keeping the socket open until the request is done stops another program from taking that
    // port.
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);

    HttpClient client;
    const std::string base = "http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/config";
    eng::Log::clear();
    HttpResult r = client.get(base + "?token=s3cret", quick());
    ::close(fd);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.error, "connection refused");
    // Logged with the tag, without the query that may carry a token.
    EXPECT_TRUE(eng::Log::contains("Http: GET " + base + " failed: connection refused"));
    EXPECT_FALSE(eng::Log::contains("s3cret"));
}

// The network library is loaded on demand: a preload from two threads at once loads it once, and
// a transfer right after it uses what was loaded.
TEST(HttpClient, PreloadedFromAWorkerTheLibraryServesTheNextTransfer) {
    auto first = HttpClient::preload();
    auto second = HttpClient::preload();
    // get() waits for the load to finish, so the transfer below cannot overtake it.
    ASSERT_TRUE(first.get());
    EXPECT_TRUE(second.get());
    HttpClient client;
    // Being refused is the proof wanted here: the library has to be working to try the connection
    // and report why it failed.
    EXPECT_EQ(client.get("http://127.0.0.1:1/none", quick()).error, "connection refused");
}

TEST(HttpClient, ServerThatNeverAnswersTimesOut) {
    Server server(byPath);
    HttpClient client;
    HttpOptions o;
    o.connectTimeoutSeconds = 1;
    o.totalTimeoutSeconds = 1;
    auto start = Clock::now();
    HttpResult r = client.get(server.url("/silent"), o);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "timed out after 1 s");
    // The lower bound shows that the client really waited for its limit and did not fail early for
    // another reason; the upper one leaves three seconds for a busy machine.
    EXPECT_GE(seconds, 0.9);
    EXPECT_LT(seconds, 4.0);
}

TEST(HttpClient, UnusableTimeOutsFallBackToTheDefaultsNotToNoLimit) {
    // libcurl reads a time-out of 0 as "wait forever".
    const double bad[] = {0.0, -1.0, std::nan("")};
    const HttpOptions defaults;
    for (double v : bad) {
        HttpOptions o;
        o.connectTimeoutSeconds = v;
        o.totalTimeoutSeconds = v;
        HttpOptions s = o.sanitized();
        EXPECT_EQ(s.connectTimeoutSeconds, defaults.connectTimeoutSeconds) << v;
        EXPECT_EQ(s.totalTimeoutSeconds, defaults.totalTimeoutSeconds) << v;
    }
    HttpOptions fine;
    fine.totalTimeoutSeconds = 2.5;
    // A usable limit passes unchanged, fractions of a second included.
    EXPECT_EQ(fine.sanitized().totalTimeoutSeconds, 2.5);
}

TEST(HttpClient, OnlyWebAddressesAreFetched) {
    Server server(byPath);
    HttpClient client;
    const std::string port = std::to_string(server.port());
    // Besides foreign schemes, the list holds an empty address, one without a scheme, one with a
    // space and one whose line break would add a header of its own to the request.
    const std::string urls[] = {
        "ftp://127.0.0.1:" + port + "/",
        "file:///etc/passwd",
        "gopher://127.0.0.1:" + port + "/",
        "",
        "127.0.0.1:" + port + "/ok",
        "http://127.0.0.1:" + port + "/o k",
        "http://127.0.0.1:" + port + "/ok\r\nX-Injected: 1",
    };
    for (const auto& url : urls) {
        HttpResult r = client.get(url, quick());
        EXPECT_FALSE(r.ok) << url;
        EXPECT_FALSE(r.error.empty()) << url;
    }
    // Several of the addresses name the running server, so a count of 0 shows that they were
    // refused before any request was made.
    EXPECT_EQ(server.requests(), 0);
    EXPECT_NE(client.get("file:///etc/passwd").error.find("only http and https"), std::string::npos);
    // Schemes are compared without regard to case, so the upper-case form must still be fetched.
    EXPECT_TRUE(client.get("HTTP://127.0.0.1:" + port + "/ok", quick()).ok);
}

TEST(HttpClient, PostSendsBodyAndType) {
    Server server(byPath);
    HttpClient client;
    HttpResult r = client.post(server.url("/echo"), "{\"events\":[1,2]}", "application/json", quick());
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "application/json|{\"events\":[1,2]}");

    // 204800 bytes are too many for one small read, so both sides must handle a body in pieces,
    // while the echo stays below the client's size limit.
    const std::string big(200 * 1024, 'e');
    r = client.post(server.url("/echo"), big, "text/plain", quick());
    EXPECT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.body, "text/plain|" + big);
}

TEST(HttpClient, AsyncCallbackRunsOnTheDrainingThread) {
    Server server(byPath);
    eng::MainThreadExecutor executor;
    HttpClient client;
    bool called = false;
    HttpResult got;
    std::thread::id ranOn;
    // The callback writes plain variables without a lock. That works because it runs inside
    // drain() on this same thread, which the thread id check below confirms.
    client.getAsync(server.url("/ok"), quick(), executor, [&](HttpResult r) {
        called = true;
        got = std::move(r);
        ranOn = std::this_thread::get_id();
    });
    auto deadline = Clock::now() + std::chrono::seconds(10);
    // Nothing is delivered without a drain, so the loop plays the part of a main loop; the
    // deadline keeps a lost callback from hanging the test.
    while (!called && Clock::now() < deadline) {
        executor.drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(called);
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_TRUE(got.ok);
    EXPECT_EQ(got.body, "hello from the loopback server");

    // Errors arrive the same way.
    called = false;
    // No transfer can start for this address, yet the caller learns of it through the same
    // callback and needs no second error path.
    client.getAsync("javascript:alert(1)", quick(), executor, [&](HttpResult r) {
        called = true;
        got = std::move(r);
    });
    deadline = Clock::now() + std::chrono::seconds(10);
    while (!called && Clock::now() < deadline) {
        executor.drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(called);
    EXPECT_FALSE(got.ok);
}

TEST(HttpClient, DestroyingTheClientCancelsRequestsInFlight) {
    Server server(byPath);
    eng::MainThreadExecutor executor;
    bool called = false;
    auto start = Clock::now();
    {
        HttpClient client;
        HttpOptions o;
        // Three times the 10 seconds allowed below, so a destructor that merely waited for the
        // time-out would fail the test.
        o.totalTimeoutSeconds = 30;
        client.getAsync(server.url("/silent"), o, executor, [&](HttpResult) { called = true; });
        // Waits until the server has the request; otherwise the client might be destroyed before
        // the transfer had begun, which is an easier case.
        while (server.requests() == 0 && Clock::now() - start < std::chrono::seconds(10))
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        EXPECT_EQ(client.pendingAsync(), 1u);
    }
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 10.0);
    // Nothing may be left in the queue either, because the callback refers to variables of its
    // caller.
    EXPECT_EQ(executor.drain(), 0u);
    EXPECT_FALSE(called);
}

TEST(HttpClient, ACallbackPostedButNotYetDrainedDoesNotRunOnceTheClientIsGone) {
    Server server(byPath);
    eng::MainThreadExecutor executor;
    bool called = false;
    {
        HttpClient client;
        client.getAsync(server.url("/ok"), quick(), executor, [&](HttpResult) { called = true; });
        const auto deadline = Clock::now() + std::chrono::seconds(10);
        // Once the pending count is 0 the worker has finished and posted its result. Draining here
        // would run the callback and miss the case under test.
        while (client.pendingAsync() > 0 && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_EQ(executor.pending(), 1u);  // the answer is in, its callback waits for a drain
    }
    // The executor outlives the client, so the queued entry is still reached; it has to notice
    // that its client is gone and leave the callback alone.
    executor.drain();
    EXPECT_FALSE(called);
}

TEST(HttpClient, AStopFlagEndsABlockingRequestAtOnceNotAtItsTimeOut) {
    Server server(byPath);
    HttpClient client;
    std::atomic<bool> stop{false};
    HttpOptions o;
    o.connectTimeoutSeconds = 60;
    o.totalTimeoutSeconds = 60;
    // The options hold only a pointer, so the flag must outlive each request that uses them. It is
    // atomic because the stopper thread sets it while the request is reading it.
    o.stop = &stop;
    std::thread stopper([&] {
        while (server.requests() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        stop = true;
    });
    auto start = Clock::now();
    HttpResult r = client.get(server.url("/silent"), o);
    double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Joined before the checks, since the thread refers to the server and the flag on this stack.
    stopper.join();
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, "stopped");
    EXPECT_LT(seconds, 30.0) << "seen while nothing arrives, long before the time-out";

    // Already set: the request gives up at once; cleared, requests work again.
    auto again = Clock::now();
    EXPECT_EQ(client.get(server.url("/silent"), o).error, "stopped");
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - again).count(), 30.0);
    // The same client and options are used again, so a stopped request must leave no lasting state
    // behind.
    stop = false;
    EXPECT_TRUE(client.get(server.url("/ok"), o).ok);
}

}  // namespace
