/*
 * Tests the analytics queue, which writes each event as one line of JSON to a file. Events added
 * before initialize wait and are written ahead of later ones, and events that cannot be written
 * stay pending. The SDK is a single shared instance, so each test resets it before use.
 */
#include "sdk/analytics_sdk.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/engine.h"

namespace {

// A file that cannot be opened gives an empty list, which the caller's line count then reports.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

TEST(AnalyticsSdk, EventsQueueAsJsonLinesAndAppearInTheDump) {
    eng::Engine e;
    // The process id keeps test runs going on at the same time out of each other's queue.
    auto dir = std::filesystem::temp_directory_path() / ("br-analytics-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string queue = (dir / "analytics.jsonl").string();
    std::filesystem::remove(queue);
    auto& sdk = sdk::AnalyticsSdk::instance();
    sdk.reset();
    sdk.addProgressionEvent(sdk::ProgressionStatus::Start, "First_Loading");  // before initialise: waits
    sdk.initialize(queue);
    sdk.addProgressionEvent(sdk::ProgressionStatus::Complete, "Mode Easy", "Level1Completed");
    auto lines = readLines(queue);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"status":"start","names":["First_Loading"]})");
    EXPECT_EQ(lines[1], R"({"status":"complete","names":["Mode Easy","Level1Completed"]})");
    // Looked up by count first, so a missing entry fails the assertion below and does not throw
    // from at().
    auto* member =
        e.automation().dumpMembers().count("analytics") ? &e.automation().dumpMembers().at("analytics") : nullptr;
    ASSERT_NE(member, nullptr);
    nlohmann::json dump = (*member)();
    ASSERT_EQ(dump.size(), 2u);
    EXPECT_EQ(dump[1]["status"], "complete");
    EXPECT_EQ(dump[1]["names"][1], "Level1Completed");
    // Nothing is left to write, yet the dump above still lists both events.
    EXPECT_EQ(sdk.pendingCount(), 0u);
    std::filesystem::remove_all(dir);
}

TEST(AnalyticsSdk, AnUnwritableQueueKeepsTheEventsForTheNextTry) {
    eng::Engine e;
    auto& sdk = sdk::AnalyticsSdk::instance();
    sdk.reset();
    // The directory does not exist, so the queue file cannot be created and the event must stay in
    // memory.
    sdk.initialize("/nonexistent-dir-for-test/analytics.jsonl");
    sdk.addProgressionEvent(sdk::ProgressionStatus::Fail, "Mode Hard", "Level2Failed");
    EXPECT_EQ(sdk.pendingCount(), 1u);
    EXPECT_EQ(sdk.events().size(), 1u);
}

}  // namespace
