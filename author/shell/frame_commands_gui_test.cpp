// The main window's commands that bring things in or start things: files dropped on the tree
// and on the form, HTML pasted from the clipboard, a click in the preview, the help pages, the
// About box, the recent files after a restart and the package builder from the Tools menu.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/modalhook.h>
#include <wx/stattext.h>
#include <wx/webview.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gui/event_pump.h"
#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "forms/chase_focus_form_view.h"
#include "forms/question_name_form.h"
#include "path/path_codec.h"
#include "profile/profile.h"
#include "shell/command_ids.h"
#include "shell/ftp_dialogs_wx.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/screen_snapshot.h"
#include "shell/screen_pixels_test_support.h"
#include "shell/shell_gui_test_support.h"
#include "shell/under_view.h"
#include "shell/version_info_dialog.h"
#include "shell/wx_text.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::MessageRecorder;
using testing::NodeSpec;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::PixelsIn;
using testing::RunCommand;
using testing::WaitUntil;

// With the root at 0 the unit is item 1, the question 2, the sentence 3 and the answer 4: five
// items before a case adds its own.
const std::vector<NodeSpec> kMaterial = {{ITEM_UNIT, 1, "Intro"}, {ITEM_QUESTION, 2, ""}, {ITEM_SENTENCE, 3, ""},
                                         {ITEM_ANSWER, 3, ""}};
constexpr int QUESTION = 2;

// Steps through the list from its start, so index must be smaller than the number of items.
const ItemNode& NodeAt(const CKXAuthorDoc& doc, int index) { return *std::next(doc.m_items.begin(), index); }

/// Drops files on the middle of pane, as the desktop delivers them to the main window.
void DropOn(CMainFrame& frame, wxWindow& pane, const std::vector<fs::path>& files) {
    auto* names = new wxString[files.size()];  // the event deletes the array
    // The names are read as UTF-8, so that the accented name in the drop case reaches the window
    // with its letters whole.
    for (std::size_t i = 0; i < files.size(); ++i) names[i] = wxString::FromUTF8(files[i].string());
    // The drop position of the event is relative to the window that receives it. The middle of the
    // pane is therefore taken on the screen and turned into the frame's client coordinates, by
    // which the frame can tell the tree from the form.
    const wxRect rect = pane.GetScreenRect();
    wxDropFilesEvent drop(wxEVT_DROP_FILES, static_cast<int>(files.size()), names);
    drop.m_pos = frame.ScreenToClient(rect.GetPosition() + wxPoint(rect.width / 2, rect.height / 2));
    drop.SetEventObject(&frame);
    frame.GetEventHandler()->ProcessEvent(drop);
}

