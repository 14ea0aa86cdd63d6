/*
 * Makes one blocking HTTP transfer with libcurl, whose functions are looked up at run time and
 * called through a shared table. transfer() sets up an easy handle, runTransfer() drives it to its
 * end, and describe() turns a failure code into the result's error text. The body and the stop
 * state gather in a Transfer, which the callbacks receive as their user pointer. The table is
 * filled once and then only read, while the handle and the Transfer belong to a single call, so
 * transfers can run side by side on several threads.
 */
#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <type_traits>

#include "engine/platform/http_transfer.h"
#include "engine/platform/log.h"

namespace eng::http_detail {

namespace {

// libcurl and the many libraries it brings are loaded the first time a transfer is made, not at
// start-up: most runs never go on the network, and each library loaded at launch delays the
// first frame.
struct CurlApi {
    // When this is set, the pointers below are null, so transfer() and loadTransport() look at it
    // before anything is called through the table.
    std::string error;  // why libcurl could not be loaded; empty when it was
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_perform) easy_perform = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_slist_append) slist_append = nullptr;
    decltype(&::curl_slist_free_all) slist_free_all = nullptr;
};

CurlApi loadCurl() {
    CurlApi api;
    void* lib = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        api.error = std::string("the network library (libcurl) cannot be loaded: ") + (why ? why : "unknown error");
        return api;
    }
    // Kept loaded for the rest of the run.
    bool complete = true;
    // The cast takes its type from the member, which has it from curl's own header, so name and
    // member must match in each call below. One missing symbol marks the whole table incomplete.
    auto take = [&](auto& fn, const char* name) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
        if (!fn) complete = false;
    };
    take(api.global_init, "curl_global_init");
    take(api.easy_init, "curl_easy_init");
    take(api.easy_setopt, "curl_easy_setopt");
    take(api.easy_perform, "curl_easy_perform");
    take(api.easy_getinfo, "curl_easy_getinfo");
    take(api.easy_strerror, "curl_easy_strerror");
    take(api.easy_cleanup, "curl_easy_cleanup");
    take(api.multi_init, "curl_multi_init");
    take(api.multi_add_handle, "curl_multi_add_handle");
    take(api.multi_remove_handle, "curl_multi_remove_handle");
    take(api.multi_perform, "curl_multi_perform");
    take(api.multi_info_read, "curl_multi_info_read");
    take(api.multi_poll, "curl_multi_poll");
    take(api.multi_cleanup, "curl_multi_cleanup");
    take(api.slist_append, "curl_slist_append");
    take(api.slist_free_all, "curl_slist_free_all");
    if (!complete) {
        // Clears the pointers that were found too, so that a table with an error never offers a
        // partly filled set.
        api = CurlApi{};
        api.error = "the network library (libcurl) is too old: it lacks functions the game needs";
        return api;
    }
    if (api.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) log("Http: libcurl failed to initialise");
    return api;
}

// Loaded and initialised once, by whichever thread asks first.
const CurlApi& curlApi() {
    // Threads that arrive during the first call wait here until loading ends. A failure is kept as
    // well, so it is not tried again in this run.
    static const CurlApi api = loadCurl();
    return api;
}

// At least 1, because libcurl takes 0 as its own default or as no limit: 0.0004 s rounds to 0 and
// becomes 1 ms, while 2.5 s gives 2500.
long toMillis(double seconds) { return std::max(1L, static_cast<long>(std::lround(seconds * 1000.0))); }

// %g drops needless zeros: 3.0 gives "3" and 2.5 gives "2.5".
std::string secondsText(double s) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", s);
    return buf;
}

// What the callbacks and transfer() share. It is used on the calling thread only; just the two
// flags it points to are set from elsewhere, hence atomic.
struct Transfer {
    std::string body;
    size_t cap = 0;
    bool tooLarge = false;
    const std::atomic<bool>* cancelling = nullptr;
    const std::atomic<bool>* stop = nullptr;
    bool stopped = false;  // given up because `stop` turned true

    // Remembers in `stopped` that the caller's flag was seen, so describe() can tell "stopped"
    // from "cancelled" even if the flag changes afterwards. With both flags set, `stop` wins.
    bool shouldStop() {
        if (stop && stop->load()) stopped = true;
        return stopped || (cancelling && cancelling->load());
    }
};

