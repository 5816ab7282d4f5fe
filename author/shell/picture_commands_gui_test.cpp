// Pictures brought in from outside through the main window's own commands, under a virtual
// display: a picture pasted from the clipboard, a part of the (virtual) screen captured (in the
// colours of the windows on it), and a page scanned from SANE's test scanner, each inserted as a
// figure item whose JPEG file decodes, a cancelled one leaving no file behind; and scans from a
// scanner that never sends its page or sends one too large (the tests' SANE backend "kxstall"),
// which fail within their bounds. Each case runs the program once, in a process of its own.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/gauge.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/timer.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "document/kx_message_ids.h"
#include "pagegen/hostile_jpeg_test_support.h"
#include "pagegen/jpeg_picture.h"
#include "path/path_codec.h"
#include "forms/form_gui_test_support.h"
#include "shell/capture_dlg.h"
#include "shell/capture_scroll_view.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/sane_scanner.h"
#include "shell/scanner_dlg.h"
#include "shell/shell_gui_test_support.h"
#include "shell/wx_text.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MakeProgramFolder;
using testing::ObservedApp;
using testing::Press;
using testing::ProgramRun;
using testing::RunCommand;
using testing::WaitUntil;

std::string Utf8(const wxString& text) { return text.utf8_string(); }

/// Message boxes are answered with OK and kept; every other dialog runs for real, with script
/// called just after it shows (it drives the dialog through its own controls).
class DialogScript : public wxModalDialogHook {
public:
    DialogScript() { Register(); }
    ~DialogScript() override { Unregister(); }
    std::vector<std::string> messages;
    std::function<void(wxDialog&)> script;

protected:
    int Enter(wxDialog* dialog) override {
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog)) {
            messages.push_back(Utf8(box->GetMessage()));
            return wxID_OK;
        }
        if (script) dialog->CallAfter([this, dialog] { script(*dialog); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

/// The figure items of the material, in tree order: the path of each and its picture.
struct Figure {
    std::string path;
    bool decoded = false;
    RgbPicture picture;
};
std::vector<Figure> Figures(CKXAuthorDoc& doc) {
    std::vector<Figure> figures;
    for (const ItemNode& node : doc.m_items) {
        if (node.Kind != ITEM_IMAGE) continue;
        ImageRecord record;
        doc.GetImageRecord(node.RecordIndex, record);
        Figure figure;
        figure.path = record.Path;
        figure.decoded = ReadJpegPicture(NativePath(figure.path), figure.picture);
        figures.push_back(std::move(figure));
    }
    return figures;
}

/// The colour at x, y of a decoded picture is near red, green, blue (JPEG is lossy).
bool Near(const RgbPicture& p, int x, int y, int r, int g, int b) {
    const unsigned char* c = p.Pixels.data() + (static_cast<std::size_t>(y) * p.Width + x) * 3;
    return std::abs(c[0] - r) < 24 && std::abs(c[1] - g) < 24 && std::abs(c[2] - b) < 24;
}

/// The files in the program's pictures folder (where captured, scanned and pasted pictures go).
std::vector<std::string> PictureFiles(const CKXAuthorApp& state) {
    std::string folder;
    state.GetImageFolder(folder);
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(NativePath(folder), error)) files.push_back(entry.path().filename());
    return files;
}

TEST(PictureCommands, PastedPictureBecomesAFigureAndOtherContentIsRefused) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    // The desktop's pictures folder: the pasted picture's file goes there, and no other
    // pictures folder is made.
    const fs::path pictures = run.root.Sub("Bilder");
    fs::create_directories(run.config);
    std::ofstream(run.config / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    DialogScript dialogs;
    std::vector<std::string> failures;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        // 40 x 30: the left half red, the right half blue.
        wxImage image(40, 30);
        image.SetRGB(wxRect(0, 0, 20, 30), 255, 0, 0);
        image.SetRGB(wxRect(20, 0, 20, 30), 0, 0, 255);
        {
            wxClipboardLocker locker;
            ASSERT_TRUE(!!locker);
            wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(image)));
        }
        RunCommand(frame, ID_EDIT_PASTE_CLIPBOARD);
        if (!WaitUntil([&] { return Figures(doc).size() == 1; })) {
            failures.push_back("no figure after the paste");
            return;
        }
        const Figure figure = Figures(doc).front();
        if (!figure.decoded || figure.picture.Width != 40 || figure.picture.Height != 30) {
            failures.push_back("the pasted picture's file does not decode at 40 x 30: " + figure.path);
        } else if (!Near(figure.picture, 5, 15, 255, 0, 0) || !Near(figure.picture, 34, 15, 0, 0, 255)) {
            failures.push_back("the pasted picture's colours changed");
        }
        if (!app.GetAppState()->GetInsertFilePath().empty()) failures.push_back("insert path not cleared");
        if (!doc.IsModified()) failures.push_back("document not modified");
        if (fs::path(NativePath(figure.path)).parent_path() != pictures / "KXAuthor") {
            failures.push_back("the pasted picture is not in the desktop's pictures folder: " + figure.path);
        }

        // Plain text is for the forms' text boxes: the three-line message, nothing inserted.
        {
            wxClipboardLocker locker;
            wxTheClipboard->SetData(new wxTextDataObject("plain"));
        }
        RunCommand(frame, ID_EDIT_PASTE_CLIPBOARD);
        if (Figures(doc).size() != 1) failures.push_back("text pasted as a figure");
        wxTheClipboard->Clear();
    });
    EXPECT_EQ(status, 0);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    for (const auto& entry : fs::recursive_directory_iterator(run.root.Path())) {
        EXPECT_NE(entry.path().filename(), "My Pictures") << entry.path();
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              "クリップボードの内容が貼り付けできない形式です。\n\n"
              "文字列はプロパティ ページのテキスト ボックスで貼り付けてください。\n"
              "マウス右ボタンで表示されるメニューから[貼り付け]を選択します。");
}

