// Saves into a team's shared folder by the program itself, run as an ordinary account of the
// team (the author, kxa1) on the test display, while a colleague (kxa2) acts on the folder from
// another process: a name of the author's material turned into a link to the author's private
// file while the material is open, a read-only material whose save the session's end cuts off,
// a colleague's material another program keeps locked while the author saves it, and a
// colleague's picture with the usual rights that the author's batch republishes. Root passes
// every permission check, so the program runs as the account: the case's process is started
// afresh as that account (its groups, a home and temporary folder of its own, a session bus of
// its own), each case in a process of its own.
#include <gtest/gtest.h>

#include <wx/msgdlg.h>
#include <wx/modalhook.h>
#include <wx/weakref.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "checks/report_line.h"
#include "docfile/document_file.h"
#include "document/doc_messages.h"
#include "document/team_accounts_test_support.h"
#include "gui/fake_input_test_support.h"
#include "gui/gtk_calls.h"
#include "gui/gui_test_support.h"
#include "path/file_lock_test_support.h"
#include "path/path_codec.h"
#include "publish/batch_save_texts.h"
#include "shell/batch_save_gui_test_support.h"
#include "shell/command_ids.h"
#include "shell/figure_pages_gui_test_support.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/progress_dlg.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"
#include "text/cp932.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ObservedApp;
using testing::Team;
using testing::TeamAccount;
using testing::TeamFolder;
using testing::WaitUntil;

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

/// Between the messages the author saw, as the case writes them down.
constexpr const char* kSeenSeparator = "\n(seen)\n";

/// The messages of a file the case wrote (UTF-8).
std::vector<std::string> SeenIn(const fs::path& file) {
    const std::string text = Bytes(file);
    std::vector<std::string> seen;
    const std::string separator = kSeenSeparator;
    for (std::size_t from = 0, at = 0; (at = text.find(separator, from)) != std::string::npos; from = at + separator.size()) {
        seen.push_back(text.substr(from, at - from));
    }
    return seen;
}

/// The messages seen, one after another, for a failure's report.
std::string Joined(const std::vector<std::string>& seen) {
    std::string text;
    for (const std::string& message : seen) text += message + "\n----\n";
    return text;
}

