#include <emscripten/fetch.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/platform/http_transfer.h"

namespace eng::http_detail {
namespace {

std::string secondsText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

}  // namespace

// The browser's fetch, waited for on the calling worker thread (the page's main thread never
// waits: a blocking request there is refused). The browser follows redirects itself, over http and
// https only, and a server of another origin answers only when it allows this one (CORS). The
// whole request is bounded by the total time-out; a request under way cannot be cancelled, so
// the client going away waits for it at most that long.
HttpResult transfer(const TransferRequest& request) {
    HttpResult result;
    const HttpOptions& o = request.options;
    if (emscripten_is_main_browser_thread()) {
        result.error = "a blocking request cannot be made on the page's main thread";
        return result;
    }
    if (request.cancelling && request.cancelling->load()) {
        result.error = "cancelled";
        return result;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, request.isPost ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
    const double limit = std::min(o.totalTimeoutSeconds, 3600.0);
    attr.timeoutMSecs = static_cast<unsigned long>(limit * 1000.0);
    const char* headers[] = {"Content-Type", request.contentType.c_str(), nullptr};
    if (request.isPost) {
        attr.requestData = request.body.data();
        attr.requestDataSize = request.body.size();
        if (!request.contentType.empty()) attr.requestHeaders = headers;
    }
    const auto start = std::chrono::steady_clock::now();
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, request.url.c_str());
    if (!fetch) {
        result.error = "the browser could not start the request";
        return result;
    }
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    result.status = fetch->status;
    if (fetch->status == 0) {
        result.error = took >= limit * 0.95 ? "timed out after " + secondsText(limit) + " s"
                                            : "could not connect (refused, unreachable, or not allowed by the "
                                              "server for this page's origin)";
    } else if (static_cast<size_t>(fetch->numBytes) > o.maxBodyBytes) {
        result.status = 0;
        result.error = "the answer is larger than " + std::to_string(o.maxBodyBytes) + " bytes";
    } else {
        result.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        if (fetch->status < 200 || fetch->status > 299)
            result.error = "HTTP " + std::to_string(fetch->status);
        else
            result.ok = true;
    }
    emscripten_fetch_close(fetch);
    if (request.cancelling && request.cancelling->load()) {
        result = HttpResult{};
        result.error = "cancelled";
    }
    return result;
}

bool loadTransport() { return true; }

}  // namespace eng::http_detail
