// The program asked to end from outside (the session's SIGTERM at log-out) while the author has
// a changed material open, while a dialog is open, while a command waits, while a save's flush
// to the disk is slow, and while a step hangs: each time the program is gone within seconds,
// without a question, with its window's place kept, its temporary folder removed, the author's
// file as it was and nothing left beside it, and the changed material kept as a recovery copy
// that the next start offers. Each case runs the program in a process of its own and sends it
// the signal from the test.
#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <csignal>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "archive/save_leftovers.h"
#include "docfile/document_file.h"
#include "docfile/recovery_copies.h"
#include "document/recording_document_host.h"
#include "profile/memory_profile.h"
#include "gui/busy_wait.h"
#include "gui/event_pump.h"
#include "constants/framework_command_ids.h"
#include "gui/fake_input_test_support.h"
#include "gui/gui_test_support.h"
#include "shell/kx_author_wx_app.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"
#include "shell/command_ids.h"
#include "shell/window_manager_test_support.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ObservedApp;
using testing::ProgramRun;

/// The window's place in the settings before the end, which no window has.
constexpr int kNoPlace = -77777;

/// The title of the case's material as a database material (its path names a page file).
constexpr const char8_t* kDbTitle = u8"00012 : 安全教育";


std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

/// Marks the case ready for the signal once the next modal dialog shows.
class ReadyAtDialog : public wxModalDialogHook {
public:
    explicit ReadyAtDialog(fs::path ready) : ready_(std::move(ready)) { Register(); }
    ~ReadyAtDialog() override { Unregister(); }

protected:
    int Enter(wxDialog*) override {
        std::ofstream(ready_) << "dialog";
        return wxID_NONE;  // the dialog shows and waits for the author
    }
    void Exit(wxDialog*) override {}

private:
    fs::path ready_;
};

/// Answers the questions in turn (the last answer for any after them), noting them.
class Answers : public wxModalDialogHook {
public:
    explicit Answers(std::vector<int> answers) : answers_(std::move(answers)) { Register(); }
    ~Answers() override { Unregister(); }
    std::vector<std::string> messages;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        messages.push_back(box != nullptr ? box->GetMessage().utf8_string() : "(dialog)");
        const int answer = answers_[std::min(messages.size(), answers_.size()) - 1];
        return answer;
    }
    void Exit(wxDialog*) override {}

private:
    std::vector<int> answers_;
};

/// What the program does when the end comes, how it comes, and how the program is to end.
struct EndCase {
    const char* state;
    /// -1: ended by a signal it cannot take.
    int exitCode;
    /// Whether the changed material is kept as a recovery copy (a step that hangs keeps the
    /// user-interface thread, which alone may read the material).
    bool kept;
    /// Whether the window's place is kept (not by a step that hangs).
    bool placeKept;
    /// How the end comes: "TERM", "HUP", "TERM+HUP" (sent at once, as a session's end does),
    /// "display" (the program's X server ends), "KILL" (once the copy kept while the material
    /// is changed is there).
    const char* how = "TERM";
    /// The author's file's name.
    const char* document = "a.kxa";
};

/// The recovery copies in folder whose material is there (a copy is named so once it is whole).
std::vector<fs::path> KeptCopies(const fs::path& folder) {
    std::vector<fs::path> copies;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (entry.path().filename().string().starts_with("copy-") && fs::exists(entry.path() / "material.kxa")) {
            copies.push_back(entry.path());
        }
    }
    return copies;
}

/// Whether a copy's folder in folder, whole or still written, has an origin that names file.
bool OriginNaming(const fs::path& folder, const fs::path& file) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        std::ifstream in(entry.path() / "origin", std::ios::binary);
        const std::string origin{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (origin.find("/" + file.string()) != std::string::npos) return true;
    }
    return false;
}

/// The process of program name whose parent is parent; -1 when there is none.
pid_t ChildNamed(pid_t parent, const std::string& name) {
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string id = entry.path().filename().string();
        if (id.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        const std::size_t open = line.find('(');
        if (close == std::string::npos || open == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent && line.substr(open + 1, close - open - 1) == name) return static_cast<pid_t>(std::stol(id));
    }
    return -1;
}