// The stream is a temporary and closes at the end of its statement, so the file is complete on
// disk when its path is returned. Binary mode writes the text byte for byte.
fs::path WriteFile(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// One run takes four drops in turn, each starting from what the one before left: mixed files on
// the tree, pictures on the form, a document that is refused, and a document together with a
// picture.
TEST(FrameCommands, FilesDroppedOnTheTreeOpenADocumentOrBecomeItemsAndOnTheFormGoToIt) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path first = run.documents / "first.kxa";
    const fs::path second = run.documents / "second.kxa";
    testing::WriteDocumentWithNodes(first, kMaterial);
    testing::WriteDocumentWithNodes(second, {{ITEM_UNIT, 1, "Second"}});
    // The endings try the sorting of files by kind: capitals in .MPEG still make an animation,
    // .jpgx still makes a picture, and .txt makes no item at all.
    const fs::path movie = WriteFile(run.documents / "clip.MPEG", "movie");
    const fs::path page = WriteFile(run.documents / "page.html", "<html><body><p>dropped</p></body></html>");
    const fs::path picture = WriteFile(run.documents / "picture.jpgx", "picture");
    const fs::path notes = WriteFile(run.documents / "notes.txt", "notes");
    // The two accented letters, each written as the UTF-8 bytes C3 A9, are what code page 932 has
    // no place for. The file is empty, as it is to be refused for its name.
    const fs::path unheld = WriteFile(run.documents / "r\xC3\xA9sum\xC3\xA9.kxa", "");
    MessageRecorder messages;

    std::vector<int> kindsAdded;
    std::string moviePath, htmlText, picturePath, figureAfterFormDrop, openedAfterUnheld, openedLast;
    std::size_t messagesAfterUnheld = 0, itemsOfSecond = 0;
    const int status = run.Start({first.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        CLeftView& tree = *frame.GetLeftView();
        tree.SelectItem(tree.TreeItemFromIndex(QUESTION));
        // The new items are expected at the end of the list, so the size before the drop is the
        // place of the first one. Five items grow to eight here, and the loop reads those at 5, 6
        // and 7.
        const std::size_t before = doc.m_items.size();
        DropOn(frame, tree, {movie, page, picture, notes});
        for (auto it = std::next(doc.m_items.begin(), static_cast<long>(before)); it != doc.m_items.end(); ++it) {
            kindsAdded.push_back(it->Kind);
        }
        // RecordIndex counts within the records of one kind, so the kind decides which getter it
        // may be given to.
        for (const ItemNode& node : doc.m_items) {
            if (node.Kind == ITEM_ANIMATION) {
                AnimationRecord r;
                doc.GetAnimationRecord(node.RecordIndex, r);
                moviePath = r.Path.str();
            } else if (node.Kind == ITEM_HTML) {
                HtmlRecord r;
                doc.GetHtmlRecord(node.RecordIndex, r);
                htmlText = r.Text;
            } else if (node.Kind == ITEM_IMAGE) {
                ImageRecord r;
                doc.GetImageRecord(node.RecordIndex, r);
                picturePath = r.Path.str();
            }
        }

        // Three pictures dropped on the figure's form: the last one stays.
        int figure = 0;
        // Counts up to the first picture item, because the tree is addressed by place in the list
        // and not by record.
        for (const ItemNode& node : doc.m_items) {
            if (node.Kind == ITEM_IMAGE) break;
            ++figure;
        }
        tree.SelectItem(tree.TreeItemFromIndex(figure));
        const std::vector<fs::path> pictures = {WriteFile(run.documents / "a.jpg", "a"),
                                                WriteFile(run.documents / "b.jpg", "b"),
                                                WriteFile(run.documents / "c.jpg", "c")};
        // The form view is asked for only after the figure is selected, as the main window shows
        // another form for another kind of item.
        DropOn(frame, *frame.GetFormView(), pictures);
        ImageRecord figureRecord;
        doc.GetImageRecord(NodeAt(doc, figure).RecordIndex, figureRecord);
        figureAfterFormDrop = figureRecord.Path.str();

        // A document whose name code page 932 cannot hold is refused; another one opens, and
        // what was dropped with it is left alone.
        doc.SetModifiedFlag(false);
        // The change flag was cleared just before, so no question about saving can add to the
        // messages counted here: one message must come from the refused name alone.
        DropOn(frame, tree, {unheld});
        messagesAfterUnheld = messages.messages.size();
        openedAfterUnheld = doc.GetPathName();
        // The document comes first in the drop and the picture second; the two items counted
        // afterwards show that only the document was used.
        DropOn(frame, tree, {second, picture});
        openedLast = doc.GetPathName();
        itemsOfSecond = doc.m_items.size();
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(kindsAdded, (std::vector<int>{ITEM_ANIMATION, ITEM_HTML, ITEM_IMAGE}));
    EXPECT_EQ(moviePath, PathText(movie));
    EXPECT_NE(htmlText.find("<p>dropped</p>"), std::string::npos) << htmlText;
    EXPECT_EQ(picturePath, PathText(picture));
    // Only the file name is compared: which of the three pictures stayed is the point here, not
    // how the form stores its folder.
    EXPECT_EQ(fs::path(figureAfterFormDrop).filename(), "c.jpg");
    EXPECT_EQ(messagesAfterUnheld, 1u);
    EXPECT_EQ(openedAfterUnheld, PathText(first));
    EXPECT_EQ(openedLast, PathText(second));
    EXPECT_EQ(itemsOfSecond, 2u);  // the root and its unit: the picture was not inserted
}

// Two pastes in one run: plain text, which must bring one message, then HTML, which must become
// the last item.
TEST(FrameCommands, HtmlOnTheClipboardBecomesAnHtmlItem) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "paste.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);
    MessageRecorder messages;

    std::string pasted;
    std::vector<std::string> refusal;
    int lastKind = -1;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        frame.GetLeftView()->SelectItem(frame.GetLeftView()->TreeItemFromIndex(QUESTION));
        // Nothing that can be pasted: the program says how to paste text.
        if (wxTheClipboard->Open()) {
            // The clipboard takes over the data object and deletes it, so the test must not.
            wxTheClipboard->SetData(new wxTextDataObject("plain"));
            wxTheClipboard->Close();
        }
        RunCommand(frame, ID_EDIT_PASTE_CLIPBOARD);
        // Copied before the second paste, so that a message from that one can't slip into the
        // check of the refusal.
        refusal = messages.messages;

        // Only what lies between the two fragment marks may reach the item; the version line and
        // the surrounding page must be dropped. The last two bytes, E3 81, are the start of a
        // three-byte UTF-8 character cut short.
        const std::string html = "Version:0.9\r\n<html><body><!--StartFragment--><b>\xC3\xA9\xE2\x82\xAC\xE6\x97\xA5"
                                 "\xF0\x9F\x98\x80\xE3\x81</b><!--EndFragment--></body></html>";
        // The bytes go in under the text/html format with an explicit length, so the program gets
        // them exactly as written, cut-off character included.
        auto* data = new wxCustomDataObject(wxDataFormat("text/html"));
        data->SetData(html.size(), html.data());
        if (wxTheClipboard->Open()) {
            wxTheClipboard->SetData(data);
            wxTheClipboard->Close();
        }
        RunCommand(frame, ID_EDIT_PASTE_CLIPBOARD);
        // A pasted item is expected at the end of the list, even though the selected question has
        // items of its own below it.
        const ItemNode& last = doc.m_items.back();
        lastKind = last.Kind;
        HtmlRecord record;
        doc.GetHtmlRecord(last.RecordIndex, record);
        pasted = record.Text;
    });

    EXPECT_EQ(status, 0);
    ASSERT_EQ(refusal.size(), 1u);
    EXPECT_NE(refusal[0].find(Cp932Literal(u8"クリップボードの内容が貼り付けできない形式です。")), std::string::npos);
    EXPECT_EQ(lastKind, ITEM_HTML);
    // Each character goes its own way: é becomes a named entity, the euro sign the number 128, the
    // kanji stays as code page 932 text, the emoji F0 9F 98 80 becomes its code point 128512, and
    // the cut-off pair becomes a single question mark.
    EXPECT_EQ(pasted, "<b>&eacute;&#128;" + Cp932Literal(u8"日") + "&#128512;?</b>");
}