/// A top-level window of the test's own in two known colours, red on the left and blue on the
/// right, beside the main window: what else is on the desktop, which the screen shows while the
/// main window is minimised for a capture (the display's bare root is black all over, which is
/// no screen a capture takes).
class ColourWindow : public wxFrame {
public:
    ColourWindow() : wxFrame(nullptr, wxID_ANY, "colours", wxPoint(1020, 760), wxSize(200, 100), wxBORDER_NONE) {
        auto* left = new wxPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(100, 100));
        auto* right = new wxPanel(this, wxID_ANY, wxPoint(100, 0), wxSize(100, 100));
        left->SetBackgroundColour(*wxRED);
        right->SetBackgroundColour(*wxBLUE);
        right->Bind(wxEVT_PAINT, [this, right](wxPaintEvent&) {
            wxPaintDC dc(right);
            painted = true;
        });
    }
    /// Shows the window above the others; false when it never painted.
    bool ShowOnTheDesktop() {
        Show();
        Raise();
        return WaitUntil([this] { return painted; });
    }
    bool painted = false;
};

/// The capture dialog over the virtual screen (1280 x 1024): its prompt and buttons follow the
/// rectangle, which is shown normalised however it is drawn; Cancel inserts nothing, OK inserts
/// the part marked.
TEST(PictureCommands, CaptureOfTheVirtualScreenBecomesAFigure) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    DialogScript dialogs;
    const std::string prompt = "マウスのドラック操作で、切り出す矩形領域を設定してください...";
    std::vector<std::string> seen;  // status text and OK state at each step
    auto step = [&](CCaptureDlg& d) {
        seen.push_back(Utf8(d.StatusText()) + (d.Button(wxID_OK)->IsEnabled() ? " [OK]" : " [-]") +
                       (d.Button(CCaptureDlg::IDC_CLEAR_SELECTION)->IsEnabled() ? "[E]" : "[-]"));
    };
    std::vector<std::string> failures;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        ColourWindow desktop;
        if (!desktop.ShowOnTheDesktop()) failures.push_back("the colour window never painted");
        wxSize picture;
        std::string caption;
        dialogs.script = [&](wxDialog& dialog) {
            auto& d = dynamic_cast<CCaptureDlg&>(dialog);
            caption = Utf8(d.GetTitle());
            picture = d.View()->GetImageSize();
            step(d);
            Press(*d.Button(wxID_OK));  // no rectangle yet: a beep, the dialog stays
            Press(*d.Button(CCaptureDlg::IDC_SELECT_ALL));
            step(d);
            Press(*d.Button(CCaptureDlg::IDC_CLEAR_SELECTION));
            step(d);
            Press(*d.Button(wxID_CANCEL));
        };
        RunCommand(frame, ID_INSERT_CAPTURE);
        if (!Figures(doc).empty()) failures.push_back("a cancelled capture inserted a figure");
        for (const std::string& file : PictureFiles(*app.GetAppState())) {
            failures.push_back("a cancelled capture left " + file);
        }
        // The window manager restores the window in its own time.
        if (!WaitUntil([&] { return !frame.IsIconized(); })) failures.push_back("main window not restored after Cancel");
        if (caption != "キャプチャ - Kexomind Author") failures.push_back("caption " + caption);
        if (picture != wxSize(1280, 1024)) failures.push_back("the view does not show the whole screen");

        dialogs.script = [&](wxDialog& dialog) {
            auto& d = dynamic_cast<CCaptureDlg&>(dialog);
            testing::DragMouse(*d.View(), wxPoint(200, 150), wxPoint(50, 40));  // from bottom right to top left
            step(d);
            Press(*d.Button(wxID_OK));
        };
        RunCommand(frame, ID_INSERT_CAPTURE);
        const std::vector<Figure> figures = Figures(doc);
        if (figures.size() != 1 || !figures[0].decoded || figures[0].picture.Width != 150 ||
            figures[0].picture.Height != 110) {
            failures.push_back("no figure of the marked 150 x 110 part");
        }
        if (!WaitUntil([&] { return !frame.IsIconized(); })) failures.push_back("main window not restored after OK");
    });
    EXPECT_EQ(status, 0);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    EXPECT_EQ(seen, (std::vector<std::string>{prompt + " [-][-]", "原点座標: 0, 0    幅: 1280  高さ: 1024 [OK][E]",
                                              prompt + " [-][-]", "原点座標: 50, 40    幅: 150  高さ: 110 [OK][E]"}));
    EXPECT_TRUE(dialogs.messages.empty());
}