/// The case's program: the material of $KX_END_DOCUMENT open and changed by 挿入 > 改行 (the
/// item counts before and after in $KX_END_ITEMS), kNoPlace as the window's place in the
/// settings, then $KX_END_STATE: at the main loop ("document"), in the version dialog
/// ("dialog"), at the first question of the save as DB teaching material ("database save
/// asks"), in a command's wait that never ends ("wait"), in 上書き保存 whose flush is slow
/// ("saving", with the slow-flush library preloaded; "saving, writing slow": its bytes taken
/// slowly by the author's folder; "saving, ends in time": the change kept in the background
/// first, then saved, the flush ending within the end's bound; "saving, home slow too": the change kept in
/// the background first, then changed once more and saved; "saving at the question": kept
/// before the database save's questions, cancelled, changed once more, and saved at 新規作成's
/// question, the item counts written again), at the
/// main loop with a home whose flushes are slow, the change kept, then changed once more
/// ("document, home slow"), in a step that hangs without letting the
/// loop run ("stuck"), or at the main loop as a database material ("database"). $KX_END_READY is written once the signal may come.
TEST(ProgramEndCase, DISABLED_RunsUntilAskedToEnd) {
    const std::string state = Variable("KX_END_STATE");
    const fs::path ready = Variable("KX_END_READY");
    const bool readyAtADialog = state == "dialog" || state == "database save asks";
    const ReadyAtDialog readyAtDialog(readyAtADialog ? ready : fs::path(Variable("KX_END_UNUSED")));
    const auto markReady = [&] { std::ofstream(ready) << state; };
    bool frameAfterInit = false;
    testing::RunProgram(
        Variable("KX_END_PROGRAM"), {"/nologo", Variable("KX_END_DOCUMENT")},
        [&](ObservedApp& app) {
            CMainFrame& frame = *app.GetMainFrame();
            testing::WaitForPreview(frame);
            // A place no window has: the end writes the window's own over it.
            app.GetAppState()->WriteProfileIntValue("Window Position", "Left", kNoPlace);
            if (state == "database") {
                // As the open of a database material leaves it: its title, its page file's path.
                app.GetAppState()->m_bDbMaterial = 1;
                app.GetDocument()->SetTitle(Cp932Literal(kDbTitle));
            }
            const std::size_t before = app.GetDocument()->m_items.size();
            if (state != "home full, unchanged") testing::RunCommand(frame, ID_INSERT_LINE);
            std::ofstream(Variable("KX_END_ITEMS")) << before << ' ' << app.GetDocument()->m_items.size();
            if (state == "dialog") {
                testing::RunCommand(frame, ID_APP_ABOUT);
            } else if (state == "database save asks") {
                testing::RunCommand(frame, ID_FILE_SAVE_AS_DB);  // its first question makes it ready
            } else if (state == "saving, home slow too") {
                // The change is kept in the background first; a second one is new to the save.
                const fs::path recovery = Variable("XDG_DATA_HOME") + "/KXAuthor/Recovery";
                RunEventsUntil([&] { return KeptCopies(recovery).size() == 1; });
                testing::RunCommand(frame, ID_INSERT_LINE);
                testing::RunCommand(frame, ID_FILE_SAVE);  // the preload marks it ready
            } else if (state == "document, home slow") {
                // The change is kept in the background first; the copy of a second one is still
                // written when the end comes.
                const fs::path recovery = Variable("XDG_DATA_HOME") + "/KXAuthor/Recovery";
                RunEventsUntil([&] { return KeptCopies(recovery).size() == 1; });
                testing::RunCommand(frame, ID_INSERT_LINE);
                markReady();
                RunEventsUntil([&] { return app.GetMainFrame() == nullptr; });
            } else if (state == "saving at the question") {
                // The change is kept first (as the database save keeps it before its questions,
                // here cancelled); a second one, which no look has kept, is saved at the question
                // of 新規作成, which the preload holds in its flush.
                const fs::path recovery = Variable("XDG_DATA_HOME") + "/KXAuthor/Recovery";
                {
                    const Answers cancel({wxID_CANCEL});
                    testing::RunCommand(frame, ID_FILE_SAVE_AS_DB);
                }
                RunEventsUntil([&] { return KeptCopies(recovery).size() == 1; });
                testing::RunCommand(frame, ID_INSERT_LINE);
                std::ofstream(Variable("KX_END_ITEMS")) << before << ' ' << app.GetDocument()->m_items.size();
                const Answers save({wxID_YES});
                testing::RunCommand(frame, ID_FILE_NEW);
            } else if (state == "given up for the wizard's") {
                // The change is kept first (before the database save's questions, here
                // cancelled); then 新規作成ウィザード's material comes, the change given up
                // (いいえ at the question of the save).
                const fs::path recovery = Variable("XDG_DATA_HOME") + "/KXAuthor/Recovery";
                {
                    const Answers cancel({wxID_CANCEL});
                    testing::RunCommand(frame, ID_FILE_SAVE_AS_DB);
                }
                RunEventsUntil([&] { return KeptCopies(recovery).size() == 1; });
                const std::vector<fs::path> givenUp = KeptCopies(recovery);
                NewDocOutline& outline = app.GetAppState()->m_newDocOutline;
                outline.QuestionCount = 2;
                outline.BuildPending = 1;
                {
                    const Answers giveUp({wxID_NO});
                    testing::RunCommand(frame, ID_FILE_NEW);
                }
                std::ofstream(Variable("KX_END_ITEMS")) << before << ' ' << app.GetDocument()->m_items.size();
                // A copy of the wizard's material in place of the one given up, or a bound that a
                // loaded machine's write does not reach: the end comes either way.
                const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
                RunEventsUntil([&] {
                    const std::vector<fs::path> now = KeptCopies(recovery);
                    return (now.size() == 1 && now != givenUp) || std::chrono::steady_clock::now() > bound;
                });
                markReady();
                RunEventsUntil([&] { return app.GetMainFrame() == nullptr; });
            } else if (state == "document, home refuses") {
                // The copy kept in the background cannot be written: the author is told, once,
                // in the main window's notice bar while the program runs; closed by the author,
                // it does not come back (two more looks of the keeper's tell nothing more), and
                // no box comes.
                const Answers boxes({wxID_OK});
                std::vector<std::string> told;
                std::string notice;
                const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                RunEventsUntil([&] {
                    notice = testing::NoticeShownIn(frame);
                    return !notice.empty() || std::chrono::steady_clock::now() > bound;
                });
                if (!notice.empty()) {
                    told.push_back(notice);
                    testing::CloseNoticeIn(frame);
                }
                RunEventsFor(2500);
                notice = testing::NoticeShownIn(frame);
                if (!notice.empty()) told.push_back(notice);
                told.insert(told.end(), boxes.messages.begin(), boxes.messages.end());
                std::ofstream out(Variable("KX_END_TOLD"));
                for (const std::string& message : told) out << message << "\n(told)\n";
                out.close();
                markReady();
                RunEventsUntil([&] { return app.GetMainFrame() == nullptr; });
            } else if (state == "saving, ends in time") {
                // The change is kept in the background first; then changed once more (no copy
                // holds that change) and saved at once, the end coming during the save's flush,
                // which ends within the end's bound. The keeper's writes are counted over the
                // save and what it handed the keeper (none: the save writes the material once).
                const fs::path recovery = Variable("XDG_DATA_HOME") + "/KXAuthor/Recovery";
                RunEventsUntil([&] { return KeptCopies(recovery).size() == 1; });
                RecoveryKeeper& keeper = app.GetRecoveryKeeper();
                const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                static_cast<void>(keeper.WaitWritten(bound));
                const unsigned long before = keeper.Writes();
                testing::RunCommand(frame, ID_INSERT_LINE);
                testing::RunCommand(frame, ID_FILE_SAVE);  // the preload marks it ready
                static_cast<void>(keeper.WaitWritten(bound));
                std::ofstream(Variable("KX_END_WRITES")) << before << ' ' << keeper.Writes();
                RunEventsUntil([&] { return app.GetMainFrame() == nullptr; });
            } else if (state == "given up for another file") {
                // The change is kept in the background; a second one is being kept over a home
                // slow from then on when the author opens another file, giving the change up, and
                // changes that one. The end comes once the copy of the other file is under way.
                const fs::path recovery = Variable("XDG_DATA_HOME") + "/KXAuthor/Recovery";
                RunEventsUntil([&] { return KeptCopies(recovery).size() == 1; });
                ::setenv("KX_SLOW_FLUSH_ALSO", Variable("XDG_DATA_HOME").c_str(), 1);
                testing::RunCommand(frame, ID_INSERT_LINE);
                RecoveryKeeper& keeper = app.GetRecoveryKeeper();
                RunEventsUntil([&] { return !keeper.Current(); });  // handed, and written slowly
                {
                    const Answers giveUp({wxID_NO});
                    app.OpenDocumentFile(Variable("KX_END_OTHER"));
                }
                const std::size_t other = app.GetDocument()->m_items.size();
                testing::RunCommand(*app.GetMainFrame(), ID_INSERT_LINE);
                std::ofstream(Variable("KX_END_ITEMS")) << other << ' ' << app.GetDocument()->m_items.size();
                RunEventsUntil([&] { return OriginNaming(recovery, fs::path(Variable("KX_END_OTHER")).filename()); });
                markReady();
                RunEventsUntil([&] { return app.GetMainFrame() == nullptr; });
            } else if (state.starts_with("home full")) {
                // The home fills up while the program runs; nothing is written there until the
                // end (which writes the window's place).
                ::setenv("KX_FULL_PATH", (Variable("XDG_CONFIG_HOME") + ":" + Variable("XDG_DATA_HOME")).c_str(), 1);
                markReady();
                RunEventsUntil([&] { return app.GetMainFrame() == nullptr; });
            } else if (state == "saving" || state == "saving, writing slow" || state == "saving, reading slow") {
                testing::RunCommand(frame, ID_FILE_SAVE);  // the preload marks it ready
            } else if (state == "wait") {
                markReady();
                CommandWait(WaitLets::Painting).Until([] { return false; });
            } else if (state == "stuck") {
                markReady();
                std::this_thread::sleep_for(std::chrono::minutes(3));
            } else {
                markReady();
                RunEventsUntil([&] { return app.GetMainFrame() == nullptr; });
            }
        },
        frameAfterInit);
}

