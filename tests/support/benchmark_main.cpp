// The main of every benchmark: runs them as Google Benchmark's own main does, and ends with a
// failure when one of them could not run (an error it reported, which it says on the console),
// so that a run of scripts/bench never ends well without its figures.
#include <benchmark/benchmark.h>

#include <iostream>
#include <vector>

namespace {

/// The console's report, noting runs that ended in an error.
class FailureNoting final : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) ++failed;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    int failed = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FailureNoting reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (reporter.failed > 0) {
        std::cerr << reporter.failed << " benchmark run(s) could not be made; see the errors above\n";
        return 1;
    }
    return 0;
}
