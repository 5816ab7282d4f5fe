// The batch save's run without windows: the windows are a recording fake whose open command is
// the document's own, and the materials are document files written from a material that passes
// its checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "checks/report_line.h"
#include "document/kx_message_ids.h"
#include "path/path_codec.h"
#include "publish/batch_save.h"
#include "publish/batch_save_test_support.h"
#include "publish/batch_save_texts.h"
#include "publish/ftp_save_test_support.h"
#include "publish/ftp_upload_texts.h"
#include "publish/publish_texts.h"
#include "publish/scorm_texts.h"

namespace kx {
namespace {

using Kind = RecordingDocumentHost::CallKind;

using testing::FakeBatchWindows;

struct BatchMaterial : testing::PublishMaterial {
    FakeBatchWindows windows{doc};
    testing::FakeFtpSaveDialogs ftp;
    CBatchSaveCommand command{doc, windows, ftp};

    /// count copies of the material as document files, each listed with its page in the output
    /// folder; then a new untouched material is open.
    void WriteSources(int count) {
        for (int i = 1; i <= count; ++i) {
            const std::string source = home.Text() + "unit" + std::to_string(i) + ".kxa";
            ASSERT_TRUE(doc.OnSaveDocument(source));
            windows.sources.push_back(source);
            windows.outputs.push_back(out.Text() + "unit" + std::to_string(i) + ".htm");
        }
        ASSERT_TRUE(doc.OnFileNew());
        host.calls.clear();
    }
    /// count sources as WriteSources writes them, edit(i) changing the material before the
    /// i-th (from 1) is saved.
    void WriteSources(int count, const std::function<void(BatchMaterial&, int)>& edit) {
        for (int i = 1; i <= count; ++i) {
            edit(*this, i);
            const std::string source = home.Text() + "unit" + std::to_string(i) + ".kxa";
            ASSERT_TRUE(doc.OnSaveDocument(source));
            host.shiftDown = false;
            windows.sources.push_back(source);
            windows.outputs.push_back(out.Text() + "unit" + std::to_string(i) + ".htm");
        }
        ASSERT_TRUE(doc.OnFileNew());
        host.calls.clear();
    }
    [[nodiscard]] std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& call : host.CallsOf(Kind::ShowMessage)) texts.push_back(call.text);
        return texts;
    }
};

TEST(BatchSave, LocalBatchChecksEveryDocumentThenWritesEachPage) {
    BatchMaterial m;
    m.WriteSources(2);
    m.Answer({AskAnswer::Yes});  // the SCORM functions are off: go on
    m.command.OnBatchSaveAsWebPage();

    EXPECT_EQ(m.windows.modes, (std::vector<int>{BATCH_MODE_LOCAL}));
    EXPECT_EQ(m.windows.captions, (std::vector<std::string>{BATCH_DIALOG_CAPTIONS[BATCH_MODE_LOCAL]}));
    ASSERT_EQ(m.dialogs.summaries.size(), 1u);
    EXPECT_EQ(m.dialogs.summaries[0].outputCount, 2);
    // The checks run to two steps a document (the look whether it may be written, its load),
    // the save to one.
    ASSERT_EQ(m.windows.progress.size(), 2u);
    EXPECT_EQ(m.windows.progress[0].caption, BATCH_CHECK_CAPTION);
    EXPECT_EQ(m.windows.progress[0].max, 4);
    EXPECT_EQ(m.windows.progress[0].position, 4);
    EXPECT_EQ(m.windows.progress[1].position, 2);
    EXPECT_TRUE(m.OutHas("unit1.htm"));
    EXPECT_TRUE(m.OutHas("unit2.htm"));
    EXPECT_EQ(m.doc.m_nRunMode, 1);
    // The checks open each document once, and the save once more.
    EXPECT_EQ(m.windows.opened, (std::vector<std::string>{m.windows.sources[0], m.windows.sources[1],
                                                          m.windows.sources[0], m.windows.sources[1]}));
    const auto asks = m.host.CallsOf(Kind::Ask);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].text, m.windows.sources[0] + "\n" + m.windows.sources[1] + "\n\n" + MSG_SCORM_OFF);
    ASSERT_FALSE(m.Messages().empty());
    EXPECT_EQ(m.Messages().back(), Cp932Literal(u8"Web ページとして一括保存が正常に終了しました。(合計2個)"));
}

