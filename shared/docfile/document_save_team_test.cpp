// Saves of a material in a team's shared folder as its authors make them, each an ordinary
// account of the team: a material reached through a symbolic link is saved where the link
// leads, the link kept; a material the author may not write is replaced only when the author
// says so.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "docfile/docfile_test_support.h"
#include "docfile/document_file.h"
#include "document/doc_messages.h"
#include "document/fake_page_output.h"
#include "document/team_accounts_test_support.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::RunAs;
using testing::ScratchFolder;
using testing::TeamFolder;
using testing::TestDocument;
using Call = RecordingDocumentHost::CallKind;

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Saves a material of every kind of item at path.
void SaveMaterial(const fs::path& path) {
    TestDocument source;
    testing::MakeEveryKindMaterial(source);
    ASSERT_TRUE(WriteDocumentFile(source.doc, PathText(path)).Ok());
}

/// The author's program with the material of path open (PathText), changed.
struct OpenMaterial {
    ScratchFolder home;
    TestDocument t;
    testing::FakePageOutput pages;

    explicit OpenMaterial(const fs::path& path) {
        t.app.SetMyDocumentsFolder(home.Text());
        t.app.SetMyPicturesFolder(home.Text() + "pictures");
        t.doc.SetPageOutput(&pages);
        EXPECT_TRUE(t.doc.OnNewDocument());
        EXPECT_TRUE(t.doc.OpenDocumentFile(PathText(path)));
        t.doc.PushUndo(false);
        t.Add(ITEM_QUESTION, 1, "changed");
        t.doc.SetModifiedFlag(true);
        t.host.calls.clear();
    }
};

/// The names in folder, sorted.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

/// The author reaches the colleague's material in the team's folder through a link of the
/// author's own (absolute, relative, or a link to such a link): 上書き保存 and 名前を付けて保存 onto
/// the link write the file it leads to, and the link stays; everyone who opens that file sees
/// the new material. Bytes that another program saved there meanwhile are asked about.
TEST(DocumentSaveTeam, ASaveThroughALinkWritesWhereItLeadsAndKeepsTheLink) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const TeamFolder folder(team, 02775);
    const fs::path shared = folder.Path("shared.kxa");
    RunAs(team.colleague, [&] {
        SaveMaterial(shared);
        ASSERT_EQ(::chmod(shared.c_str(), 0664), 0);  // the team may change it
    });
    RunAs(team.author, [&] {
        const ScratchFolder own;
        const fs::path mine = NativePath(own.Text());
        const struct {
            const char* name;
            fs::path leadsTo;
        } links[] = {
            {"absolute.kxa", shared},
            {"relative.kxa", fs::relative(shared, mine)},
            {"chain.kxa", "absolute.kxa"},
        };
        for (const auto& link : links) fs::create_symlink(link.leadsTo, mine / link.name);
        for (const auto& link : links) {
            SCOPED_TRACE(link.name);
            OpenMaterial m(mine / link.name);
            const std::string before = Bytes(shared);
            EXPECT_TRUE(m.t.doc.OnFileSave());
            EXPECT_TRUE(m.t.host.CallsOf(Call::Ask).empty());
            EXPECT_TRUE(fs::is_symlink(mine / link.name));
            EXPECT_EQ(fs::read_symlink(mine / link.name), link.leadsTo);
            EXPECT_TRUE(Bytes(shared) != before);
            EXPECT_TRUE(Bytes(mine / link.name) == Bytes(shared));

            // Another program's save of the file the link leads to is not replaced unasked.
            std::ofstream(shared, std::ios::app) << "saved by another program";
            const std::string other = Bytes(shared);
            m.t.doc.SetModifiedFlag(true);
            m.t.host.askAnswers = {AskAnswer::No};
            EXPECT_FALSE(m.t.doc.OnFileSave());
            EXPECT_EQ(m.t.host.CallsOf(Call::Ask).size(), 1u);
            EXPECT_TRUE(Bytes(shared) == other);
        }
        // 名前を付けて保存 of another material onto a link.
        TestDocument other;
        testing::MakeEmptyMaterial(other);
        other.host.saveFilePaths = {PathText(mine / "chain.kxa")};
        EXPECT_TRUE(other.doc.OnFileSaveAs());
        EXPECT_TRUE(fs::is_symlink(mine / "chain.kxa"));
        TestDocument read;
        ASSERT_TRUE(ReadDocumentFile(read.doc, PathText(shared)).Ok());
        EXPECT_EQ(read.doc.m_items.size(), other.doc.m_items.size());
        EXPECT_EQ(Names(mine), (std::vector<std::string>{"absolute.kxa", "chain.kxa", "relative.kxa"}));
    });
    EXPECT_EQ(Names(folder.Path("")), std::vector<std::string>{"shared.kxa"});
    EXPECT_TRUE(S_ISREG(folder.Facts("shared.kxa").st_mode));
}