/// The author answers each message box with keys, once it is up with them: the first question
/// with Alt+Y (はい) where yesFirst says so, every other box with Return. Each message is written
/// down before it is answered (an end may come meanwhile), with the label of the button that had
/// the keys as it came.
class KeyedAnswers : public wxModalDialogHook {
public:
    KeyedAnswers(bool yesFirst, fs::path seen) : yesFirst_(yesFirst), seen_(std::move(seen)) { Register(); }
    ~KeyedAnswers() override { Unregister(); }
    int shown = 0;
    int closed = 0;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box == nullptr) return wxID_CANCEL;
        const bool question = (box->GetMessageDialogStyle() & wxYES_NO) != 0;
        const bool yes = yesFirst_ && question && !questionSeen_;
        questionSeen_ = questionSeen_ || question;
        ++shown;
        const std::string message = box->GetMessage().utf8_string();
        box->CallAfter([this, box = wxWeakRef<wxDialog>(box), message, yes] {
            void* widget = nullptr;
            WaitUntil([&] {
                return !box || (gtk_window_is_active(GTK_WINDOW(box->GetHandle())) &&
                                (widget = ToolkitFocusWidget(box->GetHandle())) != nullptr);
            });
            std::string focused = "(none)";
            if (box && widget != nullptr && ToolkitTypeName(widget) == "GtkButton") {
                const char* label = gtk_button_get_label(GTK_BUTTON(widget));
                focused = label != nullptr ? label : "";
            }
            std::ofstream(seen_, std::ios::app) << message << "\n(keys on) " << focused << kSeenSeparator;
            if (!box) return;
            const bool pressed = widget != nullptr && (yes ? testing::FakeKeys({'y'}, true)
                                                           : testing::FakeKeys({testing::KEY_RETURN}));
            // A box that never took the keys is closed, so that the case ends; it says so.
            if (!pressed || !WaitUntil([&] { return !box || !box->IsShown(); }, std::chrono::seconds(10))) {
                std::ofstream(seen_, std::ios::app) << "(the keys did not answer it)" << kSeenSeparator;
                if (box) testing::AnswerOk(*box);
            }
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override { ++closed; }

private:
    bool yesFirst_;
    bool questionSeen_ = false;
    fs::path seen_;
};

/// The title of the window a write in place waits for the file's lock in.
const wxString& LockWaitTitle() {
    static const wxString title = WxLiteral(u8"ほかのプログラムがファイルを使い終わるのを待っています...");
    return title;
}

/// The author clicks キャンセル in the window a write in place waits in for the file's lock, as a
/// person at the screen does: a real click at the button once the window stands painted (the
/// first paint of the window or of a window in it). The click is written down where it was made.
struct CancelOfTheLockWait : wxEventFilter {
    explicit CancelOfTheLockWait(fs::path seen) : seen_(std::move(seen)) { wxEvtHandler::AddFilter(this); }
    ~CancelOfTheLockWait() override { wxEvtHandler::RemoveFilter(this); }
    CancelOfTheLockWait(const CancelOfTheLockWait&) = delete;
    CancelOfTheLockWait& operator=(const CancelOfTheLockWait&) = delete;

    int FilterEvent(wxEvent& event) override {
        if (clicked || event.GetEventType() != wxEVT_PAINT) return Event_Skip;
        auto* window = dynamic_cast<wxWindow*>(event.GetEventObject());
        auto* wait = window != nullptr ? dynamic_cast<CProgressDlg*>(wxGetTopLevelParent(window)) : nullptr;
        if (wait == nullptr || wait->GetTitle() != LockWaitTitle()) return Event_Skip;
        wxWindow* cancel = wait->FindWindow(wxID_CANCEL);
        if (cancel == nullptr || !cancel->IsShownOnScreen()) return Event_Skip;
        const wxRect rect = cancel->GetScreenRect();
        clicked = testing::FakeClickAt({rect.x + rect.width / 2, rect.y + rect.height / 2});
        std::ofstream(seen_, std::ios::app) << (clicked ? "(clicked)" : "(the click could not be made)") << kSeenSeparator;
        return Event_Skip;
    }
    bool clicked = false;

private:
    fs::path seen_;
};

/// The program as the author runs it, as the account the test started it as: $KX_TEAM_STATE
/// "link" (the material $KX_TEAM_DOCUMENT open and changed, $KX_TEAM_READY written, then, once
/// $KX_TEAM_GO is there, Ctrl+S, the first question answered as $KX_TEAM_ANSWER says: "yes" Alt+Y,
/// else Return), "locked" (the same, キャンセル clicked in the lock's wait window), "read-only" (the same without waiting, the slow flush making it ready) or
/// "pictures" (the kept batch setting of the material $KX_TEAM_SOURCE into the page
/// $KX_TEAM_OUTPUT). The messages the author saw go to $KX_TEAM_SEEN.
TEST(TeamSaveAuthor, DISABLED_RunsTheProgram) {
    std::ofstream(Variable("KX_TEAM_PID")) << ::getpid();
    const std::string state = Variable("KX_TEAM_STATE");
    const fs::path seen = Variable("KX_TEAM_SEEN");
    bool frameAfterInit = false;
    if (state == "pictures") {
        testing::BatchAuthor author;
        author.chooseSetting = testing::RunTheKeptSetting;
        testing::RunProgram(Variable("KX_TEAM_PROGRAM"), {"/nologo"}, [&](ObservedApp& app) {
            testing::BatchSaveAKeptSetting(app, {Variable("KX_TEAM_SOURCE")}, {Variable("KX_TEAM_OUTPUT")}, 20, [] {});
        }, frameAfterInit);
        for (const std::string& message : author.messages) std::ofstream(seen, std::ios::app) << ToUtf8(message) << kSeenSeparator;
        return;
    }
    KeyedAnswers answers(Variable("KX_TEAM_ANSWER") == "yes", seen);
    testing::RunProgram(Variable("KX_TEAM_PROGRAM"), {"/nologo", Variable("KX_TEAM_DOCUMENT")}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        testing::RunCommand(frame, ID_INSERT_LINE);
        testing::Settle(frame);
        ASSERT_TRUE(app.GetDocument()->IsModified());
        if (state == "link" || state == "locked") {
            std::ofstream(Variable("KX_TEAM_READY")) << "open";
            ASSERT_TRUE(WaitUntil([] { return fs::exists(Variable("KX_TEAM_GO")); }, std::chrono::seconds(120)))
                << "the colleague never acted";
        }
        std::optional<CancelOfTheLockWait> cancel;
        if (state == "locked") cancel.emplace(seen);
        ASSERT_TRUE(testing::PressIn(*frame.GetLeftView(), 'S', wxMOD_CONTROL));
        // Checked here, outside the save: true once the save the key began has returned (the
        // wait window clicked and gone, the main window the author's again).
        const auto waitWindowShown = [] {
            return std::any_of(wxTopLevelWindows.begin(), wxTopLevelWindows.end(), [](wxWindow* window) {
                return dynamic_cast<CProgressDlg*>(window) != nullptr && window->IsShown();
            });
        };
        WaitUntil([&] {
            return (answers.shown > 0 && answers.closed == answers.shown) || !app.GetDocument()->IsModified() ||
                   (cancel && cancel->clicked && !waitWindowShown() && frame.IsEnabled());
        }, std::chrono::seconds(60));
        cancel.reset();
        std::ofstream(seen, std::ios::app) << (app.GetDocument()->IsModified() ? "(modified)" : "(saved)") << kSeenSeparator;
        // Given up at the close: the change is the test's, not the author's.
        app.GetDocument()->SetModifiedFlag(false);
    }, frameAfterInit);
}

