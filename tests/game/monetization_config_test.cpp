// The remote advert configuration: the three conversions, and the download and apply step against
// a real HTTP server on the loopback interface.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>

#include "game/monetization/ads_state_dump.h"
#include "game/monetization/monetization_data.h"
#include "game/monetization/server_integration_manager.h"
#include "tests/game/monetization_fixture.h"
#include "tests/support/game_world.h"
#include "tests/support/loopback_http_server.h"

using SIM = ServerIntegrationManager;

using testsupport::LoopbackHttpServer;

namespace {

// Picks which of the three conversions a row of the table goes through.
enum class Kind { Priority, Testing, Switch };

// An empty optional stands for a member missing from the document, which the table keeps apart
// from a member that is present but empty.
struct ConversionCase {
    Kind kind;
    std::optional<std::string> value;
    int fallback;  // the slot's default, for priorities
    int expected;  // priority number, or 0/1 for flags
};

}  // namespace

// Priorities turn a known token into its number and anything else into the fallback: "simplelow"
// with fallback 3 gives 3, where "SimpleLow" gives 6. The two kinds of flag lean opposite ways:
// testing is on only for exactly "true", and a switch is off only for exactly "false". A missing
// value therefore means no testing and adverts' switches on.
TEST(MonetizationConversion, TokensAndFlagsConvertExactlyAndCaseSensitively) {
    const ConversionCase cases[] = {
        {Kind::Priority, "NetworkB", 1, 0},   {Kind::Priority, "UltraHigh", 2, 1}, {Kind::Priority, "SuperHigh", 1, 2},
        {Kind::Priority, "SimpleHigh", 1, 3}, {Kind::Priority, "SuperMed", 1, 4},  {Kind::Priority, "SimpleMed", 1, 5},
        {Kind::Priority, "SimpleLow", 1, 6},  {Kind::Priority, "simplelow", 3, 3}, {Kind::Priority, "networkb", 7, 7},
        {Kind::Priority, std::nullopt, 0, 0}, {Kind::Priority, "", 4, 4},          {Kind::Priority, " SimpleLow", 2, 2},
        {Kind::Testing, "true", 0, 1},        {Kind::Testing, "True", 0, 0},       {Kind::Testing, "false", 0, 0},
        {Kind::Testing, std::nullopt, 0, 0},  {Kind::Testing, "yes", 0, 0},        {Kind::Switch, "true", 0, 1},
        {Kind::Switch, "false", 0, 0},        {Kind::Switch, "True", 0, 1},        {Kind::Switch, "FALSE", 0, 1},
        {Kind::Switch, std::nullopt, 0, 1},   {Kind::Switch, "0", 0, 1},           {Kind::Switch, "false ", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? "\"" + *c.value + "\"" : std::string("absent"));
        switch (c.kind) {
            case Kind::Priority:
                EXPECT_EQ(SIM::PrioritySetFromServer(c.value, c.fallback), c.expected);
                break;
            case Kind::Testing:
                EXPECT_EQ(SIM::IsTestingCheckSetFromServer(c.value), c.expected == 1);
                break;
            case Kind::Switch:
                EXPECT_EQ(SIM::ChecksSetFromServer(c.value), c.expected == 1);
                break;
        }
    }
}

TEST(MonetizationConversion, OneMemberDocumentGivesDefaultsForTheRest) {
    MonetizationData d;
    // These three start away from their defaults, so a value that was merely left alone would show
    // up below.
    d.PI2 = 0;
    d.MainMenuB = false;
    d.isTesting = true;
    SIM::apply(SIM::ServerDataAds::fromJson(R"({"PI1":"NetworkB"})"), d);
    EXPECT_EQ(d.PI1, 0);
    EXPECT_EQ(d.PI2, 2);  // the slot's fixed default, not the value it held
    EXPECT_EQ(d.PI6, 6);
    // The default is not simply the slot's number: slots 2 and 6 give 2 and 6, but slot 7 gives 0.
    EXPECT_EQ(d.PI7, 0);
    EXPECT_EQ(d.PR7, 0);
    EXPECT_EQ(d.PBB6, 6);
    EXPECT_FALSE(d.isTesting);
    // Going through the dumped record checks its switches by name without listing them here;
    // isTesting is left out because its default is false.
    const nlohmann::json dumped = monetizationDataJson(d);
    for (auto& [name, value] : dumped.items()) {
        if (value.is_boolean() && name != "isTesting") {
            EXPECT_TRUE(value.get<bool>()) << name;
        }
    }
}

