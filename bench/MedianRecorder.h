#pragma once
// The console report, keeping each benchmark's real time per iteration (the median of its
// repetitions when repeated), for a benchmark's own main to set figures side by side.
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

class MedianRecorder : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.error_occurred) continue;
            bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            std::string name = r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            if (r.run_type == Run::RT_Iteration || median) seconds[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // The time of the benchmark of that name and argument ("BM_X/10"), in its time unit; 0 when it did not run.
    double Of(const std::string& name) const {
        auto it = seconds.find(name);
        return it == seconds.end() ? 0 : it->second;
    }
    std::map<std::string, double> seconds;  // by name and argument, in the benchmark's time unit
};