/// The recovery copies' folders of the run.
std::vector<fs::path> RecoveryCopies(const ProgramRun& run) {
    std::vector<fs::path> copies;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(run.root.Path() / "data" / "KXAuthor" / "Recovery", ec)) {
        copies.push_back(entry.path());
    }
    return copies;
}

/// Files a save left beside the author's file (".kxnew-XXXXXX-a.kxa").
std::vector<std::string> LeftBeside(const fs::path& document) {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(document.parent_path())) {
        const std::string name = entry.path().filename().string();
        if (name != document.filename().string()) left.push_back(name);
    }
    return left;
}

using Env = std::vector<std::pair<std::string, std::string>>;

/// The end of the case's program, run with document in state ($KX_END_STATE) and ended as how
/// says once ready (whether it was: ready): "TERM", "HUP", "TERM+HUP" (one at once after the
/// other), "KILL" (once a copy was kept in the background) or "display" (its own display
/// ended); env is added to its environment, and items gets the item counts before and after
/// its change.
struct SignalledEnd {
    bool ready = false;
    testing::CaseRun end;
};

SignalledEnd EndBySignal(const ProgramRun& run, const fs::path& document, const std::string& state,
                         const fs::path& items, const std::string& how = "TERM", Env env = {}) {
    const fs::path ready = run.root.Path() / "ready";
    const fs::path output = run.root.Path() / "output.txt";
    fs::remove(ready);
    env.insert(env.end(), {{"KX_END_STATE", state},
                           {"KX_END_READY", ready.string()},
                           {"KX_END_ITEMS", items.string()},
                           {"KX_END_PROGRAM", run.program.string()},
                           {"KX_END_DOCUMENT", document.string()}});
    const bool slowHome = state == "saving, home slow too";
    if (state.starts_with("saving")) {
        env.emplace_back("LD_PRELOAD", KX_SLOW_FLUSH_PRELOAD);
        // Only the save's own temporary file beside the author's flushes slowly, or takes its
        // bytes slowly (and, for a home as slow, what is written under the user's data folder).
        if (state == "saving, reading slow") {
            // The author's file gives its bytes slowly to the check before the save.
            env.emplace_back("KX_SLOW_READ_PATH", document.string());
        } else {
            env.emplace_back(state == "saving, writing slow" ? "KX_SLOW_WRITE_PATH" : "KX_SLOW_FLUSH_PATH",
                             (document.parent_path() / ".kxnew-").string());
        }
        env.emplace_back("KX_SLOW_FLUSH_READY", ready.string());
        if (slowHome) {
            env.emplace_back("KX_SLOW_FLUSH_ALSO", (run.root.Path() / "data").string());
            // Longer than the end's bound and the last steps' together, by a margin a loaded
            // machine's save does not eat.
            env.emplace_back("KX_SLOW_FLUSH_SECONDS", "12");
        }
    }
    // The copy is kept in the background within a second of a change, not a minute.
    // (Inside a dialog it is not: there only what a command kept before it asked is there.)
    if (state == "document, home slow") {
        env.emplace_back("LD_PRELOAD", KX_SLOW_FLUSH_PRELOAD);
        // Longer than the end waits for the copy, by a margin a loaded machine does not eat.
        env.emplace_back("KX_SLOW_FLUSH_ALSO", (run.root.Path() / "data").string());
        env.emplace_back("KX_SLOW_FLUSH_SECONDS", "10");
    }
    if (state == "given up for another file") {
        // The home is slow once the first copy is kept (the case says when); a flush then takes
        // longer than the case's steps up to the end.
        env.emplace_back("LD_PRELOAD", KX_SLOW_FLUSH_PRELOAD);
        env.emplace_back("KX_SLOW_FLUSH_ALSO", "(not yet)");
        env.emplace_back("KX_SLOW_FLUSH_SECONDS", "3");
        env.emplace_back("KX_RECOVERY_KEEP_SECONDS", "1");
    }
    if (state.starts_with("home full")) {
        env.emplace_back("LD_PRELOAD", KX_FULL_FOLDER_PRELOAD);
        env.emplace_back("KX_FULL_PATH", "(not yet)");
    }
    // No look of the keeper's own comes within the case.
    if (state == "saving at the question" || state == "given up for the wizard's") {
        env.emplace_back("KX_RECOVERY_KEEP_SECONDS", "3600");
    }
    if ((how == "KILL" && state == "document") || slowHome || state == "document, home slow" ||
        state == "document, home refuses" || state == "saving, ends in time") {
        env.emplace_back("KX_RECOVERY_KEEP_SECONDS", "1");
    }
    // On a display of its own, which the case ends.
    const std::vector<std::string> launcher =
        how == "display" ? std::vector<std::string>{"bash", KX_VIRTUAL_DISPLAY_SCRIPT} : std::vector<std::string>{};
    SignalledEnd result;
    const pid_t child =
        testing::StartCaseInNewProcess("ProgramEndCase.DISABLED_RunsUntilAskedToEnd", env, output, launcher);
    if (child <= 0) return result;
    const fs::path recovery = run.root.Path() / "data" / "KXAuthor" / "Recovery";
    // A loaded machine starts the program and its preview slowly; the copy kept in the
    // background comes within a second or two after that.
    const auto isReady = [&] {
        return fs::exists(ready) &&
               (how != "KILL" || state == "given up for another file" || !KeptCopies(recovery).empty());
    };
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
         !isReady() && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    result.ready = isReady();
    if (result.ready && how == "display") {
        const pid_t server = ChildNamed(child, "Xvfb");
        if (server > 0) ::kill(server, SIGTERM);
    } else if (result.ready) {
        if (how.starts_with("TERM")) ::kill(child, SIGTERM);
        if (how.ends_with("HUP")) ::kill(child, SIGHUP);
        if (how == "KILL") ::kill(child, SIGKILL);
    }
    // The end itself takes a few seconds at most; the limit only bounds a failure.
    result.end = testing::WaitForCase(child, std::chrono::seconds(30), output);
    return result;
}