// The first text is cut short. The other two are valid JSON but not an object at the top, and they
// are refused with the same error, so a caller has one kind to catch.
TEST(MonetizationConversion, MalformedDocumentsThrowAndUnknownMembersAreIgnored) {
    EXPECT_THROW(SIM::ServerDataAds::fromJson("{\"PI1\":"), ConfigDocumentError);
    EXPECT_THROW(SIM::ServerDataAds::fromJson(R"([{"PI1":"NetworkB"}])"), ConfigDocumentError);
    EXPECT_THROW(SIM::ServerDataAds::fromJson(R"("NetworkB")"), ConfigDocumentError);
    auto d = SIM::ServerDataAds::fromJson(R"({"pi1":"NetworkB","Extra":"x","PI2":3,"PI3":"SuperMed"})");
    EXPECT_FALSE(d.PI1.has_value());  // names match exactly
    EXPECT_FALSE(d.PI2.has_value());  // a non-string value counts as absent
    EXPECT_EQ(d.PI3, "SuperMed");
}

// The JSON reader refuses a number too large for a double outright; that must cost only its member.
TEST(MonetizationConversion, ANumberOutOfRangeCostsOnlyItsMemberAndIsNamed) {
    // The log is shared, so lines left by earlier tests are removed before this one searches it.
    eng::Log::clear();
    // PI2 is lost while PI1 before it and PI3 and MainMenuB after it survive. The two numbers
    // nested in Extra are reported under Extra, the member of the top object that holds them.
    auto d = SIM::ServerDataAds::fromJson(
        R"({"PI1":"NetworkB","PI2":1e999999,"PI3":"SuperMed","Extra":[-1e400,{"deep":2e308}],"MainMenuB":"false"})");
    EXPECT_EQ(d.PI1, "NetworkB");
    EXPECT_FALSE(d.PI2.has_value());
    EXPECT_EQ(d.PI3, "SuperMed");
    EXPECT_EQ(d.MainMenuB, "false");
    EXPECT_TRUE(eng::Log::contains("Ads config: member PI2 holds a number out of range (1e999999)"));
    EXPECT_TRUE(eng::Log::contains("member Extra holds a number out of range (-1e400)"));
    EXPECT_TRUE(eng::Log::contains("member Extra holds a number out of range (2e308)")) << "the member at the top";
    EXPECT_FALSE(eng::Log::contains("not valid JSON"));
    // Broken JSON around such a number is still broken.
    EXPECT_THROW(SIM::ServerDataAds::fromJson(R"({"PI2":1e999999,)"), ConfigDocumentError);
    // A bare number at the top has no member to give up, so the whole document is refused.
    EXPECT_THROW(SIM::ServerDataAds::fromJson("1e999999"), ConfigDocumentError);
}

// ---- download and apply through the component ------------------------------------------------

namespace {

// Runs the real component against a record the fixture owns. The record starts as marked(), so
// three endings can be told apart: values from the document, the shipped defaults, or a record
// nobody touched.
class ConfigWorld : public GameWorld {
public:
    // Record values that neither the defaults nor the documents below produce.
    static MonetizationData marked() {
        MonetizationData d;
        d.isTesting = true;
        d.PI1 = 5;
        d.PR3 = 0;
        d.MainMenuB = false;
        d.AppOpen = false;
        return d;
    }
    ConfigWorld() { record = marked(); }