/// The capture waits for the screen as the main window goes out of the way and as it comes back;
/// meanwhile the windows only paint. The automatic preview of an edit that falls due as the
/// command starts waits until the command is over (through the capture dialog too), then
/// follows.
TEST(PictureCommands, NothingElseRunsWhileTheCaptureWaitsForTheScreen) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    DialogScript dialogs;
    bool pendingAtDialog = false;
    bool pendingAfter = false;
    bool followed = false;
    bool desktopShown = false;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ColourWindow desktop;
        desktopShown = desktop.ShowOnTheDesktop();
        testing::WaitForPreview(frame);
        dialogs.script = [&](wxDialog& dialog) {
            pendingAtDialog = frame.IsTimerRunning(TIMER_AUTO_PREVIEW);
            Press(*dynamic_cast<CCaptureDlg&>(dialog).Button(wxID_CANCEL));
        };
        app.GetDocument()->SchedulePreviewUpdate();
        wxMilliSleep(TIMER_AUTO_PREVIEW_MS + 200);  // nothing runs: the preview is due as the command starts
        testing::RunMenuCommand(frame, ID_INSERT_CAPTURE);
        pendingAfter = frame.IsTimerRunning(TIMER_AUTO_PREVIEW);
        followed = WaitUntil([&] { return !frame.IsTimerRunning(TIMER_AUTO_PREVIEW); });
        testing::WaitForPreview(frame);
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(desktopShown) << "the colour window never painted";
    EXPECT_TRUE(pendingAtDialog) << "the preview ran while the main window went out of the way";
    EXPECT_TRUE(pendingAfter) << "the preview ran during the command";
    EXPECT_TRUE(followed) << "the preview put off by the command never came";
    EXPECT_TRUE(dialogs.messages.empty());
}

