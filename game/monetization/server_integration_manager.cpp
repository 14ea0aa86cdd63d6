#include "game/monetization/server_integration_manager.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/platform/log.h"
#include "engine/platform/stop_request.h"
#include "engine/scene/engine.h"

namespace {

// Reads a member if it is a string; anything else counts as absent (and is worth a line, since
// the document's author meant something by it).
void readMember(const nlohmann::json& doc, const char* name, std::optional<std::string>& out) {
    auto it = doc.find(name);
    if (it == doc.end()) return;
    if (it->is_string()) {
        out = it->get<std::string>();
    } else {
        // A JSON boolean ends up here too: {"isTesting": true} leaves the member absent, and apply
        // then sets the test flag to false.
        eng::log(std::string("Ads config: member ") + name + " is not a string; its default applies");
    }
}

// The DOM builder, noting which top-level member is being read and what stopped the reading.
class MemberTrackingReader : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
    using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::json>;

public:
    explicit MemberTrackingReader(nlohmann::json& into) : Base(into, false) {}
    bool start_object(std::size_t n) {
        ++depth_;
        return Base::start_object(n);
    }
    bool end_object() {
        --depth_;
        return Base::end_object();
    }
    bool start_array(std::size_t n) {
        ++depth_;
        return Base::start_array(n);
    }
    bool end_array() {
        --depth_;
        return Base::end_array();
    }
    bool key(std::string& name) {
        if (depth_ == 1) member = name;
        return Base::key(name);
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        constexpr int kNumberOverflow = 406;
        overflow = e.id == kNumberOverflow;
        tokenEnd = position;
        badToken = token;
        return false;
    }

    std::string member;  // the top-level member being read
    bool overflow = false;
    std::size_t tokenEnd = 0;
    std::string badToken;

private:
    int depth_ = 0;
};

// The document as JSON. A number too large for a double (which the reader refuses outright)
// costs only its member: it reads as null, and a line names the member.
nlohmann::json readDocument(std::string text) {
    // Each pass mends one number and shortens the text ("null" is shorter than any number too
    // large), so the passes end.
    for (;;) {
        nlohmann::json doc;
        MemberTrackingReader reader(doc);
        if (nlohmann::json::sax_parse(text, &reader)) return doc;
        const std::size_t start = reader.tokenEnd - std::min(reader.tokenEnd, reader.badToken.size());
        if (!reader.overflow || text.compare(start, reader.badToken.size(), reader.badToken) != 0)
            throw ConfigDocumentError("the document is not valid JSON");
        eng::log("Ads config: member " + (reader.member.empty() ? std::string("?") : reader.member) +
                 " holds a number out of range (" + reader.badToken.substr(0, 40) + "); its default applies");
        text.replace(start, reader.badToken.size(), "null");
    }
}

// Downloads on their way, by the record they are to write, and what waits for them. Main thread.
struct PendingConfiguration {
    // A count, since several components may write the same record: with two on their way, the
    // first to finish leaves 1 and the waiting calls stay queued.
    int downloads = 0;
    std::vector<std::function<void()>> waiting;
};

std::map<const MonetizationData*, PendingConfiguration>& pendingConfigurations() {
    static std::map<const MonetizationData*, PendingConfiguration> pending;
    return pending;
}

}  // namespace

ServerIntegrationManager::ServerIntegrationManager() = default;
ServerIntegrationManager::~ServerIntegrationManager() = default;

bool ServerIntegrationManager::configuring(const MonetizationData& record) {
    return pendingConfigurations().count(&record) != 0;
}

void ServerIntegrationManager::whenConfigured(const MonetizationData& record, std::function<void()> then) {
    auto it = pendingConfigurations().find(&record);
    if (it == pendingConfigurations().end()) {
        if (then) then();
        return;
    }
    it->second.waiting.push_back(std::move(then));
}

ServerIntegrationManager::ServerDataAds ServerIntegrationManager::ServerDataAds::fromJson(const std::string& text) {
    const nlohmann::json doc = readDocument(text);
    if (!doc.is_object()) throw ConfigDocumentError("the document's top level is not an object");
    ServerDataAds d;
    readMember(doc, "isTesting", d.isTesting);
#define READ_MEMBER(name, ...) readMember(doc, #name, d.name);
    MONETIZATION_PRIORITY_FIELDS(READ_MEMBER)
    MONETIZATION_SWITCH_FIELDS(READ_MEMBER)
#undef READ_MEMBER
    return d;
}