void EndsWhenAsked(const EndCase& c) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / c.document;
    testing::WriteDocumentWithItems(document, 3);
    const std::string before = testing::FileContents(document);
    const fs::path items = run.root.Path() / "items";
    const std::string state = c.state;
    const std::string how = c.how;
    const bool slowHome = state == "saving, home slow too";
    const SignalledEnd signalled = EndBySignal(run, document, state, items, how);
    const testing::CaseRun& end = signalled.end;
    ASSERT_TRUE(signalled.ready) << end.output;
    ASSERT_TRUE(end.ended) << "the program ran on after its end came\n" << end.output;
    const fs::path recovery = run.root.Path() / "data" / "KXAuthor" / "Recovery";
    EXPECT_EQ(end.exitCode, c.exitCode) << end.output;
    EXPECT_EQ(testing::FileContents(document), before) << "the material was saved unasked";
    // A save that could not end leaves its bytes beside the author's file only when the end
    // could not keep them otherwise, under a name it tells and the sweep of cut saves passes over.
    std::vector<std::string> expectedBeside;
    if (slowHome) {
        const std::string aside = fs::path(c.document).stem().string() + reinterpret_cast<const char*>(u8" (保存されなかった変更 ");
        const std::vector<std::string> left = LeftBeside(document);
        ASSERT_EQ(left.size(), 1U) << end.output;
        EXPECT_TRUE(left.front().starts_with(aside)) << left.front();
        EXPECT_NE(end.output.find((run.documents / left.front()).string()), std::string::npos) << end.output;
        expectedBeside = left;
    }
    if (state == "saving, writing slow") {
        // The save cut while its bytes went to the folder leaves its temporary file, which holds
        // part of them, for the sweep of cut saves; the recovery copy holds them all.
        const std::vector<std::string> left = LeftBeside(document);
        ASSERT_EQ(left.size(), 1U) << end.output;
        EXPECT_TRUE(IsSaveTemporaryOf(left.front(), fs::path(c.document).filename().string())) << left.front();
        expectedBeside = left;
    }
    EXPECT_EQ(LeftBeside(document), expectedBeside) << "a save's temporary file was left";
    // A database material is named by its title, never by the page file its path names.
    const bool database = state == "database";
    const std::string name = database ? reinterpret_cast<const char*>(kDbTitle) : c.document;
    const bool told = end.output.find(reinterpret_cast<const char*>(u8"を回復用のコピーとして")) != std::string::npos &&
                      end.output.find(name) != std::string::npos;
    // A kill tells nothing; a home too slow to take a copy at the end keeps the one before, and
    // says so when the end lets it.
    const bool earlierKept = state == "document, home slow";
    EXPECT_EQ(told, c.kept && how != "KILL" && !slowHome && !earlierKept) << end.output;
    if (earlierKept) {
        EXPECT_NE(end.output.find(reinterpret_cast<const char*>(u8"の時点の回復用のコピーが ")), std::string::npos)
            << end.output;
        const std::vector<fs::path> copies = KeptCopies(recovery);
        ASSERT_EQ(copies.size(), 1U) << end.output;
        EXPECT_NE(end.output.find(copies.front().string()), std::string::npos) << end.output;
        EXPECT_EQ(end.output.find(reinterpret_cast<const char*>(u8"残せませんでした。")), std::string::npos)
            << end.output;
    }
    if (database) {
        EXPECT_EQ(end.output.find("a.kxa"), std::string::npos) << end.output;
    }
    const testing::IniValues ini = testing::ReadIni(run.IniFile());
    const bool placeKept = ini.contains("Window Position") && ini.at("Window Position").contains("Left") &&
                           ini.at("Window Position").at("Left") != std::to_string(kNoPlace);
    EXPECT_EQ(placeKept, c.placeKept) << testing::FileContents(run.IniFile());
    // A killed program leaves its temporary folder, which the next start removes.
    if (how != "KILL") {
        EXPECT_TRUE(fs::is_empty(run.temp)) << "the program's temporary folder was left";
    }
    ASSERT_EQ(KeptCopies(recovery).size(), c.kept ? 1U : 0U) << end.output;
    if (!c.kept) return;

    // The next start offers the copy; 開く gives the changed material under the author's file,
    // and 上書き保存 writes it there and removes the copy.
    std::size_t itemsBefore = 0, itemsAfter = 0;
    std::ifstream(items) >> itemsBefore >> itemsAfter;
    ASSERT_NE(itemsBefore, itemsAfter);
    testing::MessageRecorder recorder;
    recorder.answer = wxID_YES;
    std::size_t opened = 0;
    bool modified = false;
    std::string path;
    std::string title;
    std::string materialName;
    run.Start({}, [&](ObservedApp& app) {
        CKXAuthorDoc& doc = *app.GetDocument();
        opened = doc.m_items.size();
        modified = doc.IsModified();
        path = doc.GetPathName();
        title = ToUtf8(doc.GetTitle());
        if (!doc.m_items.empty()) materialName = ToUtf8(doc.m_items.front().Name.str());
        if (database) {
            recorder.answer = wxID_NO;  // given up at the close: the copy goes with it
            return;
        }
        testing::RunCommand(*app.GetMainFrame(), ID_FILE_SAVE);
    });
    ASSERT_EQ(recorder.messages.size(), 1U) << ToUtf8(recorder.messages.back());
    const std::string offer = ToUtf8(recorder.messages.front());
    EXPECT_NE(offer.find(reinterpret_cast<const char*>(u8"回復用のコピー")), std::string::npos) << offer;
    EXPECT_NE(offer.find(name), std::string::npos) << offer;
    EXPECT_EQ(opened, itemsAfter);
    EXPECT_TRUE(modified);
    if (database) {
        // It opens as a new material under the material's own name, which a save proposes for
        // the new file it asks for, as the question says.
        EXPECT_EQ(path, "");
        EXPECT_FALSE(materialName.empty());
        EXPECT_EQ(title, materialName);
        EXPECT_NE(offer.find(reinterpret_cast<const char*>(u8"新しいファイルに保存")), std::string::npos) << offer;
        EXPECT_EQ(offer.find(reinterpret_cast<const char*>(u8"元のファイルに保存")), std::string::npos) << offer;
        EXPECT_EQ(testing::FileContents(document), before);
        EXPECT_TRUE(KeptCopies(recovery).empty()) << "the copy stayed after it was given up";
        return;
    }
    EXPECT_EQ(path, PathText(document));
    EXPECT_NE(testing::FileContents(document), before) << "上書き保存 did not write the author's file";
    EXPECT_TRUE(KeptCopies(recovery).empty()) << "the copy stayed after it was saved";
    EXPECT_EQ(LeftBeside(document), expectedBeside);
    if (how == "KILL") {
        EXPECT_TRUE(fs::is_empty(run.temp)) << "the killed program's temporary folder was left";
    }
}

