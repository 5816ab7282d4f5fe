// Start-up time of KXAuthor: from the start of the process to its main window shown with a
// document. Each run is a process of its own under a virtual display (xvfb-run when no display
// is set), with empty settings and the build's program folder. Three measurements, each
// alternating its processes run by run so that the load of the machine falls on all alike:
//   - a material of 500 items, ten runs; with --compare OTHER_BENCH, as many runs of another
//     build's benchmark program in between (its program folder is the "bin" beside its own
//     "benchmarks" folder), and the ratio of the two medians;
//   - a material of 4 items (a question with its text and answer) against one of 6,000 (2,000
//     such questions), and the ratio of their medians (goal: at most 1.3);
//   - in each run of the large material, an answer in its middle selected in the tree: the time
//     from the selection to its form shown and its preview page written (goal: 200 ms).
// Options: --runs N (ten by default), --compare OTHER_BENCH; --documents FOLDER only writes the
// three materials there.
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/log.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "shell/kx_author_wx_app.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/shell_test_support.h"
#include "shell/startup_trace.h"
#include "text/cp932.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr int kDefaultRuns = 10;
constexpr int kCompareItems = 500;
constexpr int kSmallQuestions = 1;
constexpr int kLargeQuestions = 2000;
/// The longest one run may take.
constexpr int kRunLimitSeconds = 180;

long long NowMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

long long RealMicroseconds(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000000 + t.tv_nsec / 1000; }

/// The time at which file was last written, in microseconds of the real-time clock; 0 when it
/// is not there.
long long WrittenAtMicroseconds(const std::string& file) {
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? RealMicroseconds(info.st_mtim) : 0;
}

long long RealNowMicroseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return RealMicroseconds(now);
}

/// The program, which reports the time at which its main window is up and then closes it.
/// With selectIndex, it first selects that item of the tree as the author does, once the
/// preview has loaded, and reports how long its form and its preview page took.
class TimedApp : public kx::KXAuthorWxApp {
public:
    explicit TimedApp(std::optional<int> selectIndex) : m_selectIndex(selectIndex) {}

    bool OnInit() override {
        delete wxLog::SetActiveTarget(new wxLogStderr);
        if (!KXAuthorWxApp::OnInit()) return false;
        // Runs once the main loop has handled what the shown window asked for.
        CallAfter([this] {
            kx::TraceStartup("shown (main loop)");
            std::printf("shown_at_us=%lld items=%zu\n", NowMicroseconds(), GetDocument()->m_items.size());
            std::fflush(stdout);
            if (m_selectIndex) SelectAndReport(*m_selectIndex);
            GetMainFrame()->Close(true);
        });
        return true;
    }

private:
    /// Keeps the main loop running until condition holds or the limit passes.
    bool Wait(const std::function<bool()>& condition, std::chrono::seconds limit) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            while (Pending()) Dispatch();
            ProcessIdle();
            wxMilliSleep(2);
        }
        return true;
    }

    void SelectAndReport(int index) {
        kx::CMainFrame& frame = *GetMainFrame();
        kx::CKXAuthorApp& state = *GetAppState();
        // The step is measured from the first page shown, as the author sees it.
        if (!Wait([&] { return state.m_bPreviewBusy == 0; }, std::chrono::seconds(120))) {
            std::printf("select_failed=the first preview did not load\n");
            return;
        }
        kx::CLeftView& tree = *frame.GetLeftView();
        const std::string preview = state.GetPreviewFilePath();
        const wxWindow* formBefore = frame.GetFormView();
        const long long before = RealNowMicroseconds();
        const long long start = NowMicroseconds();
        tree.SelectItem(tree.TreeItemFromIndex(index));
        const bool done = Wait(
            [&] {
                return frame.GetFormView() != formBefore && state.m_nCurrentItemNo == index &&
                       WrittenAtMicroseconds(preview) >= before;
            },
            std::chrono::seconds(30));
        const long long formShown = NowMicroseconds();
        if (!done) {
            std::printf("select_failed=no form or no preview after 30 s\n");
            return;
        }
        // The later of the form shown and the page written (the clocks differ: each is taken
        // as a time since the selection).
        const long long written = WrittenAtMicroseconds(preview) - before;
        std::printf("select_us=%lld\n", std::max(written, formShown - start));
    }

    std::optional<int> m_selectIndex;
};

int RunChild(int argc, char** argv) {
    kx::TraceStartup("main");
    // argv: bench --child <program folder> <document> [--select <index>]
    std::optional<int> select;
    if (argc >= 6 && std::strcmp(argv[4], "--select") == 0) select = std::atoi(argv[5]);
    auto* app = new TimedApp(select);
    app->SetProgramFolder(argv[2]);
    app->SetArguments({argv[3]});
    wxApp::SetInstance(app);
    int wxArgc = 1;
    return wxEntry(wxArgc, argv) == 0 ? 0 : 1;
}