    // Builds a scene holding the component (the download starts when it is created), plus what
    // `more` adds, and loads it.
    void startDownload(const std::string& url, double timeout = 3.0, bool waitForIt = false,
                       std::function<void(eng::Scene&)> more = nullptr) {
        // The settings are captured by value because the scene is built later, when load runs the
        // function.
        scene("First", [this, url, timeout, waitForIt, more](eng::Scene& s) {
            auto& sim = s.create("ServerIntegrationManager").addComponent<SIM>();
            sim.URL = url;
            sim.MData = &record;
            sim.DownloadTimeoutSeconds = timeout;
            sim.WaitForDownload = waitForIt;
            if (more) more(s);
        });
        // With waitForIt the document has been applied by the time this returns; without it the
        // download is still pending and settle has to run frames.
        load("First");
    }
    // Runs frames, as the game does, until the download has been applied (10 s at most).
    void settle() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The body runs before the condition is looked at, so at least one frame passes; the
        // answer is applied within a frame, not between frames.
        do {
            frames(1);
            // The server answers in real time, so the short sleep gives it a chance to do so
            // instead of spending the deadline on busy frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        } while (SIM::configuring(record) && std::chrono::steady_clock::now() < deadline);
        ASSERT_FALSE(SIM::configuring(record)) << "the download never ended";
    }
    void runDownload(const std::string& url, double timeout = 3.0) {
        startDownload(url, timeout);
        settle();
    }
    bool isDefaults() const {
        // Comparing the dumps covers all the fields they hold at once, so a single slot left
        // behind is enough to fail.
        return monetizationDataJson(record) == monetizationDataJson(MonetizationData::shipped());
    }
    bool isMarked() const { return monetizationDataJson(record) == monetizationDataJson(marked()); }

    MonetizationData record;
};

}  // namespace

// The document is made from the names in the record's own dump, so a field added to the dump is
// tested without a change here. The values differ from the defaults: testing on, switches off,
// priorities at SimpleMed.
TEST(MonetizationDownload, FullDocumentWritesEveryField) {
    nlohmann::json doc = nlohmann::json::object();
    MonetizationData expected;
    doc["isTesting"] = "true";
    expected.isTesting = true;
    const nlohmann::json names = monetizationDataJson(expected);
    for (auto& [name, value] : names.items()) {
        if (name == "isTesting") continue;
        if (value.is_boolean())
            doc[name] = "false";
        else
            doc[name] = "SimpleMed";  // every priority slot to tier 4
    }
    LoopbackHttpServer server(200, doc.dump());
    ConfigWorld w;
    w.runDownload(server.url());
    EXPECT_EQ(server.requests(), 1);
    const nlohmann::json got = monetizationDataJson(w.record);
    for (auto& [name, value] : got.items()) {
        if (name == "isTesting") {
            EXPECT_TRUE(value.get<bool>());
        } else if (value.is_boolean()) {
            EXPECT_FALSE(value.get<bool>()) << name;
        } else {
            // SimpleMed converts to 5, as in the conversion table.
            EXPECT_EQ(value.get<int>(), 5) << name;
        }
    }
}

// Mixes the ways a member can end up at its default: PR3 has the wrong case and gives 3, PI1 is
// absent and gives 1, "True" does not turn testing on and "FALSE" does not turn a switch off. Only
// MainMenuB and PI7 carry values that are accepted.
TEST(MonetizationDownload, PartialDocumentAppliesItsMembersAndDefaultsTheRest) {
    LoopbackHttpServer server(200, R"({"MainMenuB":"false","PR3":"simplelow","PI7":"UltraHigh",)"
                                   R"("isTesting":"True","SettingB":false,"GamePlayB":"FALSE"})");
    ConfigWorld w;
    w.runDownload(server.url());
    EXPECT_FALSE(w.record.MainMenuB);
    EXPECT_EQ(w.record.PR3, 3);
    EXPECT_EQ(w.record.PI7, 1);
    EXPECT_EQ(w.record.PI1, 1);
    EXPECT_FALSE(w.record.isTesting);
    EXPECT_TRUE(w.record.SettingB);  // a JSON boolean is not one of the accepted strings
    EXPECT_TRUE(w.record.GamePlayB);
    EXPECT_TRUE(w.record.AppOpen);
}

