/*
 * Runs the parts file and template commands on real files in scratch folders, with scripted
 * dialogs and a host that records its calls instead of showing anything. Most tests export an item
 * of the fixture's document, read the file into a second, empty document and compare the items,
 * the messages and the commands sent to the main window. Answers for the dialogs and for the
 * host's questions must be queued before the command runs, since it asks for them while running.
 * The command object keeps its remembered folders from one call to the next within a test.
 */
#include "publish/parts_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "document/doc_messages.h"
#include "document/scratch_folder.h"
#include "document/kx_message_ids.h"
#include "document/test_document.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::TestDocument;
using Kind = RecordingDocumentHost::CallKind;

/// Answers the file dialogs from a queue (empty: cancel) and keeps what they were asked.
class RecordingPartsDialogs final : public PartsFileDialogs {
public:
    std::optional<std::string> ChooseOpenFile(const OutputFileRequest& request) override {
        return Answer(request);
    }
    std::optional<std::string> ChooseSaveFile(const OutputFileRequest& request) override {
        return Answer(request);
    }
    // Open and save dialogs draw from this one queue, so answers must be queued in the order in
    // which the commands will ask. An answer left over from an earlier step would be taken by the
    // next dialog, whichever it is.
    std::deque<std::optional<std::string>> answers;
    std::vector<OutputFileRequest> requests;

private:
    std::optional<std::string> Answer(const OutputFileRequest& request) {
        // Recorded before the queue is looked at, so a cancelled dialog leaves its request behind
        // too.
        requests.push_back(request);
        if (answers.empty()) return std::nullopt;
        // Copied out first, because pop_front destroys the element.
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

/// $XDG_DATA_HOME is folder while it lives (the author's templates lie there).
class DataHomeFor {
public:
    explicit DataHomeFor(const std::string& folder) {
        // The old value is copied at once: the pointer from getenv may no longer be valid after
        // the setenv below. A variable that was not set leaves saved_ empty, which is different
        // from one set to an empty text.
        if (const char* old = std::getenv("XDG_DATA_HOME")) saved_ = old;
        setenv("XDG_DATA_HOME", NativePath(folder).c_str(), 1);
    }
    ~DataHomeFor() {
        if (saved_) {
            setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        } else {
            // A variable that did not exist before is removed again, not left behind as an empty
            // one.
            unsetenv("XDG_DATA_HOME");
        }
    }
    // A copy would restore the variable a second time, possibly while another object still needs
    // its own value, so copying is ruled out.
    DataHomeFor(const DataHomeFor&) = delete;
    DataHomeFor& operator=(const DataHomeFor&) = delete;

private:
    std::optional<std::string> saved_;
};

/// A titled document (root, a unit with a question holding two items, a comment) with its
/// documents and program folders in scratch folders.
struct PartsFixture {
    ScratchFolder documents;
    ScratchFolder program;
    ScratchFolder dataHome;
    // Must stay after dataHome, whose path it reads while being built, and before the document, so
    // that the application starts with the variable already set. Members are destroyed in reverse,
    // so the variable is restored before its folder goes away.
    DataHomeFor dataHomeEnv{dataHome.Text()};
    TestDocument t;
    RecordingPartsDialogs dialogs;
    PartsFileCommands commands;

    PartsFixture() {
        t.app.SetMyDocumentsFolder(documents.Text());
        t.app.SetProgramFolder(program.Text());
        // The order of these calls gives the indexes used with At: 0 root, 1 unit, 2 question, 3
        // comment, 4 sentence, 5 the last comment. The second argument is the level, and a subtree
        // runs until the next item that is not deeper. Exporting 1 therefore takes items 1 to 4
        // (levels 1, 2, 3, 3) and stops at item 5, which is at level 1 again; exporting 5 takes
        // that one item.
        t.Add(ITEM_ROOT, 0, "material");
        t.Add(ITEM_UNIT, 1, "unit");
        t.Add(ITEM_QUESTION, 2, "q1");
        t.Add(ITEM_COMMENT, 3, "<b>note</b>");
        t.Add(ITEM_SENTENCE, 3, "text");
        t.Add(ITEM_COMMENT, 1, "tail");
        t.doc.SetPathName(documents.Text() + "course.kxa", false);
    }

    // Selects the item, queues path as the save dialog's answer and runs the export, then hands
    // path back so that a test can name and create the file in one line. The dialog queue must be
    // empty on entry, or an older answer is used in place of path. The selection stays on the
    // exported item afterwards.
    std::string Export(int index, const std::string& path) {
        t.doc.m_posCurrentItem = t.At(index);
        dialogs.answers.push_back(path);
        // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(commands.ExportParts(t.doc, dialogs).Ok());
        return path;
    }
};

std::string ReadBytes(const std::string& pathText) {
    std::ifstream in(NativePath(pathText), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// How many items the parts file at path holds, read as the import reads it (none when it is
/// not read).
std::size_t ItemsOfPartsFile(const std::string& path) {
    // A fresh document starts with no waiting parts and has a host of its own, so the count comes
    // from this file alone and the calls recorded by the test's own document are not disturbed.
    TestDocument other;
    EXPECT_TRUE(ImportPartsFile(other.doc, path).Ok());
    return other.doc.m_partsItems.size();
}

TEST(PartsFiles, ExportedSubtreeReadsBackItemForItemAndIsPasted) {
    PartsFixture f;
    const std::string path = f.Export(1, f.documents.Text() + "unit.kxb");

    ASSERT_EQ(f.dialogs.requests.size(), 1U);
    const OutputFileRequest& request = f.dialogs.requests[0];
    EXPECT_EQ(request.title, Cp932Literal(u8"部品ファイルの書き出し"));
    EXPECT_EQ(request.filter,
              Cp932Literal(u8"Kexomind Author 部品ファイル (*.kxb)|*.kxb|すべてのファイル (*.*)|*.*||"));
    EXPECT_EQ(request.defaultExtension, "kxb");
    // The proposed name joins the document's title, without its extension, and the name of the
    // selected item.
    EXPECT_EQ(request.fileName, Cp932Literal(u8"courseのunit.kxb"));
    std::string partsFolder;
    f.t.app.GetPartsFolder(partsFolder);
    // The first export has no remembered folder yet, so the dialog starts in the application's
    // parts folder. The folder remembered afterwards is that of the chosen path, here the
    // documents folder.
    EXPECT_EQ(request.initialFolder, partsFolder);
    EXPECT_EQ(f.commands.ExportFolder(), f.documents.Text());
    EXPECT_FALSE(f.t.doc.IsModified());

    // Read into another document: the unit, its question and items, not the comment after it.
    TestDocument other;
    ASSERT_TRUE(ImportPartsFile(other.doc, path).Ok());
    ASSERT_EQ(other.doc.m_partsItems.size(), 4U);
    auto source = f.t.doc.m_items.begin();
    // Skips the root, so both lists start at the unit and can be walked in step. The levels must
    // be equal too: the file keeps them as they were in the source document and does not count
    // them anew from the exported item.
    std::advance(source, 1);
    for (const ItemNode& node : other.doc.m_partsItems) {
        EXPECT_EQ(node.Kind, source->Kind);
        EXPECT_EQ(node.Level, source->Level);
        EXPECT_EQ(std::string_view(node.Name), std::string_view(source->Name));
        ++source;
    }
    const auto sends = other.host.CallsOf(Kind::SendToFrame);
    // The import only fills the parts list; the pasting is left to the main window, which is told
    // by this one command.
    ASSERT_EQ(sends.size(), 1U);
    EXPECT_EQ(sends[0].message, WM_COMMAND);
    EXPECT_EQ(sends[0].wParam, ID_KX_PASTE_PARTS);
    EXPECT_TRUE(other.host.CallsOf(Kind::ShowMessage).empty());
}

TEST(PartsFiles, ALeafExportsOneNodeAndNoSelectionOnlyBeeps) {
    PartsFixture f;
    const std::string path = f.Export(5, f.documents.Text() + "leaf.kxb");
    TestDocument other;
    ASSERT_TRUE(ImportPartsFile(other.doc, path).Ok());
    ASSERT_EQ(other.doc.m_partsItems.size(), 1U);
    EXPECT_EQ(other.doc.m_partsItems.front().Kind, ITEM_COMMENT);

    // An empty position is not a node, so the export beeps and returns before it copies anything
    // or opens a dialog.
    f.t.doc.m_posCurrentItem = {};
    EXPECT_FALSE(f.commands.ExportParts(f.t.doc, f.dialogs).Ok());
    EXPECT_EQ(f.t.host.CallsOf(Kind::Beep).size(), 1U);
    EXPECT_EQ(f.dialogs.requests.size(), 1U);  // no dialog the second time
}

TEST(PartsFiles, ExportOverAnExistingFileReplacesItWhole) {
    PartsFixture f;
    // The old file is made far longer than the new one. If the export wrote into it without
    // cutting it off, a tail of z would remain, which the next two checks would notice.
    const std::string path = f.documents.MakeFile("old.kxb", std::string(100000, 'z'));
    f.Export(5, path);
    const std::string bytes = ReadBytes(path);
    EXPECT_LT(bytes.size(), 100000U);
    EXPECT_EQ(bytes.find("zzzz"), std::string::npos);
    // The temporary file was renamed over the target: nothing else lies beside it.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(NativePath(f.documents.Text()))) {
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"old.kxb"});
    EXPECT_EQ(ItemsOfPartsFile(path), 1U);
}

TEST(PartsFiles, ExportThroughALinkWritesWhereItLeadsAndKeepsTheLink) {
    PartsFixture f;
    const std::string real = f.documents.MakeFile("shelf/real.kxb", "old parts");
    // The link's relative target is resolved from the link's own folder. Since it leads to a place
    // below that folder, the export follows it without a question, and none is answered here.
    fs::create_symlink("shelf/real.kxb", NativePath(f.documents.Text() + "link.kxb"));
    f.Export(5, f.documents.Text() + "link.kxb");
    EXPECT_TRUE(fs::is_symlink(NativePath(f.documents.Text() + "link.kxb")));
    EXPECT_EQ(ItemsOfPartsFile(real), 1U);
}

TEST(PartsFiles, ExportOntoALinkLeadingOutOfItsFolderAsksFirst) {
    // A name chosen that is a link to a file in another folder (the program's, here) is not
    // written through unasked: いいえ exports nothing, はい puts the parts file in place of the
    // link, the file it led to staying as it was.
    PartsFixture f;
    const std::string elsewhere = f.program.MakeFile("kept.kxb", "kept parts");
    const fs::path link = NativePath(f.documents.Text() + "link.kxb");
    fs::create_symlink(NativePath(elsewhere), link);
    // No has to come first: it leaves the link in place for the second round, while Yes replaces
    // it, after which there would be nothing to ask about.
    for (const AskAnswer answer : {AskAnswer::No, AskAnswer::Yes}) {
        // Cleared in each round, so the single question expected below belongs to this export.
        f.t.host.calls.clear();
        f.t.host.askAnswers = {answer};
        f.t.doc.m_posCurrentItem = f.t.At(5);
        f.dialogs.answers.push_back(PathText(link));
        EXPECT_EQ(f.commands.ExportParts(f.t.doc, f.dialogs).Ok(), answer == AskAnswer::Yes);
        const auto asked = f.t.host.CallsOf(Kind::Ask);
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_TRUE(asked[0].defaultNo);
        EXPECT_EQ(asked[0].text, ToCp932(LinkQuestionUtf8(PathText(link), CHOSEN_NAME_A_LINK_HEAD, NativePath(elsewhere))));
        EXPECT_EQ(ReadBytes(elsewhere), "kept parts");
        // After No the name is still a link; after Yes it is an ordinary file, and the file it
        // used to lead to has kept its bytes in both rounds.
        EXPECT_EQ(fs::is_symlink(link), answer == AskAnswer::No);
    }
    EXPECT_EQ(ItemsOfPartsFile(PathText(link)), 1U);
}

TEST(PartsFiles, ExportOverAReadOnlyFileAsksFirst) {
    PartsFixture f;
    const std::string readOnly = f.documents.MakeFile("old.kxb", "old parts");
    fs::permissions(NativePath(readOnly), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // No first here as well, since Yes makes the file writable and a later export would not ask
    // again.
    for (const AskAnswer answer : {AskAnswer::No, AskAnswer::Yes}) {
        f.t.host.calls.clear();
        f.t.host.askAnswers = {answer};
        f.t.doc.m_posCurrentItem = f.t.At(5);
        f.dialogs.answers.push_back(readOnly);
        EXPECT_EQ(f.commands.ExportParts(f.t.doc, f.dialogs).Ok(), answer == AskAnswer::Yes);
        const auto asked = f.t.host.CallsOf(Kind::Ask);
        ASSERT_EQ(asked.size(), 1U);
        EXPECT_EQ(asked[0].text, Cp932Literal(u8"現在のファイル 'old.kxb' は読み取り専用のファイルです。\n上書きしますか?"));
        // Both directions are checked at once: the old bytes must survive a No and must be gone
        // after a Yes.
        EXPECT_EQ(ReadBytes(readOnly) == "old parts", answer == AskAnswer::No);
    }
    // Made writable for its owner, as the Yes made it.
    EXPECT_EQ(fs::status(NativePath(readOnly)).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
}

TEST(PartsFiles, ImportRefusesWhatIsNotAPartsFileWithMessage61209) {
    PartsFixture f;
    // A document file, a file of other bytes: the message, and the waiting parts stay.
    const std::string documentPath = f.documents.Text() + "doc.kxa";
    // This is a sound file that the document reader would accept, so the refusal below rests on
    // its kind and not on damage.
    ASSERT_TRUE(WriteDocumentFile(f.t.doc, documentPath).Ok());
    const std::string otherPath = f.documents.MakeFile("junk.kxb", "not a parts file at all");
    EXPECT_EQ(MSG_NOT_A_DOCUMENT,
              Cp932Literal(u8"Kexomind Author のドキュメントでないか、上位バージョンで作成されたドキュメントです。"));
    for (const std::string& path : {documentPath, otherPath}) {
        SCOPED_TRACE(path);
        TestDocument other;
        // One waiting item stands in for parts imported earlier. It must still be there after the
        // refusal, which shows that the file was turned down before the list was touched.
        other.doc.m_partsItems.push_back(ItemNode{});
        const DocumentFileResult result = ImportPartsFile(other.doc, path);
        EXPECT_EQ(result.status, DocumentFileResult::Status::NotDocument);
        const auto messages = other.host.CallsOf(Kind::ShowMessage);
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0].text, MSG_NOT_A_DOCUMENT);
        EXPECT_EQ(messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(other.doc.m_partsItems.size(), 1U);
        EXPECT_TRUE(other.host.CallsOf(Kind::SendToFrame).empty());
    }
    // A file that cannot be opened: nothing is said or changed.
    TestDocument other;
    EXPECT_EQ(ImportPartsFile(other.doc, f.documents.Text() + "missing.kxb").status,
              DocumentFileResult::Status::CannotOpen);
    // The whole call list is empty, not just the messages: the import returns before it does
    // anything with the host.
    EXPECT_TRUE(other.host.calls.empty());
}

TEST(PartsFiles, ABodyThatBreaksOffIsReportedAndNothingIsPasted) {
    PartsFixture f;
    const std::string path = f.Export(1, f.documents.Text() + "unit.kxb");
    const std::string bytes = ReadBytes(path);
    // Half of the bytes keep the beginning intact, so the file is recognised as a parts file and
    // fails only while its body is read. That is the other way to fail: the parts list is emptied
    // here, while a file of the wrong kind leaves it alone.
    const std::string cut = f.documents.MakeFile("cut.kxb", bytes.substr(0, bytes.size() / 2));
    TestDocument other;
    EXPECT_FALSE(ImportPartsFile(other.doc, cut).Ok());
    EXPECT_TRUE(other.doc.m_partsItems.empty());
    EXPECT_EQ(other.host.CallsOf(Kind::ShowMessage).size(), 1U);
    EXPECT_TRUE(other.host.CallsOf(Kind::SendToFrame).empty());
}

TEST(PartsFiles, DefaultNamesThatWouldLeaveTheFolderAreNotProposed) {
    const std::string so = Cp932Literal(u8"ソ");  // its second byte is '\'
    // Makes sure of the premise of the first case below. If the second byte were something else,
    // that case would pass without testing anything.
    ASSERT_EQ(so[1], '\\');
    // An empty expected name means that the dialog opens without a proposal. The first title ends
    // in a byte equal to a backslash and is still accepted, because the walk skips the second byte
    // of a two-byte character; "a\\b" holds a real backslash and is refused.
    struct Case {
        std::string title;
        std::string expected;
    } const cases[] = {
        {"course" + so, "course" + so + ".kxb"},
        {"a b", "a b.kxb"},
        {"", ""},
        {".", ""},
        {"..", ""},
        {"../up", ""},
        {"a\\b", ""},
        {"a/b", ""},
        {"C:x", ""},
        {"tab\there", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(PartsDefaultFileName(c.title), c.expected);
    }
}

TEST(PartsFiles, ImportCommandRemembersItsFolderAndActivatesTheTreeButADropDoesNot) {
    PartsFixture f;
    fs::create_directories(NativePath(f.documents.Text() + "sub"));
    const std::string path = f.Export(5, f.documents.Text() + "sub/leaf.kxb");
    // Drops the request made by the export above, so that index 0 below is the import's dialog.
    f.dialogs.requests.clear();

    // Counts the tree activations alone, because the paste command reaches the main window through
    // the same call and would otherwise be counted with them.
    const auto activations = [&] {
        std::size_t count = 0;
        for (const auto& call : f.t.host.CallsOf(Kind::SendToFrame)) {
            count += call.message == WM_COMMAND && call.wParam == ID_KX_ACTIVATE_TREE ? 1 : 0;
        }
        return count;
    };
    // With the queue empty the dialog is cancelled, and the command returns before it remembers a
    // folder or sends anything.
    f.commands.ImportParts(f.t.doc, f.dialogs);  // cancelled
    EXPECT_EQ(activations(), 0U);
    ASSERT_EQ(f.dialogs.requests.size(), 1U);
    EXPECT_EQ(f.dialogs.requests[0].title, Cp932Literal(u8"部品ファイルの取り込み"));
    EXPECT_TRUE(f.dialogs.requests[0].fileName.empty());

    f.dialogs.answers.push_back(path);
    f.commands.ImportParts(f.t.doc, f.dialogs);
    EXPECT_EQ(f.commands.ImportFolder(), f.documents.Text() + "sub/");
    // The tree takes the keys at once, before the keys typed during the import are read.
    EXPECT_EQ(activations(), 1U);
    // The activation has to be sent, which acts at once. A posted one would wait its turn behind
    // keys that were typed earlier.
    EXPECT_TRUE(f.t.host.CallsOf(Kind::PostToFrame).empty());
    EXPECT_EQ(f.t.doc.m_partsItems.size(), 1U);

    // Emptied so that the four items found below can only come from the dropped file.
    f.t.doc.m_partsItems.clear();
    // This export goes through the same command object and moves its export folder, but the import
    // folder is kept apart and must still be "sub/" afterwards.
    f.t.app.SetDroppedPartsPath(f.Export(1, f.documents.Text() + "dropped.kxb"));
    PartsFileCommands::ImportDroppedParts(f.t.doc);
    EXPECT_EQ(f.t.doc.m_partsItems.size(), 4U);
    EXPECT_EQ(f.commands.ImportFolder(), f.documents.Text() + "sub/");
    // Still the one activation from the import command: a drop pastes its parts but does not move
    // the keyboard to the tree.
    EXPECT_EQ(activations(), 1U);
}

/// The names of the files in folder.
std::vector<std::string> FilesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(NativePath(folder))) names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted to compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(PartsFiles, OpenTemplateReadsTheTemplateWhereItLiesAndLeavesAnUntitledPath) {
    PartsFixture f;
    // A template that comes with the program, in a folder of its own.
    const std::string programTemplates = f.program.Text() + "Templates/kxa/";
    fs::create_directories(NativePath(programTemplates));
    const std::string templatePath = programTemplates + "quiz.kxa";
    ASSERT_TRUE(WriteDocumentFile(f.t.doc, templatePath).Ok());

    // A second document with a single item makes the change visible: after the open it must hold
    // the six items of the template and its root name in place of "other".
    TestDocument t2;
    t2.app.SetMyDocumentsFolder(f.documents.Text());
    t2.app.SetProgramFolder(f.program.Text());
    t2.Add(ITEM_ROOT, 0, "other");
    f.dialogs.answers.push_back(templatePath);
    // The commands are not tied to one document; the fixture's object is used here on t2, with the
    // same dialogs.
    ASSERT_EQ(f.commands.OpenTemplate(t2.doc, f.dialogs), PartsFileCommands::TemplateResult::Opened);

    const OutputFileRequest& request = f.dialogs.requests.back();
    EXPECT_EQ(request.title, Cp932Literal(u8"テンプレートを開く"));
    EXPECT_EQ(request.filter, Cp932Literal(u8"テンプレート ファイル (*.kxa)|*.kxa|すべてのファイル (*.*)|*.*||"));
    EXPECT_EQ(request.initialFolder, f.dataHome.Text() + "KXAuthor/Templates/");  // the author's own
    EXPECT_EQ(request.otherFolders, std::vector<std::string>{programTemplates});  // and the program's
    EXPECT_EQ(t2.doc.m_items.size(), f.t.doc.m_items.size());
    EXPECT_EQ(std::string_view(t2.doc.m_items.front().Name), "material");
    EXPECT_EQ(t2.doc.GetPathName(), f.documents.Text() + Cp932Literal(u8"無題.kxa"));
    EXPECT_EQ(FilesIn(programTemplates), std::vector<std::string>{"quiz.kxa"});  // nothing written beside it
    EXPECT_TRUE(t2.host.CallsOf(Kind::AddToRecentFileList).empty());
    // The command sets this to 0 only around the open, to keep the template out of the recent
    // files. It must be 1 again, or later opens would be missing from that list too.
    EXPECT_EQ(t2.doc.m_bAddToMru, 1);
}

TEST(PartsFiles, OpenTemplateStopsAtCancelOrAnUnsavedDocument) {
    PartsFixture f;
    std::string templates;
    f.t.app.GetKxaTemplateFolder(templates);
    const std::string templatePath = templates + "quiz.kxa";
    ASSERT_TRUE(WriteDocumentFile(f.t.doc, templatePath).Ok());
    f.t.doc.SetModifiedFlag(true);

    // Cancel at the question, then Yes with a save that leaves the document modified.
    f.t.host.askAnswers = {AskAnswer::Cancel, AskAnswer::Yes};
    for (int i = 0; i < 2; ++i) {
        f.dialogs.answers.push_back(templatePath);
        EXPECT_EQ(f.commands.OpenTemplate(f.t.doc, f.dialogs), PartsFileCommands::TemplateResult::Ended);
    }
    const auto asks = f.t.host.CallsOf(Kind::Ask);
    ASSERT_EQ(asks.size(), 2U);
    EXPECT_EQ(asks[0].text, Cp932Literal(u8"course.kxa への変更を保存しますか?"));
    EXPECT_EQ(asks[0].icon, MessageIcon::None);
    const auto sends = f.t.host.CallsOf(Kind::SendToFrame);
    // Only the Yes round sends anything; Cancel returns right after the question.
    ASSERT_EQ(sends.size(), 1U);
    EXPECT_EQ(sends[0].message, WM_COMMAND);
    EXPECT_EQ(sends[0].wParam, static_cast<std::uintptr_t>(ID_FILE_SAVE));
    EXPECT_EQ(f.t.doc.GetPathName(), f.documents.Text() + "course.kxa");
    EXPECT_TRUE(f.t.host.CallsOf(Kind::ShowMessage).empty());

    // No: the flag is cleared (the open asks nothing more) and the template opens.
    f.t.host.askAnswers = {AskAnswer::No};
    f.dialogs.answers.push_back(templatePath);
    EXPECT_EQ(f.commands.OpenTemplate(f.t.doc, f.dialogs), PartsFileCommands::TemplateResult::Opened);
    // The calls were not cleared, so this is the two earlier questions and one more. A second
    // question from the open itself would make it four.
    EXPECT_EQ(f.t.host.CallsOf(Kind::Ask).size(), 3U);
    // Six items and not twelve: the template replaces the old material and is not added to it.
    EXPECT_EQ(f.t.doc.m_items.size(), 6U);
}

TEST(PartsFiles, ADamagedOrMissingTemplateIsNotGivenTheUntitledPath) {
    PartsFixture f;
    std::string templates;
    f.t.app.GetKxaTemplateFolder(templates);
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the first open.
    std::ofstream(NativePath(templates + "broken.kxa")) << "not a document";

    // The two names fail at different points, one because its content is no document and the other
    // because no such file exists, and both must end in the same state.
    for (const std::string name : {"broken.kxa", "gone.kxa"}) {
        f.t.host.calls.clear();
        f.dialogs.answers.push_back(templates + name);
        EXPECT_EQ(f.commands.OpenTemplate(f.t.doc, f.dialogs), PartsFileCommands::TemplateResult::OpenFailed);
        // The failed open left a new material without a name, as every failed open does: saving
        // it asks for a name, and no "無題" file is taken.
        EXPECT_TRUE(f.t.doc.GetPathName().empty());
        EXPECT_EQ(f.t.host.CallsOf(Kind::ShowMessage).size(), 1U) << name;  // the open's own message
        // The listing is the same in both rounds, so a failed open neither creates the missing
        // file nor leaves another one beside the broken one.
        EXPECT_EQ(FilesIn(templates), std::vector<std::string>{"broken.kxa"});
    }
}

}  // namespace
}  // namespace kx
