#pragma once
// The analytics SDK stand-in behind the AnalyticsSink interface: initialising it opens the queue
// file "analytics.jsonl" in the data directory.
#include <string>

#include "game/core/analytics_sink.h"

class AnalyticsSdkSink : public AnalyticsSink {
public:
    // The sink the shipped game uses.
    static AnalyticsSdkSink& shared();

    void initialize() override;
    void progression(ProgressionStatus status, const std::vector<std::string>& names) override;
};