/// A home that refuses the recovery copy (its folder's place taken by a file): the author is told
/// once while the program runs, in the main window's notice bar, that the changes are not kept,
/// and why; the end, asked for by the
/// session, says so on the error output and ends without waiting for its bound.
TEST(ProgramEnd, WhereTheHomeRefusesTheCopyTheAuthorIsToldOnceAndTheEndDoesNotWait) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "a.kxa";
    testing::WriteDocumentWithItems(document, 3);
    const std::string before = testing::FileContents(document);
    const fs::path recovery = run.root.Path() / "data" / "KXAuthor" / "Recovery";
    fs::create_directories(recovery.parent_path());
    std::ofstream(recovery) << "a file where the copies' folder would be";
    const fs::path told = run.root.Path() / "told";
    const SignalledEnd signalled = EndBySignal(run, document, "document, home refuses", run.root.Path() / "items", "TERM",
                                               {{"KX_END_TOLD", told.string()}});
    ASSERT_TRUE(signalled.ready) << signalled.end.output;
    ASSERT_TRUE(signalled.end.ended) << signalled.end.output;
    EXPECT_EQ(signalled.end.exitCode, 0) << signalled.end.output;
    const std::string messages = testing::FileContents(told);
    std::size_t count = 0;
    for (std::size_t at = messages.find("(told)"); at != std::string::npos; at = messages.find("(told)", at + 1)) ++count;
    EXPECT_EQ(count, 1U) << messages;
    EXPECT_NE(messages.find(reinterpret_cast<const char*>(u8"回復用のコピーを残せません")), std::string::npos) << messages;
    EXPECT_NE(messages.find(reinterpret_cast<const char*>(u8"保存先のフォルダがありません。")), std::string::npos)
        << messages;
    const std::string& output = signalled.end.output;
    EXPECT_NE(output.find(reinterpret_cast<const char*>(u8"回復用のコピーも残せませんでした")), std::string::npos) << output;
    EXPECT_EQ(output.find(reinterpret_cast<const char*>(u8"時間内に終わらなかった")), std::string::npos) << output;
    EXPECT_EQ(testing::FileContents(document), before);
}

/// The home filled up while the program ran (another program's files, a quota reached): the end
/// asked for by the session says on the error output what it could not keep (the window's place,
/// a changed material) and ends at once, changed material or not; it never waits for a window
/// that nobody answers at a log-out.
void EndWhereTheHomeFilledUp(const std::string& state) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "a.kxa";
    testing::WriteDocumentWithItems(document, 3);
    const std::string before = testing::FileContents(document);
    const SignalledEnd signalled = EndBySignal(run, document, state, run.root.Path() / "items");
    ASSERT_TRUE(signalled.ready) << signalled.end.output;
    ASSERT_TRUE(signalled.end.ended) << signalled.end.output;
    const std::string& output = signalled.end.output;
    EXPECT_EQ(signalled.end.exitCode, 0) << output;
    EXPECT_EQ(output.find(reinterpret_cast<const char*>(u8"時間内に終わらなかった")), std::string::npos) << output;
    EXPECT_NE(output.find(reinterpret_cast<const char*>(u8"設定を保存できませんでした")), std::string::npos) << output;
    EXPECT_EQ(output.find(reinterpret_cast<const char*>(u8"回復用のコピーも残せませんでした")) != std::string::npos,
              state == "home full")
        << output;
    EXPECT_EQ(testing::FileContents(document), before);
}

TEST(ProgramEnd, WhereTheHomeFilledUpTheEndOfAChangedMaterialSaysWhatItCouldNotKeepAndDoesNotWait) {
    EndWhereTheHomeFilledUp("home full");
}

TEST(ProgramEnd, WhereTheHomeFilledUpTheEndOfAMaterialNotChangedDoesNotWait) {
    EndWhereTheHomeFilledUp("home full, unchanged");
}

/// A change given up for 新規作成ウィザード's material (いいえ at the question of its save) is
/// never offered after a kill, even when the keeper had kept it: the wizard's material, changed
/// from the start, is what the next start offers, as a new material, and the author's file stays
/// as it was.
TEST(ProgramEnd, AChangeGivenUpForTheWizardsMaterialIsNotOfferedAfterAKillButTheWizardsMaterialIs) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "g5.kxa";
    testing::WriteDocumentWithItems(document, 3);
    const std::string before = testing::FileContents(document);
    const fs::path items = run.root.Path() / "items";
    const SignalledEnd signalled = EndBySignal(run, document, "given up for the wizard's", items, "KILL");
    ASSERT_TRUE(signalled.ready) << signalled.end.output;
    ASSERT_TRUE(signalled.end.ended) << signalled.end.output;
    EXPECT_EQ(testing::FileContents(document), before);
    const fs::path recovery = run.root.Path() / "data" / "KXAuthor" / "Recovery";
    ASSERT_EQ(KeptCopies(recovery).size(), 1U) << signalled.end.output;
    std::size_t changedItems = 0, wizardItems = 0;
    std::ifstream(items) >> changedItems >> wizardItems;

    testing::MessageRecorder recorder;
    recorder.answer = wxID_YES;
    std::size_t opened = 0;
    std::string path;
    run.Start({}, [&](ObservedApp& app) {
        opened = app.GetDocument()->m_items.size();
        path = app.GetDocument()->GetPathName();
        recorder.answer = wxID_NO;  // given up at the close
    });
    ASSERT_FALSE(recorder.messages.empty());
    const std::string offer = ToUtf8(recorder.messages.front());
    EXPECT_EQ(offer.find("g5.kxa"), std::string::npos) << offer;
    EXPECT_EQ(path, "");
    EXPECT_EQ(opened, wizardItems);
    EXPECT_NE(opened, changedItems);
    EXPECT_EQ(testing::FileContents(document), before);
}

