#pragma once
// What AnalyticsManager needs of an analytics SDK. The shipped game talks to the SDK stand-in
// through AnalyticsSdkSink; tests put a recorder here to read what was sent.
#include <string>
#include <vector>

enum class ProgressionStatus { Start, Complete, Fail };

class AnalyticsSink {
public:
    virtual ~AnalyticsSink() = default;
    virtual void initialize() = 0;
    // One or two progression names, the broader one first.
    virtual void progression(ProgressionStatus status, const std::vector<std::string>& names) = 0;
};
