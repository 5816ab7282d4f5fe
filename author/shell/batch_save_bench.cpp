// The batch save as Web pages in the running program, from File's batch command to its end
// message, with the program's own pause between the steps: of twenty small materials, and of
// five materials of four items each. The checks open every material once, the save once more,
// and each pause lasts only until the material opened before it is in the windows.
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "checks/report_line.h"
#include "publish/batch_save.h"
#include "publish/batch_save_texts.h"
#include "shell/batch_save_gui_test_support.h"
#include "shell/figure_pages_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The program's pause between two steps of a batch.
constexpr unsigned kPauseMs = 500;

/// Runs the batch save of the materials that write(run, i) writes (from 1 to count) as Web pages,
/// timing it from File's batch command to its end message.
void TimeBatch(benchmark::State& state, int count,
               const std::function<void(const testing::ProgramRun&, const std::filesystem::path&, int)>& write) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no X display (DISPLAY): run it on one; its CTest entry batch_save_bench_once runs it on "
                            "a virtual display of its own");
        return;
    }
    for (auto _ : state) {
        testing::ProgramRun run;
        testing::MakeProgramFolder(run.program);
        std::vector<std::string> sources, outputs;
        for (int i = 1; i <= count; ++i) {
            const std::filesystem::path source = run.documents / ("unit" + std::to_string(i) + ".kxa");
            write(run, source, i);
            sources.push_back(PathText(source));
            outputs.push_back(PathText(run.root.Sub("out") / ("unit" + std::to_string(i) + ".htm")));
        }
        testing::BatchAuthor author;
        author.chooseSetting = testing::RunTheKeptSetting;
        std::chrono::duration<double> took{};
        const int status = run.Start({}, [&](testing::ObservedApp& app) {
            const auto began = std::chrono::steady_clock::now();
            testing::BatchSaveAKeptSetting(app, sources, outputs, kPauseMs, [] {});
            took = std::chrono::steady_clock::now() - began;
        });
        const std::string done = FormatReportText(BATCH_DONE_MESSAGES[BATCH_MODE_LOCAL], {std::to_string(count)});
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
    state.counters["materials"] = count;
}

// One batch in each executable (KX_BATCH_BENCH_TWENTY, KX_BATCH_BENCH_FIVE): a process runs the
// program once.
#if defined(KX_BATCH_BENCH_TWENTY)
/// Twenty small materials: a question and its answer each.
void BatchOfTwentySmallMaterials(benchmark::State& state) {
    TimeBatch(state, 20, [](const testing::ProgramRun&, const std::filesystem::path& source, int) {
        testing::WriteQuiz(source);
    });
}

BENCHMARK(BatchOfTwentySmallMaterials)->UseManualTime()->Unit(benchmark::kMillisecond);
#elif defined(KX_BATCH_BENCH_FIVE)
/// Five materials of four items each: a question, its answer and two figures, each figure a
/// picture of its own.
void BatchOfFiveMaterialsOfFourItems(benchmark::State& state) {
    TimeBatch(state, 5, [](const testing::ProgramRun& run, const std::filesystem::path& source, int i) {
        std::vector<std::filesystem::path> pictures;
        for (const char* name : {"a.gif", "b.gif"}) {
            pictures.push_back(run.root.Sub("pictures" + std::to_string(i)) / name);
            testing::WriteBytes(pictures.back(), testing::TinyGif(static_cast<char>(0x10 * i + pictures.size())));
        }
        testing::WriteQuizWithFigures(source, pictures);
    });
}

BENCHMARK(BatchOfFiveMaterialsOfFourItems)->UseManualTime()->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace kx