/// A change given up for another file (いいえ at the question of 開く), which the keeper was still
/// writing over a slow home, and a change of that file, whose copy is under way when the program is
/// killed: the next start never offers the given-up material under the other file's name (開く and
/// 上書き保存 would write it over that file, asking nothing, its digest being that file's), nor
/// at all.
TEST(ProgramEnd, AChangeGivenUpForAnotherFileIsNeverOfferedAsThatFilesNorSavedOverIt) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "a.kxa";
    const fs::path other = run.documents / "b.kxa";
    testing::WriteDocumentWithItems(document, 3);
    testing::WriteDocumentWithItems(other, 7);
    const std::string before = testing::FileContents(document);
    const std::string otherBefore = testing::FileContents(other);
    const fs::path items = run.root.Path() / "items";
    const SignalledEnd signalled =
        EndBySignal(run, document, "given up for another file", items, "KILL", {{"KX_END_OTHER", other.string()}});
    ASSERT_TRUE(signalled.ready) << signalled.end.output;
    ASSERT_TRUE(signalled.end.ended) << signalled.end.output;
    EXPECT_EQ(testing::FileContents(document), before);
    EXPECT_EQ(testing::FileContents(other), otherBefore);
    std::size_t otherItems = 0, otherChanged = 0;
    std::ifstream(items) >> otherItems >> otherChanged;
    ASSERT_NE(otherItems, otherChanged);

    // Every copy offered is opened and saved where it belongs.
    testing::MessageRecorder recorder;
    recorder.answer = wxID_YES;
    std::string path;
    std::size_t opened = 0;
    run.Start({}, [&](ObservedApp& app) {
        path = app.GetDocument()->GetPathName();
        opened = app.GetDocument()->m_items.size();
        if (!path.empty()) testing::RunCommand(*app.GetMainFrame(), ID_FILE_SAVE);
        recorder.answer = wxID_NO;
    });
    for (const std::string& message : recorder.messages) {
        EXPECT_EQ(ToUtf8(message).find("a.kxa"), std::string::npos) << "the change given up was offered";
    }
    EXPECT_EQ(testing::FileContents(document), before);
    if (path == PathText(other)) {
        EXPECT_EQ(opened, otherChanged) << "b.kxa was offered with another material";
    } else {
        EXPECT_EQ(testing::FileContents(other), otherBefore);
    }
}