TEST(MonetizationDownload, FailedDownloadsApplyTheDefaults) {
    struct Case {
        const char* what;
        int status;
        LoopbackHttpServer::Mode mode;
    };
    const Case cases[] = {
        {"HTTP 404 with a document body", 404, LoopbackHttpServer::Mode::Answer},
        {"HTTP 500", 500, LoopbackHttpServer::Mode::Answer},
        {"empty document", 200, LoopbackHttpServer::Mode::Answer},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The 404 and 500 answers carry a valid document that would turn MainMenuB off. Ending at
        // the defaults, where it is on, shows that the status is judged before the body is used.
        LoopbackHttpServer server(c.status, c.status == 200 ? "" : R"({"MainMenuB":"false"})", c.mode);
        ConfigWorld w;
        w.runDownload(server.url());
        EXPECT_TRUE(w.isDefaults());
    }
}

TEST(MonetizationDownload, RefusedConnectionAppliesTheDefaults) {
    ConfigWorld w;
    // Nothing listens on this port, so the connection itself fails and no status ever arrives.
    w.runDownload("http://127.0.0.1:" + std::to_string(LoopbackHttpServer::unusedPort()) + "/ads-config.json");
    EXPECT_TRUE(w.isDefaults());
    EXPECT_GE(w.countLog("Ads config: download failed"), 1);
}

TEST(MonetizationDownload, ServerThatNeverAnswersHoldsUpNoFrameAndTimesOutToTheDefaults) {
    LoopbackHttpServer server(200, "", LoopbackHttpServer::Mode::NeverAnswer);
    ConfigWorld w;
    const auto t0 = std::chrono::steady_clock::now();
    // The time is taken before the load, so the limits checked below cover the whole wait,
    // including the creation of the scene.
    w.startDownload(server.url(), 1.0);
    w.frames(3);
    // The scene runs while the server keeps silent; the record keeps the game's own values.
    EXPECT_TRUE(SIM::configuring(w.record));
    EXPECT_TRUE(w.isMarked());
    w.settle();
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    // A little under the 1 s timeout to allow for clock tolerance; a much shorter time would mean
    // that the download gave up early.
    EXPECT_GE(took, 0.9);
    EXPECT_LT(took, 5.0);  // bounded by the setting, not by a client default
    EXPECT_EQ(server.requests(), 1);
    EXPECT_TRUE(w.isDefaults());
}

// The record has to stay untouched while the download is pending, even if the server has already
// answered, and then change in one step when a frame delivers it.
TEST(MonetizationDownload, ADocumentThatComesAfterTheFirstFramesStillTakesEffect) {
    LoopbackHttpServer server(200, R"({"MainMenuB":"false","PI1":"NetworkB"})");
    ConfigWorld w;
    w.startDownload(server.url());
    // Nothing is applied while the scene is created: the answer is delivered in a frame.
    EXPECT_TRUE(SIM::configuring(w.record));
    EXPECT_TRUE(w.isMarked());
    w.settle();
    EXPECT_FALSE(w.record.MainMenuB);
    EXPECT_EQ(w.record.PI1, 0);
    EXPECT_FALSE(w.record.isTesting);  // absent: the default, not the value the record held
    EXPECT_TRUE(w.record.AppOpen);
}

TEST(MonetizationDownload, ARunThatWaitsForTheDocumentHasItBeforeTheFirstFrame) {
    LoopbackHttpServer server(200, R"({"MainMenuB":"false"})");
    ConfigWorld w;
    w.startDownload(server.url(), 3.0, true);
    // No frame has been run by the test and settle is not called: load alone has to bring the
    // document in.
    EXPECT_FALSE(SIM::configuring(w.record));
    EXPECT_FALSE(w.record.MainMenuB);
    // The record started with testing on and the document does not mention it, so false shows that
    // the defaults were filled in as well.
    EXPECT_FALSE(w.record.isTesting);
}