/// A material of questions, each with its question text and its answer (a combo box with two
/// candidates, the first correct), worth 4 points each (2,000 of them stay within the total
/// of 9,999 points).
void WriteQuestions(const fs::path& path, int questions) {
    std::vector<kx::testing::NodeSpec> nodes;
    for (int i = 0; i < questions; ++i) {
        nodes.push_back({kx::ITEM_QUESTION, 1, {}});
        nodes.push_back({kx::ITEM_SENTENCE, 2, {}});
        nodes.push_back({kx::ITEM_ANSWER, 2, {}});
    }
    kx::testing::WriteDocumentWithNodes(path, nodes, [questions](kx::CKXAuthorDoc& doc) {
        for (int i = 0; i < questions; ++i) {
            kx::QuestionRecord question;
            doc.GetQuestionRecord(i, question);
            question.Score = 4;
            doc.SetQuestionRecord(i, question);
            kx::SentenceRecord text;
            doc.GetSentenceRecord(i, text);
            text.Text = kx::Cp932Literal(u8"次の式の値を選んでください。問 ") + std::to_string(i + 1) + ": " +
                        std::to_string(i) + " + " + std::to_string(i + 1) + " = ?";
            doc.SetSentenceRecord(i, text);
            kx::AnswerRecord answer;
            doc.GetAnswerRecord(i, answer);
            answer.AnswerKind = kx::ANSWER_COMBOBOX;
            answer.CandidateCount = 2;
            answer.CandidateText[0][0] = std::to_string(2 * i + 1);
            answer.CandidateText[1][0] = std::to_string(2 * i + 2);
            answer.Correct[0] = 1;
            answer.Points[0] = 4;
            doc.SetAnswerRecord(i, answer);
        }
    });
}

/// One program to time: a benchmark executable (this one or another build's) with its program
/// folder and a document.
struct Subject {
    std::string label;
    std::string executable;
    std::string program;
    std::string document;
    std::size_t items;
    std::optional<int> select;
    std::vector<double> startup;
    std::vector<double> selectMs;
};