/// Answers the start's recovery question with 開く, shows the first question holding returnOn
/// (UTF-8) for real, pressing Return on it (a box that never takes the keys closed with its
/// button closeWith), and answers any after it with No (the close's question about the change:
/// given up); notes every question (UTF-8).
class OpenTheCopyReturnOn : public wxModalDialogHook {
public:
    explicit OpenTheCopyReturnOn(std::string returnOn,
                                 std::string closeWith = reinterpret_cast<const char*>(u8"いいえ(N)"))
        : returnOn_(std::move(returnOn)), closeWith_(std::move(closeWith)) {
        Register();
    }
    ~OpenTheCopyReturnOn() override { Unregister(); }
    std::vector<std::string> messages;
    bool returnPressed = false;
    /// The label of the button that had the keys, as the toolkit holds it.
    std::string returnButton;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        messages.push_back(box != nullptr ? box->GetMessage().utf8_string() : "(dialog)");
        if (shown_) return wxID_NO;
        if (box == nullptr || messages.back().find(returnOn_) == std::string::npos) return wxID_YES;
        shown_ = true;
        box->CallAfter([this, box] {
            returnPressed = testing::PressOnMessageBox(*box, testing::KEY_RETURN, returnButton, closeWith_);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    std::string returnOn_;
    std::string closeWith_;
    bool shown_ = false;
};

/// The copy of a parts file whose export into another account's file in place was cut off by a
/// kill (the parts file left with the start of its new contents): the next start offers it as
/// that parts file's, in words of its own, never as a material, and Return (書き戻す, where the
/// keys are) writes it into the parts file and removes the copy. Nothing is opened.
TEST(ProgramEnd, APartsFilesCopyIsOfferedAsSuchAndReturnWritesItBack) {
    const testing::ScopedWindowManager desktop;
    ASSERT_TRUE(desktop.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "a.kxa";
    testing::WriteDocumentWithItems(document, 3);
    const fs::path parts = run.documents / "unit.kxb";
    {
        // The parts as the export writes them: the material's first unit.
        MemoryProfile profile;
        RecordingDocumentHost host;
        CKXAuthorApp app(profile, host);
        CKXAuthorDoc doc(app);
        ASSERT_TRUE(ReadDocumentFile(doc, PathText(document)).Ok());
        ItemNodeList list;
        ASSERT_GT(doc.CopySubtree(ItemPosition(doc.m_items, std::next(doc.m_items.begin())), list, false), 0);
        ASSERT_TRUE(WritePartsFile(doc, list, PathText(parts)).Ok());
    }
    const std::string exported = testing::FileContents(parts);
    ASSERT_FALSE(exported.empty());
    ASSERT_TRUE(WriteRecoveryCopy(exported, {PathText(parts), "unit.kxb", PathText(parts), {}, RecoveryKind::PartsFile}));
    fs::resize_file(parts, 30);

    OpenTheCopyReturnOn answers(reinterpret_cast<const char*>(u8"部品ファイルの書き出し"),
                                reinterpret_cast<const char*>(u8"後で(L)"));
    bool modified = true;
    run.Start({}, [&](ObservedApp& app) { modified = app.GetDocument()->IsModified(); });
    ASSERT_EQ(answers.messages.size(), 1U) << (answers.messages.empty() ? "(no question)" : answers.messages.back());
    EXPECT_NE(answers.messages[0].find(ToUtf8(PathText(parts))), std::string::npos) << answers.messages[0];
    EXPECT_TRUE(answers.returnPressed);
    EXPECT_EQ(answers.returnButton, reinterpret_cast<const char*>(u8"書き戻す(_R)"));
    EXPECT_TRUE(testing::FileContents(parts) == exported) << "the parts were not written back";
    EXPECT_TRUE(RecoveryCopies(run).empty()) << "the copy stayed";
    EXPECT_FALSE(modified) << "the parts were opened as a material";
}

/// The author's file saved by another program after the copy was kept: 開く and 上書き保存 ask
/// before the copy's material replaces it, and Return keeps the other program's file (and the
/// copy, and the change).
TEST(ProgramEnd, ACopySavedOverAFileSavedSinceAsksAndReturnKeepsTheFile) {
    const testing::ScopedWindowManager desktop;
    ASSERT_TRUE(desktop.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "a.kxa";
    testing::WriteDocumentWithItems(document, 3);
    const SignalledEnd signalled = EndBySignal(run, document, "document", run.root.Path() / "items");
    ASSERT_TRUE(signalled.ready && signalled.end.ended) << signalled.end.output;
    ASSERT_EQ(RecoveryCopies(run).size(), 1U) << signalled.end.output;
    // Another program's save of the author's file, or another computer's on a network home.
    testing::WriteDocumentWithItems(document, 5);
    const std::string later = testing::FileContents(document);

    OpenTheCopyReturnOn answers(reinterpret_cast<const char*>(u8"ほかのプログラムで保存されています"));
    bool modified = false;
    std::size_t copiesAfterSave = 0;
    std::string afterSave;
    run.Start({}, [&](ObservedApp& app) {
        testing::RunCommand(*app.GetMainFrame(), ID_FILE_SAVE);
        modified = app.GetDocument()->IsModified();
        copiesAfterSave = RecoveryCopies(run).size();
        afterSave = testing::FileContents(document);
    });
    ASSERT_GE(answers.messages.size(), 2U) << answers.messages.back();
    EXPECT_NE(answers.messages[0].find(reinterpret_cast<const char*>(u8"回復用のコピー")), std::string::npos);
    EXPECT_NE(answers.messages[1].find(ToUtf8(PathText(document))), std::string::npos) << answers.messages[1];
    EXPECT_TRUE(answers.returnPressed);
    EXPECT_EQ(answers.returnButton, reinterpret_cast<const char*>(u8"いいえ(_N)"));
    EXPECT_EQ(afterSave, later) << "the other program's save was replaced";
    EXPECT_TRUE(modified) << "the change was taken for saved";
    // The copy opened, or the one kept in its place before the save began (the old one goes
    // once the new one is written).
    EXPECT_GE(copiesAfterSave, 1U) << "the copy went without being saved";
    EXPECT_EQ(testing::FileContents(document), later);
    EXPECT_EQ(LeftBeside(document), std::vector<std::string>());
}

/// An end that comes while 上書き保存 waits for its flush, which ends within the end's bound (a
/// log-out's SIGTERM, or the display's end): the material is saved, and no recovery copy of it
/// stays to be offered as a change not saved.
void EndDuringASaveThatEndsInTime(const std::string& how) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "a.kxa";
    testing::WriteDocumentWithItems(document, 3);
    const std::string before = testing::FileContents(document);
    const fs::path writes = run.root.Path() / "writes";
    const SignalledEnd signalled = EndBySignal(run, document, "saving, ends in time", run.root.Path() / "items", how,
                                               {{"KX_SLOW_FLUSH_SECONDS", "1"}, {"KX_END_WRITES", writes.string()}});
    ASSERT_TRUE(signalled.ready) << signalled.end.output;
    ASSERT_TRUE(signalled.end.ended) << signalled.end.output;
    EXPECT_EQ(signalled.end.exitCode, how == "display" ? 1 : 0) << signalled.end.output;
    EXPECT_NE(testing::FileContents(document), before) << "the save did not end";
    // The save wrote the material once: no copy of it was written for the save.
    unsigned long writesBefore = 0, writesAfter = 0;
    ASSERT_TRUE(std::ifstream(writes) >> writesBefore >> writesAfter) << signalled.end.output;
    EXPECT_EQ(writesAfter, writesBefore) << "a recovery copy of the material was written for its save";
    EXPECT_EQ(LeftBeside(document), std::vector<std::string>());
    const fs::path recovery = run.root.Path() / "data" / "KXAuthor" / "Recovery";
    EXPECT_TRUE(KeptCopies(recovery).empty()) << "a copy of the saved material stayed\n" << signalled.end.output;
    testing::MessageRecorder recorder;
    run.Start({}, [](ObservedApp&) {});
    EXPECT_TRUE(recorder.messages.empty()) << ToUtf8(recorder.messages.front());
}

TEST(ProgramEnd, AnEndDuringASaveThatEndsInTimeLeavesTheMaterialSavedAndNoCopy) { EndDuringASaveThatEndsInTime("TERM"); }

TEST(ProgramEnd, TheDisplaysEndDuringASaveThatEndsInTimeLeavesTheMaterialSavedAndNoCopy) {
    EndDuringASaveThatEndsInTime("display");
}

TEST(ProgramEnd, TwoProgramsEndingAtOnceKeepACopyEachAndTheNextStartOffersBoth) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "a.kxa";
    testing::WriteDocumentWithItems(document, 3);
    const std::string before = testing::FileContents(document);
    std::vector<pid_t> children;
    std::vector<fs::path> readies, outputs;
    for (int i = 0; i < 2; ++i) {
        const std::string n = std::to_string(i);
        readies.push_back(run.root.Path() / ("ready" + n));
        outputs.push_back(run.root.Path() / ("output" + n + ".txt"));
        children.push_back(testing::StartCaseInNewProcess(
            "ProgramEndCase.DISABLED_RunsUntilAskedToEnd",
            {{"KX_END_STATE", "document"},
             {"KX_END_READY", readies.back().string()},
             {"KX_END_ITEMS", (run.root.Path() / ("items" + n)).string()},
             {"KX_END_PROGRAM", run.program.string()},
             {"KX_END_DOCUMENT", document.string()}},
            outputs.back()));
        ASSERT_GT(children.back(), 0);
    }
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(120);
         !(fs::exists(readies[0]) && fs::exists(readies[1])) && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    const bool ready = fs::exists(readies[0]) && fs::exists(readies[1]);
    // At once, as a log-out ends every program of the session.
    for (const pid_t child : children) {
        if (ready) ::kill(child, SIGTERM);
    }
    for (int i = 0; i < 2; ++i) {
        const testing::CaseRun end = testing::WaitForCase(children[i], std::chrono::seconds(30), outputs[i]);
        ASSERT_TRUE(ready) << end.output;
        ASSERT_TRUE(end.ended) << end.output;
        EXPECT_EQ(end.exitCode, 0) << end.output;
    }
    EXPECT_EQ(testing::FileContents(document), before);
    ASSERT_EQ(RecoveryCopies(run).size(), 2U) << "one program's copy took the other's place";

    // The next start asks about both: the first given up, the second kept for later.
    Answers answers({wxID_NO, wxID_CANCEL});
    bool modified = true;
    run.Start({}, [&](ObservedApp& app) { modified = app.GetDocument()->IsModified(); });
    ASSERT_EQ(answers.messages.size(), 2U);
    EXPECT_NE(answers.messages[0].find(reinterpret_cast<const char*>(u8"2 個のうち 1 個目")), std::string::npos)
        << answers.messages[0];
    EXPECT_NE(answers.messages[1].find(reinterpret_cast<const char*>(u8"2 個のうち 2 個目")), std::string::npos)
        << answers.messages[1];
    // 開く on the first would leave the second for the next start: the first question says so.
    const char* waits = reinterpret_cast<const char*>(u8"残りのコピーについては、次に起動したときにたずねます");
    EXPECT_NE(answers.messages[0].find(waits), std::string::npos) << answers.messages[0];
    EXPECT_EQ(answers.messages[1].find(waits), std::string::npos) << answers.messages[1];
    EXPECT_FALSE(modified) << "a copy was opened";
    EXPECT_EQ(RecoveryCopies(run).size(), 1U);
}

TEST(ProgramEnd, AtTheMainWindowAChangedMaterialIsKeptAsARecoveryCopy) { EndsWhenAsked({"document", 0, true, true}); }

TEST(ProgramEnd, WithADialogOpenTheProgramEndsKeepingItsSettingsAndTheMaterial) {
    EndsWhenAsked({"dialog", 0, true, true});
}

TEST(ProgramEnd, DuringACommandsWaitTheProgramEndsKeepingItsSettingsAndTheMaterial) {
    EndsWhenAsked({"wait", 0, true, true});
}

TEST(ProgramEnd, DuringASaveWhoseFlushIsSlowTheSavesBytesBecomeTheRecoveryCopy) {
    EndsWhenAsked({"saving", 1, true, false});
}

TEST(ProgramEnd, DuringASaveWhoseFolderTakesItsBytesSlowlyTheSavesBytesBecomeTheRecoveryCopy) {
    EndsWhenAsked({"saving, writing slow", 1, true, false});
}

// The check before the save reads the author's file, which gives its bytes slowly: the material
// was held before the folder was touched, and becomes the copy.
TEST(ProgramEnd, DuringTheCheckBeforeASaveWhoseFolderIsSlowTheMaterialBecomesTheRecoveryCopy) {
    EndsWhenAsked({"saving, reading slow", 1, true, false});
}

// The display goes while 上書き保存 waits for a slow flush, which holds the user-interface thread:
// the program ends within its bound all the same, keeping the save's bytes.
TEST(ProgramEnd, TheDisplaysEndDuringASaveWhoseFlushIsSlowKeepsTheSavesBytesWithinItsBound) {
    EndsWhenAsked({.state = "saving", .exitCode = 1, .kept = true, .placeKept = false, .how = "display"});
}

TEST(ProgramEnd, DuringASaveAtTheQuestionOfANewMaterialTheChangeSinceTheLastCopyIsKept) {
    EndsWhenAsked({"saving at the question", 1, true, false});
}

TEST(ProgramEnd, WhereTheHomeIsSlowTheEndTellsOfTheCopyKeptBeforeAndItIsOffered) {
    EndsWhenAsked({"document, home slow", 0, true, true});
}

TEST(ProgramEnd, ADatabaseMaterialIsNamedByItsTitleAndKeptAsANewMaterial) {
    EndsWhenAsked({"database", 0, true, true});
}

TEST(ProgramEnd, AStepThatHangsIsEndedAfterTheBoundWithItsTemporaryFolder) {
    EndsWhenAsked({"stuck", 1, false, false});
}

// Most ends tell the program nothing in time, or nothing at all: each keeps the changed material.
// (One program start per case: a case's process serves one run folder.)
TEST(ProgramEnd, SIGHUPKeepsTheChangedMaterial) {
    EndsWhenAsked({.state = "document", .exitCode = 0, .kept = true, .placeKept = true, .how = "HUP"});
}

TEST(ProgramEnd, SIGHUPAtOnceAfterSIGTERMKeepsTheChangedMaterial) {
    EndsWhenAsked({.state = "document", .exitCode = 0, .kept = true, .placeKept = true, .how = "TERM+HUP"});
}

TEST(ProgramEnd, TheDisplayGoingAwayKeepsTheChangedMaterial) {
    EndsWhenAsked({.state = "document", .exitCode = 1, .kept = true, .placeKept = false, .how = "display"});
}

TEST(ProgramEnd, AKilledProgramLeavesTheCopyKeptWhileTheMaterialWasChanged) {
    EndsWhenAsked({.state = "document", .exitCode = -1, .kept = true, .placeKept = false, .how = "KILL"});
}

TEST(ProgramEnd, ASaveAsDatabaseMaterialKeepsTheMaterialBeforeItBegins) {
    EndsWhenAsked({.state = "database save asks", .exitCode = -1, .kept = true, .placeKept = false, .how = "KILL"});
}

TEST(ProgramEnd, AMaterialWhoseFileNameBeginsWithADotIsOffered) {
    EndsWhenAsked({.state = "document", .exitCode = 0, .kept = true, .placeKept = true, .document = ".g12.kxa"});
}

TEST(ProgramEnd, AMaterialWhoseFileNameIsOneOfTheCopysOwnIsOffered) {
    EndsWhenAsked({.state = "document", .exitCode = 0, .kept = true, .placeKept = true, .document = "origin"});
}

TEST(ProgramEnd, WhereTheHomeIsAsSlowTheCopyKeptBeforeIsOfferedAndTheSavesBytesAreNamed) {
    EndsWhenAsked({"saving, home slow too", 1, true, false});
}

}  // namespace
}  // namespace kx