TEST(BatchSave, TwoSourcesOfOnePageAreRefusedBeforeAnythingIsAsked) {
    BatchMaterial m;
    m.WriteSources(3);
    m.windows.outputs[2] = m.windows.outputs[0];
    m.command.OnBatchSaveAsWebPage();
    EXPECT_EQ(m.Messages(), (std::vector<std::string>{FormatReportText(
                                MSG_BATCH_SHARED_OUTPUT,
                                {m.windows.outputs[0], m.windows.sources[0], m.windows.sources[2]})}));
    EXPECT_TRUE(m.dialogs.summaries.empty());
    EXPECT_TRUE(m.windows.opened.empty());
    EXPECT_TRUE(m.OutFiles().empty());
}

TEST(BatchSave, TwoFiguresOfOneNameGetTwoNamesBesideThePage) {
    BatchMaterial m;
    const std::string a = m.MakeGif("a/pic.gif", 1, 1), b = m.MakeGif("b/pic.gif", 2, 2);
    m.WriteSources(1, [&](BatchMaterial& material, int) {
        material.AddImage(2, a);
        const ItemPosition html = material.Add(ITEM_HTML, 2);
        material.EditRecord(html->RecordIndex, &CKXAuthorDoc::GetHtmlRecord, &CKXAuthorDoc::SetHtmlRecord,
                            [&](HtmlRecord& r) { r.Text = "<img src=\"" + b + "\">"; });
    });
    m.Answer({AskAnswer::Yes});
    m.command.OnBatchSaveAsWebPage();
    ASSERT_FALSE(m.Messages().empty());
    EXPECT_EQ(m.Messages().back(), FormatReportText(BATCH_DONE_MESSAGES[BATCH_MODE_LOCAL], {"1"}));
    ASSERT_EQ(m.ReadOut("pic.gif").size(), 18u);
    ASSERT_EQ(m.ReadOut("pic2.gif").size(), 18u);
    EXPECT_EQ(m.ReadOut("pic.gif")[6], '\x01');  // a's width
    EXPECT_EQ(m.ReadOut("pic2.gif")[6], '\x02');  // b's width
    const std::string page = m.ReadOut("unit1.htm");
    EXPECT_NE(page.find("\"pic.gif\""), std::string::npos);
    EXPECT_NE(page.find("\"pic2.gif\""), std::string::npos);
}

TEST(BatchSave, StopsBeforeWritingAnything) {
    struct Case {
        const char* name;
        void (*arrange)(BatchMaterial&);
        std::string lastMessage;
        std::size_t summaries;
    };
    const Case cases[] = {
        {"a modified material is open",
         [](BatchMaterial& m) { m.doc.SetModifiedFlag(true); }, MSG_BATCH_DOCUMENT_OPEN, 0},
        {"the dialog is cancelled", [](BatchMaterial& m) { m.windows.choose = false; }, "", 0},
        {"the summary is not confirmed", [](BatchMaterial& m) { m.dialogs.confirm = false; }, "", 1},
        {"the SCORM question is answered No", [](BatchMaterial& m) { m.Answer({AskAnswer::No}); },
         MSG_BATCH_STOPPED, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatchMaterial m;
        m.WriteSources(2);
        c.arrange(m);
        m.command.OnBatchSaveAsWebPage();
        EXPECT_FALSE(m.OutHas("unit1.htm"));
        EXPECT_EQ(m.dialogs.summaries.size(), c.summaries);
        const std::vector<std::string> messages = m.Messages();
        EXPECT_EQ(messages.empty() ? std::string() : messages.back(), c.lastMessage);
    }
}

// The sources are opened with the automatic preview off, while a page loads too, and the
// author's setting comes back at the end, the batch done or stopped, never stored nor sent to the
// main window as a switch. (The batch sent the switch blind, and an end during it left the
// author's setting stored off.)
TEST(BatchSave, TheSourcesAreOpenedWithTheAutomaticPreviewOffAndTheAuthorsSettingComesBack) {
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "stopped" : "done");
        BatchMaterial m;
        m.app.m_bAutoPreview = m.app.m_bAutoPreviewBefore = 1;
        m.WriteSources(2);
        m.app.m_bPreviewBusy = 1;
        m.Answer({stopped ? AskAnswer::No : AskAnswer::Yes});
        m.command.OnBatchSaveAsWebPage();
        EXPECT_EQ(m.OutHas("unit1.htm"), !stopped);
        ASSERT_FALSE(m.windows.autoPreviewAtOpens.empty());
        EXPECT_EQ(m.windows.autoPreviewAtOpens,
                  std::vector<std::int32_t>(m.windows.autoPreviewAtOpens.size(), 0));
        EXPECT_EQ(m.app.m_bAutoPreview, 1);
        EXPECT_FALSE(m.profile.HasValue("Auto Preview", "Switch"));
        for (const auto& call : m.host.CallsOf(Kind::SendToFrame)) {
            EXPECT_FALSE(call.message == WM_COMMAND && call.wParam == ID_VIEW_AUTO_PREVIEW);
        }
    }
}