/// Runs subject once; false (with the reason on stderr) when the run failed.
bool RunOnce(Subject& subject, const kx::testing::RunFolder& root, int run) {
    const fs::path config = root.Sub("config_" + std::to_string(run) + "_" + std::to_string(subject.startup.size()) +
                                     "_" + std::to_string(subject.items));
    kx::testing::ScopedEnv configHome("XDG_CONFIG_HOME", config.string());
    int out[2];
    if (::pipe(out) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> words = {subject.executable, "--child", subject.program, subject.document};
    if (subject.select) {
        words.emplace_back("--select");
        words.push_back(std::to_string(*subject.select));
    }
    std::vector<char*> args;
    for (std::string& word : words) args.push_back(word.data());
    args.push_back(nullptr);
    pid_t child = 0;
    const long long start = NowMicroseconds();
    if (posix_spawn(&child, subject.executable.c_str(), &actions, nullptr, args.data(), environ) != 0) return false;
    ::close(out[1]);
    // A run that does not end in time (a message box nobody answers) is stopped and fails.
    std::string text;
    char buffer[256];
    bool timedOut = false;
    const long long deadline = start + kRunLimitSeconds * 1000000LL;
    for (;;) {
        pollfd wait{out[0], POLLIN, 0};
        const long long left = (deadline - NowMicroseconds()) / 1000;
        if (left <= 0 || ::poll(&wait, 1, static_cast<int>(left)) == 0) {
            timedOut = true;
            ::kill(child, SIGKILL);
            break;
        }
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
    if (timedOut) {
        std::fprintf(stderr, "%s, run %d: stopped after %d s: %s\n", subject.label.c_str(), run, kRunLimitSeconds,
                     text.c_str());
        return false;
    }
    long long shown = 0;
    std::size_t items = 0;
    if (std::sscanf(text.c_str(), "shown_at_us=%lld items=%zu", &shown, &items) != 2 || items != subject.items) {
        std::fprintf(stderr, "%s, run %d failed: %s\n", subject.label.c_str(), run, text.c_str());
        return false;
    }
    subject.startup.push_back(static_cast<double>(shown - start) / 1000.0);
    if (subject.select) {
        const std::size_t at = text.find("select_us=");
        if (at == std::string::npos) {
            std::fprintf(stderr, "%s, run %d: no selection time: %s\n", subject.label.c_str(), run, text.c_str());
            return false;
        }
        subject.selectMs.push_back(std::atof(text.c_str() + at + std::strlen("select_us=")) / 1000.0);
    }
    return true;
}

double Median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    const std::size_t n = times.size();
    return n % 2 == 1 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2.0;
}

void Report(const char* what, const std::vector<double>& times) {
    std::printf("  %-40s min %8.1f ms, median %8.1f ms, max %8.1f ms (%zu runs)\n", what,
                *std::min_element(times.begin(), times.end()), Median(times),
                *std::max_element(times.begin(), times.end()), times.size());
    std::fflush(stdout);
}

/// Runs the subjects in turn, runs times each; false when a run failed.
bool Alternate(std::vector<Subject*> subjects, const kx::testing::RunFolder& root, int runs) {
    for (int run = 0; run < runs; ++run) {
        // The order changes every run, so that neither subject always comes first.
        if (run % 2 == 1) std::reverse(subjects.begin(), subjects.end());
        for (Subject* subject : subjects) {
            if (!RunOnce(*subject, root, run)) return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--child") == 0) return RunChild(argc, argv);
    if (std::getenv("DISPLAY") == nullptr) {
        std::string self = fs::read_symlink("/proc/self/exe").string();
        std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                   const_cast<char*>("-screen 0 1280x1024x24"), self.data()};
        for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        ::execvp("xvfb-run", args.data());
        std::perror("xvfb-run");
        return 1;
    }
    int runs = kDefaultRuns;
    std::string other;
    std::string documents;
    for (int i = 1; i < argc; i += 2) {
        if (i + 1 < argc && std::strcmp(argv[i], "--runs") == 0) {
            runs = std::max(1, std::atoi(argv[i + 1]));
        } else if (i + 1 < argc && std::strcmp(argv[i], "--compare") == 0) {
            other = fs::absolute(argv[i + 1]).string();
        } else if (i + 1 < argc && std::strcmp(argv[i], "--documents") == 0) {
            documents = argv[i + 1];
        } else {
            std::fprintf(stderr, "usage: %s [--runs N] [--compare OTHER_BENCH] [--documents FOLDER]\n", argv[0]);
            return 2;
        }
    }

    // A benchmark program's program folder: "bin" beside its "benchmarks" folder, unless the
    // caller names this build's.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    const auto programOf = [](const fs::path& bench) { return (bench.parent_path().parent_path() / "bin").string(); };
    const char* given = std::getenv("KX_TEST_PROGRAM_DIR");
    const std::string program = given != nullptr ? std::string(given) : programOf(self);
    kx::testing::RunFolder root("bench");
    const fs::path doc500 = root.Path() / "bench500.kxa";
    kx::testing::WriteDocumentWithItems(doc500, kCompareItems - 1);  // the Root and 499 items
    const fs::path small = root.Path() / "bench_small.kxa";
    const fs::path large = root.Path() / "bench_large.kxa";
    WriteQuestions(small, kSmallQuestions);
    WriteQuestions(large, kLargeQuestions);
    if (!documents.empty()) {
        // Only the documents, for a look at one start by hand; the folder is made when missing.
        std::error_code error;
        fs::create_directories(documents, error);
        for (const fs::path& doc : {doc500, small, large}) {
            if (!error) fs::copy_file(doc, fs::path(documents) / doc.filename(), fs::copy_options::overwrite_existing, error);
        }
        if (error) {
            std::fprintf(stderr, "cannot write the documents to %s: %s\n", documents.c_str(), error.message().c_str());
            return 1;
        }
        return 0;
    }

    // 500 items, and the other build side by side.
    Subject here{"this build", self.string(), program, doc500.string(), kCompareItems, std::nullopt, {}, {}};
    Subject there{"other build", other, other.empty() ? "" : programOf(other), doc500.string(), kCompareItems,
                  std::nullopt, {}, {}};
    std::vector<Subject*> compared = {&here};
    if (!other.empty()) compared.push_back(&there);
    if (!Alternate(compared, root, runs)) return 1;
    std::printf("KXAuthor start-up, %d items:\n", kCompareItems);
    Report("this build", here.startup);
    if (!other.empty()) {
        Report(("other build (" + other + ")").c_str(), there.startup);
        std::printf("  ratio of the medians, this / other: %.2f\n", Median(here.startup) / Median(there.startup));
    }

    // 4 items against 6,000, and the selection in the large one: an answer in its middle (the
    // Root is index 0; question q's answer is 3q + 3).
    const int middleAnswer = 3 * (kLargeQuestions / 2) + 3;
    Subject few{"4 items", self.string(), program, small.string(), 1 + 3 * kSmallQuestions, std::nullopt, {}, {}};
    Subject many{"6000 items", self.string(), program, large.string(), 1 + 3 * kLargeQuestions, middleAnswer, {}, {}};
    if (!Alternate({&few, &many}, root, runs)) return 1;
    std::printf("KXAuthor start-up by material size (the Root and 3 items; the Root and %d items):\n",
                3 * kLargeQuestions);
    Report("4 items", few.startup);
    Report("6000 items", many.startup);
    std::printf("  ratio of the medians, 6000 / 4: %.2f (goal: at most 1.3)\n",
                Median(many.startup) / Median(few.startup));
    std::printf("Selecting an answer in the 6000-item material, to its form shown and its preview written:\n");
    Report("select to preview", many.selectMs);
    return 0;
}