/// SANE's test backend as the system's only scanner, through a private configuration folder;
/// or the tests' backend whose scanner never sends its page, found through LD_LIBRARY_PATH.
struct TestScanner {
    fs::path folder;
    testing::ScopedEnv env;
    testing::ScopedEnv libraries{"LD_LIBRARY_PATH", KX_SANE_STALL_BACKEND_DIR};
    explicit TestScanner(const fs::path& at, const char* backends = "test\n")
        : folder(at), env("SANE_CONFIG_DIR", at.string()) {
        fs::create_directories(folder);
        Offer(backends);
        // A colour pattern of 39 x 19 pixels (20 x 10 mm at 50 dpi), read without blocking.
        std::ofstream(folder / "test.conf") << "number_of_devices 2\nmode Gray\ndepth 8\nresolution 50.0\n"
                                               "test-picture \"Color pattern\"\nbr_x 20.0\nbr_y 10.0\n"
                                               "non-blocking true\nselect-fd true\n";
    }
    /// Offers the devices of the backends named, or no scanner at all.
    void Offer(const char* backends) const { std::ofstream(folder / "dll.conf") << backends; }
};

/// A bound on a scan the test waits for: when the scanner dialog (which scans and ends by
/// itself) is still open after the limit, what it shows is kept and its Cancel is pressed.
/// Disarmed when it goes out of scope, that is once the command has returned.
class ScanBound {
public:
    explicit ScanBound(std::chrono::seconds limit) : limit_(limit) {}
    ~ScanBound() { timer_.Stop(); }
    void Arm(CScannerDlg& dialog) {
        timer_.Bind(wxEVT_TIMER, [this, &dialog](wxTimerEvent&) {
            seen = "the scanner dialog was still open after " + std::to_string(limit_.count()) + " s";
            if (dialog.Progress() != nullptr) seen += ", its gauge at " + std::to_string(dialog.Progress()->GetValue()) + "%";
            Press(*dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL)));
        });
        timer_.StartOnce(static_cast<int>(std::chrono::milliseconds(limit_).count()));
    }
    /// Empty unless the bound was reached.
    std::string seen;

private:
    std::chrono::seconds limit_;
    wxTimer timer_;
};

