#pragma once
// Downloading a document over HTTP or HTTPS (libcurl; the browser's fetch in the web build). Only http:// and https://
// addresses, also for redirects; certificates are always verified; every request has a connect and a total time-out;
// the body is capped so a hostile server cannot exhaust memory.
//
// get() and post() block the calling thread and may be called from any thread at once. getAsync()
// runs the request on a worker thread and posts the callback to the caller's MainThreadExecutor,
// so the callback runs on the main thread at the executor's next drain. The executor must outlive
// the client; destroying the client (on the executor's thread) cancels requests still running:
// their callbacks never run, also those already posted and not yet drained.
//
// libcurl is loaded with the first transfer (or by preload()), not when the program starts.
#include <atomic>
#include <cstddef>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace eng {

class MainThreadExecutor;

struct HttpOptions {
    double connectTimeoutSeconds = 10;  // values <= 0 mean the default, never "no limit"
    double totalTimeoutSeconds = 20;
    size_t maxBodyBytes = 1 << 20;  // a longer answer fails with an error, its body dropped
    int maxRedirects = 3;
    // When set, the request gives up within a few tens of milliseconds of it turning true (the
    // program's stop flag, say); the error is then "stopped". Must outlive the request.
    const std::atomic<bool>* stop = nullptr;

    // These options with unusable values (zero, negative, not a number) replaced by the defaults.
    HttpOptions sanitized() const;
};

struct HttpResult {
    bool ok = false;    // a 2xx answer arrived whole
    long status = 0;    // the final HTTP status; 0 when no answer arrived
    std::string body;   // the answer's body, also for error statuses
    std::string error;  // empty when ok: "connection refused", "timed out after 3 s", "HTTP 404"...
};

class HttpClient {
public:
    using Callback = std::function<void(HttpResult)>;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpResult get(const std::string& url, const HttpOptions& options = {});
    HttpResult post(const std::string& url, const std::string& body, const std::string& contentType,
                    const HttpOptions& options = {});
    void getAsync(const std::string& url, const HttpOptions& options, MainThreadExecutor& executor, Callback done);

    // Async requests whose worker has not finished yet.
    size_t pendingAsync() const;

    // Loads libcurl on a worker thread now, so that a transfer soon to come does not wait for it
    // on its own thread; true once it is loaded (false, with the reason in the log of the first
    // transfer, when it cannot be). Waiting for the result is not needed.
    static std::shared_future<bool> preload();

private:
    struct Request;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> finished;
    };
    HttpResult perform(const Request& request);
    void reapFinishedWorkers();

    std::atomic<bool> cancelling_{false};
    // False once the client is being destroyed; posted callbacks look at it before they run.
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    mutable std::mutex workersMutex_;
    std::list<Worker> workers_;
};

}  // namespace eng
