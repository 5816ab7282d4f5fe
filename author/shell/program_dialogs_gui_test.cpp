// The program's dialogs as they come on a virtual display with a window manager, read where the
// author sees them (their frames, once the window manager has placed them): a message box's
// buttons read Japanese whatever the desktop's language (the SQLite file question of the DB
// settings, answered with its No), the toolkit's colour and file choosers speak Japanese where the Japanese locale is installed, and
// every dialog opens centred on the main window (the cloze wizard from its menu command), or on
// the screen while there is none (the message at start-up), and so do the windows that show
// without a modal loop of their own (the progress windows of a batch save); a message box with a
// short text is as wide as its title needs beside a title bar's buttons. Each case runs the
// program once, in a process of its own; the dialogs are shown, read on the screen and closed
// with their own buttons.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/colordlg.h>
#include <wx/display.h>
#include <wx/filedlg.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "gui/gtk_calls.h"
#include "path/path_codec.h"
#include "publish/batch_save_texts.h"
#include "questions/cloze_wizard_dlg.h"
#include "shell/batch_save_gui_test_support.h"
#include "shell/command_ids.h"
#include "shell/db_connection_dialog_wx.h"
#include "shell/db_settings_dialogs_wx.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/progress_dlg.h"
#include "shell/report_window_gui_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ObservedApp;
using testing::PlacedFrameOnScreen;
using testing::ProgramRun;
using testing::RunCommand;
using testing::ScopedEnv;
using testing::WaitUntil;

std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

/// A dialog as it stood on the screen, with the texts of its labels.
struct ShownDialog {
    wxRect frame;
    /// The window itself, without the window manager's frame.
    wxRect own;
    std::vector<std::string> labels;
    bool picture = false;
    int titleWidth = 0;  // in bold text, as a title bar sets it
};

/// The centre of rect.
wxPoint Centre(const wxRect& rect) { return {rect.x + rect.width / 2, rect.y + rect.height / 2}; }

/// How far a dialog's centre may stand from where it is asked for. A dialog is placed before the
/// window manager frames it, by the frame it gives the main window; its own frame may differ by a
/// few pixels (a dialog that cannot be resized has no grip along its bottom edge), which no one
/// sees.
constexpr int kFrameSlack = 4;

/// Whether two centres are one within kFrameSlack each way.
bool SameCentre(wxPoint a, wxPoint b) {
    return std::abs(a.x - b.x) <= kFrameSlack && std::abs(a.y - b.y) <= kFrameSlack;
}

