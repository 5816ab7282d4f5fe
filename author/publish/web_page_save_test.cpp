// Saving as a Web page and as P2P material: a small material written into a scratch folder
// with the delivered templates and support files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "checks/report_line.h"
#include "document/doc_messages.h"
#include "document/kx_message_ids.h"
#include "publish/ftp_upload_texts.h"
#include "publish/output_names.h"
#include "publish/publish_test_support.h"
#include "publish/publish_texts.h"
#include "publish/scorm_commands.h"
#include "publish/scorm_texts.h"
#include "publish/sound_material_test_support.h"
#include "publish/structure_csv.h"

namespace kx::testing {
namespace {

using Files = std::vector<std::string>;

/// The P2P settings complete, the page path not shared: the local-path question comes.
void SetP2PSettings(PublishMaterial& m, std::string_view defaultFolder = "/srv/kxa") {
    m.profile.WriteString("P2P", "Computer", "kx-management-host");
    m.profile.WriteString("P2P", "User", "KXAUser");
    m.profile.WriteString("P2P", "Default Folder", defaultFolder);
}

std::string Bytes(const std::string& pathText) {
    std::ifstream in(NativePath(pathText), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(WebPageSaveTest, PageLandsInTheChosenFolderWithItsFiles) {
    PublishMaterial m;
    const std::string image = m.MakeGif("media/a.gif", 1, 1);
    m.AddImage(2, image);
    m.EditRoot([](RootRecord& r) { r.ShowRightWrong = 1; });
    m.Choose("quiz.htm");
    m.Answer({AskAnswer::Yes});  // go on without the SCORM functions

    m.doc.OnSaveAsWebPage();

    EXPECT_EQ(m.Questions(), Files{MSG_SCORM_OFF});
    EXPECT_EQ(m.Messages(), Files{MSG_WEB_SAVE_DONE});
    EXPECT_EQ(m.OutFiles(), (Files{"KXABatu.gif", "KXAMaru.gif", "KXAuthorIE31004.asp", "a.gif",
                                   "quiz.htm", "supecer1815.gif"}));
    const std::string page = m.ReadOut("quiz.htm");
    EXPECT_NE(page.find("\"a.gif\""), std::string::npos);
    EXPECT_EQ(page.find(image), std::string::npos);
    std::ifstream runtime(std::filesystem::path(KX_PROGRAM_DIR) / "KXAuthorIE31004.asp",
                          std::ios::binary);
    EXPECT_EQ(m.ReadOut("KXAuthorIE31004.asp"),
              std::string(std::istreambuf_iterator<char>(runtime), {}));
    EXPECT_EQ(m.doc.m_bPagesWritten, 1);

    ASSERT_EQ(m.dialogs.summaries.size(), 1u);
    EXPECT_EQ(m.dialogs.summaries[0].kind, 1);
    ASSERT_EQ(m.dialogs.requests.size(), 1u);
    const OutputFileRequest& request = m.dialogs.requests[0];
    EXPECT_EQ(request.title, WEB_SAVE_TITLE);
    EXPECT_EQ(request.fileName, "Material.htm");
    EXPECT_EQ(request.initialFolder, m.home.Text() + "Documents");
    EXPECT_EQ(request.defaultExtension, "htm");
    EXPECT_EQ(request.filter, WEB_PAGE_FILTER);
    // The document file is not saved.
    EXPECT_EQ(m.host.CountOf(RecordingDocumentHost::CallKind::AddToRecentFileList), 0u);
}

/// The material of the structure file's example: "小テスト", border score 60, a time limit of
/// 30 minutes, right and wrong marks, one figure a.gif, SCORM on.
struct ScormMaterial : PublishMaterial {
    ScormMaterial() {
        doc.m_items.front().Name = ToCp932(U8(u8"小テスト"));
        AddImage(2, MakeGif("media/a.gif", 1, 1));
        EditRoot([](RootRecord& r) {
            r.ScormEnabled = 1;
            r.BorderScore1 = 60;
            r.TimeLimitEnabled = 1;
            r.TimeLimitMinutes = 30;
            r.ShowRightWrong = 1;
        });
    }
};

TEST(WebPageSaveTest, ScormWebPageGetsItsStructureFile) {
    ScormMaterial m;
    m.Choose("quiz.htm");
    m.doc.OnSaveAsWebPage();

    EXPECT_TRUE(m.Questions().empty());
    EXPECT_EQ(m.Messages(), Files{MSG_WEB_SAVE_DONE});
    EXPECT_EQ(ToUtf8(m.ReadOut("quiz.csv")),
              U8(u8"KXSB,30001,quiz.htm,,小テスト,60,0000:30:00.00,4,KXAuthorIE31004.asp,,"
                 u8"KXAMaru.gif,,KXABatu.gif,,supecer1815.gif,,1,a.gif,,"));
}

TEST(WebPageSaveTest, P2PMaterialGetsTheSupportImagesAndNoStructureFile) {
    ScormMaterial m;
    SetP2PSettings(m);
    m.Choose("quiz.htm");
    m.Answer({AskAnswer::Yes});  // the local path
    m.doc.OnSaveAsP2PMaterial();

    ASSERT_EQ(m.Questions().size(), 1u);  // no SCORM question for P2P material
    EXPECT_EQ(m.Questions()[0], FormatReportText(MSG_P2P_LOCAL_PATH, {m.out.Text() + "quiz.htm"}));
    EXPECT_EQ(m.Messages(), Files{MSG_P2P_SAVE_DONE});
    EXPECT_FALSE(m.OutHas("quiz.csv"));
    for (const std::string& image : SUPPORT_IMAGES) EXPECT_TRUE(m.OutHas(image)) << image;
    EXPECT_TRUE(m.OutHas(CORRECT_MARK_IMAGE));
    ASSERT_EQ(m.dialogs.summaries.size(), 1u);
    EXPECT_EQ(m.dialogs.summaries[0].kind, 2);
    EXPECT_EQ(m.dialogs.requests[0].title, P2P_SAVE_TITLE);
}

TEST(WebPageSaveTest, NetscapePageTakesItsRuntimeAndTheSoundIcon) {
    PublishMaterial m;
    m.app.m_nTargetBrowser = BROWSER_NETSCAPE;
    const ItemPosition sound = m.Add(ITEM_SOUND, 2);
    m.EditSound(sound, [&](SoundRecord& s) {
        s.Path = m.files.MakeFile("media/s.wav", "RIFF");
        s.Display = 1;
    });
    m.Choose("page.htm");
    m.Answer({AskAnswer::Yes});
    m.doc.OnSaveAsWebPage();

    EXPECT_EQ(m.Messages(), Files{MSG_WEB_SAVE_DONE});
    EXPECT_EQ(m.OutFiles(), (Files{"KXASound.gif", "KXAuthorNN31004.asp", "page.htm", "s.wav"}));
}

TEST(WebPageSaveTest, TheScormInterfaceCommandRefusesASavedPage) {
    // A page written here already has the interface: the command tells so and leaves the page
    // and its folder as they were, for either browser.
    for (const int browser : {BROWSER_IE, BROWSER_NETSCAPE}) {
        SCOPED_TRACE(browser);
        PublishMaterial m;
        m.app.m_nTargetBrowser = browser;
        m.Choose("page.htm");
        m.Answer({AskAnswer::Yes});
        m.doc.OnSaveAsWebPage();
        ASSERT_EQ(m.Messages(), Files{MSG_WEB_SAVE_DONE});
        const std::string saved = m.ReadOut("page.htm");
        const Files before = m.OutFiles();
        m.host.calls.clear();

        const std::string page = m.out.Text() + "page.htm";
        AddScormToHtml(m.app, {.htmlPath = page, .caption = "x", .backup = true, .browser = 1 - browser});

        EXPECT_EQ(m.Messages(), Files{page + "\n\n" + MSG_SCORM_KXAUTHOR_PAGE});
        EXPECT_EQ(m.ReadOut("page.htm"), saved);
        EXPECT_EQ(m.OutFiles(), before);  // no backup, no second run-time page
    }
}

TEST(WebPageSaveTest, EachStopBeforeTheFileDialogWritesNothing) {
    struct Case {
        const char* what;
        std::function<void(PublishMaterial&)> setUp;
        bool p2p;
        std::vector<AskAnswer> answers;
        Files questions;
        Files messages;
        bool summaryShown;
    };
    const Case cases[] = {
        {"SCORM off, No", [](PublishMaterial&) {}, false, {AskAnswer::No}, {MSG_SCORM_OFF}, {}, false},
        {"score total over 100, No",
         [](PublishMaterial& m) {
             m.EditRoot([](RootRecord& r) { r.ScormEnabled = 1; });
             m.EditQuestion(m.At(1), [](QuestionRecord& q) { q.Score = 101; });
         },
         false, {AskAnswer::No}, {MSG_SCORM_SCORE_OVER}, {}, false},
        {"answer details of the standard type, No",
         [](PublishMaterial& m) {
             m.EditRoot([](RootRecord& r) {
                 r.ScormEnabled = 1;
                 r.ProjectType = 2;
                 r.SaveAnswerDetails = 1;
             });
         },
         false, {AskAnswer::No}, {MSG_SCORM_DETAILS}, {}, false},
        {"no questions, No", [](PublishMaterial& m) { m.doc.m_items.resize(1); }, false,
         {AskAnswer::Yes, AskAnswer::No}, {MSG_SCORM_OFF, MSG_NO_QUESTIONS}, {}, false},
        {"old document", [](PublishMaterial& m) { m.app.m_nDocVersion = DOC_VERSION_COMPAT; }, false,
         {AskAnswer::Yes}, {MSG_SCORM_OFF}, {MSG_OLD_DOCUMENT_OUTPUT}, false},
        {"captured pictures",
         [](PublishMaterial& m) {
             std::string folder;
             m.app.GetImageFolder(folder);
             m.AddImage(2, folder + "capture.jpg");
         },
         false, {AskAnswer::Yes}, {MSG_SCORM_OFF}, {MSG_TEMP_IMAGE_FILES}, false},
        {"P2P settings missing", [](PublishMaterial&) {}, true, {}, {},
         {MSG_P2P_NO_COMPUTER + "\n" + MSG_P2P_NO_FOLDER + "\n\n" + MSG_P2P_SETTINGS_HINT}, false},
        {"summary declined", [](PublishMaterial& m) { m.dialogs.confirm = false; }, false,
         {AskAnswer::Yes}, {MSG_SCORM_OFF}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PublishMaterial m;
        m.profile.WriteString("P2P", "User", "KXAUser");
        c.setUp(m);
        m.host.askAnswers.assign(c.answers.begin(), c.answers.end());
        m.Choose("page.htm");
        if (c.p2p) {
            m.doc.OnSaveAsP2PMaterial();
        } else {
            m.doc.OnSaveAsWebPage();
        }
        EXPECT_EQ(m.Questions(), c.questions);
        EXPECT_EQ(m.Messages(), c.messages);
        EXPECT_EQ(m.dialogs.summaries.size(), c.summaryShown ? 1u : 0u);
        EXPECT_TRUE(m.dialogs.requests.empty());
        EXPECT_TRUE(m.OutFiles().empty());
        EXPECT_EQ(m.doc.m_bPagesWritten, 0);
    }
}

TEST(WebPageSaveTest, MaterialWithoutQuestionsGoesOnWhenTheAuthorSaysYes) {
    PublishMaterial m;
    m.doc.m_items.resize(1);
    m.Choose("page.htm");
    m.Answer({AskAnswer::Yes, AskAnswer::Yes});
    m.doc.OnSaveAsWebPage();
    EXPECT_EQ(m.Questions(), (Files{MSG_SCORM_OFF, MSG_NO_QUESTIONS}));
    EXPECT_EQ(m.Messages(), Files{MSG_WEB_SAVE_DONE});
    EXPECT_TRUE(m.OutHas("page.htm"));
}

TEST(WebPageSaveTest, CheckErrorsStopTheSaveWithoutAMessageOfItsOwn) {
    PublishMaterial m;
    m.AddImage(2, m.files.Text() + "missing.gif");
    m.Choose("page.htm");
    m.Answer({AskAnswer::Yes});
    m.doc.OnSaveAsWebPage();

    EXPECT_FALSE(m.app.m_errorReport.empty());
    EXPECT_EQ(m.host.CallsOf(RecordingDocumentHost::CallKind::SendToFrame).back().message,
              static_cast<std::uint32_t>(WM_KX_SHOW_ERROR_REPORT));
    EXPECT_TRUE(m.Messages().empty());
    EXPECT_TRUE(m.dialogs.summaries.empty());
    EXPECT_TRUE(m.dialogs.requests.empty());
    EXPECT_TRUE(m.OutFiles().empty());
}

TEST(WebPageSaveTest, CancelledFileChoiceWritesNothing) {
    PublishMaterial m;
    m.Answer({AskAnswer::Yes});
    m.doc.OnSaveAsWebPage();  // no choice queued: the dialog is cancelled
    EXPECT_EQ(m.dialogs.requests.size(), 1u);
    EXPECT_TRUE(m.Messages().empty());
    EXPECT_TRUE(m.OutFiles().empty());
    EXPECT_EQ(m.doc.m_bPagesWritten, 0);

    // Without dialogs the choice is cancelled too.
    m.doc.SetOutputDialogs(nullptr);
    m.Answer({AskAnswer::Yes});
    m.doc.OnSaveAsWebPage();
    EXPECT_TRUE(m.OutFiles().empty());
}

TEST(WebPageSaveTest, NamesThatWouldLeaveTheFolderAreRefused) {
    for (const char* name : {"../escape.htm", "sub/page.htm", "..\\escape.htm", "..", "."}) {
        SCOPED_TRACE(name);
        PublishMaterial m;
        m.Choose(name);
        m.Answer({AskAnswer::Yes});
        m.doc.OnSaveAsWebPage();
        EXPECT_EQ(m.Messages(), Files{MSG_OUTPUT_NAME_REFUSED});
        EXPECT_TRUE(m.OutFiles().empty());
        EXPECT_FALSE(PathTextExists(m.out.Text() + "../escape.htm"));
    }
    // A two-byte character whose second byte is a backslash is no separator.
    PublishMaterial m;
    const std::string name = ToCp932(U8(u8"表.htm"));
    ASSERT_EQ(name[1], '\\');
    m.Choose(name);
    m.Answer({AskAnswer::Yes});
    m.doc.OnSaveAsWebPage();
    EXPECT_EQ(m.Messages(), Files{MSG_WEB_SAVE_DONE});
    EXPECT_TRUE(m.OutHas(name));
}

TEST(WebPageSaveTest, ProposedFileNameComesFromTheMaterialsName) {
    struct Case {
        std::string name;
        std::string proposed;
        bool told;
    };
    const std::string fallback = DEFAULT_MATERIAL_FILE_TITLE + ".htm";
    const Case cases[] = {
        {"Quiz", "Quiz.htm", false},
        {"a/b", fallback, true},
        {"..\\..\\x", fallback, true},
        {ToCp932(U8(u8"表")), ToCp932(U8(u8"表.htm")), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PublishMaterial m;
        m.doc.m_items.front().Name = c.name;
        m.Answer({AskAnswer::Yes});
        m.doc.OnSaveAsWebPage();
        ASSERT_EQ(m.dialogs.requests.size(), 1u);
        EXPECT_EQ(m.dialogs.requests[0].fileName, c.proposed);
        EXPECT_EQ(m.Messages(), c.told ? Files{MSG_NAME_HAS_INVALID_CHARS} : Files{});
    }
}

TEST(WebPageSaveTest, FirstDialogOpensBesideTheMaterialsFile) {
    PublishMaterial m;
    m.doc.SetPathName(m.out.Text() + "course.kxa", false);
    m.Answer({AskAnswer::Yes});
    m.doc.OnSaveAsWebPage();  // cancelled
    ASSERT_EQ(m.dialogs.requests.size(), 1u);
    EXPECT_EQ(m.dialogs.requests[0].initialFolder, m.out.Text());
}

TEST(WebPageSaveTest, NextDialogOpensInTheLastChosenFolder) {
    PublishMaterial m;
    m.Choose("page.htm");
    m.Answer({AskAnswer::Yes, AskAnswer::Yes});
    m.doc.OnSaveAsWebPage();
    m.doc.OnSaveAsWebPage();  // cancelled
    ASSERT_EQ(m.dialogs.requests.size(), 2u);
    EXPECT_EQ(m.dialogs.requests[1].initialFolder, m.out.Text());

    // A P2P dialog opens in the P2P default folder, which is not remembered.
    SetP2PSettings(m, "/srv/kxa");
    m.doc.OnSaveAsP2PMaterial();
    m.Answer({AskAnswer::Yes});
    m.doc.OnSaveAsWebPage();
    ASSERT_EQ(m.dialogs.requests.size(), 4u);
    EXPECT_EQ(m.dialogs.requests[2].initialFolder, "/srv/kxa");
    EXPECT_EQ(m.dialogs.requests[3].initialFolder, m.out.Text());
}

TEST(WebPageSaveTest, ImageFolderIsRefusedAfterTheDialog) {
    PublishMaterial m;
    std::string imageFolder;
    m.app.GetImageFolder(imageFolder);
    m.dialogs.choices.push_back(OutputFileChoice{imageFolder, "page.htm"});
    m.Answer({AskAnswer::Yes});
    m.doc.OnSaveAsWebPage();
    EXPECT_EQ(m.Messages(), Files{imageFolder + MSG_NO_SAVE_INTO_TEMP_FOLDER});
    EXPECT_FALSE(PathTextExists(imageFolder + "page.htm"));
    // The remembered folder has already become the chosen one.
    EXPECT_EQ(m.doc.m_strWebSaveFolder, CKXAuthorApp::GetFolderPart(imageFolder + "page.htm"));
}

TEST(WebPageSaveTest, P2PLocalPathStopsWhenTheAuthorSaysNo) {
    PublishMaterial m;
    SetP2PSettings(m);
    m.Choose("page.htm");
    m.Answer({AskAnswer::No});
    m.doc.OnSaveAsP2PMaterial();
    EXPECT_EQ(m.Questions().size(), 1u);
    EXPECT_TRUE(m.OutFiles().empty());
}

TEST(WebPageSaveTest, ExistingPageIsReplacedOnlyByACompleteOne) {
    PublishMaterial m;
    m.out.MakeFile("page.htm", "OLD PAGE");
    m.out.MakeFile("KXAuthorIE31004.asp", "OLD RUNTIME");
    m.Choose("page.htm");
    m.Answer({AskAnswer::Yes});
    m.doc.OnSaveAsWebPage();
    EXPECT_EQ(m.Messages(), Files{MSG_WEB_SAVE_DONE});
    const std::string page = m.ReadOut("page.htm");
    EXPECT_NE(page.find("Material"), std::string::npos);
    EXPECT_NE(m.ReadOut("KXAuthorIE31004.asp"), "OLD RUNTIME");
    EXPECT_EQ(m.OutFiles(), (Files{"KXAuthorIE31004.asp", "page.htm"}));  // no temporary left
    // A page the writer cannot complete keeps the old one: the next case.
}

/// Adds a raw HTML item showing the picture at path.
void AddHtmlPicture(PublishMaterial& m, const std::string& path) {
    const ItemPosition html = m.Add(ITEM_HTML, 2);
    m.EditRecord(html->RecordIndex, &CKXAuthorDoc::GetHtmlRecord, &CKXAuthorDoc::SetHtmlRecord,
                 [&](HtmlRecord& r) { r.Text = "<img src=\"" + path + "\">"; });
}

std::size_t CountOf(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(WebPageSaveTest, TwoFilesOfOneNameGetTwoNamesInThePageAndBesideIt) {
    for (const bool p2p : {false, true}) {
        SCOPED_TRACE(p2p ? "P2P" : "Web");
        PublishMaterial m;
        if (p2p) SetP2PSettings(m);
        const std::string a = m.MakeGif("a/pic.gif", 1, 1), b = m.MakeGif("b/pic.gif", 2, 2);
        // A figure named as the program's answer mark is a file of its own too.
        const std::string mark = m.MakeGif("c/KXAMaru.gif", 3, 3);
        m.AddImage(2, a);
        AddHtmlPicture(m, b);
        m.AddImage(2, a);
        AddHtmlPicture(m, b);
        m.AddImage(2, mark);
        m.EditRoot([](RootRecord& r) { r.ShowRightWrong = 1; });
        m.Choose("page.htm");
        m.Answer({AskAnswer::Yes, AskAnswer::Yes});  // no SCORM; (P2P) the local folder

        p2p ? m.doc.OnSaveAsP2PMaterial() : m.doc.OnSaveAsWebPage();

        ASSERT_FALSE(m.Messages().empty());
        EXPECT_EQ(m.Messages().back(), p2p ? MSG_P2P_SAVE_DONE : MSG_WEB_SAVE_DONE);
        EXPECT_EQ(m.ReadOut("pic.gif"), Bytes(a));
        EXPECT_EQ(m.ReadOut("pic2.gif"), Bytes(b));
        EXPECT_EQ(m.ReadOut("KXAMaru2.gif"), Bytes(mark));
        EXPECT_NE(m.ReadOut("KXAMaru.gif"), Bytes(mark));  // the program's mark
        // Each file is named alike wherever the page shows it, and copied once.
        const std::string page = m.ReadOut("page.htm");
        EXPECT_EQ(CountOf(page, "\"pic.gif\""), 2u);
        EXPECT_EQ(CountOf(page, "\"pic2.gif\""), 2u);
        EXPECT_EQ(CountOf(page, "\"KXAMaru2.gif\""), 1u);
        EXPECT_EQ(m.host.CountOf(RecordingDocumentHost::CallKind::AskOverwrite), 0u);
    }
}

TEST(WebPageSaveTest, AFigureThatCannotBeCopiedStopsTheSaveNamingIt) {
    PublishMaterial m;
    const std::string image = m.MakeGif("media/a.gif", 1, 1);
    m.AddImage(2, image);
    m.out.MakeFile("page.htm", "OLD PAGE");
    // A folder of the figure's name beside the page: the copy cannot take its place.
    std::filesystem::create_directories(NativePath(m.out.Text() + "a.gif"));
    m.host.overwriteAnswers.push_back(OverwriteAnswer::Yes);
    m.Choose("page.htm");
    m.Answer({AskAnswer::Yes});

    m.doc.OnSaveAsWebPage();

    const Files messages = m.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_NE(messages[0].find(Cp932Literal(u8"ファイル 'a.gif' のコピーに失敗しました。")), std::string::npos);
    EXPECT_EQ(messages[1], MSG_PAGE_WRITE_FAILED + "\n\n" + MSG_LOCAL_FOLDER_UNCHANGED);
    EXPECT_EQ(m.ReadOut("page.htm"), "OLD PAGE");  // an incomplete page replaces nothing
    EXPECT_EQ(m.doc.m_bPagesWritten, 0);
    EXPECT_EQ(m.OutFiles(), (Files{"a.gif", "page.htm"}));  // no support file, no temporary
}

TEST(WebPageSaveTest, MissingSupportFileStopsWithItsMessage) {
    PublishMaterial m;
    ScratchFolder program;
    for (const char* name : {"KXAuthorIE.htm", "KXAuthorNN.htm"}) {
        std::filesystem::copy_file(std::filesystem::path(KX_PROGRAM_DIR) / name,
                                   NativePath(program.Text() + name));
    }
    m.app.SetProgramFolder(program.Text());
    m.Choose("page.htm");
    m.Answer({AskAnswer::Yes});
    m.doc.OnSaveAsWebPage();
    EXPECT_EQ(m.Messages(), Files{MSG_SUPPORT_COPY_FAILED + "\n\n" + MSG_LOCAL_FOLDER_UNCHANGED});
    EXPECT_EQ(m.doc.m_bPagesWritten, 0);
    // The page, written before the stop, never took its name: it would name a missing file.
    EXPECT_TRUE(m.OutFiles().empty());
}

/// The wait cursor of a save stands until every file has its name, the support files and the
/// page: a single save, and a save of a batch, which puts the idle status text back once the
/// page is written but keeps the cursor through the copies and the naming after it.
TEST(WebPageSaveTest, TheWaitCursorStandsUntilEveryFileHasItsName) {
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "single save");
        PublishMaterial m;
        m.EditRoot([](RootRecord& r) { r.ShowRightWrong = 1; });
        int waitCursors = 0;
        Files namedWhenTheCursorWent;
        m.host.whileTurningWaitCursor = [&](bool on) {
            waitCursors += on ? 1 : -1;
            if (!on && waitCursors == 0) namedWhenTheCursorWent = m.OutFiles();
        };
        if (batch) {
            m.doc.m_nRunMode = 2;
            std::string error;
            EXPECT_EQ(m.doc.SaveAsWebPagesBatch(m.out.Text() + "page.htm", "page.htm", "status", &error, true, false), 0)
                << error;
            const auto reset = m.host.CallsOf(RecordingDocumentHost::CallKind::ResetStatusText);
            ASSERT_EQ(reset.size(), 1u);
            EXPECT_TRUE(reset[0].idle);
        } else {
            m.Choose("page.htm");
            m.Answer({AskAnswer::Yes});
            m.doc.OnSaveAsWebPage();
            EXPECT_EQ(m.Messages(), Files{MSG_WEB_SAVE_DONE});
        }
        const Files named = {"KXABatu.gif", "KXAMaru.gif", "KXAuthorIE31004.asp", "page.htm", "supecer1815.gif"};
        EXPECT_EQ(m.OutFiles(), named);
        EXPECT_EQ(namedWhenTheCursorWent, named);
        EXPECT_EQ(waitCursors, 0);
    }
}

/// The program a test holds stopped, to be let go whatever happens.
pid_t heldProgram = 0;

/// The copy of a file that is being made in folder: a copy's temporary file that holds more than
/// bytes already.
bool CopyUnderWay(const std::filesystem::path& folder, std::uintmax_t bytes) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        std::error_code sizeError;
        if (entry.path().filename().string().starts_with(".kxpart-") && entry.file_size(sizeError) > bytes && !sizeError)
            return true;
    }
    return false;
}

/// The name of the sound that page (a file of folder) plays: "s.wav", "s2.wav", ...; empty when none.
std::string SoundNamedBy(const std::filesystem::path& folder, const std::string& page) {
    const std::string text = Bytes(PathText(folder / page));
    for (const std::string name : {"s.wav", "s2.wav", "s3.wav"}) {
        if (text.find("\"" + name + "\"") != std::string::npos) return name;
    }
    return {};
}

/// Two programs save two materials, each with a sound s.wav, into one folder at the same moment:
/// the second program takes s.wav while the first one's copy of its large sound is under way
/// (the first program is held there). The name goes to the copy that makes it first; the other
/// copy never replaces it, and its save is not reported done.
TEST(WebPageSaveTest, TwoProgramsTakingOneFreeNameAtOnceNeverBothReportItsFile) {
    ScratchFolder shared;
    const std::filesystem::path folder = NativePath(shared.Text());
    const auto materialWithSound = [&](PublishMaterial& m, const std::string& bytes, const std::string& page) {
        const ItemPosition sound = m.Add(ITEM_SOUND, 2);
        const std::string path = m.files.MakeFile("media/s.wav", bytes);
        m.EditSound(sound, [&](SoundRecord& s) { s.Path = path; });
        m.dialogs.choices.push_back(OutputFileChoice{shared.Text(), page});
        m.Answer({AskAnswer::Yes});
    };
    const std::string large = "RIFF" + std::string(std::size_t{96} << 20, 'a');
    const std::string small = "RIFF the second program's sound";

    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t parent = ::getpid();
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        // A save that waits for ever ends too, and never leaves the first program held.
        heldProgram = parent;
        std::signal(SIGALRM, [](int) {
            ::kill(heldProgram, SIGCONT);
            _exit(5);
        });
        alarm(120);
        ::close(report[0]);
        char outcome = 'X';
        {
            // The second program: once the first one's sound is being copied, holds it there and
            // saves its own material.
            PublishMaterial second;
            materialWithSound(second, small, "matb.htm");
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (!CopyUnderWay(folder, 1u << 20) && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            ::kill(parent, SIGSTOP);
            second.doc.OnSaveAsWebPage();
            ::kill(parent, SIGCONT);
            outcome = second.Messages() == Files{MSG_WEB_SAVE_DONE} ? 'D' : 'F';
        }
        static_cast<void>(::write(report[1], &outcome, 1));
        _exit(0);
    }
    ::close(report[1]);
    PublishMaterial first;
    materialWithSound(first, large, "mata.htm");
    first.doc.OnSaveAsWebPage();
    char secondOutcome = 'X';
    EXPECT_EQ(::read(report[0], &secondOutcome, 1), 1);
    ::close(report[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);

    // The second program took s.wav, and keeps it.
    EXPECT_EQ(secondOutcome, 'D');
    EXPECT_EQ(SoundNamedBy(folder, "matb.htm"), "s.wav");
    EXPECT_TRUE(Bytes(PathText(folder / "s.wav")) == small);  // not printed: the other one is large
    // The first one says its file could not be placed, and is not reported done.
    const Files messages = first.Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), MSG_WEB_SAVE_DONE), 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.front().find("'s.wav'"), std::string::npos) << messages.front();
    // No copy is left half-made.
    EXPECT_FALSE(CopyUnderWay(folder, 0));
}


/// Two programs save into one folder at once: the first lists the folder, then copies a large
/// sound big.wav placed before its sound s.wav; meanwhile (the first program held there) the
/// second saves its own s.wav. The first chose s.wav as free from its listing: it never copies
/// over the second's file, in a single save (where the author would have said はい to a
/// replace question) nor in a batch (which asks nothing), and tells the author which file.
TEST(WebPageSaveTest, ANameChosenAsFreeThatAnotherProgramTakesDuringALargeCopyIsNeverCopiedOver) {
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "single save");
        ScratchFolder shared;
        const std::filesystem::path folder = NativePath(shared.Text());
        const std::string small = "RIFF the second program's sound";
        const pid_t parent = ::getpid();
        std::fflush(nullptr);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            heldProgram = parent;
            std::signal(SIGALRM, [](int) {
                ::kill(heldProgram, SIGCONT);
                _exit(5);
            });
            alarm(120);
            bool done = false;
            {
                // The second program's material goes before the process ends, and its
                // temporary files with it.
                PublishMaterial second;
                const ItemPosition sound = second.Add(ITEM_SOUND, 2);
                const std::string path = second.files.MakeFile("media/s.wav", small);
                second.EditSound(sound, [&](SoundRecord& s) { s.Path = path; });
                second.dialogs.choices.push_back(OutputFileChoice{shared.Text(), "matb.htm"});
                second.Answer({AskAnswer::Yes});
                const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
                while (!CopyUnderWay(folder, 1u << 20) && std::chrono::steady_clock::now() < until) {
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                }
                ::kill(parent, SIGSTOP);
                second.doc.OnSaveAsWebPage();
                ::kill(parent, SIGCONT);
                done = second.Messages() == Files{MSG_WEB_SAVE_DONE};
            }
            _exit(done ? 0 : 3);
        }
        PublishMaterial first;
        for (const auto& [name, bytes] : {std::pair<std::string, std::string>{"big.wav", "RIFF" + std::string(std::size_t{64} << 20, 'a')},
                                          std::pair<std::string, std::string>{"s.wav", "RIFF the first program's sound"}}) {
            const ItemPosition sound = first.Add(ITEM_SOUND, 2);
            const std::string path = first.files.MakeFile("media/" + name, bytes);
            first.EditSound(sound, [&](SoundRecord& s) { s.Path = path; });
        }
        std::string errorText;
        if (batch) {
            first.doc.m_nRunMode = 2;
            EXPECT_EQ(first.doc.SaveAsWebPagesBatch(JoinFolder(shared.Text(), "mata.htm"), "mata.htm", "status",
                                                    &errorText, true, false),
                      -1);
        } else {
            first.dialogs.choices.push_back(OutputFileChoice{shared.Text(), "mata.htm"});
            first.Answer({AskAnswer::Yes});
            first.host.overwriteAnswers.assign({OverwriteAnswer::Yes});
            first.doc.OnSaveAsWebPage();
        }
        int status = 0;
        EXPECT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

        // The second program's sound stays, and its page shows it.
        EXPECT_TRUE(Bytes(PathText(folder / "s.wav")) == small);
        EXPECT_EQ(SoundNamedBy(folder, "matb.htm"), "s.wav");
        // The first program was not asked to replace it, and tells the one thing that happened,
        // once: which file lost its name, and that the folder is as it was (not that the page
        // could not be made).
        EXPECT_TRUE(first.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite).empty());
        const std::string told = NameTakenMeanwhileMessage("s.wav") + "\n\n" + MSG_LOCAL_FOLDER_UNCHANGED;
        if (batch) {
            EXPECT_EQ(first.Messages(), Files{});
            EXPECT_EQ(errorText, JoinFolder(shared.Text(), "mata.htm") + "\n\n" + told);
        } else {
            EXPECT_EQ(first.Messages(), Files{told});
        }
        EXPECT_FALSE(CopyUnderWay(folder, 0));
    }
}