// Follows a click from the page back to the tree, and notes on the way which parts of the window
// can be used while the page loads.
TEST(FrameCommands, AClickOnAQuestionInThePreviewSelectsItInTheTree) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "preview.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);
    MessageRecorder messages;

    bool busyDuringLoad = false, treeLiveDuringLoad = false, insertDuringLoad = false;
    bool loaded = false, treeEnabledAfter = false, selected = false;
    wxString clicked;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorApp& state = *app.GetAppState();
        CLeftView& tree = *frame.GetLeftView();
        wxWebView* browser = frame.GetUnderView()->GetBrowser();
        ASSERT_NE(browser, nullptr);
        ASSERT_EQ(state.m_bAutoPreview, 1);  // the preview follows the material from the start
        // The first load has to be over, or the busy flag read below could still belong to it and
        // not to the new selection.
        testing::WaitForPreview(frame);
        tree.SelectItem(tree.TreeItemFromIndex(1));  // a new selection loads the page again
        // Read straight after the selection, before further events run and the load can finish.
        busyDuringLoad = state.m_bPreviewBusy == 1;
        // The tree stays the author's; the item commands are off until the page has loaded.
        treeLiveDuringLoad = tree.IsEnabled();
        // Taken while the page is still loading; the check after the run expects the command to be
        // available.
        insertDuringLoad = frame.IsItemCommandEnabled(ID_INSERT_UNIT);
        // Both the program's own flag and the browser must have come to rest before the script
        // looks for the span.
        loaded = WaitUntil([&] { return state.m_bPreviewBusy == 0 && !browser->IsBusy(); }, std::chrono::seconds(60));
        treeEnabledAfter = tree.IsEnabled() && testing::IsCommandEnabled(frame, ID_INSERT_UNIT);

        // The question's own span, as the author clicks it.
        const wxString script = R"JS((function () {
  var spans = document.querySelectorAll('span');
  for (var i = 0; i < spans.length; i++) {
    if ((spans[i].getAttribute('onclick') || '').indexOf("KXA_TAG#2'") >= 0) { spans[i].click(); return 'clicked'; }
  }
  return 'none';
})())JS";
        // The script looks for KXA_TAG#2 followed by a quote, so that 20 or 21 can't match in
        // place of item 2. Its answer tells a page without such a span from a click that had no
        // effect.
        browser->RunScript(script, &clicked);
        // The selection counts as made only when the item number and the form have both followed;
        // the form must be the question's.
        selected = WaitUntil([&] {
            return state.m_nCurrentItemNo == QUESTION && dynamic_cast<CQuestionNameForm*>(frame.GetFormView()) != nullptr;
        });
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(busyDuringLoad);
    EXPECT_TRUE(treeLiveDuringLoad);
    EXPECT_TRUE(insertDuringLoad);  // the load holds back no item command
    EXPECT_TRUE(loaded);
    EXPECT_TRUE(treeEnabledAfter);
    EXPECT_EQ(clicked, "clicked");
    EXPECT_TRUE(selected);
}

