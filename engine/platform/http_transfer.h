#pragma once
// One HTTP transfer, made by this target's transport: libcurl on the desktop
// (http_client_desktop.cpp), the browser's fetch in the web build (http_client_web.cpp). HttpClient
// checks the address, logs failures and runs the asynchronous requests; the transport only moves
// the bytes, within the options' time-outs and body cap.
#include <atomic>
#include <string>

#include "engine/platform/http_client.h"

namespace eng::http_detail {

struct TransferRequest {
    const std::string& url;  // already checked to be an http or https address
    HttpOptions options;     // sanitized
    bool isPost = false;
    const std::string& body;
    const std::string& contentType;
    const std::atomic<bool>* cancelling = nullptr;  // the client going away: give up, error "cancelled"
};

HttpResult transfer(const TransferRequest& request);

// Makes the transport ready (loads libcurl on the desktop); true when it can transfer. Called on a
// worker thread by HttpClient::preload.
bool loadTransport();

}  // namespace eng::http_detail