/// The private home of an account of the team (0700) that the program runs in as that account:
/// the program folder, the settings, data, runtime and temporary folders of its runs, and a copy
/// of the X display's cookie, all the account's. Removed with the object.
class AccountHome {
public:
    explicit AccountHome(const TeamAccount& account) : account_(account) {
        std::string pattern = (fs::path("/tmp") / "kx_team_home_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            ADD_FAILURE() << "no home could be made for " << account.name;
            return;
        }
        path_ = pattern;
        for (const char* sub : {"config", "data", "tmp", "runtime", "docs"}) fs::create_directories(path_ / sub);
        testing::MakeProgramFolder(path_ / "program");
        if (const char* cookie = std::getenv("XAUTHORITY")) {
            fs::copy_file(cookie, path_ / "Xauthority", fs::copy_options::overwrite_existing);
        }
        GiveToAccount();
        EXPECT_EQ(::chmod(path_.c_str(), 0700), 0);
        EXPECT_EQ(::chmod((path_ / "runtime").c_str(), 0700), 0);
    }
    ~AccountHome() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
        fs::remove(Output(), ec);
    }
    AccountHome(const AccountHome&) = delete;
    AccountHome& operator=(const AccountHome&) = delete;

    [[nodiscard]] const fs::path& Path() const { return path_; }
    /// Makes everything in the home the account's, as the account had made it.
    void GiveToAccount() const {
        if (path_.empty()) return;
        for (auto entry = fs::recursive_directory_iterator(path_); entry != fs::recursive_directory_iterator(); ++entry) {
            EXPECT_EQ(::lchown(entry->path().c_str(), account_.uid, account_.gid), 0) << entry->path();
        }
        EXPECT_EQ(::chown(path_.c_str(), account_.uid, account_.gid), 0);
    }
    /// The messages its case saw.
    [[nodiscard]] fs::path Seen() const { return path_ / "seen"; }
    /// Where its case's output goes (beside the home: the test, not the account, writes it).
    [[nodiscard]] fs::path Output() const { return path_.string() + ".output"; }
    /// Where its case writes its process's id.
    [[nodiscard]] fs::path ProcessFile() const { return path_ / "pid"; }

    /// Starts the program's case in state as the account (its groups, with the umask of this
    /// process), in this home, with a session bus of its own, and with env added: its process (a
    /// negative error number when it could not start).
    [[nodiscard]] pid_t Start(const std::string& state, std::vector<std::pair<std::string, std::string>> env) const {
        env.insert(env.end(), {{"KX_TEAM_STATE", state},
                               {"KX_TEAM_PROGRAM", (path_ / "program").string()},
                               {"KX_TEAM_SEEN", Seen().string()},
                               {"KX_TEAM_PID", ProcessFile().string()}});
        std::vector<std::string> launcher = {"setpriv", "--reuid=" + std::to_string(account_.uid),
                                             "--regid=" + std::to_string(account_.gid), "--init-groups", "env"};
        for (const auto& [name, folder] : {std::pair{"HOME", path_}, std::pair{"TMPDIR", path_ / "tmp"},
                                           std::pair{"XDG_CONFIG_HOME", path_ / "config"},
                                           std::pair{"XDG_DATA_HOME", path_ / "data"},
                                           std::pair{"XDG_RUNTIME_DIR", path_ / "runtime"}}) {
            launcher.push_back(std::string(name) + "=" + folder.string());
        }
        if (fs::exists(path_ / "Xauthority")) launcher.push_back("XAUTHORITY=" + (path_ / "Xauthority").string());
        launcher.insert(launcher.end(), {"dbus-run-session", "--"});
        return testing::StartCaseInNewProcess("TeamSaveAuthor.DISABLED_RunsTheProgram", env, Output(), launcher);
    }