/// Shows the FTP site dialog over the preview once it opens, notes where it stood, and closes it
/// with Cancel.
class SiteDialogOverPreview : public wxModalDialogHook {
public:
    // wx calls a registered hook for each modal dialog about to open, so the object has to exist
    // before the command runs and is taken off again when it goes.
    SiteDialogOverPreview() { Register(); }
    ~SiteDialogOverPreview() override { Unregister(); }
    wxRect previewRect;
    wxRect stood;
    std::vector<std::string> others;

protected:
    // A result other than wxID_NONE becomes the answer of ShowModal and the dialog is never shown;
    // wxID_NONE lets it open. Any dialog but the FTP one is thus cancelled at once and its title
    // noted, so it can't hold up the run.
    int Enter(wxDialog* dialog) override {
        if (dynamic_cast<CFtpSiteDialog*>(dialog) == nullptr) {
            others.push_back(FromWx(dialog->GetTitle()));
            return wxID_CANCEL;
        }
        // Enter runs before the dialog is on the screen, so moving and closing it are put off
        // until its own event loop runs.
        dialog->CallAfter([this, dialog] {
            // previewRect must have been filled in by now. The window manager may carry out a move
            // later than it is asked, so the wait below checks where the dialog really stands.
            dialog->Move(previewRect.GetPosition() + wxPoint(20, 20));
            WaitUntil([&] { return dialog->IsShownOnScreen() && dialog->GetScreenPosition() == previewRect.GetPosition() + wxPoint(20, 20); });
            RunEventsFor(500);  // drawn
            // Measured before EndModal, while the dialog still stands on the screen.
            stood = dialog->GetScreenRect();
            dialog->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

// The screen where the FTP site dialog stood over the preview shows the page again, as it showed
// before the dialog opened, once the dialog is closed.
TEST(FrameCommands, ThePreviewShowsItsPageAgainWhereTheFtpSettingsDialogStood) {
    // Compares screen pixels from before the dialog with those after it, in just the area the
    // dialog covered.
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "preview.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);
    SiteDialogOverPreview dialog;

    bool read = false, repainted = false;
    wxRect uncovered;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        wxWebView* browser = frame.GetUnderView()->GetBrowser();
        ASSERT_NE(browser, nullptr);
        // The comparison needs a page that no longer changes: the window settled, the load
        // finished, and a second more for drawing.
        testing::Settle(frame);
        WaitUntil([&] { return !browser->IsBusy(); });
        RunEventsFor(1000);  // the page drawn
        RgbPicture before;
        read = ReadScreen(before) == ScreenReading::Read;
        // Handed over before the command, because the hook uses it as soon as the dialog opens.
        dialog.previewRect = browser->GetScreenRect();
        // The dialog is modal, so it has been opened, moved and closed by the time this returns,
        // and stood is filled in.
        RunCommand(frame, ID_OPTIONS_FTP_PATH);
        // Cut to the part that was both covered and on the screen. A preview of 600 by 400 at
        // (300, 200) and a dialog of 400 by 500 at (320, 220) leave 400 by 380 at (320, 220).
        uncovered = dialog.stood.Intersect(dialog.previewRect).Intersect(wxRect(0, 0, before.Width, before.Height));
        // Leaves only the lambda; the checks after the run then report which of the two failed.
        if (!read || uncovered.IsEmpty()) return;
        const std::vector<unsigned char> page = PixelsIn(before, uncovered);
        // The screen is read anew on each try, as the page may be drawn some time after the dialog
        // has gone. All pixels of the area must match.
        repainted = WaitUntil([&] {
            RgbPicture after;
            return ReadScreen(after) == ScreenReading::Read && PixelsIn(after, uncovered) == page;
        }, std::chrono::seconds(10));
    });
    EXPECT_EQ(status, 0);
    // A title in this list means that another dialog opened during the run and was cancelled.
    EXPECT_TRUE(dialog.others.empty());
    ASSERT_TRUE(read);
    ASSERT_FALSE(uncovered.IsEmpty());
    EXPECT_TRUE(repainted);
}

// Two help commands with the question selected, then the contents once more without the help
// folder.
TEST(FrameCommands, HelpOpensTheContentsAndThePageOfTheSelectedItemsKind) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "help.kxa";
    testing::WriteDocumentWithNodes(document, kMaterial);
    testing::RecordingBrowser browser(run);
    MessageRecorder messages;

    std::string contents, questionPage;
    std::vector<std::string> withoutHelp;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        frame.GetLeftView()->SelectItem(frame.GetLeftView()->TreeItemFromIndex(QUESTION));
        RunCommand(frame, ID_HELP);
        // The first page is awaited before the second command, so that the numbers 1 and 2 match
        // the order of the commands.
        contents = browser.WaitForPage(1);
        RunCommand(frame, ID_CONTEXT_HELP);
        questionPage = browser.WaitForPage(2);
        // fs::remove takes away a single entry and throws on a folder that still holds files, so
        // help must be a link or an empty folder in the folder made for the run.
        fs::remove(run.program / "help");
        RunCommand(frame, ID_HELP);
        withoutHelp = messages.messages;
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(fs::path(contents), run.program / "help" / "KXAuthor.htm");
    EXPECT_EQ(fs::path(questionPage), run.program / "help" / "Mondai.htm");
    ASSERT_EQ(withoutHelp.size(), 1u);
    EXPECT_EQ(withoutHelp[0], Cp932Literal(u8"ヘルプ ファイルが見つかりません。"));
}

/// The About box as it opens: its caption, version text and page, then closed with OK.
class AboutBoxAnswer : public wxModalDialogHook {
public:
    AboutBoxAnswer() { Register(); }
    ~AboutBoxAnswer() override { Unregister(); }
    std::string title, version;
    wxString page;

protected:
    // The texts are read from the finished dialog before it is shown, and returning wxID_OK
    // answers it without showing it. Other dialogs open as usual.
    int Enter(wxDialog* dialog) override {
        auto* about = dynamic_cast<CVersionInfoDlg*>(dialog);
        if (about == nullptr) return wxID_NONE;
        title = FromWx(about->GetTitle());
        version = FromWx(about->VersionText()->GetLabel());
        // Without a page view the address stays empty, and the check for the page's ending then
        // fails.
        page = about->GetView() != nullptr ? about->GetView()->GetCurrentURL() : wxString();
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

// The hook object is made before the run, so it is in place when the command opens the box.
TEST(FrameCommands, AboutBoxShowsTheProgramsPageAndVersion) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    AboutBoxAnswer about;

    bool enabled = false;
    const int status = run.Start({}, [&](ObservedApp& app) {
        enabled = testing::IsCommandEnabled(*app.GetMainFrame(), ID_APP_ABOUT);
        RunCommand(*app.GetMainFrame(), ID_APP_ABOUT);
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(about.title, Cp932Literal(u8"Kexomind Author のバージョン情報"));
    EXPECT_EQ(about.version, "Version 3.10 " + EDITION_TEXT);
    // Only the end of the address is compared, as the folder in front of it belongs to the run.
    EXPECT_TRUE(about.page.EndsWith("/ui/about.htm")) << about.page;
}

/// The label of a menu entry of the main window; empty when there is none.
wxString MenuLabel(CMainFrame& frame, int id) {
    // GetItemLabel keeps the mnemonic mark, so the first recent file reads "&1 " followed by its
    // path.
    const wxMenuItem* item = frame.GetMenuBar()->FindItem(id);
    return item != nullptr ? item->GetItemLabel() : wxString();
}

// The list has to survive the end of the program, so two runs are needed: one that fills it and
// one that reads it.
TEST(FrameCommands, RecentFilesOfTheLastRunOpenFromTheFileMenu) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path older = run.documents / "older.kxa";
    const fs::path last = run.documents / "last.kxa";
    testing::WriteDocumentWithNodes(older, kMaterial);
    testing::WriteDocumentWithNodes(last, {{ITEM_UNIT, 1, "Last"}});

    // The first run opens both materials and ends; the list is kept with its settings.
    const pid_t firstRun = ::fork();
    // The first run gets a process of its own, with its own message recorder. It ends by _exit, so
    // the child never goes on into the checks below or the test program's own ending.
    if (firstRun == 0) {
        MessageRecorder messages;
        // The older file opens from the command line and the last one after it, which puts the
        // last one at the top of the list.
        const int status = run.Start({older.string()}, [&](ObservedApp& app) { app.OpenDocumentFile(PathText(last)); });
        ::_exit(status);
    }
    int firstStatus = -1;
    // The second run may start only after this one has ended, as the list reaches it through the
    // stored settings. WIFEXITED also catches a child ended by a signal.
    ASSERT_EQ(::waitpid(firstRun, &firstStatus, 0), firstRun);
    ASSERT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);

    MessageRecorder messages;
    wxString firstEntry, secondEntry, emptyBefore;
    std::string openedFirst, openedSecond;
    // Starts as true, so that an unreached reading fails the check that the third entry is
    // disabled.
    bool thirdEnabled = true;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        firstEntry = MenuLabel(frame, ID_FILE_MRU_FILE1);
        secondEntry = MenuLabel(frame, ID_FILE_MRU_FILE1 + 1);
        thirdEnabled = testing::IsCommandEnabled(frame, ID_FILE_MRU_FILE1 + 2);
        // This file is already at the top, so opening it leaves the order alone and the second
        // entry is still the older file for the next command.
        RunCommand(frame, ID_FILE_MRU_FILE1);
        openedFirst = app.GetDocument()->GetPathName();
        RunCommand(frame, ID_FILE_MRU_FILE1 + 1);
        openedSecond = app.GetDocument()->GetPathName();
        // The older file has moved from second to first place, so entry 1 now carries its path.
        emptyBefore = MenuLabel(frame, ID_FILE_MRU_FILE1);  // the material just opened comes first
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(firstEntry, "&1 " + wxString::FromUTF8(last.string()));
    EXPECT_EQ(secondEntry, "&2 " + wxString::FromUTF8(older.string()));
    EXPECT_FALSE(thirdEnabled);
    EXPECT_EQ(openedFirst, PathText(last));
    EXPECT_EQ(openedSecond, PathText(older));
    EXPECT_EQ(emptyBefore, "&1 " + wxString::FromUTF8(older.string()));
}

// The first run leaves the list last, gone, first. The second picks the middle one after its file
// was deleted, and the other two must close up.
TEST(FrameCommands, ARecentFileThatNoLongerOpensLeavesTheListForGood) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path first = run.documents / "first.kxa";
    const fs::path gone = run.documents / "gone.kxa";
    const fs::path last = run.documents / "last.kxa";
    for (const fs::path& path : {first, gone, last}) testing::WriteDocumentWithNodes(path, kMaterial);