/// A page scanned from the test device is cut out in the capture dialog and becomes a figure;
/// the scanner chosen is kept; with no scanner the author is told it is not ready.
TEST(PictureCommands, ScanFromTheSaneTestDeviceBecomesAFigure) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const TestScanner scanner(run.root.Sub("sane"));
    DialogScript dialogs;
    std::vector<std::string> failures;
    std::vector<std::string> sources;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        CKXAuthorApp& state = *app.GetAppState();

        // The scanner chosen among the devices (the list is filled once the dialog shows).
        dialogs.script = [&](wxDialog& dialog) {
            auto& d = dynamic_cast<CScannerDlg&>(dialog);
            // The list comes from a thread of its own; OK is enabled once it is there.
            if (!WaitUntil([&] { return d.FindWindow(wxID_OK)->IsEnabled(); })) {
                failures.push_back("no scanners listed");
                Press(*dynamic_cast<wxButton*>(d.FindWindow(wxID_CANCEL)));
                return;
            }
            for (unsigned i = 0; i < d.Sources()->GetCount(); ++i) sources.push_back(Utf8(d.Sources()->GetString(i)));
            d.Sources()->SetSelection(static_cast<int>(d.Sources()->GetCount()) - 1);
            Press(*dynamic_cast<wxButton*>(d.FindWindow(wxID_OK)));
        };
        RunCommand(frame, ID_OPTIONS_TWAIN_SOURCE);
        if (state.GetProfileStringDefault("Scanner", "Source", "") != "test:1") failures.push_back("source not kept");

        std::string scanFile;
        std::string caption;
        wxSize page;
        ScanBound bound(std::chrono::seconds(60));
        dialogs.script = [&](wxDialog& dialog) {
            if (auto* scanning = dynamic_cast<CScannerDlg*>(&dialog)) {
                bound.Arm(*scanning);  // it scans and ends by itself
                return;
            }
            auto& d = dynamic_cast<CCaptureDlg&>(dialog);
            scanFile = state.GetScanFile();
            caption = Utf8(d.GetTitle());
            page = d.View()->GetImageSize();
            Press(*d.Button(CCaptureDlg::IDC_SELECT_ALL));
            Press(*d.Button(wxID_OK));
        };
        RunCommand(frame, ID_INSERT_SCANNER);
        if (!bound.seen.empty()) failures.push_back(bound.seen);
        const std::vector<Figure> figures = Figures(doc);
        if (figures.size() != 1 || !figures[0].decoded || figures[0].picture.Width != 39 ||
            figures[0].picture.Height != 19) {
            failures.push_back("no figure of the scanned 39 x 19 page");
        }
        if (caption != "スキャナ - Kexomind Author") failures.push_back("caption " + caption);
        if (page != wxSize(39, 19)) failures.push_back("the capture dialog does not show the page");
        if (scanFile.empty() || fs::exists(NativePath(scanFile)) || !state.GetScanFile().empty()) {
            failures.push_back("the scan file was not made, or is still there");
        }
        if (frame.IsIconized()) failures.push_back("main window not restored");

        scanner.Offer("");
        RunCommand(frame, ID_INSERT_SCANNER);
        if (Figures(doc).size() != 1) failures.push_back("a figure without a scanner");
    });
    EXPECT_EQ(status, 0);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_NE(sources[0].find("(test:0)"), std::string::npos);
    EXPECT_EQ(dialogs.messages, std::vector<std::string>{"スキャナの準備ができていません。"});
}

/// After a scan (which left its picture and a cancelled one nothing in the pictures folder), a
/// capture of the screen shows the windows on it in their colours: the part marked over a window
/// of known colours becomes a figure of those colours.
TEST(PictureCommands, CaptureAfterAScanShowsTheWindowsInTheirColours) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const TestScanner scanner(run.root.Sub("sane"));
    DialogScript dialogs;
    std::vector<std::string> failures;
    Figure captured;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        CKXAuthorApp& state = *app.GetAppState();
        ScanBound bound(std::chrono::seconds(60));
        for (const int button : {wxID_CANCEL, wxID_OK}) {
            dialogs.script = [&](wxDialog& dialog) {
                if (auto* scanning = dynamic_cast<CScannerDlg*>(&dialog)) {
                    bound.Arm(*scanning);
                    return;
                }
                auto& d = dynamic_cast<CCaptureDlg&>(dialog);
                Press(*d.Button(CCaptureDlg::IDC_SELECT_ALL));
                Press(*d.Button(button));
            };
            RunCommand(frame, ID_INSERT_SCANNER);
        }
        if (!bound.seen.empty()) failures.push_back(bound.seen);
        if (Figures(doc).size() != 1 || PictureFiles(state).size() != 1) {
            failures.push_back("the scans did not leave one figure and its picture file");
        }

        ColourWindow colours;
        if (!colours.ShowOnTheDesktop()) failures.push_back("the colour window never painted");
        wxMilliSleep(200);
        const wxRect shown = colours.GetScreenRect();
        dialogs.script = [&](wxDialog& dialog) {
            auto& d = dynamic_cast<CCaptureDlg&>(dialog);
            // The view shows the screen from its top-left corner, one pixel a pixel.
            testing::DragMouse(*d.View(), shown.GetTopLeft() + wxPoint(10, 10), shown.GetBottomRight() - wxPoint(9, 9));
            Press(*d.Button(wxID_OK));
        };
        RunCommand(frame, ID_INSERT_CAPTURE);
        const std::vector<Figure> figures = Figures(doc);
        if (figures.size() == 2) captured = figures[1];
    });
    EXPECT_EQ(status, 0);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_TRUE(captured.decoded) << "no figure of the capture";
    ASSERT_EQ(captured.picture.Width, 180);
    ASSERT_EQ(captured.picture.Height, 80);
    EXPECT_TRUE(Near(captured.picture, 20, 40, 255, 0, 0)) << "the red half";
    EXPECT_TRUE(Near(captured.picture, 160, 40, 0, 0, 255)) << "the blue half";
}