private:
    TeamAccount account_;
    fs::path path_;
};

/// Waits at most limit for the file at path, as a case or the program writes it.
bool WaitForFile(const fs::path& path, std::chrono::seconds limit) {
    for (const auto end = std::chrono::steady_clock::now() + limit;
         !fs::exists(path) && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return fs::exists(path);
}

/// A material of three items at path, made as owner made it, with mode.
void WriteMaterialOf(const fs::path& path, const TeamAccount& owner, gid_t group, mode_t mode) {
    testing::WriteDocumentWithItems(path, 3);
    ASSERT_EQ(::chown(path.c_str(), owner.uid, group), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

constexpr const char* kNotes = "the author's own notes\n";

/// How a colleague's link in place of the author's material is met, and answered.
struct LinkCase {
    const char* name;
    mode_t folderMode;
    /// Whose the material is: the author's own, or the colleague's, which the team edits (in a
    /// sticky folder only its owner may put anything in its place).
    bool colleaguesMaterial;
    /// はい (Alt+Y) to the question; else Return, which is いいえ.
    bool yes;
    /// Whether the save puts the material in place of the link (a sticky folder lets no author
    /// replace a colleague's link).
    bool linkReplaced;
};

void PrintTo(const LinkCase& c, std::ostream* out) { *out << c.name; }

/// A colleague turns the name of the material the author has open into a link to a file in the
/// author's private home that the author may write (ln -s <home>/notes.txt .a.lnk && mv -T .a.lnk
/// a.kxa); the author presses Ctrl+S. The file in the home is never written: the author is asked,
/// the question saying that the name is now a link and where it leads, with いいえ the button the
/// keys are on; Return keeps the link and the change, and はい puts the material in place of the
/// link where the folder lets the author.
class TeamSaveLink : public ::testing::TestWithParam<LinkCase> {};

TEST_P(TeamSaveLink, ThePrivateFileALinkLeadsToIsNeverWrittenUnlessTheAuthorIsToldOfTheLink) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const LinkCase& c = GetParam();
    const AccountHome home(team.author);
    const fs::path notes = home.Path() / "notes.txt";
    std::ofstream(notes) << kNotes;
    home.GiveToAccount();
    ASSERT_EQ(::chmod(notes.c_str(), 0600), 0);
    const TeamFolder folder(team, c.folderMode);
    const fs::path material = folder.Path("a.kxa");
    WriteMaterialOf(material, c.colleaguesMaterial ? team.colleague : team.author, team.group, 0664);
    const std::string before = Bytes(material);
    const fs::path ready = home.Path() / "ready", go = home.Path() / "go";
    const pid_t child = home.Start("link", {{"KX_TEAM_DOCUMENT", material.string()},
                                            {"KX_TEAM_READY", ready.string()},
                                            {"KX_TEAM_GO", go.string()},
                                            {"KX_TEAM_ANSWER", c.yes ? "yes" : "no"}});
    ASSERT_GT(child, 0);
    const bool open = WaitForFile(ready, std::chrono::seconds(120));
    if (open) {
        testing::RunAs(team.colleague, [&] {
            const fs::path link = folder.Path(".a.lnk");
            ASSERT_EQ(::symlink(notes.c_str(), link.c_str()), 0);
            ASSERT_EQ(::rename(link.c_str(), material.c_str()), 0);
        });
        std::ofstream(go) << "linked";
    }
    const testing::CaseRun run = testing::WaitForCase(child, std::chrono::seconds(180), home.Output());
    ASSERT_TRUE(open) << run.output;
    ASSERT_TRUE(run.ended) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(Bytes(notes) == kNotes) << "the author's private file was written";
    EXPECT_EQ(ModeOf(notes), 0600u);
    const std::vector<std::string> seen = SeenIn(home.Seen());
    ASSERT_GE(seen.size(), 2U) << Joined(seen) << run.output;
    const std::string question = LinkQuestionUtf8(PathText(material), NAME_NOW_A_LINK_HEAD, notes);
    EXPECT_NE(seen.front().find(question), std::string::npos) << seen.front();
    EXPECT_NE(seen.front().find(ToUtf8(PathText(material))), std::string::npos) << seen.front();
    EXPECT_NE(seen.front().find(reinterpret_cast<const char*>(u8"(keys on) いいえ")), std::string::npos) << seen.front();
    for (const std::string& message : seen) EXPECT_EQ(message.find("(the keys did not answer it)"), std::string::npos);
    if (c.linkReplaced) {
        EXPECT_EQ(seen.size(), 2U) << Joined(seen);
        EXPECT_EQ(seen.back(), "(saved)");
        ASSERT_FALSE(fs::is_symlink(material));
        EXPECT_EQ(folder.Facts("a.kxa").st_uid, team.author.uid);
        const std::string saved = Bytes(material);
        EXPECT_GT(saved.size(), before.size()) << "the material saved lacks the change";
        return;
    }
    // Return keeps the link and the change; はい where the folder lets no author replace the
    // link tells why the save failed.
    EXPECT_EQ(seen.size(), c.yes ? 3U : 2U) << Joined(seen);
    if (c.yes && seen.size() == 3U) {
        EXPECT_NE(seen[1].find(ToUtf8(MSG_FILE_SAVE_FAILED)), std::string::npos) << seen[1];
    }
    EXPECT_EQ(seen.back(), "(modified)");
    ASSERT_TRUE(fs::is_symlink(material));
    EXPECT_EQ(fs::read_symlink(material), notes);
}

INSTANTIATE_TEST_SUITE_P(Folders, TeamSaveLink,
                         ::testing::Values(LinkCase{"SetgidReturn", 02775, false, false, false},
                                           LinkCase{"SetgidYes", 02775, false, true, true},
                                           LinkCase{"StickyReturn", 03775, true, false, false},
                                           LinkCase{"StickyYes", 03775, true, true, false}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

/// The names in folder with their bytes.
std::map<std::string, std::string> FilesIn(const fs::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename().string()] = Bytes(entry.path());
    return files;
}

/// A colleague renames the team's subfolder that holds the material the author has open and puts
/// a link to a folder in the author's private home in its place (mv sub sub.old && ln -s
/// <home>/private sub), the private folder holding a file of the material's name; the author
/// presses Ctrl+S, ready to say はい to any question. Nothing is asked and nothing is written into
/// the private folder: the save stops, saying that the folder was replaced, and the material stays
/// changed.
TEST(TeamSave, AFolderReplacedByALinkToAPrivateFolderIsNeverWrittenInto) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const AccountHome home(team.author);
    const fs::path mine = home.Path() / "private";
    fs::create_directories(mine);
    std::ofstream(mine / "a.kxa") << "the author's own a.kxa";
    std::ofstream(mine / "notes.txt") << kNotes;
    home.GiveToAccount();
    ASSERT_EQ(::chmod(mine.c_str(), 0700), 0);
    const std::map<std::string, std::string> privateBefore = FilesIn(mine);
    const TeamFolder folder(team, 02775);
    const fs::path sub = folder.Path("sub");
    testing::RunAs(team.colleague, [&] { ASSERT_EQ(::mkdir(sub.c_str(), 02775), 0); });
    const fs::path material = sub / "a.kxa";
    WriteMaterialOf(material, team.author, team.group, 0664);
    const std::string before = Bytes(material);
    const fs::path ready = home.Path() / "ready", go = home.Path() / "go";
    const pid_t child = home.Start("link", {{"KX_TEAM_DOCUMENT", material.string()},
                                            {"KX_TEAM_READY", ready.string()},
                                            {"KX_TEAM_GO", go.string()},
                                            {"KX_TEAM_ANSWER", "yes"}});
    ASSERT_GT(child, 0);
    const bool open = WaitForFile(ready, std::chrono::seconds(120));
    if (open) {
        testing::RunAs(team.colleague, [&] {
            ASSERT_EQ(::rename(sub.c_str(), folder.Path("sub.old").c_str()), 0);
            ASSERT_EQ(::symlink(mine.c_str(), sub.c_str()), 0);
        });
        std::ofstream(go) << "swapped";
    }
    const testing::CaseRun run = testing::WaitForCase(child, std::chrono::seconds(180), home.Output());
    ASSERT_TRUE(open) << run.output;
    ASSERT_TRUE(run.ended) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(FilesIn(mine) == privateBefore) << "the author's private folder was written";
    EXPECT_TRUE(FilesIn(folder.Path("sub.old")) == (std::map<std::string, std::string>{{"a.kxa", before}}));
    const std::string told =
        ToUtf8(FileNamedMessage(PathText(material), MSG_FILE_SAVE_FAILED + "\n\n" + FolderReplacedReason()));
    const std::vector<std::string> seen = SeenIn(home.Seen());
    ASSERT_EQ(seen.size(), 2U) << Joined(seen) << run.output;
    EXPECT_NE(seen.front().find(told), std::string::npos) << seen.front();
    EXPECT_EQ(seen.back(), "(modified)");
}

/// The recovery copies kept in the data folder of home (a copy's folder holds its material once
/// it is whole).
std::vector<fs::path> KeptCopies(const fs::path& home) {
    std::vector<fs::path> copies;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(home / "data" / "KXAuthor" / "Recovery", ec)) {
        if (entry.path().filename().string().starts_with("copy-") && fs::exists(entry.path() / "material.kxa")) {
            copies.push_back(entry.path());
        }
    }
    return copies;
}

/// The author's read-only material (0444) in the team's folder: the author answers はい to the
/// read-only question and the session's end (SIGTERM) comes while the save waits for its flush.
/// The file keeps its bytes and its rights, and the change is kept as a recovery copy.
TEST(TeamSave, AnEndDuringTheSaveOfAReadOnlyMaterialLeavesItReadOnlyAndKeepsTheChange) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const AccountHome home(team.author);
    const TeamFolder folder(team, 02775);
    const fs::path material = folder.Path("a.kxa");
    WriteMaterialOf(material, team.author, team.group, 0444);
    const std::string before = Bytes(material);
    const fs::path ready = home.Path() / "ready";
    const pid_t child = home.Start("read-only", {{"KX_TEAM_DOCUMENT", material.string()},
                                                 {"KX_TEAM_ANSWER", "yes"},
                                                 {"LD_PRELOAD", KX_SLOW_FLUSH_PRELOAD},
                                                 {"KX_SLOW_FLUSH_PATH", folder.Path(".kxnew-").string()},
                                                 {"KX_SLOW_FLUSH_READY", ready.string()}});
    ASSERT_GT(child, 0);
    const bool flushing = WaitForFile(ready, std::chrono::seconds(120));
    // The program's own process, below the account's bus.
    pid_t program = 0;
    if (flushing) {
        std::ifstream(home.ProcessFile()) >> program;
        if (program > 0) ::kill(program, SIGTERM);
    }
    const testing::CaseRun run = testing::WaitForCase(child, std::chrono::seconds(60), home.Output());
    ASSERT_TRUE(flushing) << run.output;
    ASSERT_GT(program, 0) << run.output;
    ASSERT_TRUE(run.ended) << "the program ran on after its end came\n" << run.output;
    const std::vector<std::string> seen = SeenIn(home.Seen());
    ASSERT_EQ(seen.size(), 1U) << Joined(seen) << run.output;
    EXPECT_NE(seen.front().find(reinterpret_cast<const char*>(u8"は読み取り専用のファイルです")), std::string::npos)
        << seen.front();
    EXPECT_NE(seen.front().find(reinterpret_cast<const char*>(u8"(keys on) いいえ")), std::string::npos) << seen.front();
    EXPECT_TRUE(Bytes(material) == before) << "the read-only material was written";
    EXPECT_EQ(ModeOf(material), 0444u) << "the read-only material was made writable";
    EXPECT_EQ(KeptCopies(home.Path()).size(), 1U) << run.output;
    EXPECT_NE(run.output.find(reinterpret_cast<const char*>(u8"を回復用のコピーとして")), std::string::npos) << run.output;
}