std::string Text(const wxPoint& p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

/// Whether dialog stands centred on area, but for an edge of the screen that keeps it from
/// going further (a chooser larger than the room around the main window).
bool CentredAsFarAsTheScreenLets(const wxRect& dialog, const wxRect& area) {
    const wxRect screen = wxDisplay(0u).GetClientArea();
    const auto fits = [](int start, int length, int centre, int screenStart, int screenLength) {
        return std::abs(start + length / 2 - centre) <= kFrameSlack || start == screenStart ||
               start + length == screenStart + screenLength;
    };
    return fits(dialog.x, dialog.width, area.x + area.width / 2, screen.x, screen.width) &&
           fits(dialog.y, dialog.height, area.y + area.height / 2, screen.y, screen.height);
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::string Lines(const std::vector<std::string>& texts) {
    std::string all;
    for (const std::string& text : texts) all += "[" + text + "] ";
    return all;
}

/// Lets the program's modal dialogs come on the screen. The toolkit's own (message boxes,
/// choosers) are read once they stand there and closed with the button the test names; the
/// program's other dialogs go to script while their ShowModal runs, which shows them (wxID_NONE)
/// or answers for them.
class ScreenDialogs : public wxModalDialogHook {
public:
    ScreenDialogs() { Register(); }
    ~ScreenDialogs() override { Unregister(); }

    std::vector<ShownDialog> shown;
    /// The label of the button that closes each of the toolkit's dialogs in turn, as the toolkit
    /// shows it ("いいえ(N)"); where it is not there (another language), No, Cancel or OK does.
    std::vector<std::string> closeWith;
    std::function<int(wxDialog&)> script;

protected:
    int Enter(wxDialog* dialog) override {
        const bool toolkits = dynamic_cast<wxMessageDialog*>(dialog) != nullptr ||
                              dynamic_cast<wxColourDialog*>(dialog) != nullptr ||
                              dynamic_cast<wxFileDialog*>(dialog) != nullptr;
        if (!toolkits) return script ? script(*dialog) : wxID_CANCEL;
        // A file chooser's ShowModal passes here twice on its way to the toolkit.
        if (dialog == m_reading) return wxID_NONE;
        m_reading = dialog;
        dialog->CallAfter([this, dialog] {
            ReadAndClose(*dialog);
            m_reading = nullptr;
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}

private:
    wxDialog* m_reading = nullptr;

    void ReadAndClose(wxDialog& dialog) {
        void* window = dialog.GetHandle();
        ShownDialog seen;
        // Where the author sees it: its frame, once the window manager has placed it.
        seen.frame = PlacedFrameOnScreen(window);
        static_cast<void>(ToolkitWindowOnScreen(window, seen.own.x, seen.own.y, seen.own.width, seen.own.height));
        seen.labels = ToolkitLabelsIn(window);
        seen.picture = ToolkitPictureShownIn(window);
        int line = 0;
        static_cast<void>(ToolkitTitleExtent(window, seen.titleWidth, line));
        shown.push_back(seen);
        const std::string button = closeWith.empty() ? "" : closeWith.front();
        if (!closeWith.empty()) closeWith.erase(closeWith.begin());
        if (ClickToolkitButton(window, button)) return;
        // Not there (in another language): a button that answers No or Cancel, else any.
        for (const char* other : {"No", "Cancel", "OK"}) {
            if (ClickToolkitButton(window, other)) return;
        }
    }
};

/// Whether the Japanese locale is installed on this computer.
bool JapaneseLocaleInstalled() {
    locale_t japanese = newlocale(LC_ALL_MASK, "ja_JP.UTF-8", nullptr);
    if (japanese == nullptr) return false;
    freelocale(japanese);
    return true;
}

/// The SQLite file question of the DB settings, through the settings menu and the connection
/// dialog's OK with a file that is not there; the question is answered with "いいえ(N)".
struct SqliteQuestion {
    ShownDialog box;
    wxRect mainWindow;
    bool accepted = true;
    bool created = true;
};

SqliteQuestion AskToCreateAnSqliteFile() {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path file = run.root.Sub("store") / "materials.db";
    ScreenDialogs dialogs;
    dialogs.closeWith = {U8(u8"いいえ(N)")};
    SqliteQuestion result;
    dialogs.script = [&](wxDialog& dialog) {
        if (auto* settings = dynamic_cast<CDbSettingsDialog*>(&dialog)) {
            testing::Click(*settings->GetDataSourceButton());
            return wxID_CANCEL;
        }
        if (auto* connection = dynamic_cast<CDbConnectionDialog*>(&dialog)) {
            connection->GetFileBox()->SetValue(wxString::FromUTF8(PathText(file)));
            result.accepted = connection->Accept();
            return wxID_CANCEL;
        }
        return wxID_CANCEL;
    };
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        result.mainWindow = PlacedFrameOnScreen(frame.GetHandle());
        RunCommand(frame, ID_OPTIONS_DB_INFO);
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(dialogs.shown.size(), 1u);
    if (!dialogs.shown.empty()) result.box = dialogs.shown.front();
    result.created = fs::exists(file);
    return result;
}

/// The question's buttons read Japanese, "いいえ(N)" answers it (the file is not made and the
/// connection dialog stays), it stands centred on the main window and shows no picture: the
/// toolkit's message boxes keep no room for one.
void ExpectAJapaneseQuestion(const SqliteQuestion& question) {
    const std::vector<std::string>& labels = question.box.labels;
    EXPECT_TRUE(Has(labels, U8(u8"はい(Y)"))) << Lines(labels);
    EXPECT_TRUE(Has(labels, U8(u8"いいえ(N)"))) << Lines(labels);
    for (const char* other : {"Yes", "No", "_Yes", "_No", "Ja", "Nein"}) EXPECT_FALSE(Has(labels, other)) << other;
    EXPECT_FALSE(question.accepted);
    EXPECT_FALSE(question.created);
    EXPECT_TRUE(SameCentre(Centre(question.box.frame), Centre(question.mainWindow)))
        << Text(Centre(question.box.frame)) << " / " << Text(Centre(question.mainWindow));
    EXPECT_FALSE(question.box.picture);
}

TEST(ProgramDialogs, TheSqliteFileQuestionAnswersInJapanese) {
    ScopedEnv all("LC_ALL", "C");
    ScopedEnv lang("LANG", "C");
    ScopedEnv language("LANGUAGE", "");
    ExpectAJapaneseQuestion(AskToCreateAnSqliteFile());
}

TEST(ProgramDialogs, TheSqliteFileQuestionAnswersInJapaneseOnADesktopInGerman) {
    // The desktop asks for German messages first: the toolkit's own texts follow it where the
    // locale is installed, the buttons of our message boxes do not.
    ScopedEnv language("LANGUAGE", "de");
    ExpectAJapaneseQuestion(AskToCreateAnSqliteFile());
}

TEST(ProgramDialogs, TheColourAndFileChoosersSpeakJapaneseWhereTheLocaleIsInstalled) {
    if (!JapaneseLocaleInstalled()) GTEST_SKIP() << "no ja_JP.UTF-8 on this computer (scripts/setup makes it)";
    ScopedEnv all("LC_ALL", "C");
    ScopedEnv lang("LANG", "C");
    ScopedEnv language("LANGUAGE", "");
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    ScreenDialogs dialogs;
    // The chooser's own button, and the one wx gives the file chooser from the stock items.
    dialogs.closeWith = {U8(u8"キャンセル(C)"), U8(u8"キャンセル (C)")};
    wxRect mainWindow;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        mainWindow = PlacedFrameOnScreen(frame.GetHandle());
        RunCommand(frame, ID_FORMAT_COLOR);
        RunCommand(frame, ID_FILE_OPEN);
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    const std::vector<std::string>& colour = dialogs.shown[0].labels;
    EXPECT_TRUE(Has(colour, U8(u8"色相(H):"))) << Lines(colour);
    EXPECT_TRUE(Has(colour, U8(u8"選択(S)"))) << Lines(colour);
    for (const char* english : {"Hue:", "Saturation:", "Cancel", "_Cancel", "Select", "_Select"}) {
        EXPECT_FALSE(Has(colour, english)) << english;
    }
    const std::vector<std::string>& files = dialogs.shown[1].labels;
    EXPECT_TRUE(Has(files, U8(u8"ホーム"))) << Lines(files);
    EXPECT_TRUE(Has(files, U8(u8"他の場所"))) << Lines(files);
    for (const char* english : {"Home", "Other Locations", "Recent", "Cancel", "_Cancel"}) {
        EXPECT_FALSE(Has(files, english)) << english;
    }
    // Both stand centred on the main window, as far as the screen lets the file chooser.
    for (const ShownDialog& chooser : dialogs.shown) {
        EXPECT_TRUE(CentredAsFarAsTheScreenLets(chooser.frame, mainWindow))
            << Text(Centre(chooser.frame)) << " / " << Text(Centre(mainWindow));
    }
}

TEST(ProgramDialogs, TheClozeWizardOpensCentredOnTheMainWindow) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "cloze.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_QUESTION, 1, ""}});
    ScreenDialogs dialogs;
    wxRect wizard, mainWindow;
    dialogs.script = [&](wxDialog& dialog) {
        if (dynamic_cast<CClozeWizardDlg*>(&dialog) == nullptr) return wxID_CANCEL;
        dialog.CallAfter([&] {
            WaitUntil([&] { return dialog.IsShownOnScreen(); });
            wxYield();
            wizard = dialog.GetScreenRect();
            dialog.EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    };
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        CLeftView& tree = *frame.GetLeftView();
        tree.SelectItem(tree.TreeItemFromIndex(1));  // the question
        testing::Settle(frame);
        mainWindow = frame.GetScreenRect();
        RunCommand(frame, ID_INSERT_CLOZE_WIZARD);
    });
    EXPECT_EQ(status, 0);
    ASSERT_FALSE(wizard.IsEmpty());
    EXPECT_TRUE(SameCentre(Centre(wizard), Centre(mainWindow))) << Text(Centre(wizard)) << " / " << Text(Centre(mainWindow));
}

TEST(ProgramDialogs, AMessageBeforeTheMainWindowOpensCentredOnTheScreen) {
    // A program folder without its support files: the start ends with a message, before any
    // window of the program is there.
    ProgramRun run;
    ScreenDialogs dialogs;
    dialogs.closeWith = {"OK"};
    const int status = run.Start({}, [](ObservedApp&) {});
    EXPECT_NE(status, 0);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    const wxRect screen = wxDisplay(0u).GetClientArea();
    // Centred but for the frame a window manager puts around it, which no window of the program
    // has been given yet to tell its size: within half of it.
    const ShownDialog& box = dialogs.shown[0];
    const int frameHeight = box.frame.height - box.own.height;
    EXPECT_LE(std::abs(Centre(box.frame).x - Centre(screen).x), 1) << Text(Centre(box.frame)) << " / " << Text(Centre(screen));
    EXPECT_LE(std::abs(Centre(box.frame).y - Centre(screen).y), 1 + frameHeight / 2)
        << Text(Centre(box.frame)) << " / " << Text(Centre(screen)) << ", frame " << frameHeight << " high";
}

TEST(ProgramDialogs, AMessageBoxWithAShortTextIsAsWideAsItsTitleNeeds) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    ScreenDialogs dialogs;
    dialogs.closeWith = {"OK", "OK", "OK"};
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        // The program's information box with one of its short messages and with the shortest,
        // and a box whose title is longer than the program's name.
        for (const std::string& text : {Cp932Literal(u8"改行が含まれています。"), std::string("OK")}) {
            app.GetAppState()->MessageBoxText(text);
        }
        wxMessageDialog(&frame, "OK", WxLiteral(u8"Kexomind Author - 第 3 章 確認問題 (自由入力と並べ替え).kxa")).ShowModal();
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(dialogs.shown.size(), 3u);
    for (const ShownDialog& box : dialogs.shown) {
        // The title bar keeps room for an icon and three buttons beside the title.
        EXPECT_GT(box.titleWidth, 0);
        EXPECT_GE(box.frame.width, box.titleWidth + 100) << "title " << box.titleWidth;
    }
}

/// Where window stands on the screen as the display has it, its window manager's frame included;
/// empty when it is not there.
wxRect OnTheScreen(const wxWindow& window) {
    wxRect rect;
    if (!ToolkitWindowMappedOnDisplay(window.GetHandle()) ||
        !ToolkitWindowFrameOnScreen(window.GetHandle(), rect.x, rect.y, rect.width, rect.height)) {
        return {};
    }
    return rect;
}

TEST(ProgramDialogs, TheProgressWindowsOfABatchSaveOpenCentredOnTheMainWindow) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    // The main window in the screen's upper left, well away from its centre.
    testing::KeepWindowPlace(30, 30, 730, 530, 1);
    const fs::path out = run.root.Sub("out");
    std::vector<std::string> sources, outputs;
    for (const char* name : {"one", "two"}) {
        const fs::path source = run.documents / (std::string(name) + ".kxa");
        testing::WriteQuiz(source);
        sources.push_back(PathText(source));
        outputs.push_back(PathText(out / (std::string(name) + ".htm")));
    }
    testing::BatchAuthor author;
    author.chooseSetting = [](CBatchSaveDialog& dialog) {
        testing::ChooseRadio(dialog, IDC_BATCH_EXISTING);
        testing::Press(dialog, wxID_OK);
    };
    // Each progress window where it stands on the screen, by its caption.
    std::map<std::string, wxRect> progress;
    const auto look = [&] {
        for (wxWindow* window : wxTopLevelWindows) {
            if (auto* shown = dynamic_cast<CProgressDlg*>(window); shown != nullptr && shown->IsShown()) {
                if (const wxRect rect = OnTheScreen(*shown); !rect.IsEmpty()) progress[FromWx(shown->GetTitle())] = rect;
            }
        }
    };
    wxRect mainWindow;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        mainWindow = PlacedFrameOnScreen(frame.GetHandle());
        testing::BatchSaveAKeptSetting(app, sources, outputs, 100, look);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(fs::exists(out / "two.htm"));
    const wxPoint screenCentre = Centre(wxDisplay(0u).GetClientArea());
    ASSERT_GT(std::abs(Centre(mainWindow).x - screenCentre.x), 100) << Text(Centre(mainWindow));
    ASSERT_GT(std::abs(Centre(mainWindow).y - screenCentre.y), 100) << Text(Centre(mainWindow));
    for (const std::string& caption : {BATCH_CHECK_CAPTION, BATCH_SAVE_CAPTION}) {
        SCOPED_TRACE(ToUtf8(caption));
        ASSERT_TRUE(progress.contains(caption));
        EXPECT_TRUE(SameCentre(Centre(progress[caption]), Centre(mainWindow)))
            << Text(Centre(progress[caption])) << " / " << Text(Centre(mainWindow));
    }
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