eng::HttpOptions configDownloadOptions(double timeoutSeconds) {
    eng::HttpOptions options;
    // Zero or a negative setting becomes 0.1 seconds; the default of 4.0 passes unchanged.
    const double bound = std::max(0.1, timeoutSeconds);
    options.totalTimeoutSeconds = bound;
    options.connectTimeoutSeconds = bound;
    options.maxBodyBytes = 64 * 1024;  // the document is a few kilobytes at most
    // A stop signal ends the wait at once, not at the time-out.
    options.stop = &eng::StopRequest::flag();
    return options;
}

std::string configTextOf(eng::HttpResult result) {
    if (!result.ok) {
        eng::log("Ads config: download failed (" + result.error + "); defaults apply");
        return {};
    }
    return std::move(result.body);
}

std::string downloadConfigText(const std::string& url, double timeoutSeconds) {
    if (url.empty()) {
        eng::log("Ads config: no address configured; defaults apply");
        return {};
    }
    eng::HttpClient client;
    return configTextOf(client.get(url, configDownloadOptions(timeoutSeconds)));
}

// Tokens match exactly, case included: "SuperHigh" gives 2, while "superhigh" or an absent member
// gives the caller's fallback.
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

// The opposite bias to the test flag: only the exact text "false" switches a feature off, so
// "False" or an absent member leaves it on.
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
    if (WaitForDownload || URL.empty()) {
        try {
            const auto document = _download_serialized_json_data<ServerDataAds>(URL, DownloadTimeoutSeconds);
            apply(document, *MData);
        } catch (const ConfigDocumentError& e) {
            eng::log(std::string("Ads config: ") + e.what() + "; the configuration keeps its values");
        }
        return;
    }
    // Registered before the transfer starts, so a whenConfigured call made from here on queues
    // instead of running against the unwritten record.
    ++pendingConfigurations()[MData].downloads;
    client_ = std::make_unique<eng::HttpClient>();
    // The client is this component's: it goes with it, and a callback of a client that has gone
    // never runs.
    client_->getAsync(URL, configDownloadOptions(DownloadTimeoutSeconds), eng::engine().executor(),
                      [this](eng::HttpResult result) {
                          // The record must be written first, and nothing may follow
                          // finishDownload: a call it releases can destroy this component.
                          applyDownloaded(configTextOf(std::move(result)));
                          finishDownload();
                      });
}

void ServerIntegrationManager::applyDownloaded(const std::string& text) {
    try {
        // Empty text means a failed download and resets the record to defaults; malformed text
        // throws before apply, so the record is untouched. Catching here lets finishDownload still
        // run.
        apply(text.empty() ? ServerDataAds{} : ServerDataAds::fromJson(text), *MData);
    } catch (const ConfigDocumentError& e) {
        eng::log(std::string("Ads config: ") + e.what() + "; the configuration keeps its values");
    }
}

void ServerIntegrationManager::finishDownload() {
    auto& pending = pendingConfigurations();
    auto it = pending.find(MData);
    if (it == pending.end()) return;
    std::vector<std::function<void()>> waiting;
    if (--it->second.downloads <= 0) {
        // The queue is moved out and the entry erased before anything runs, so a released call
        // sees configuring as false and may use whenConfigured again without disturbing the list
        // being walked.
        waiting = std::move(it->second.waiting);
        pending.erase(it);
    }
    // What waits may load a scene and so destroy this component: nothing of it is used below.
    for (auto& then : waiting)
        if (then) then();
}

void ServerIntegrationManager::onDestroy() {
    if (!client_) return;
    client_.reset();  // cancels the transfer; its callback never runs
    // The client outlives its transfer, so a set pointer alone does not mean a download is
    // pending.
    if (MData && configuring(*MData)) {
        eng::log("Ads config: the scene closed before the download ended; defaults apply");
        apply(ServerDataAds{}, *MData);
        finishDownload();
    }
}