/// Another program (the colleague's) keeps the lock of the colleague's material (0664 in the team's
/// folder), which the author's 上書き保存 writes into in place; the save waits in its window, and
/// the author clicks its キャンセル (a real click). The save stops at the click, with nothing said:
/// the file is whole and the colleague's, the material stays changed, and nothing of the save's
/// own is left in the folder.
TEST(TeamSave, ACancelClickedInTheLockWaitStopsTheSaveWithTheFileWhole) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const AccountHome home(team.author);
    const TeamFolder folder(team, 02775);
    const fs::path material = folder.Path("a.kxa");
    WriteMaterialOf(material, team.colleague, team.group, 0664);
    const std::string before = Bytes(material);
    const fs::path ready = home.Path() / "ready", go = home.Path() / "go";
    const pid_t child = home.Start("locked", {{"KX_TEAM_DOCUMENT", material.string()},
                                              {"KX_TEAM_READY", ready.string()},
                                              {"KX_TEAM_GO", go.string()}});
    ASSERT_GT(child, 0);
    const bool open = WaitForFile(ready, std::chrono::seconds(120));
    std::optional<testing::OtherProgramHoldingLock> other;
    if (open) {
        other.emplace(material, testing::OtherProgramHoldingLock::Of::FileItself);
        EXPECT_TRUE(other->Holds());
        std::ofstream(go) << "locked";
    }
    const testing::CaseRun run = testing::WaitForCase(child, std::chrono::seconds(180), home.Output());
    other.reset();
    ASSERT_TRUE(open) << run.output;
    ASSERT_TRUE(run.ended) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> seen = SeenIn(home.Seen());
    // A wait the click did not end runs out, and says that another program is using the file.
    EXPECT_EQ(seen, (std::vector<std::string>{"(clicked)", "(modified)"})) << Joined(seen) << run.output;
    EXPECT_TRUE(Bytes(material) == before) << "the colleague's material was written into";
    EXPECT_EQ(folder.Facts("a.kxa").st_uid, team.colleague.uid);
    EXPECT_EQ(ModeOf(material), 0664u);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Path(""))) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"a.kxa"});
}