// Called once for each piece that arrives. The piece that would pass the cap is refused whole:
// with a cap of 10 and 8 bytes held, 2 more are taken but 3 more end the transfer. Returning
// anything but the piece's size makes libcurl fail.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    if (t->body.size() + n > t->cap) {
        t->tooLarge = true;
        return 0;  // aborts the transfer with CURLE_WRITE_ERROR
    }
    t->body.append(data, n);
    return n;
}

// A non-zero return ends the transfer with CURLE_ABORTED_BY_CALLBACK, the code runTransfer() also
// sets when it notices the stop first, so both paths get the same error text.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->shouldStop() ? 1 : 0;
}

// Runs the transfer through a multi handle polled every few tens of milliseconds, so a stop or a
// cancel is seen promptly even while nothing arrives (the progress callback alone may wait a second).
CURLcode runTransfer(CURL* curl, Transfer& t) {
    CURLM* multi = curlApi().multi_init();
    // Without a multi handle the transfer still works, but a stop is then noticed only by
    // onProgress().
    if (!multi) return curlApi().easy_perform(curl);
    if (curlApi().multi_add_handle(multi, curl) != CURLM_OK) {
        curlApi().multi_cleanup(multi);
        return curlApi().easy_perform(curl);
    }
    CURLcode code = CURLE_OK;
    for (;;) {
        int running = 0;
        if (curlApi().multi_perform(multi, &running) != CURLM_OK) {
            code = CURLE_FAILED_INIT;
            break;
        }
        if (running == 0) {
            int left = 0;
            // Nothing runs any more, so the outcome waits in the message queue. This value stays
            // only if the queue holds no result for our handle.
            code = CURLE_GOT_NOTHING;
            while (CURLMsg* msg = curlApi().multi_info_read(multi, &left))
                if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl) code = msg->data.result;
            break;
        }
        if (t.shouldStop()) {
            code = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        // Returns early when the socket has something to do, so 50 ms is only the longest wait
        // between two looks at the stop flags.
        curlApi().multi_poll(multi, nullptr, 0, 50, nullptr);
    }
    // Detach before the multi handle goes. The easy handle itself lives on, as transfer() and
    // describe() still query it.
    curlApi().multi_remove_handle(multi, curl);
    curlApi().multi_cleanup(multi);
    return code;
}

// `detail` is libcurl's error buffer and may be empty. Needs the easy handle alive, because some
// cases ask it for more.
std::string describe(CURLcode code, const char* detail, const Transfer& t, const HttpOptions& o, CURL* curl) {
    switch (code) {
        case CURLE_COULDNT_CONNECT: {
            long osError = 0;
            curlApi().easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
            if (osError == ECONNREFUSED) return "connection refused";
            if (osError != 0) return std::string("could not connect: ") + std::strerror(static_cast<int>(osError));
            return std::string("could not connect: ") + detail;
        }
        case CURLE_COULDNT_RESOLVE_HOST:
            return std::string("could not resolve the host: ") + detail;
        case CURLE_OPERATION_TIMEDOUT: {
            curl_off_t connectUs = 0;
            curlApi().easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectUs);
            // The connect time stays 0 until a connection is made, so the request was still
            // resolving or connecting. The smaller limit is the one that ran out: with 10 s to
            // connect and 3 s in total, the text says 3 s.
            if (connectUs == 0)
                return "timed out after " + secondsText(std::min(o.connectTimeoutSeconds, o.totalTimeoutSeconds)) +
                       " s while connecting";
            return "timed out after " + secondsText(o.totalTimeoutSeconds) + " s";
        }
        // The answer announced a length over the cap. One that announces none is caught by
        // onBody() while it arrives, and comes as CURLE_WRITE_ERROR below.
        case CURLE_FILESIZE_EXCEEDED:
            return "the answer is larger than " + std::to_string(o.maxBodyBytes) + " bytes";
        case CURLE_WRITE_ERROR:
            if (t.tooLarge) return "the answer is larger than " + std::to_string(o.maxBodyBytes) + " bytes";
            break;
        case CURLE_TOO_MANY_REDIRECTS:
            return "too many redirects (more than " + std::to_string(o.maxRedirects) + ")";
        case CURLE_UNSUPPORTED_PROTOCOL:
            // The library answers a reply without a status line (another service on the port)
            // with the same code as an address it refused.
            if (std::strstr(detail, "HTTP/0.9")) return "the server's reply was not HTTP";
            return std::string("refused a non-http address: ") + detail;
        case CURLE_PEER_FAILED_VERIFICATION:
            return std::string("the server's certificate could not be verified: ") + detail;
        case CURLE_ABORTED_BY_CALLBACK:
            return t.stopped ? "stopped" : "cancelled";
        default:
            break;
    }
    std::string text = curlApi().easy_strerror(code);
    if (*detail) text += std::string(": ") + detail;
    return text;
}

}  // namespace