TEST(MonetizationDownload, LeavingTheSceneBeforeTheAnswerGivesUpTheDownloadToTheDefaults) {
    LoopbackHttpServer server(200, "", LoopbackHttpServer::Mode::NeverAnswer);
    ConfigWorld w;
    w.scene("Next", [](eng::Scene& s) { s.create("Nothing"); });
    // The timeout of 30 s is far beyond the 5 s allowed below, so only leaving the scene can end
    // the download in time.
    w.startDownload(server.url(), 30.0);
    w.frames(2);
    bool released = false;
    // Registered while the download is pending. Giving up has to run it too, or whoever waits for
    // the configuration would wait for good.
    SIM::whenConfigured(w.record, [&] { released = true; });
    const auto t0 = std::chrono::steady_clock::now();
    w.load("Next");
    w.frames(2);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count(), 5.0);
    EXPECT_TRUE(released);
    EXPECT_FALSE(SIM::configuring(w.record));
    EXPECT_TRUE(w.isDefaults());
    EXPECT_EQ(w.countLog("the scene closed before the download ended"), 1);
}

// A document that arrives but cannot be read leaves the record as it was, unlike a failed download
// or an empty answer, which writes the defaults. The log has to name the reason once.
TEST(MonetizationDownload, MalformedDocumentsKeepTheRecordAndAreLogged) {
    struct Case {
        const char* body;
        const char* logged;
    };
    const Case cases[] = {
        {R"({"MainMenuB":"true",)", "not valid JSON"},
        {R"([{"MainMenuB":"true"}])", "top level is not an object"},
        {"<html>busy</html>", "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        LoopbackHttpServer server(200, c.body);
        ConfigWorld w;
        w.runDownload(server.url());
        EXPECT_TRUE(w.isMarked());
        EXPECT_EQ(w.countLog(c.logged), 1);
        // The game goes on: the scene is up and runs frames.
        w.frames(2);
        EXPECT_EQ(w.sceneName(), "First");
    }
}

TEST(MonetizationDownload, UnsupportedSchemeIsRefusedAndDefaultsApply) {
    // The address never reaches a server, yet the outcome is that of a failed download: the marked
    // record is replaced by the defaults.
    ConfigWorld w;
    w.runDownload("file:///etc/passwd");
    EXPECT_TRUE(w.isDefaults());
}

TEST(MonetizationDownload, TheNetworksWaitForALateDocumentSoItsTestFlagTakesEffect) {
    LoopbackHttpServer server(200, R"({"isTesting":"true"})");
    AdsWorld w;
    // Testing has to be off beforehand, so that finding it on later can only be the document's
    // work.
    ASSERT_FALSE(w.data().isTesting);
    w.scene("Config", [&](eng::Scene& s) {
        auto& sim = s.create("ServerIntegrationManager").addComponent<SIM>();
        sim.URL = server.url();
        sim.MData = &w.data();
        sim.DownloadTimeoutSeconds = 5.0;
        // The manager shares the scene and the record with the download, so it starts while the
        // configuration is still pending and has to hold its networks back.
        AdMediation::applyAdSettings(s.create("MonetizationManager").addComponent<AdsWorld::Manager>(), w.settings);
    });
    w.load("Config");
    w.frames(1);
    // The manager started while the document was still on its way.
    EXPECT_EQ(w.countLog("the networks start once the configuration is in"), 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Real time is allowed for the answer, with a limit of 10 s so that networks which never start
    // fail the test instead of hanging it.
    while (!w.m().networksStarted() && std::chrono::steady_clock::now() < deadline) {
        w.frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(w.m().networksStarted());
    EXPECT_TRUE(w.data().isTesting);
    w.pass(1.0);  // the networks initialise and every tier asks for an interstitial
    // Six requests for the test unit and none for the first real one show that the flag was in the
    // record before the networks chose their units. Had they started at once, the real units would
    // have been asked for.
    EXPECT_EQ(w.loads(w.settings.testInterstitial), 6);
    EXPECT_EQ(w.loads(w.units().interstitial[0]), 0);
}