/// The batch setting of the material in home (unit.kxa, its picture pic2.gif of red) into the
/// page unit.htm of folder, run by the program as home's account; the messages it showed.
std::vector<std::string> RepublishAs(const AccountHome& home, const TeamFolder& folder, char red) {
    const fs::path picture = home.Path() / "docs" / "pic2.gif";
    const fs::path source = home.Path() / "docs" / "unit.kxa";
    testing::WriteBytes(picture, testing::TinyGif(red));
    testing::WriteQuizWithFigures(source, {picture});
    home.GiveToAccount();
    const testing::CaseRun run = testing::WaitForCase(
        home.Start("pictures", {{"KX_TEAM_SOURCE", PathText(source)}, {"KX_TEAM_OUTPUT", folder.Text() + "unit.htm"}}),
        std::chrono::seconds(180), home.Output());
    EXPECT_TRUE(run.ended) << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const std::vector<std::string> seen = SeenIn(home.Seen());
    EXPECT_FALSE(seen.empty()) << run.output;
    EXPECT_EQ(seen.empty() ? "" : seen.back(), ToUtf8(FormatReportText(BATCH_DONE_MESSAGES[BATCH_MODE_LOCAL], {"1"})))
        << run.output;
    return seen;
}

/// A colleague first published the material into the setgid team folder and let the team write its
/// files (0664); the author's batch republishes it with its picture pic2.gif changed. The author may
/// write the colleague's files: nothing is asked about a read-only file, the page shows the
/// author's picture under its name, and the picture and the page are written into in place,
/// staying the colleague's.
TEST(TeamSave, ABatchRepublishWritesIntoAColleaguesPictureWithoutCallingItReadOnly) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const TeamFolder folder(team, 02775);
    {
        const AccountHome colleague(team.colleague);
        RepublishAs(colleague, folder, '\x11');
    }
    for (const char* name : {"pic2.gif", "unit.htm"}) {
        ASSERT_EQ(folder.Facts(name).st_uid, team.colleague.uid) << name;
        ASSERT_EQ(::chmod(folder.Path(name).c_str(), 0664), 0) << name;
    }
    const AccountHome author(team.author);
    const std::vector<std::string> seen = RepublishAs(author, folder, '\x22');
    for (const std::string& message : seen) {
        EXPECT_EQ(message.find(reinterpret_cast<const char*>(u8"読み取り専用")), std::string::npos) << message;
    }
    EXPECT_EQ(testing::FigureSources(Bytes(folder.Path("unit.htm"))), std::vector<std::string>{"pic2.gif"});
    EXPECT_TRUE(Bytes(folder.Path("pic2.gif")) == testing::TinyGif('\x22')) << "the colleague's picture stayed";
    for (const char* name : {"pic2.gif", "unit.htm"}) {
        EXPECT_EQ(folder.Facts(name).st_uid, team.colleague.uid) << name;
        EXPECT_EQ(ModeOf(folder.Path(name)), 0664u) << name;
    }
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