/// After a scan that failed: the scan file it had is gone and the program holds none.
void CheckNoScanFileLeft(const std::string& scanFile, CKXAuthorApp& state, std::vector<std::string>& failures) {
    if (!scanFile.empty() && fs::exists(NativePath(scanFile))) failures.push_back("a scan file is left");
    if (!state.GetScanFile().empty()) failures.push_back("the scan file is still held");
}

/// Runs the scan command on a scan meant to fail, under a ScanBound of a minute: what the bound
/// saw and a scan file left go to failures, under label. Returns the seconds the command took.
double FailingScan(CMainFrame& frame, DialogScript& dialogs, const std::string& label, std::vector<std::string>& failures) {
    CKXAuthorApp& state = *frame.m_pApp;
    ScanBound bound(std::chrono::seconds(60));
    std::string scanFile;
    dialogs.script = [&](wxDialog& dialog) {
        scanFile = state.GetScanFile();
        bound.Arm(dynamic_cast<CScannerDlg&>(dialog));
    };
    const auto start = std::chrono::steady_clock::now();
    RunCommand(frame, ID_INSERT_SCANNER);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!bound.seen.empty()) failures.push_back(label + ": " + bound.seen);
    CheckNoScanFileLeft(scanFile, state, failures);
    return seconds;
}

/// A scanner that starts its page and never sends a byte of it. One that gives its read back
/// when cancelled ends the scan at the read limit; one that keeps it even then is left to it by
/// the dialog a few seconds later. Both scans fail with their message and leave no figure and
/// no scan file; while the second scanner keeps SANE, the next scan finds the scanner not ready.
TEST(PictureCommands, AScanThatStallsFailsWithinItsBounds) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const TestScanner scanner(run.root.Sub("sane"), "kxstall\n");
    // The author's settings: the scanner that blocks, and a read limit of one second.
    fs::create_directories(run.IniFile().parent_path());
    std::ofstream(run.IniFile()) << "[Scanner]\nSource=kxstall:block\nRead Limit=1\n";
    DialogScript dialogs;
    std::vector<std::string> failures;
    std::vector<double> seconds;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorApp& state = *app.GetAppState();
        for (const char* source : {"kxstall:block", "kxstall:hang", "kxstall:block"}) {
            state.WriteProfileStringValue("Scanner", "Source", source);
            seconds.push_back(FailingScan(frame, dialogs, source, failures));
        }
        if (!Figures(*app.GetDocument()).empty()) failures.push_back("a figure from a stalled scan");
        if (frame.IsIconized()) failures.push_back("main window not restored");
    });
    EXPECT_EQ(status, 0);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"スキャナからイメージの取り込みに失敗しました。",
                                                          "スキャナからイメージの取り込みに失敗しました。",
                                                          "スキャナの準備ができていません。"}));
    ASSERT_EQ(seconds.size(), 3u);
    // The read limit, then the dialog's five seconds more; a loaded machine may add some.
    EXPECT_GE(seconds[0], 1.0);
    EXPECT_LT(seconds[0], 1.0 + 20.0);
    EXPECT_GE(seconds[1], 1.0 + 5.0);
    EXPECT_LT(seconds[1], 1.0 + 5.0 + 20.0);
    EXPECT_LT(seconds[2], 20.0);
}