HttpResult transfer(const TransferRequest& request) {
    HttpResult result;
    const HttpOptions& o = request.options;

    if (!curlApi().error.empty()) {
        result.error = curlApi().error;
        log("Http: " + result.error);
        return result;
    }
    CURL* curl = curlApi().easy_init();
    if (!curl) {
        result.error = "could not create a transfer";
        return result;
    }
    Transfer body;
    body.cap = o.maxBodyBytes;
    body.cancelling = request.cancelling;
    body.stop = o.stop;
    // Starts empty because libcurl does not fill it for every failure, and must last as long as
    // the handle may write to it.
    char detail[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;

    curlApi().easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Not only the first address: a redirect must not lead to file:, ftp: or anything else either.
    if (curlApi().easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
        curlApi().easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") != CURLE_OK) {
        // A library that does not know these options could follow other schemes, so give up before
        // anything is sent. No header list exists yet, so the handle is all there is to free.
        curlApi().easy_cleanup(curl);
        result.error = "this libcurl cannot be limited to http and https";
        log("Http: " + result.error);
        return result;
    }
    curlApi().easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curlApi().easy_setopt(curl, CURLOPT_MAXREDIRS, static_cast<long>(o.maxRedirects));
    curlApi().easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // no SIGALRM for time-outs: we run on many threads
    curlApi().easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, toMillis(o.connectTimeoutSeconds));
    curlApi().easy_setopt(curl, CURLOPT_TIMEOUT_MS, toMillis(o.totalTimeoutSeconds));
    curlApi().easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(o.maxBodyBytes));
    curlApi().easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curlApi().easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    // Progress reports are off by default; without this onProgress() would never be called.
    curlApi().easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curlApi().easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curlApi().easy_setopt(curl, CURLOPT_XFERINFODATA, &body);
    curlApi().easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
    curlApi().easy_setopt(curl, CURLOPT_USERAGENT, "banger-rescue");
    if (request.isPost) {
        // The size must be set before the copy is made, or libcurl would measure the body as a C
        // string: of the five bytes "ab", zero, "cd" only two would be sent.
        curlApi().easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curlApi().easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
        if (!request.contentType.empty())
            headers = curlApi().slist_append(headers, ("Content-Type: " + request.contentType).c_str());
        // Otherwise larger bodies are held back waiting for a "100 Continue" many servers never send.
        headers = curlApi().slist_append(headers, "Expect:");
        // libcurl keeps the pointer and does not copy the list, so it is freed only after the
        // transfer.
        curlApi().easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    }

    CURLcode code = runTransfer(curl, body);
    curlApi().easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.status);
    if (code != CURLE_OK) {
        result.error = describe(code, detail, body, o, curl);
        // A status may have come before the failure, for example 200 and then a time-out halfway
        // through the body. It is reset, and the partial body dropped, so that a cut-off answer
        // does not look like a whole one.
        result.status = 0;
    } else if (result.status < 200 || result.status > 299) {
        result.error = "HTTP " + std::to_string(result.status);
        result.body = std::move(body.body);
    } else {
        result.ok = true;
        result.body = std::move(body.body);
    }
    // The list is null for a GET, which this call accepts.
    curlApi().slist_free_all(headers);
    curlApi().easy_cleanup(curl);
    return result;
}

bool loadTransport() { return curlApi().error.empty(); }

}  // namespace eng::http_detail
