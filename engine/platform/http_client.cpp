/*
 * Performs GET and POST requests, either blocking the caller or on one worker thread per request.
 * Both ways go through perform, which checks the address, cleans the options, runs the transfer
 * and logs a failure. A worker posts its result to the executor, which later runs the callback.
 * Finished workers are joined at the next getAsync, and the remaining ones by the destructor.
 */
#include "engine/platform/http_client.h"

#include <cmath>
#include <future>

#include "engine/platform/http_transfer.h"
#include "engine/platform/log.h"
#include "engine/platform/main_thread_executor.h"
#include "engine/platform/web_url.h"

namespace eng {

struct HttpClient::Request {
    std::string url;
    HttpOptions options;
    bool isPost = false;
    std::string body;
    std::string contentType;
};

namespace {

double orDefault(double seconds, double fallback) {
    // NaN, infinity, zero and negative times all give the fallback; 0.5 stays 0.5.
    return (std::isfinite(seconds) && seconds > 0) ? seconds : fallback;
}

// The address without its query and fragment, which may carry tokens that do not belong in a log.
std::string addressForLog(const std::string& url) { return printableForLog(url.substr(0, url.find_first_of("?#"))); }

}  // namespace

HttpOptions HttpOptions::sanitized() const {
    const HttpOptions defaults;
    HttpOptions o = *this;
    o.connectTimeoutSeconds = orDefault(o.connectTimeoutSeconds, defaults.connectTimeoutSeconds);
    o.totalTimeoutSeconds = orDefault(o.totalTimeoutSeconds, defaults.totalTimeoutSeconds);
    if (o.maxRedirects < 0) o.maxRedirects = 0;
    return o;
}

HttpClient::HttpClient() = default;

HttpClient::~HttpClient() {
    *alive_ = false;
    // Set before the joins below, because running transfers hold a pointer to this flag and
    // workers read it before posting.
    cancelling_ = true;
    std::list<Worker> workers;
    {
        std::lock_guard lock(workersMutex_);
        workers.swap(workers_);
    }
    // Workers use this object, so they must all have ended before its members are destroyed.
    for (auto& w : workers) w.thread.join();
}

HttpResult HttpClient::get(const std::string& url, const HttpOptions& options) {
    return perform({url, options, false, {}, {}});
}

HttpResult HttpClient::post(const std::string& url, const std::string& body, const std::string& contentType,
                            const HttpOptions& options) {
    return perform({url, options, true, body, contentType});
}

HttpResult HttpClient::perform(const Request& request) {
    HttpResult result;
    std::string why;
    if (!isWebUrl(request.url, why)) {
        result.error = why;
        log("Http: refused \"" + addressForLog(request.url) + "\": " + why);
        return result;
    }
    result = http_detail::transfer(
        {request.url, request.options.sanitized(), request.isPost, request.body, request.contentType, &cancelling_});
    if (!result.ok && result.error != "cancelled")
        log(std::string("Http: ") + (request.isPost ? "POST " : "GET ") + addressForLog(request.url) +
            " failed: " + result.error);
    return result;
}

std::shared_future<bool> HttpClient::preload() {
    // The future comes from std::async, so destroying its last copy waits until loading has ended.
    return std::async(std::launch::async, [] { return http_detail::loadTransport(); }).share();
}

void HttpClient::getAsync(const std::string& url, const HttpOptions& options, MainThreadExecutor& executor,
                          Callback done) {
    // Takes workersMutex_ itself, so it is called before the lock below.
    reapFinishedWorkers();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    Request request{url, options, false, {}, {}};
    std::lock_guard lock(workersMutex_);
    // The executor is captured by reference and must outlive the worker; the request, with its
    // strings, is moved in.
    std::thread t(
        [this, request = std::move(request), &executor, done = std::move(done), finished, alive = alive_]() mutable {
            HttpResult result = perform(request);
            if (!cancelling_) {
                // The client may go between this post and the drain that runs it: the callback then
                // must not run, as what it refers to may have gone with the client.
                executor.post([done = std::move(done), result = std::move(result), alive = std::move(alive)]() mutable {
                    if (*alive && done) done(std::move(result));
                });
            }
            *finished = true;
        });
    workers_.push_back({std::move(t), std::move(finished)});
}

size_t HttpClient::pendingAsync() const {
    std::lock_guard lock(workersMutex_);
    size_t n = 0;
    // A worker sets its flag right after posting, so a count of zero can still leave callbacks
    // waiting in the executor.
    for (auto& w : workers_)
        if (!*w.finished) ++n;
    return n;
}

void HttpClient::reapFinishedWorkers() {
    std::list<Worker> done;
    {
        std::lock_guard lock(workersMutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            // Taken before the splice, which moves the node into the other list, where stepping on
            // from it would leave workers_.
            auto next = std::next(it);
            if (*it->finished) done.splice(done.end(), workers_, it);
            it = next;
        }
    }
    // Joined outside the lock; the flag is the last thing a worker sets, so the wait is short.
    for (auto& w : done) w.thread.join();
}

}  // namespace eng