/// A page larger than any picture we take (a hand scanner's that never ends), and one within the
/// bound that does not fit in the memory left, fail as scans with their message; the program
/// goes on, with no figure and no scan file left.
TEST(PictureCommands, AScanBeyondThePictureBoundOrTheMemoryLeftFails) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const TestScanner scanner(run.root.Sub("sane"), "kxstall\n");
    fs::create_directories(run.IniFile().parent_path());
    std::ofstream(run.IniFile()) << "[Scanner]\nSource=kxstall:page\n";
    DialogScript dialogs;
    std::vector<std::string> failures;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        const struct {
            const char* page;  ///< KXSTALL_PAGE: width, lines, depth
            std::size_t memoryLeft;  ///< 0: as much as there is
        } cases[] = {{"8192 -1 8", 0}, {"8192 8192 8", std::size_t{24} << 20}};
        for (const auto& c : cases) {
            const testing::ScopedEnv page("KXSTALL_PAGE", c.page);
            if (c.memoryLeft != 0) test::LimitDataMemory(c.memoryLeft);
            FailingScan(frame, dialogs, c.page, failures);
        }
        if (!Figures(*app.GetDocument()).empty()) failures.push_back("a figure from a failed scan");
        if (frame.IsIconized()) failures.push_back("main window not restored");
    });
    EXPECT_EQ(status, 0);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"スキャナからイメージの取り込みに失敗しました。",
                                                          "スキャナからイメージの取り込みに失敗しました。"}));
}

/// Runs command (which opens the scanner dialog) on the main window under a ScanBound of a minute,
/// counting the ticks of a 100 ms timer while the dialog is open; shown is called as it shows.
/// Returns the seconds the command took; what the bound saw goes to failures.
double TimedScannerCommand(CMainFrame& frame, DialogScript& dialogs, int command, int& ticks,
                           std::vector<std::string>& failures, const std::function<void()>& shown = {}) {
    ScanBound bound(std::chrono::seconds(60));
    wxTimer ticker;
    ticker.Bind(wxEVT_TIMER, [&ticks](wxTimerEvent&) { ++ticks; });
    dialogs.script = [&](wxDialog& dialog) {
        if (shown) shown();
        bound.Arm(dynamic_cast<CScannerDlg&>(dialog));
        ticker.Start(100);
    };
    const auto start = std::chrono::steady_clock::now();
    RunCommand(frame, command);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ticker.Stop();
    if (!bound.seen.empty()) failures.push_back(bound.seen);
    return seconds;
}

/// The tests' stalling backend as the only scanner, its call named never returning; the scanner
/// that blocks is chosen, with a read limit of one second.
struct HangingScanner {
    TestScanner scanner;
    testing::ScopedEnv hang;
    HangingScanner(ProgramRun& run, const char* call)
        : scanner(run.root.Sub("sane"), "kxstall\n"), hang("KXSTALL_HANG", call) {
        fs::create_directories(run.IniFile().parent_path());
        std::ofstream(run.IniFile()) << "[Scanner]\nSource=kxstall:block\nRead Limit=1\n";
    }
};

/// A list of the scanners that never comes: choosing the source ends at the read limit with the
/// scanners not ready, the window answering all along, and the source kept as it was. The
/// listing still holds SANE, so a scan finds the scanner not ready at once; the program ends
/// normally with the listing still waiting.
TEST(PictureCommands, ChoosingASourceWhoseListNeverComesEndsAtTheReadLimit) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const HangingScanner scanner(run, "get_devices");
    DialogScript dialogs;
    std::vector<std::string> failures;
    std::vector<double> seconds;
    int ticks = 0;  // of a timer while the dialog waits for the list
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorApp& state = *app.GetAppState();
        seconds.push_back(TimedScannerCommand(frame, dialogs, ID_OPTIONS_TWAIN_SOURCE, ticks, failures));
        int later = 0;
        seconds.push_back(TimedScannerCommand(frame, dialogs, ID_INSERT_SCANNER, later, failures));
        if (state.GetProfileStringDefault("Scanner", "Source", "") != "kxstall:block") failures.push_back("source changed");
        if (!state.GetScanFile().empty()) failures.push_back("the scan file is still held");
        if (frame.IsIconized()) failures.push_back("main window not restored");
    });
    EXPECT_EQ(status, 0);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    EXPECT_EQ(dialogs.messages,
              (std::vector<std::string>{"スキャナの準備ができていません。", "スキャナの準備ができていません。"}));
    ASSERT_EQ(seconds.size(), 2u);
    EXPECT_GE(seconds[0], 1.0);
    EXPECT_LT(seconds[0], 1.0 + 20.0);
    EXPECT_GE(ticks, 5) << "the window did not answer while the list was awaited";
    EXPECT_LT(seconds[1], 20.0);
}