    // As in the case before, the first run has a process of its own and hands on only its stored
    // settings.
    const pid_t firstRun = ::fork();
    if (firstRun == 0) {
        MessageRecorder messages;
        const int status = run.Start({first.string()}, [&](ObservedApp& app) {
            app.OpenDocumentFile(PathText(gone));
            app.OpenDocumentFile(PathText(last));
        });
        ::_exit(status);
    }
    int firstStatus = -1;
    ASSERT_EQ(::waitpid(firstRun, &firstStatus, 0), firstRun);
    ASSERT_TRUE(WIFEXITED(firstStatus) && WEXITSTATUS(firstStatus) == 0);
    // Deleted only after the first run has ended, so the list still names a file that is no longer
    // there.
    fs::remove(gone);

    MessageRecorder messages;
    wxString chosen, firstAfter, secondAfter;
    bool thirdEnabled = true;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        // Read before the command, to prove that entry 2 was the missing file when it was chosen.
        chosen = MenuLabel(frame, ID_FILE_MRU_FILE1 + 1);
        RunCommand(frame, ID_FILE_MRU_FILE1 + 1);
        // With the missing file gone, first moves up from entry 3 to entry 2, and entry 3 has
        // nothing left to open.
        firstAfter = MenuLabel(frame, ID_FILE_MRU_FILE1);
        secondAfter = MenuLabel(frame, ID_FILE_MRU_FILE1 + 1);
        thirdEnabled = testing::IsCommandEnabled(frame, ID_FILE_MRU_FILE1 + 2);
    });

    EXPECT_EQ(status, 0);
    EXPECT_EQ(chosen, "&2 " + wxString::FromUTF8(gone.string()));
    EXPECT_EQ(messages.messages.size(), 1u);  // the file could not be read
    EXPECT_EQ(firstAfter, "&1 " + wxString::FromUTF8(last.string()));
    EXPECT_EQ(secondAfter, "&2 " + wxString::FromUTF8(first.string()));
    EXPECT_FALSE(thirdEnabled);
    // The list kept for the next run holds the two that remain, once each.
    const std::unique_ptr<Profile> profile = OpenUserProfile("KXAuthor");
    // Read from the stored settings after the run, so this checks what the next start will find
    // and not only the menu. An entry that isn't there gives the default passed as the last
    // argument.
    EXPECT_EQ(profile->GetString("Recent File List", "File1", ""), PathText(last));
    EXPECT_EQ(profile->GetString("Recent File List", "File2", ""), PathText(first));
    EXPECT_EQ(profile->GetString("Recent File List", "File3", ""), "");
}

