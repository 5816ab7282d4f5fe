// The batch save of twenty small materials as Web pages in the running program, from File's
// batch command to its end message, with the program's own pause between the steps: the five
// checking passes open every material, and each pause lasts only until the material opened
// before it is in the windows.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "checks/report_line.h"
#include "publish/batch_save.h"
#include "publish/batch_save_texts.h"
#include "shell/batch_save_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

constexpr int kMaterials = 20;
/// The program's pause between two steps of a batch.
constexpr unsigned kPauseMs = 500;

void BatchOfTwentySmallMaterials(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display (DISPLAY): run it on one; its CTest entry batch_save_bench_once runs it on "
                            "a virtual display of its own");
        return;
    }
    for (auto _ : state) {
        testing::ProgramRun run;
        testing::MakeProgramFolder(run.program);
        std::vector<std::string> sources, outputs;
        for (int i = 1; i <= kMaterials; ++i) {
            const std::filesystem::path source = run.documents / ("small" + std::to_string(i) + ".kxa");
            testing::WriteQuiz(source);
            sources.push_back(PathText(source));
            outputs.push_back(PathText(run.root.Sub("out") / ("small" + std::to_string(i) + ".htm")));
        }
        testing::BatchAuthor author;
        author.chooseSetting = testing::RunTheKeptSetting;
        std::chrono::duration<double> took{};
        const int status = run.Start({}, [&](testing::ObservedApp& app) {
            const auto began = std::chrono::steady_clock::now();
            testing::BatchSaveAKeptSetting(app, sources, outputs, kPauseMs, [] {});
            took = std::chrono::steady_clock::now() - began;
        });
        const std::string done = FormatReportText(BATCH_DONE_MESSAGES[BATCH_MODE_LOCAL], {std::to_string(kMaterials)});
        if (status != 0 || author.messages.empty() || author.messages.back() != done) {
            // What the program said last tells why (a missing support file, a display refused).
            static std::string why;
            why = "the batch did not end with its pages written (the program's status " + std::to_string(status) +
                  ", its last message: " + (author.messages.empty() ? std::string("none") : ToUtf8(author.messages.back())) +
                  ")";
            state.SkipWithError(why.c_str());
            return;
        }
        state.SetIterationTime(took.count());
    }
    state.counters["materials"] = kMaterials;
}

BENCHMARK(BatchOfTwentySmallMaterials)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kx
