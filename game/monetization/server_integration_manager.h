#pragma once
// Fetches the remote advert configuration when the component is created and writes it into the
// shared MonetizationData record. The download runs on a worker and its result is applied on the
// main thread in a later frame, so a slow or silent server never holds up the scene's first frame;
// until then the record keeps the values configured with the game. The mediation manager waits
// for the result before it reads the test flag and starts the networks. A run that must replay
// exactly (a fixed time step) sets WaitForDownload: the document is then applied before the
// scene's first frame, whatever frame it would have come in.
// The download is bounded by a time-out; any failure (no network, HTTP error, time-out, empty
// answer, the scene closing first) applies the defaults. A document that is not a JSON object
// writes nothing: the record keeps its values and the fault is logged.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/platform/http_client.h"
#include "engine/scene/component.h"
#include "game/monetization/monetization_data.h"
#include "game/monetization/monetization_fields.h"

// A configuration document that is not a JSON object.
class ConfigDocumentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ServerIntegrationManager : public eng::Component {
    ENG_COMPONENT(ServerIntegrationManager)
public:
    // The configuration document: one JSON object of string members named after the
    // MonetizationData fields. A member the document lacks (or holds as a non-string) is absent.
    struct ServerDataAds {
        std::optional<std::string> isTesting;
#define SERVER_DATA_MEMBER(name, ...) std::optional<std::string> name;
        MONETIZATION_PRIORITY_FIELDS(SERVER_DATA_MEMBER)
        MONETIZATION_SWITCH_FIELDS(SERVER_DATA_MEMBER)
#undef SERVER_DATA_MEMBER

        // Throws ConfigDocumentError when `text` is not JSON or its top level is not an object.
        static ServerDataAds fromJson(const std::string& text);
    };

    std::string URL;                      // address of the configuration document
    MonetizationData* MData = nullptr;    // the shared record
    double DownloadTimeoutSeconds = 4.0;  // the whole download, connect included
    bool WaitForDownload = false;         // true: the first frame waits for the document

    ServerIntegrationManager();
    ~ServerIntegrationManager() override;

    void awake() override { GdataInititalizationFromServer(); }
    // A download still on its way when the scene closes is given up: the defaults apply.
    void onDestroy() override;

    // True while a download for `record` is on its way.
    static bool configuring(const MonetizationData& record);
    // Runs `then` on the main thread once no download for `record` is on its way: at once when
    // none is, otherwise right after the record has been written (or the download given up).
    static void whenConfigured(const MonetizationData& record, std::function<void()> then);

    // Downloads and parses a record of type T (T::fromJson). A network failure of any kind gives
    // a record with every member absent; a malformed document throws ConfigDocumentError.
    template <class T>
    static T _download_serialized_json_data(const std::string& url, double timeoutSeconds);

    static int PrioritySetFromServer(const std::optional<std::string>& ServerData, int value);
    static bool IsTestingCheckSetFromServer(const std::optional<std::string>& ServerData);
    static bool ChecksSetFromServer(const std::optional<std::string>& ServerData);

    // Writes every field of `record` from the document through the three conversions.
    static void apply(const ServerDataAds& document, MonetizationData& record);

private:
    void GdataInititalizationFromServer();
    void applyDownloaded(const std::string& text);
    void finishDownload();

    std::unique_ptr<eng::HttpClient> client_;  // while a download is on its way
};

// The document text at `url`, or "" on any failure (logged). Blocks for at most `timeoutSeconds`.
std::string downloadConfigText(const std::string& url, double timeoutSeconds);
// The options of the configuration download: bounded by `timeoutSeconds`, a small body, and the
// program's stop flag.
eng::HttpOptions configDownloadOptions(double timeoutSeconds);
// The document text of a finished download, or "" when it failed (logged).
std::string configTextOf(eng::HttpResult result);

template <class T>
T ServerIntegrationManager::_download_serialized_json_data(const std::string& url, double timeoutSeconds) {
    const std::string text = downloadConfigText(url, timeoutSeconds);
    if (text.empty()) return T{};
    return T::fromJson(text);
}