// Picks a recent file while the open material has a change, and answers the save question with
// Cancel. Nothing may move: not the list, the open file or the change flag.
TEST(FrameCommands, ACancelledSaveQuestionKeepsTheRecentFileAndTheMaterial) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path first = run.documents / "first.kxa";
    const fs::path last = run.documents / "last.kxa";
    for (const fs::path& path : {first, last}) testing::WriteDocumentWithNodes(path, kMaterial);

    MessageRecorder messages;
    wxString chosen, firstAfter, secondAfter;
    std::string pathAfter;
    bool modifiedBefore = false, modifiedAfter = false;
    std::vector<std::string> asked;
    const int status = run.Start({first.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        CKXAuthorDoc& doc = *app.GetDocument();
        // The first file is unchanged at this point, so it gives way without a question, and the
        // list becomes last, first.
        app.OpenDocumentFile(PathText(last));
        RunCommand(frame, ID_INSERT_UNIT);  // a change to ask about
        modifiedBefore = doc.IsModified();

        // The answer is set and earlier messages are dropped just before the command, so asked
        // holds only what choosing the recent file brought up.
        messages.answer = wxID_CANCEL;
        messages.messages.clear();
        chosen = MenuLabel(frame, ID_FILE_MRU_FILE1 + 1);
        RunCommand(frame, ID_FILE_MRU_FILE1 + 1);
        asked = messages.messages;
        firstAfter = MenuLabel(frame, ID_FILE_MRU_FILE1);
        secondAfter = MenuLabel(frame, ID_FILE_MRU_FILE1 + 1);
        // The path and the flag together show that the material stayed open and was not saved on
        // the way.
        pathAfter = doc.GetPathName();
        modifiedAfter = doc.IsModified();
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(modifiedBefore);
    EXPECT_EQ(chosen, "&2 " + wxString::FromUTF8(first.string()));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], "last.kxa" + Cp932Literal(u8" への変更を保存しますか?"));
    // Both files stay listed in their order; the changed material stays open.
    EXPECT_EQ(firstAfter, "&1 " + wxString::FromUTF8(last.string()));
    EXPECT_EQ(secondAfter, "&2 " + wxString::FromUTF8(first.string()));
    EXPECT_EQ(pathAfter, PathText(last));
    EXPECT_TRUE(modifiedAfter);
    const std::unique_ptr<Profile> profile = OpenUserProfile("KXAuthor");
    // The file chosen in vain must still stand second in the stored list, unlike one that fails to
    // open.
    EXPECT_EQ(profile->GetString("Recent File List", "File2", ""), PathText(first));
}