/// An unchanged material gives the same page at every save, whatever was saved or previewed
/// before: the numbers of its answers and the digits that hide their values start afresh with
/// each page, so that a republish leaves the page (in a team's folder, a colleague's) as it is.
TEST(WebPageSaveTest, AnUnchangedMaterialGivesTheSamePageAtEverySave) {
    SoundMaterial m;
    m.app.m_bAutoPreview = 1;
    m.AddSound("first.wav", "RIFF first");
    ASSERT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
    const std::string page = m.ReadOut("page.htm");
    ASSERT_NE(page.find(HTML_ID_PREFIX_Q + "0001"), std::string::npos);
    for (const bool batch : {false, true, false}) {
        ASSERT_EQ(m.doc.UpdateOutput(m.home.Text() + "preview.htm", true, false, false, false, false), 0);
        EXPECT_EQ(m.Save(batch), MSG_WEB_SAVE_DONE);
        const std::string again = m.ReadOut("page.htm");
        const auto [differs, unused] = std::ranges::mismatch(again, page);
        EXPECT_TRUE(again == page) << (batch ? "batch" : "single save") << ": differs from byte "
                                   << (differs - again.begin()) << ": " << again.substr(differs - again.begin(), 40);
    }
}

}  // namespace
}  // namespace kx::testing