TEST(BatchSave, SourcesThatCannotBeWrittenAreListedTenByName) {
    BatchMaterial m;
    m.WriteSources(0);
    for (int i = 1; i <= 12; ++i) {
        m.windows.sources.push_back(m.home.Text() + "missing" + std::to_string(i) + ".kxa");
        m.windows.outputs.push_back(m.out.Text() + "missing" + std::to_string(i) + ".htm");
    }
    m.command.OnBatchSaveAsWebPage();
    const std::vector<std::string> messages = m.Messages();
    ASSERT_EQ(messages.size(), 2u);
    std::string listed;
    for (int i = 1; i <= 10; ++i) listed += m.home.Text() + "missing" + std::to_string(i) + ".kxa\n";
    EXPECT_EQ(messages[0], listed + Cp932Literal(u8"その他 2個の Kexomind Author ファイル(.kxa)ファイル\n") + "\n" +
                               MSG_BATCH_NOT_WRITABLE);
    EXPECT_EQ(messages[1], MSG_BATCH_STOPPED);
    EXPECT_TRUE(m.windows.opened.empty());
}

TEST(BatchSave, AnEmptySettingReportsATotalOfNone) {
    BatchMaterial m;
    m.WriteSources(0);
    m.command.OnBatchSaveAsWebPage();
    EXPECT_TRUE(m.windows.opened.empty());
    EXPECT_EQ(m.Messages(), (std::vector<std::string>{Cp932Literal(u8"Web ページとして一括保存が正常に終了しました。(合計0個)")}));
}

/// The closing message of a batch by FTP gives where the pages went under it, ten by address
/// and then how many more, without the logon an address may carry; the local one stays as it is.
TEST(BatchSave, TheFtpBatchsClosingMessageListsThePagesTenByAddress) {
    std::vector<std::string> outputs;
    std::string listed;
    for (int i = 1; i <= 12; ++i) {
        const std::string page = "u" + std::to_string(i) + ".htm";
        outputs.push_back("ftp://author:s3cret@127.0.0.1:2121/b5/" + page);
        if (i <= 10) listed += "\nftp://127.0.0.1:2121/b5/" + page;
    }
    EXPECT_EQ(BatchDoneText(BATCH_MODE_FTP, outputs),
              Cp932Literal(u8"Web ページとして FTP で一括保存が正常に終了しました。(合計12個)\n保存先:") + listed +
                  Cp932Literal(u8"\nその他 2個のページ"));
    EXPECT_EQ(BatchDoneText(BATCH_MODE_FTP, {"ftp://127.0.0.1/a.htm"}),
              Cp932Literal(u8"Web ページとして FTP で一括保存が正常に終了しました。(合計1個)\n保存先:\nftp://127.0.0.1/a.htm"));
    EXPECT_EQ(BatchDoneText(BATCH_MODE_LOCAL, {"/out/a.htm", "/out/b.htm"}),
              Cp932Literal(u8"Web ページとして一括保存が正常に終了しました。(合計2個)"));
}

TEST(BatchSave, CancelStopsAfterTheDocumentInHand) {
    BatchMaterial m;
    m.WriteSources(3);
    m.Answer({AskAnswer::Yes});
    m.windows.cancelAfterOpens = 4;  // the checks open 3, the save's first is the 4th
    m.command.OnBatchSaveAsWebPage();
    EXPECT_TRUE(m.OutHas("unit1.htm"));
    EXPECT_FALSE(m.OutHas("unit2.htm"));
    EXPECT_EQ(m.Messages().back(), MSG_BATCH_STOPPED);
    EXPECT_EQ(m.doc.m_nRunMode, 1);
}