/// A read-only material (nobody may write it): the author's own made so (0444), and a colleague's
/// (0444) in the team's folder, which the folder would let the author replace. 上書き保存 asks
/// first; No keeps the file and the material changed; Yes makes the author's own writable and
/// saves it, and a save that then fails puts its rights back; the colleague's cannot be made so:
/// that save fails, and says why. A colleague's file that only its owner may write (0644) is no
/// read-only file: the save replaces it as the folder lets the author, asking nothing, as before.
TEST(DocumentSaveTeam, AReadOnlyFileIsReplacedOnlyWhenTheAuthorSaysSo) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const TeamFolder folder(team, 02775);
    RunAs(team.colleague, [&] {
        SaveMaterial(folder.Path("colleagues.kxa"));
        SaveMaterial(folder.Path("colleagues_read_only.kxa"));
        ASSERT_EQ(::chmod(folder.Path("colleagues_read_only.kxa").c_str(), 0444), 0);
    }, 022);
    RunAs(team.author, [&] {
        SaveMaterial(folder.Path("own.kxa"));
        ASSERT_EQ(::chmod(folder.Path("own.kxa").c_str(), 0444), 0);
        enum class Told { Nothing, PicturesFailed, NotPermitted };
        const struct {
            const char* name;
            bool asked;
            AskAnswer answer;
            bool picturesCopied;
            bool saved;
            mode_t mode;
            Told told;
        } cases[] = {
            {"own.kxa", true, AskAnswer::No, true, false, 0444, Told::Nothing},
            {"own.kxa", true, AskAnswer::Yes, false, false, 0444, Told::PicturesFailed},
            {"own.kxa", true, AskAnswer::Yes, true, true, 0644, Told::Nothing},
            {"colleagues_read_only.kxa", true, AskAnswer::No, true, false, 0444, Told::Nothing},
            {"colleagues_read_only.kxa", true, AskAnswer::Yes, true, false, 0444, Told::NotPermitted},
            {"colleagues.kxa", false, AskAnswer::No, true, true, 0644, Told::Nothing},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (c.answer == AskAnswer::Yes ? " Yes" : " No") +
                         (c.picturesCopied ? "" : ", pictures not copied"));
            const fs::path path = folder.Path(c.name);
            OpenMaterial m(path);
            m.pages.copySucceeds = c.picturesCopied;
            const std::string before = Bytes(path);
            m.t.host.askAnswers = {c.answer};
            EXPECT_EQ(m.t.doc.OnFileSave(), c.saved);
            const auto asked = m.t.host.CallsOf(Call::Ask);
            ASSERT_EQ(asked.size(), c.asked ? 1u : 0u);
            if (c.asked) {
                EXPECT_EQ(asked[0].text, Cp932Literal(u8"現在のファイル '") + c.name +
                                             Cp932Literal(u8"' は読み取り専用のファイルです。\n上書きしますか?"));
                EXPECT_EQ(asked[0].icon, MessageIcon::Question);
            }
            EXPECT_EQ(Bytes(path) != before, c.saved);
            EXPECT_EQ(m.t.doc.IsModified(), !c.saved);
            EXPECT_EQ(folder.Facts(c.name).st_mode & 07777, c.mode);
            const auto told = m.t.host.CallsOf(Call::ShowMessage);
            switch (c.told) {
            case Told::Nothing:
                EXPECT_TRUE(told.empty());
                break;
            case Told::PicturesFailed:
                ASSERT_EQ(told.size(), 1u);
                EXPECT_EQ(told[0].text, MSG_CAPTURE_COPY_FAILED);
                break;
            case Told::NotPermitted:
                ASSERT_EQ(told.size(), 1u);
                EXPECT_EQ(told[0].text, FileNamedMessage(PathText(path), MSG_FILE_SAVE_FAILED + "\n\n" +
                                                                             FileFailureReason(EPERM)));
                break;
            }
        }
    });
    EXPECT_EQ(folder.Facts("colleagues_read_only.kxa").st_uid, team.colleague.uid);
    EXPECT_EQ(folder.Facts("colleagues.kxa").st_uid, team.author.uid);
}

}  // namespace
}  // namespace kx
