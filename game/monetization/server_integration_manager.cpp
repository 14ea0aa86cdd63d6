#include "game/monetization/server_integration_manager.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/platform/http_client.h"
#include "engine/platform/log.h"
#include "engine/platform/stop_request.h"

namespace {

// Reads a member if it is a string; anything else counts as absent (and is worth a line, since
// the document's author meant something by it).
void readMember(const nlohmann::json& doc, const char* name, std::optional<std::string>& out) {
    auto it = doc.find(name);
    if (it == doc.end()) return;
    if (it->is_string()) {
        out = it->get<std::string>();
    } else {
        eng::log(std::string("Ads config: member ") + name + " is not a string; its default applies");
    }
}

}  // namespace

ServerIntegrationManager::ServerDataAds ServerIntegrationManager::ServerDataAds::fromJson(const std::string& text) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw ConfigDocumentError("the document is not valid JSON");
    if (!doc.is_object()) throw ConfigDocumentError("the document's top level is not an object");
    ServerDataAds d;
    readMember(doc, "isTesting", d.isTesting);
#define READ_MEMBER(name, ...) readMember(doc, #name, d.name);
    MONETIZATION_PRIORITY_FIELDS(READ_MEMBER)
    MONETIZATION_SWITCH_FIELDS(READ_MEMBER)
#undef READ_MEMBER
    return d;
}

std::string downloadConfigText(const std::string& url, double timeoutSeconds) {
    if (url.empty()) {
        eng::log("Ads config: no address configured; defaults apply");
        return {};
    }
    eng::HttpOptions options;
    const double bound = std::max(0.1, timeoutSeconds);
    options.totalTimeoutSeconds = bound;
    options.connectTimeoutSeconds = bound;
    options.maxBodyBytes = 64 * 1024;  // the document is a few kilobytes at most
    // A stop signal ends the wait at once, not at the time-out.
    options.stop = &eng::StopRequest::flag();
    eng::HttpClient client;
    eng::HttpResult result = client.get(url, options);
    if (!result.ok) {
        eng::log("Ads config: download failed (" + result.error + "); defaults apply");
        return {};
    }
    return std::move(result.body);
}

int ServerIntegrationManager::PrioritySetFromServer(const std::optional<std::string>& ServerData, int value) {
    if (!ServerData) return value;
    static const std::pair<const char*, int> kTokens[] = {
        {"NetworkB", 0}, {"UltraHigh", 1}, {"SuperHigh", 2}, {"SimpleHigh", 3},
        {"SuperMed", 4}, {"SimpleMed", 5}, {"SimpleLow", 6},
    };
    for (const auto& [token, priority] : kTokens)
        if (*ServerData == token) return priority;
    return value;
}

bool ServerIntegrationManager::IsTestingCheckSetFromServer(const std::optional<std::string>& ServerData) {
    return ServerData && *ServerData == "true";
}

bool ServerIntegrationManager::ChecksSetFromServer(const std::optional<std::string>& ServerData) {
    return !(ServerData && *ServerData == "false");
}

void ServerIntegrationManager::apply(const ServerDataAds& document, MonetizationData& record) {
    record.isTesting = IsTestingCheckSetFromServer(document.isTesting);
#define APPLY_PRIORITY(name, fallback) record.name = PrioritySetFromServer(document.name, fallback);
    MONETIZATION_PRIORITY_FIELDS(APPLY_PRIORITY)
#undef APPLY_PRIORITY
#define APPLY_SWITCH(name) record.name = ChecksSetFromServer(document.name);
    MONETIZATION_SWITCH_FIELDS(APPLY_SWITCH)
#undef APPLY_SWITCH
}

void ServerIntegrationManager::GdataInititalizationFromServer() {
    if (!MData) MData = &MonetizationData::shared();
    try {
        const auto document = _download_serialized_json_data<ServerDataAds>(URL, DownloadTimeoutSeconds);
        apply(document, *MData);
    } catch (const ConfigDocumentError& e) {
        eng::log(std::string("Ads config: ") + e.what() + "; the configuration keeps its values");
    }
}