TEST(BatchSave, CancelDuringTheChecksStopsAtThePassesNextDocument) {
    // Three documents, the first in the older format: the checks open them as the 1st-3rd
    // document, its save in the current version opens the first as the 4th, after the question
    // of the SCORM functions.
    struct Case {
        const char* where;
        long cancelAfterOpens;
        std::size_t asks;
    };
    const Case cases[] = {
        {"first document of the checks", 1, 0},
        {"second document of the checks", 2, 0},
        {"last document of the checks", 3, 0},
        {"the old document saved in the current version", 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        BatchMaterial m;
        m.WriteSources(3, [](BatchMaterial& b, int i) { b.host.shiftDown = i == 1; });
        m.Answer({AskAnswer::Yes});  // the SCORM functions are off: go on
        m.windows.cancelAfterOpens = c.cancelAfterOpens;
        m.command.OnBatchSaveAsWebPage();
        EXPECT_EQ(m.windows.opened.size(), static_cast<std::size_t>(c.cancelAfterOpens));
        EXPECT_EQ(m.host.CallsOf(Kind::Ask).size(), c.asks);
        EXPECT_FALSE(m.OutHas("unit1.htm"));
        ASSERT_FALSE(m.Messages().empty());
        EXPECT_EQ(m.Messages().back(), MSG_BATCH_STOPPED);
        EXPECT_EQ(m.doc.m_nRunMode, 1);
    }
}

TEST(BatchSave, TheScormPassesAskOnceAboutTheSourcesTheyConcern) {
    // Every source has the SCORM functions on, so only the pass of the case asks, naming the
    // second source alone.
    struct Case {
        const char* what;
        void (*second)(RootRecord&);
        std::string question;
    };
    const Case cases[] = {
        {"pass 3: a score total over 100",
         [](RootRecord& r) {
             r.AutoScore = 1;
             r.TotalScore = 150;
         },
         MSG_SCORM_SCORE_OVER},
        {"pass 4: answer details under the standard type",
         [](RootRecord& r) {
             r.SaveAnswerDetails = 1;
             r.ProjectType = SCORM_PROJECT_TYPE_STANDARD;
         },
         MSG_SCORM_DETAILS},
    };
    for (const Case& c : cases) {
        for (const AskAnswer answer : {AskAnswer::No, AskAnswer::Yes}) {
            SCOPED_TRACE(std::string(c.what) + (answer == AskAnswer::Yes ? ", Yes" : ", No"));
            BatchMaterial m;
            m.WriteSources(2, [&c](BatchMaterial& b, int i) {
                b.EditRoot([&](RootRecord& r) {
                    r.ScormEnabled = 1;
                    if (i == 2) c.second(r);
                });
            });
            m.Answer({answer});
            m.command.OnBatchSaveAsWebPage();

            const auto asks = m.host.CallsOf(Kind::Ask);
            ASSERT_EQ(asks.size(), 1u);
            EXPECT_EQ(asks[0].text, m.windows.sources[1] + "\n\n" + c.question);
            const bool written = answer == AskAnswer::Yes;
            EXPECT_EQ(m.OutHas("unit1.htm"), written);
            EXPECT_EQ(m.OutHas("unit2.htm"), written);
            EXPECT_EQ(m.Messages().back(), written ? FormatReportText(BATCH_DONE_MESSAGES[BATCH_MODE_LOCAL], {"2"})
                                                   : MSG_BATCH_STOPPED);
        }
    }
}

TEST(BatchSave, AnOldDocumentIsSavedInTheCurrentVersionBeforeAnyPageIsWritten) {
    BatchMaterial m;
    m.WriteSources(2, [](BatchMaterial& b, int i) { b.host.shiftDown = i == 1; });  // unit1 in the older format
    m.Answer({AskAnswer::Yes});
    m.command.OnBatchSaveAsWebPage();

    int savesSent = 0;
    for (const auto& call : m.host.CallsOf(Kind::SendToFrame)) {
        if (call.message == WM_COMMAND && call.wParam == ID_FILE_SAVE) ++savesSent;
    }
    EXPECT_EQ(savesSent, 1);  // for the older document only
    EXPECT_TRUE(m.OutHas("unit1.htm"));
    EXPECT_TRUE(m.OutHas("unit2.htm"));
}

TEST(BatchSave, ASourceWithInputErrorsStopsTheBatchAndStaysOpen) {
    BatchMaterial m;
    m.WriteSources(2, [](BatchMaterial& b, int i) {
        if (i == 2) b.AddImage(2, b.home.Text() + "missing.gif");  // a figure whose file is gone
    });
    m.Answer({AskAnswer::Yes});
    m.command.OnBatchSaveAsWebPage();

    EXPECT_FALSE(m.app.m_errorReport.empty());
    EXPECT_EQ(m.doc.GetPathName(), m.windows.sources[1]);
    EXPECT_FALSE(m.OutHas("unit1.htm"));
    EXPECT_EQ(m.Messages().back(), MSG_BATCH_STOPPED);
}

/// The bytes of the file at path (CP932 path text).
std::string ReadBytes(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(NativePath(path), std::ios::binary | std::ios::trunc) << bytes;
}

/// The checks read each material once, before the questions: a material another program saves
/// afterwards is looked at again as it is then, by its bytes. Input errors put in while a
/// question stands stop the batch before any page, errors mended then let every page be
/// written, and errors put in after the checks stop the batch at that material's turn; the
/// material with errors stays open beside the Error Report.
TEST(BatchSave, AMaterialSavedByAnotherProgramAfterItsCheckIsCheckedAsItIsThen) {
    struct Case {
        const char* what;
        bool errorsChecked;    // unit2 as the checks read it
        bool afterTheChecks;   // changed before its save's open, not while the question stands
        bool firstWritten;
        bool secondWritten;
    };
    const Case cases[] = {
        {"errors put in while the question stands", false, false, false, false},
        {"errors mended while the question stands", true, false, true, true},
        {"errors put in after the checks", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BatchMaterial m;
        m.WriteSources(3, [](BatchMaterial& b, int i) {
            if (i == 3) b.AddImage(2, b.home.Text() + "missing.gif");  // a figure whose file is gone
        });
        const std::string clean = ReadBytes(m.windows.sources[0]), withErrors = ReadBytes(m.windows.sources[2]);
        m.windows.sources.pop_back();
        m.windows.outputs.pop_back();
        const std::string second = m.windows.sources[1];
        WriteBytes(second, c.errorsChecked ? withErrors : clean);
        const auto change = [&] { WriteBytes(second, c.errorsChecked ? clean : withErrors); };
        if (c.afterTheChecks) {
            m.windows.beforeOpen = [&](const std::string& path) {
                if (path == second && m.windows.opened.size() > 2) change();
            };
        } else {
            m.host.whileAsking = change;
        }
        m.Answer({AskAnswer::Yes});  // the SCORM functions are off: go on
        m.command.OnBatchSaveAsWebPage();

        EXPECT_EQ(m.host.CountOf(Kind::Ask), 1u);
        EXPECT_EQ(m.OutHas("unit1.htm"), c.firstWritten);
        EXPECT_EQ(m.OutHas("unit2.htm"), c.secondWritten);
        ASSERT_FALSE(m.Messages().empty());
        if (c.secondWritten) {
            EXPECT_TRUE(m.app.m_errorReport.empty());
            EXPECT_EQ(m.Messages().back(), FormatReportText(BATCH_DONE_MESSAGES[BATCH_MODE_LOCAL], {"2"}));
        } else {
            EXPECT_FALSE(m.app.m_errorReport.empty());
            EXPECT_EQ(m.doc.GetPathName(), second);
            EXPECT_EQ(m.Messages().back(), MSG_BATCH_STOPPED);
        }
    }
}

/// A material another program saves after the questions, whose bytes now call for a SCORM
/// question its checked bytes did not, is asked about at its turn, alone: No stops the batch
/// before its page, Yes writes it.
TEST(BatchSave, AMaterialChangedAfterTheQuestionsIsAskedTheQuestionItNowCallsFor) {
    for (const AskAnswer answer : {AskAnswer::No, AskAnswer::Yes}) {
        SCOPED_TRACE(answer == AskAnswer::Yes ? "Yes" : "No");
        BatchMaterial m;
        m.WriteSources(3, [](BatchMaterial& b, int i) {
            b.EditRoot([&](RootRecord& r) {
                r.ScormEnabled = 1;
                if (i == 3) {
                    r.AutoScore = 1;
                    r.TotalScore = 150;
                }
            });
        });
        const std::string scoreOver = ReadBytes(m.windows.sources[2]);
        m.windows.sources.pop_back();
        m.windows.outputs.pop_back();
        const std::string second = m.windows.sources[1];
        m.windows.beforeOpen = [&](const std::string& path) {
            if (path == second && m.windows.opened.size() > 2) WriteBytes(second, scoreOver);
        };
        m.Answer({answer});
        m.command.OnBatchSaveAsWebPage();

        const auto asks = m.host.CallsOf(Kind::Ask);
        ASSERT_EQ(asks.size(), 1u);
        EXPECT_EQ(asks[0].text, second + "\n\n" + MSG_SCORM_SCORE_OVER);
        EXPECT_TRUE(m.OutHas("unit1.htm"));
        EXPECT_EQ(m.OutHas("unit2.htm"), answer == AskAnswer::Yes);
        EXPECT_EQ(m.Messages().back(), answer == AskAnswer::Yes
                                           ? FormatReportText(BATCH_DONE_MESSAGES[BATCH_MODE_LOCAL], {"2"})
                                           : MSG_BATCH_STOPPED);
    }
}

TEST(BatchSave, P2PBatchSkipsTheScormPassesAndWritesP2PPages) {
    BatchMaterial m;
    m.profile.WriteString("P2P", "Computer", "kx-management-host");
    m.profile.WriteString("P2P", "User", "KXAUser");
    m.profile.WriteString("P2P", "Default Folder", "/srv/kxa");
    m.WriteSources(2);  // the SCORM functions are off: no question in P2P mode
    m.command.OnBatchSaveAsP2PMaterial();

    EXPECT_EQ(m.windows.modes, (std::vector<int>{BATCH_MODE_P2P}));
    EXPECT_TRUE(m.host.CallsOf(Kind::Ask).empty());
    ASSERT_EQ(m.windows.progress.size(), 2u);
    EXPECT_EQ(m.windows.progress[0].position, 4);
    // The checks open each document once, the save once more.
    EXPECT_EQ(m.windows.opened.size(), 4u);
    for (const char* page : {"unit1.htm", "unit2.htm"}) {
        EXPECT_TRUE(m.OutHas(page)) << page;
        EXPECT_NE(m.ReadOut(page).find("kx-management-host"), std::string::npos) << page;
    }
    EXPECT_FALSE(m.OutHas("unit1.csv"));
    EXPECT_EQ(m.Messages().back(), FormatReportText(BATCH_DONE_MESSAGES[BATCH_MODE_P2P], {"2"}));
}

TEST(BatchSave, AFailedPageStopsTheBatchNamingItAndKeepsThePagesBefore) {
    BatchMaterial m;
    m.WriteSources(3);
    m.windows.outputs[1] = m.out.Text() + "missing/unit2.htm";  // a folder that does not exist
    m.Answer({AskAnswer::Yes});
    m.command.OnBatchSaveAsWebPage();

    EXPECT_TRUE(m.OutHas("unit1.htm"));
    EXPECT_FALSE(m.OutHas("unit3.htm"));
    // The page writer's own report, then the batch's, once, naming the page it stopped at.
    const std::vector<std::string> messages = m.Messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_NE(messages[0].find(m.windows.outputs[1]), std::string::npos);
    EXPECT_EQ(messages[1], m.windows.outputs[1] + "\n\n" + MSG_PAGE_WRITE_FAILED + "\n\n" + MSG_LOCAL_FOLDER_UNCHANGED);
    EXPECT_EQ(messages[2], MSG_BATCH_STOPPED);
    EXPECT_EQ(m.doc.m_nRunMode, 1);
}

/// The names and bytes of the files of folder.
std::map<std::string, std::string> FolderFiles(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(NativePath(folder))) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[PathText(entry.path().filename())] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

/// Three materials, each with two sounds of its own, published by the batch into one folder,
/// then again after the first sound of the first two changed and the second sound of the second
/// can no longer be read (an error of the disk): the first page is wholly new with its new
/// sound (under a name of its own, as a batch replaces no file another page may show), the second page stays as it was with both its earlier sounds, byte for byte, and the
/// batch stops there, naming the page, with nothing of the second save's own left behind.
TEST(BatchSave, AMaterialWhoseCopyFailsHalfWayKeepsItsPageWholeAndTheOnesBeforeAreNew) {
    BatchMaterial m;
    const auto sound = [&](int material, std::string_view which) {
        return m.files.Text() + "u" + std::to_string(material) + "/" + std::string(which) + std::to_string(material) + ".wav";
    };
    m.WriteSources(3, [&](BatchMaterial& material, int i) {
        for (const char* which : {"a", "b"}) {
            const ItemPosition item = material.Add(ITEM_SOUND, 2);
            const std::string path = material.files.MakeFile("u" + std::to_string(i) + "/" + which + std::to_string(i) + ".wav",
                                                             "RIFF " + std::string(which) + std::to_string(i) + " as published");
            material.EditSound(item, [&](SoundRecord& r) { r.Path = path; });
        }
    });
    m.Answer({AskAnswer::Yes});
    m.command.OnBatchSaveAsWebPage();
    ASSERT_EQ(m.Messages().back(), FormatReportText(BATCH_DONE_MESSAGES[BATCH_MODE_LOCAL], {"3"}));
    const auto before = FolderFiles(m.out.Text());

    for (const int i : {1, 2}) m.files.MakeFile("u" + std::to_string(i) + "/a" + std::to_string(i) + ".wav", "RIFF changed");
    std::filesystem::remove(NativePath(sound(2, "b")));
    std::filesystem::create_symlink("/proc/self/mem", NativePath(sound(2, "b")));
    m.host.calls.clear();
    ASSERT_TRUE(m.doc.OnFileNew());
    m.Answer({AskAnswer::Yes});
    m.command.OnBatchSaveAsWebPage();

    // The batch asks nothing: the changed sound of the first takes a name of its own.
    const auto after = FolderFiles(m.out.Text());
    auto expected = before;
    expected["a12.wav"] = "RIFF changed";
    expected["unit1.htm"] = after.count("unit1.htm") != 0 ? after.at("unit1.htm") : std::string();
    EXPECT_NE(expected["unit1.htm"].find("\"a12.wav\""), std::string::npos);
    std::vector<std::string> names, expectedNames;
    for (const auto& [name, bytes] : after) names.push_back(name);
    for (const auto& [name, bytes] : expected) expectedNames.push_back(name);
    EXPECT_EQ(names, expectedNames);
    EXPECT_EQ(after.at("a2.wav"), before.at("a2.wav"));
    EXPECT_EQ(after.at("unit2.htm"), before.at("unit2.htm"));
    EXPECT_TRUE(after == expected);
    const std::vector<std::string> messages = m.Messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages.back(), MSG_BATCH_STOPPED);
    const std::string& stop = messages[messages.size() - 2];
    EXPECT_TRUE(stop.starts_with(m.windows.outputs[1] + "\n\n")) << stop;
    EXPECT_NE(stop.find(MSG_LOCAL_FOLDER_UNCHANGED), std::string::npos) << stop;
}

/// Five materials kept in one folder whose pictures share one name, published by the batch and
/// one by one, unchanged and with changed pictures: each page keeps showing its own picture, and
/// only a changed one is asked about. Run by the browser check, which opens the pages kept.
TEST(BatchSave, DISABLED_FiveMaterialsInOneFolderShowTheirOwnPicturesThroughEveryRepublish) {
    BatchMaterial m;
    testing::FiveMaterialsOfOnePictureName five(m);
    m.windows.sources = five.sources;
    for (const std::string& page : five.pages) m.windows.outputs.push_back(m.out.Text() + page);
    const auto batch = [&] {
        ASSERT_TRUE(m.doc.OnFileNew());  // a batch starts from a new material
        m.Answer({AskAnswer::Yes});      // the SCORM functions are off: go on
        m.command.OnBatchSaveAsWebPage();
        ASSERT_FALSE(m.Messages().empty());
        EXPECT_EQ(m.Messages().back(), FormatReportText(BATCH_DONE_MESSAGES[BATCH_MODE_LOCAL], {"5"}));
    };
    const auto saveOne = [&](std::size_t i) {
        ASSERT_TRUE(m.doc.OpenDocumentFile(five.sources[i]));
        m.Choose(five.pages[i]);
        m.Answer({AskAnswer::Yes});
        m.doc.OnSaveAsWebPage();
        ASSERT_FALSE(m.Messages().empty());
        EXPECT_EQ(m.Messages().back(), MSG_WEB_SAVE_DONE);
    };
    testing::PublishFiveMaterialsAgainAndAgain(five, saveOne, batch,
                                               [&](const std::string& name) { return m.ReadOut(name); }, true);
    five.KeepForTheBrowser(NativePath(m.out.Text()), "local");
}

}  // namespace
}  // namespace kx