/// A list of the scanners that takes its time, as a search of the network does: the author cancels
/// the choice of the source before it comes and closes the program. The program ends only once
/// the listing has ended SANE: it took its libraries down under the listing's thread, which
/// ended the program with a crash now and then.
TEST(PictureCommands, TheProgramEndsOnlyOnceAListOfScannersItGaveUpHasEndedSane) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const TestScanner scanner(run.root.Sub("sane"), "kxstall\n");
    const fs::path mark = run.root.Sub("sane") / "exit-mark";
    const testing::ScopedEnv slow("KXSTALL_SLOW", "get_devices 3000");
    const testing::ScopedEnv exitMark("KXSTALL_EXIT_MARK", mark.string());
    DialogScript dialogs;
    bool cancelledWhileListing = false;
    const auto start = std::chrono::steady_clock::now();
    const int status = run.Start({}, [&](ObservedApp& app) {
        dialogs.script = [&](wxDialog& dialog) {
            cancelledWhileListing = !dialog.FindWindow(wxID_OK)->IsEnabled();
            Press(*dynamic_cast<wxButton*>(dialog.FindWindow(wxID_CANCEL)));
        };
        RunCommand(*app.GetMainFrame(), ID_OPTIONS_TWAIN_SOURCE);
    });
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(cancelledWhileListing);
    EXPECT_TRUE(fs::exists(mark)) << "the program ended with the listing still inside SANE";
    EXPECT_LT(seconds, 3.0 + std::chrono::duration<double>(SANE_END_WAIT).count());
    EXPECT_TRUE(dialogs.messages.empty());
}

/// A scanner that never returns from being opened: the scan fails at the read limit and the
/// dialog's five seconds more, the window answering all along, and leaves no scan file. The
/// opening still holds SANE, so the next scan finds the scanner not ready at once; the program
/// ends normally with the opening still waiting.
TEST(PictureCommands, AScannerThatNeverOpensFailsWithinItsBounds) {
    ProgramRun run;
    MakeProgramFolder(run.program);
    const HangingScanner scanner(run, "open");
    DialogScript dialogs;
    std::vector<std::string> failures;
    std::vector<double> seconds;
    int ticks = 0;  // of a timer while the first scan waits
    int later = 0;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorApp& state = *app.GetAppState();
        for (int* counted : {&ticks, &later}) {
            std::string scanFile;
            seconds.push_back(TimedScannerCommand(frame, dialogs, ID_INSERT_SCANNER, *counted, failures,
                                                  [&] { scanFile = state.GetScanFile(); }));
            CheckNoScanFileLeft(scanFile, state, failures);
        }
        if (!Figures(*app.GetDocument()).empty()) failures.push_back("a figure from an unopened scanner");
        if (frame.IsIconized()) failures.push_back("main window not restored");
    });
    EXPECT_EQ(status, 0);
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    EXPECT_EQ(dialogs.messages, (std::vector<std::string>{"スキャナからイメージの取り込みに失敗しました。",
                                                          "スキャナの準備ができていません。"}));
    ASSERT_EQ(seconds.size(), 2u);
    EXPECT_GE(seconds[0], 1.0 + 5.0);
    EXPECT_LT(seconds[0], 1.0 + 5.0 + 20.0);
    EXPECT_GE(ticks, 30) << "the window did not answer while the scanner was opened";
    EXPECT_LT(seconds[1], 20.0);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