/// The processes this program started whose program is name.
std::vector<pid_t> ChildrenRunning(const std::string& name) {
    // Reads the processes from /proc: the numbered folders are processes, their stat files name
    // the parent, and their exe links name the program. One that ends during the walk just yields
    // nothing and is passed over.
    std::vector<pid_t> found;
    for (const fs::directory_entry& entry : fs::directory_iterator("/proc")) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        // The program name stands in parentheses and may itself contain spaces or parentheses, as
        // in "12 (a) b) S 7". Reading from the last closing one finds the state S and the parent
        // 7.
        const std::size_t close = text.rfind(')');
        if (close == std::string::npos) continue;
        char state = 0;
        int parent = 0;
        if (std::sscanf(text.c_str() + close + 1, " %c %d", &state, &parent) != 2 || parent != ::getpid()) continue;
        // The error code keeps an unreadable link from throwing; the name is then empty and
        // doesn't match. A zombie has no readable link either, so this function doesn't find one.
        std::error_code ec;
        if (fs::read_symlink(entry.path() / "exe", ec).filename() == name) found.push_back(std::stoi(pid));
    }
    return found;
}

// Starts the real builder through the menu, ends it and checks that its process goes away, then
// tries again with the builder missing.
TEST(FrameCommands, ToolsStartsThePackageBuilderWhichLeavesNoZombie) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const char* programDir = std::getenv("KX_TEST_PROGRAM_DIR");
    ASSERT_NE(programDir, nullptr);
    // A link is enough to start the builder, and the exe entry in /proc names the file behind it,
    // which has the same name.
    fs::create_symlink(fs::path(programDir) / "KXSBuilder", run.program / "KXSBuilder");
    MessageRecorder messages;

    bool enabled = false, started = false, collected = false;
    // 99 can't be taken for the expected 0 if the run doesn't get this far.
    std::size_t messagesWhileThere = 99;
    std::vector<std::string> missingMessages;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        enabled = testing::IsCommandEnabled(frame, ID_TOOLS_START_BUILDER);
        RunCommand(frame, ID_TOOLS_START_BUILDER);
        messagesWhileThere = messages.messages.size();
        std::vector<pid_t> builders;
        // builders is filled anew on each try. A process just split off still shows this program
        // as its own until it starts the builder, so the first look may find none.
        started = WaitUntil([&] {
            builders = ChildrenRunning("KXSBuilder");
            return !builders.empty();
        }, std::chrono::seconds(60));
        // The builder ends; its process does not stay behind as a zombie.
        for (pid_t pid : builders) ::kill(pid, SIGTERM);
        // The /proc folder of an ended process stays until its parent has collected it, so its
        // disappearance is the proof. With no builder found the loop would succeed at once, which
        // is why started is checked as well.
        collected = WaitUntil([&] {
            for (pid_t pid : builders) {
                if (fs::exists("/proc/" + std::to_string(pid))) return false;
            }
            return true;
        }, std::chrono::seconds(60));

        // Takes away only the link in the run's folder; the builder behind it stays.
        fs::remove(run.program / "KXSBuilder");
        RunCommand(frame, ID_TOOLS_START_BUILDER);
        // No message had come while the builder was there, so the one expected here belongs to the
        // failed start.
        missingMessages = messages.messages;
    });

    EXPECT_EQ(status, 0);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(messagesWhileThere, 0u);
    EXPECT_TRUE(started);
    EXPECT_TRUE(collected);
    ASSERT_EQ(missingMessages.size(), 1u);
    EXPECT_EQ(missingMessages[0], Cp932Literal(u8"'Kexomind SCORM Builder' の起動に失敗しました。"));
}

}  // namespace
}  // namespace kx

// A case takes the application from start to end, so the cases don't share a process.
int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
