// The remote advert configuration: any document is either refused as a whole or read member by
// member; the members read come back the same from a document made of them, and applying it leaves
// every priority in the range the mediation manager indexes.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "fuzz_support.h"
#include "game/monetization/server_integration_manager.h"

namespace {
using Document = ServerIntegrationManager::ServerDataAds;

nlohmann::json membersOf(const Document& d) {
    nlohmann::json j = nlohmann::json::object();
    if (d.isTesting) j["isTesting"] = *d.isTesting;
#define PUT(name, ...) \
    if (d.name) j[#name] = *d.name;
    MONETIZATION_PRIORITY_FIELDS(PUT)
    MONETIZATION_SWITCH_FIELDS(PUT)
#undef PUT
    return j;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::quietLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    Document document;
    try {
        document = Document::fromJson(text);
    } catch (const ConfigDocumentError&) {
        return 0;  // refused whole: the record keeps its values
    }
    const nlohmann::json members = membersOf(document);
    std::string rebuilt;
    try {
        rebuilt = members.dump();
    } catch (const nlohmann::json::exception&) {
        fuzz::fail("members read from JSON are valid text");
    }
    const Document again = Document::fromJson(rebuilt);
    fuzz::check(membersOf(again) == members, "the members read survive a rebuild", rebuilt);

    MonetizationData record;
    ServerIntegrationManager::apply(document, record);
#define IN_RANGE(name, ...) \
    fuzz::check(record.name >= 0 && record.name <= 6, "priority " #name " in 0..6", std::to_string(record.name));
    MONETIZATION_PRIORITY_FIELDS(IN_RANGE)
#undef IN_RANGE
    return 0;
}
