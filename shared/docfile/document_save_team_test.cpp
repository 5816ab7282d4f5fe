// Saves of a material in a team's shared folder as its authors make them, each an ordinary
// account of the team: a material reached through a symbolic link is saved where the link
// leads, the link kept; a material the author may not write is replaced only when the author
// says so.
#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <fcntl.h>
#include <sched.h>
#include <sys/acl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "docfile/changed_material_test_support.h"
#include "docfile/docfile_test_support.h"
#include "docfile/document_file.h"
#include "docfile/held_flushes_test_support.h"
#include "document/doc_messages.h"
#include "document/fake_page_output.h"
#include "document/team_accounts_test_support.h"
#include "path/content_digest.h"
#include "path/file_replace.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::ChangedMaterial;
using testing::Names;
using testing::RunAs;
using testing::SaveMaterial;
using testing::ScratchFolder;
using testing::TeamFolder;
using testing::TestDocument;
using Call = RecordingDocumentHost::CallKind;

/// The author reaches the colleague's material in the team's folder through a link of the
/// author's own (absolute, relative, or a link to such a link): 上書き保存 of the material opened
/// by the link writes the file it leads to, and the link stays; everyone who opens that file sees
/// the new material. Bytes that another program saved there meanwhile are asked about, and so is
/// 名前を付けて保存 of another material onto the link, which leads out of its folder.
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
            ChangedMaterial m(mine / link.name);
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
        // 名前を付けて保存 of another material onto a link that leads out of its folder: a name the
        // material was not opened by is asked about first, and いいえ writes nothing.
        TestDocument other;
        testing::MakeEmptyMaterial(other);
        const std::string before = Bytes(shared);
        other.host.saveFilePaths = {PathText(mine / "chain.kxa")};
        other.host.askAnswers = {AskAnswer::No};
        EXPECT_FALSE(other.doc.OnFileSaveAs());
        EXPECT_EQ(other.host.CallsOf(Call::Ask).size(), 1u);
        EXPECT_TRUE(fs::is_symlink(mine / "chain.kxa"));
        EXPECT_TRUE(Bytes(shared) == before);
        EXPECT_EQ(Names(mine), (std::vector<std::string>{"absolute.kxa", "chain.kxa", "relative.kxa"}));
    });
    EXPECT_EQ(Names(folder.Path("")), std::vector<std::string>{"shared.kxa"});
    EXPECT_TRUE(S_ISREG(folder.Facts("shared.kxa").st_mode));
}

/// A read-only material (nobody may write it): the author's own made so (0444), and a colleague's
/// (0444) in the team's folder, which the folder would let the author replace. 上書き保存 of the
/// author's own asks first; No keeps the file and the material changed; Yes makes it writable and
/// saves it, and a save that then fails puts its rights back. A colleague's file the author may not
/// write, read-only (0444) or the colleague's alone to write (0644, umask 022), is never replaced:
/// nothing is asked about a read-only file, the save says whose the file is and offers
/// 名前を付けて保存 (いいえ keeps the material changed), and the file stays the colleague's.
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
        enum class Asked { Nothing, ReadOnly, OthersFile };
        enum class Told { Nothing, PicturesFailed };
        const struct {
            const char* name;
            Asked asked;
            AskAnswer answer;
            bool picturesCopied;
            bool saved;
            mode_t mode;
            Told told;
        } cases[] = {
            {"own.kxa", Asked::ReadOnly, AskAnswer::No, true, false, 0444, Told::Nothing},
            {"own.kxa", Asked::ReadOnly, AskAnswer::Yes, false, false, 0444, Told::PicturesFailed},
            {"own.kxa", Asked::ReadOnly, AskAnswer::Yes, true, true, 0644, Told::Nothing},
            {"colleagues_read_only.kxa", Asked::OthersFile, AskAnswer::No, true, false, 0444, Told::Nothing},
            {"colleagues.kxa", Asked::OthersFile, AskAnswer::No, true, false, 0644, Told::Nothing},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (c.answer == AskAnswer::Yes ? " Yes" : " No") +
                         (c.picturesCopied ? "" : ", pictures not copied"));
            const fs::path path = folder.Path(c.name);
            ChangedMaterial m(path);
            m.pages.copySucceeds = c.picturesCopied;
            const std::string before = Bytes(path);
            m.t.host.askAnswers = {c.answer};
            EXPECT_EQ(m.t.doc.OnFileSave(), c.saved);
            const auto asked = m.t.host.CallsOf(Call::Ask);
            ASSERT_EQ(asked.size(), c.asked == Asked::Nothing ? 0u : 1u);
            if (c.asked == Asked::ReadOnly) {
                EXPECT_EQ(asked[0].text, Cp932Literal(u8"現在のファイル '") + c.name +
                                             Cp932Literal(u8"' は読み取り専用のファイルです。\n上書きしますか?"));
                EXPECT_EQ(asked[0].icon, MessageIcon::Question);
                EXPECT_TRUE(asked[0].defaultNo) << "Return would replace a file nobody may write";
            } else if (c.asked == Asked::OthersFile) {
                EXPECT_EQ(asked[0].text, FileNamedMessage(PathText(path), MSG_FILE_SAVE_FAILED + "\n\n" +
                                                                             OthersFileReason(team.colleague.uid) +
                                                                             "\n\n" + MSG_SAVE_UNDER_ANOTHER_NAME));
                EXPECT_NE(asked[0].text.find(team.colleague.name), std::string::npos);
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
            }
        }
    });
    EXPECT_EQ(folder.Facts("colleagues_read_only.kxa").st_uid, team.colleague.uid);
    EXPECT_EQ(folder.Facts("colleagues.kxa").st_uid, team.colleague.uid);
}


/// The mode bits of the file at path (the name itself).
mode_t ModeOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

/// The author let 上書き保存 replace the author's read-only material (はい), and the program is
/// ended while the save waits for the disk (a log-out over a slow folder): until the new file
/// takes its name the file keeps its rights, read-only as the author made it; the file saved is
/// the author's to write.
TEST(DocumentSaveTeam, AReadOnlyFileKeepsItsRightsUntilTheSaveReplacesIt) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const TeamFolder folder(team, 02775);
    RunAs(team.author, [&] {
        const fs::path path = folder.Path("own.kxa");
        SaveMaterial(path);
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
        ChangedMaterial m(path);
        const std::string before = Bytes(path);
        m.t.host.askAnswers = {AskAnswer::Yes};
        std::future<bool> saved;
        {
            testing::HeldFlushes held(folder.Path(".kxnew-").string());
            saved = std::async(std::launch::async, [&m] { return m.t.doc.OnFileSave(); });
            ASSERT_TRUE(held.WaitUntilOneWaits(std::chrono::steady_clock::now() + std::chrono::minutes(2)));
            // What an end now leaves.
            EXPECT_EQ(ModeOf(path), 0444u);
            EXPECT_TRUE(Bytes(path) == before);
        }
        EXPECT_TRUE(saved.get());
        EXPECT_EQ(m.t.host.CallsOf(Call::Ask).size(), 1u);
        EXPECT_TRUE(Bytes(path) != before);
        EXPECT_EQ(ModeOf(path), 0644u);
    });
}

/// The author's read-only material of a group the author is not in, which that group may read
/// (and with a set-id bit): はい replaces it with a file the author may write, and that is all it
/// adds. The folder's group, which the new file has in place of the one the author could not
/// give, gets what everyone else gets (to read it), never less, and no set-id bit comes back.
TEST(DocumentSaveTeam, AReadOnlyFileReplacedGainsOnlyTheAuthorsRightToWrite) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const TeamFolder folder(team, 02775);
    const fs::path path = folder.Path("own.kxa");
    RunAs(team.author, [&] { SaveMaterial(path); });
    ASSERT_EQ(::chown(path.c_str(), team.author.uid, team.colleague.gid), 0);
    ASSERT_EQ(::chmod(path.c_str(), 04444), 0);
    RunAs(team.author, [&] {
        ChangedMaterial m(path);
        const std::string before = Bytes(path);
        m.t.host.askAnswers = {AskAnswer::Yes};
        EXPECT_TRUE(m.t.doc.OnFileSave());
        EXPECT_EQ(m.t.host.CallsOf(Call::Ask).size(), 1u);
        EXPECT_TRUE(Bytes(path) != before);
    });
    EXPECT_EQ(folder.Facts("own.kxa").st_gid, team.group);
    EXPECT_EQ(ModeOf(path), 0644u);
}

/// A new material takes the rights any new file of the author's takes in its folder: those of the
/// author's umask (002 in a team that shares its files: the team may write it), or those of the
/// folder's default ACL, which gives the team's group the right to write. The colleague can then
/// save it too. So does the file that takes the place of a link the author answered はい about.
TEST(DocumentSaveTeam, ANewMaterialTakesTheRightsOfANewFileInItsFolder) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const struct {
        const char* name;
        mode_t umask;
        bool defaultAcl;
    } cases[] = {
        {"the author's umask 002", 002, false},
        {"the folder's default ACL", 022, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TeamFolder folder(team, 02775);
        if (c.defaultAcl) {
            acl_t acl = ::acl_from_text("u::rwx,g::rwx,o::r-x,g:kxteam:rwx,m::rwx");
            ASSERT_NE(acl, nullptr);
            EXPECT_EQ(::acl_set_file(folder.Path("").c_str(), ACL_TYPE_DEFAULT, acl), 0);
            ::acl_free(acl);
        }
        const fs::path fresh = folder.Path("new.kxa");
        const fs::path replaced = folder.Path("link.kxa");
        RunAs(team.author, [&] {
            TestDocument source;
            testing::MakeEmptyMaterial(source);
            source.host.saveFilePaths = {PathText(fresh)};
            std::future<bool> saved;
            {
                // While it is written the file is the author's alone.
                testing::HeldFlushes held(folder.Path(".kxnew-").string());
                saved = std::async(std::launch::async, [&source] { return source.doc.OnFileSaveAs(); });
                ASSERT_TRUE(held.WaitUntilOneWaits(std::chrono::steady_clock::now() + std::chrono::minutes(2)));
                for (const auto& entry : fs::directory_iterator(folder.Path(""))) {
                    struct stat facts {};
                    ASSERT_EQ(::stat(entry.path().c_str(), &facts), 0);
                    EXPECT_EQ(facts.st_mode & 077, 0u) << entry.path() << " is open to others while it is written";
                }
            }
            EXPECT_TRUE(saved.get());
            // A name that became a link to another file while the material was open.
            SaveMaterial(replaced);
            ChangedMaterial m(replaced);
            fs::remove(replaced);
            fs::create_symlink(fresh, replaced);
            m.t.host.askAnswers = {AskAnswer::Yes};
            EXPECT_TRUE(m.t.doc.OnFileSave());
            EXPECT_FALSE(fs::is_symlink(replaced));
        }, c.umask);
        RunAs(team.colleague, [&] {
            for (const fs::path& path : {fresh, replaced}) {
                EXPECT_EQ(::access(path.c_str(), W_OK), 0) << path << ": the team cannot write it";
            }
        });
    }
}

/// A folder of the author's own that nobody else may enter (0700), as the author's home.
class PrivateFolder {
public:
    explicit PrivateFolder(const testing::TeamAccount& owner) {
        std::string pattern = (fs::path("/tmp") / "kx_private_XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
        EXPECT_FALSE(path_.empty());
        EXPECT_EQ(::chown(path_.c_str(), owner.uid, owner.gid), 0);
        EXPECT_EQ(::chmod(path_.c_str(), 0700), 0);
    }
    ~PrivateFolder() {
        std::error_code ec;
        if (!path_.empty()) fs::remove_all(path_, ec);
    }
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    [[nodiscard]] fs::path Path(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

/// Turns between the author's program, run as the author in a process of its own (from a thread
/// of the test's), and a colleague, who acts from the test itself: the author's process stops at
/// a step until the colleague has acted.
class Turns {
public:
    Turns() {
        EXPECT_EQ(::pipe(toTest_), 0);
        EXPECT_EQ(::pipe(toAuthor_), 0);
    }
    ~Turns() {
        for (const int fd : {toTest_[0], toTest_[1], toAuthor_[0], toAuthor_[1]}) ::close(fd);
    }
    Turns(const Turns&) = delete;
    Turns& operator=(const Turns&) = delete;

    /// In the author's process: lets the colleague act and waits until the colleague has.
    void AuthorWaits() {
        char c = 'w';
        ASSERT_EQ(::write(toTest_[1], &c, 1), 1);
        ASSERT_EQ(::read(toAuthor_[0], &c, 1), 1);
    }
    /// On the author's thread once the author's process has ended.
    void AuthorEnded() {
        const char c = 'e';
        EXPECT_EQ(::write(toTest_[1], &c, 1), 1);
    }
    /// In the test: waits until the author's process waits, then runs act and lets it go on.
    /// False when the author's process ended without waiting.
    bool ColleagueActs(const std::function<void()>& act) {
        char c = 0;
        if (::read(toTest_[0], &c, 1) != 1 || c != 'w') return false;
        act();
        c = 'g';
        return ::write(toAuthor_[1], &c, 1) == 1;
    }

private:
    int toTest_[2] = {-1, -1};
    int toAuthor_[2] = {-1, -1};
};

/// A colleague puts a link in place of the author's material in the team's folder, leading to a
/// file in the author's private folder that the author may write: while the material is open, or
/// during its 上書き保存 once the save has looked at the file. The save never writes through that
/// link unasked. Found by the save, it is asked about: the question says that the file is now a
/// link and where it leads (いいえ the default), いいえ keeps the link and the change, and はい
/// puts the material in place of the link. Put there during the save, it stops the save before
/// the rename, which tells why. The author's private file stays as it was.
TEST(DocumentSaveTeam, ANameThatBecameALinkIsNeverWrittenThroughUnasked) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const TeamFolder folder(team, 02775);
    const PrivateFolder home(team.author);
    const fs::path material = folder.Path("a.kxa");
    const fs::path notes = home.Path("notes.txt");
    const std::string notesBytes = "the author's own notes";
    RunAs(team.author, [&] { std::ofstream(notes) << notesBytes; });
    // ln -s <notes> .a.lnk && mv -T .a.lnk a.kxa, as the colleague.
    const auto linkInPlace = [&] {
        RunAs(team.colleague, [&] {
            const fs::path link = folder.Path(".a.lnk");
            ASSERT_EQ(::symlink(notes.c_str(), link.c_str()), 0);
            ASSERT_EQ(::rename(link.c_str(), material.c_str()), 0);
        });
    };
    const auto asksAboutTheLink = [&](const RecordingDocumentHost& host) {
        const auto asked = host.CallsOf(Call::Ask);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked[0].defaultNo);
        EXPECT_EQ(asked[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(asked[0].text,
                  FileNamedMessage(PathText(material), Cp932Literal(u8"このファイルは、開いたときとは違い、今は '") +
                                                           PathText(notes) +
                                                           Cp932Literal(u8"' へのリンクです。\n上書きすると、リンクが新しいファ"
                                                                        u8"イルに置き換わり、リンク先のファイルはそのまま残りま"
                                                                        u8"す。\n上書きしますか?")));
    };
    for (const bool duringTheSave : {false, true}) {
        SCOPED_TRACE(duringTheSave ? "put in place during the save" : "put in place while the material is open");
        fs::remove(material);
        RunAs(team.author, [&] {
            SaveMaterial(material);
            ASSERT_EQ(::chmod(material.c_str(), 0664), 0);
        });
        Turns turns;
        std::thread author([&] {
            RunAs(team.author, [&] {
                ChangedMaterial m(material);
                if (duringTheSave) {
                    // The pictures go to the folder after the save has looked at the file.
                    m.pages.whileCopying = [&] { turns.AuthorWaits(); };
                } else {
                    turns.AuthorWaits();
                    m.t.host.askAnswers = {AskAnswer::No};
                    EXPECT_FALSE(m.t.doc.OnFileSave());
                    asksAboutTheLink(m.t.host);
                    EXPECT_TRUE(fs::is_symlink(material));
                    EXPECT_TRUE(m.t.doc.IsModified());
                    m.t.host.calls.clear();
                }
                m.t.host.askAnswers = {AskAnswer::Yes, AskAnswer::Yes};
                const bool saved = m.t.doc.OnFileSave();
                EXPECT_TRUE(Bytes(notes) == notesBytes) << "the author's private file was written";
                if (duringTheSave) {
                    EXPECT_FALSE(saved);
                    EXPECT_TRUE(m.t.host.CallsOf(Call::Ask).empty());
                    EXPECT_TRUE(fs::is_symlink(material));
                    EXPECT_TRUE(m.t.doc.IsModified());
                    const auto told = m.t.host.CallsOf(Call::ShowMessage);
                    ASSERT_EQ(told.size(), 1u);
                    EXPECT_EQ(told[0].text, FileNamedMessage(PathText(material),
                                                             MSG_FILE_SAVE_FAILED + "\n\n" + FileReplacedDuringSaveReason()));
                    // Saved again, it asks about the link.
                    m.pages.whileCopying = nullptr;
                    m.t.host.calls.clear();
                    m.t.host.askAnswers = {AskAnswer::Yes};
                    EXPECT_TRUE(m.t.doc.OnFileSave());
                }
                asksAboutTheLink(m.t.host);
                EXPECT_TRUE(Bytes(notes) == notesBytes) << "the author's private file was written";
                EXPECT_FALSE(fs::is_symlink(material));
                EXPECT_FALSE(m.t.doc.IsModified());
                TestDocument read;
                ASSERT_TRUE(ReadDocumentFile(read.doc, PathText(material)).Ok());
                EXPECT_EQ(read.doc.m_items.size(), m.t.doc.m_items.size());
            });
            turns.AuthorEnded();
        });
        EXPECT_TRUE(turns.ColleagueActs(linkInPlace));
        author.join();
        EXPECT_TRUE(Bytes(notes) == notesBytes);
    }
}

/// 名前を付けて保存 onto a name in the team's folder that a colleague made a link to a material in
/// the author's private folder: the chooser's own question is not the program's. The save asks
/// as 上書き保存 asks about a link (いいえ the default): いいえ saves nothing and leaves the
/// material changed; はい puts the material in place of the link. The author's private material
/// stays as it was. A link of the author's own to a file in its own folder is written through,
/// unasked, as before.
TEST(DocumentSaveTeam, ANameChosenThatIsALinkLeadingElsewhereIsNeverWrittenThroughUnasked) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const TeamFolder folder(team, 02775);
    const PrivateFolder home(team.author);
    const fs::path mine = home.Path("private.kxa");
    const fs::path link = folder.Path("b.kxa");
    RunAs(team.author, [&] { SaveMaterial(mine); });
    const std::string privateBytes = Bytes(mine);
    RunAs(team.colleague, [&] { ASSERT_EQ(::symlink(mine.c_str(), link.c_str()), 0); });
    RunAs(team.author, [&] {
        TestDocument other;
        testing::MakeEmptyMaterial(other);
        other.doc.SetModifiedFlag(true);
        for (const AskAnswer answer : {AskAnswer::No, AskAnswer::Yes}) {
            SCOPED_TRACE(answer == AskAnswer::Yes ? "はい" : "いいえ");
            other.host.calls.clear();
            other.host.saveFilePaths = {PathText(link)};
            other.host.askAnswers = {answer};
            EXPECT_EQ(other.doc.OnFileSaveAs(), answer == AskAnswer::Yes);
            const auto asked = other.host.CallsOf(Call::Ask);
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_TRUE(asked[0].defaultNo);
            EXPECT_EQ(asked[0].icon, MessageIcon::Exclamation);
            EXPECT_EQ(asked[0].text,
                      FileNamedMessage(PathText(link), Cp932Literal(u8"このファイルは '") + PathText(mine) +
                                                           Cp932Literal(u8"' へのリンクです。\n上書きすると、リンクが新しいファ"
                                                                        u8"イルに置き換わり、リンク先のファイルはそのまま残りま"
                                                                        u8"す。\n上書きしますか?")));
            EXPECT_TRUE(Bytes(mine) == privateBytes) << "the author's private material was written";
            EXPECT_EQ(fs::is_symlink(link), answer == AskAnswer::No);
            EXPECT_EQ(other.doc.IsModified(), answer == AskAnswer::No);
        }
        TestDocument read;
        ASSERT_TRUE(ReadDocumentFile(read.doc, PathText(link)).Ok());
        EXPECT_EQ(read.doc.m_items.size(), other.doc.m_items.size());

        // The author's own link to a material beside it: written through, unasked.
        const fs::path current = folder.Path("current.kxa");
        const fs::path version = folder.Path("v3.kxa");
        SaveMaterial(version);
        fs::create_symlink("v3.kxa", current);
        const std::string before = Bytes(version);
        other.host.calls.clear();
        other.host.saveFilePaths = {PathText(current)};
        EXPECT_TRUE(other.doc.OnFileSaveAs());
        EXPECT_TRUE(other.host.CallsOf(Call::Ask).empty());
        EXPECT_TRUE(fs::is_symlink(current));
        EXPECT_TRUE(Bytes(version) != before);
    });
    EXPECT_TRUE(Bytes(mine) == privateBytes);
}

/// A colleague renames the team's subfolder that holds the author's material and puts a link to a
/// folder in the author's private home in its place: while the material is open, or during the
/// save once it has looked at the file. No save writes into the folder the link leads to, nor
/// makes its temporary file there: 上書き保存 (the private folder holding a file of the material's
/// name, or none) and 名前を付けて保存 of a new name in the subfolder stop, saying that the folder
/// is not the one opened or chosen, and nothing is asked of the file found there. The private
/// folder keeps the names and bytes it had, and the material stays changed.
TEST(DocumentSaveTeam, AFolderThatBecameALinkIsNeverWrittenInto) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const struct {
        const char* name;
        bool duringTheSave;
        bool saveAs;
        bool privateFileOfTheName;
    } cases[] = {
        {"上書き保存, swapped while open, a private file of the name", false, false, true},
        {"上書き保存, swapped while open, no private file of the name", false, false, false},
        {"上書き保存, swapped during the save, a private file of the name", true, false, true},
        {"上書き保存, swapped during the save, no private file of the name", true, false, false},
        {"名前を付けて保存 of a new name, swapped during the save", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TeamFolder folder(team, 02775);
        const PrivateFolder home(team.author);
        const fs::path sub = folder.Path("sub");
        const fs::path material = sub / "a.kxa";
        const fs::path chosen = sub / "new.kxa";
        RunAs(team.colleague, [&] {
            ASSERT_EQ(::mkdir(sub.c_str(), 02775), 0);
            ASSERT_EQ(::chmod(sub.c_str(), 02775), 0);
        });
        RunAs(team.author, [&] {
            SaveMaterial(material);
            ASSERT_EQ(::chmod(material.c_str(), 0664), 0);
            if (c.privateFileOfTheName) std::ofstream(home.Path("a.kxa")) << "the author's own a.kxa";
            std::ofstream(home.Path("notes.txt")) << "the author's own notes";
        });
        const auto privateFiles = [&] {
            std::vector<std::pair<std::string, std::size_t>> files;
            for (const std::string& name : Names(home.Path(""))) {
                files.emplace_back(name, std::hash<std::string>{}(Bytes(home.Path(name))));
            }
            return files;
        };
        const auto before = privateFiles();
        // mv sub sub.old && ln -s <the author's private folder> sub, as the colleague.
        const auto folderSwapped = [&] {
            RunAs(team.colleague, [&] {
                ASSERT_EQ(::rename(sub.c_str(), folder.Path("sub.old").c_str()), 0);
                ASSERT_EQ(::symlink(home.Path("").c_str(), sub.c_str()), 0);
            });
        };
        Turns turns;
        std::thread author([&] {
            RunAs(team.author, [&] {
                ChangedMaterial m(material);
                if (c.duringTheSave) {
                    m.pages.whileCopying = [&] { turns.AuthorWaits(); };
                } else {
                    turns.AuthorWaits();
                }
                m.t.host.askAnswers = {AskAnswer::Yes, AskAnswer::Yes, AskAnswer::Yes};
                m.t.host.saveFilePaths = {PathText(chosen)};
                EXPECT_FALSE(c.saveAs ? m.t.doc.OnFileSaveAs() : m.t.doc.OnFileSave());
                EXPECT_TRUE(m.t.host.CallsOf(Call::Ask).empty());
                EXPECT_TRUE(m.t.doc.IsModified());
                const auto told = m.t.host.CallsOf(Call::ShowMessage);
                ASSERT_EQ(told.size(), 1u);
                EXPECT_EQ(told[0].text, FileNamedMessage(PathText(c.saveAs ? chosen : material),
                                                         MSG_FILE_SAVE_FAILED + "\n\n" + FolderReplacedReason()));
            });
            turns.AuthorEnded();
        });
        EXPECT_TRUE(turns.ColleagueActs(folderSwapped));
        author.join();
        EXPECT_EQ(privateFiles(), before) << "the author's private folder was written";
        EXPECT_EQ(Names(folder.Path("sub.old")), std::vector<std::string>{"a.kxa"});
    }
}

/// The access ACL of the file at path as text; empty where it has none.
std::string AclText(const fs::path& path) {
    acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr) return {};
    char* text = ::acl_to_any_text(acl, nullptr, ',', 0);
    std::string result = text != nullptr ? text : "";
    ::acl_free(text);
    ::acl_free(acl);
    return result;
}

/// A colleague's material that the team may write, saved by the author over it with 上書き保存 and
/// with 名前を付けて保存: the file is written into in place and stays the colleague's, with the
/// group the colleague gave it (in a folder without the setgid bit too, where a new file of the
/// author's takes the author's own group), its permission bits, and its access ACL with the mask it
/// had (the ACL gives the author to write it, the group only to read it: no one more may write it
/// after the save). The colleague can open it after.
TEST(DocumentSaveTeam, ASaveOverAColleaguesMaterialKeepsItsGroupRightsAndACL) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const struct {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        const char* acl;
    } cases[] = {
        {"a folder without setgid, 0660", 0775, 0660, nullptr},
        {"a folder without setgid, 0664", 0775, 0664, nullptr},
        {"an access ACL", 02775, 0640, "u::rw-,u:kxa1:rw-,g::r--,m::rw-,o::---"},
    };
    for (const auto& c : cases) {
        for (const bool saveAs : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (saveAs ? ", 名前を付けて保存" : ", 上書き保存"));
            const TeamFolder folder(team, c.folderMode);
            const fs::path material = folder.Path("shared.kxa");
            RunAs(team.colleague, [&] {
                SaveMaterial(material);
                ASSERT_EQ(::chown(material.c_str(), static_cast<uid_t>(-1), team.group), 0);
                ASSERT_EQ(::chmod(material.c_str(), c.fileMode), 0);
                if (c.acl != nullptr) {
                    acl_t acl = ::acl_from_text(c.acl);
                    ASSERT_NE(acl, nullptr);
                    ASSERT_EQ(::acl_set_file(material.c_str(), ACL_TYPE_ACCESS, acl), 0);
                    ::acl_free(acl);
                }
            });
            const struct stat before = folder.Facts("shared.kxa");
            const std::string aclBefore = AclText(material);
            RunAs(team.author, [&] {
                if (saveAs) {
                    TestDocument other;
                    testing::MakeEveryKindMaterial(other);
                    other.host.saveFilePaths = {PathText(material)};
                    EXPECT_TRUE(other.doc.OnFileSaveAs());
                } else {
                    ChangedMaterial m(material);
                    EXPECT_TRUE(m.t.doc.OnFileSave());
                    EXPECT_TRUE(m.t.host.CallsOf(Call::ShowMessage).empty());
                }
            });
            const struct stat after = folder.Facts("shared.kxa");
            EXPECT_EQ(after.st_uid, team.colleague.uid);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_gid, team.group);
            EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
            EXPECT_EQ(AclText(material), aclBefore);
            RunAs(team.colleague, [&] {
                TestDocument read;
                EXPECT_TRUE(ReadDocumentFile(read.doc, PathText(material)).Ok());
            });
            EXPECT_EQ(Names(folder.Path("")), std::vector<std::string>{"shared.kxa"});
        }
    }
}

/// A team's folder (here one with the sticky bit, 03775; every folder keeps a member's file so): a
/// member saves another member's material that the group may write (0664), either way round,
/// with 上書き保存 and 名前を付けて保存: the material is written into in place, its owner, group and
/// rights kept, and nothing of the save's own stays in the folder. A material the group may only
/// read (0644) stops the save, saying whose it is and offering 名前を付けて保存, and stays as it was.
TEST(DocumentSaveTeam, AMemberSavesAnotherMembersMaterialInPlace) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const struct {
        const char* name;
        const testing::TeamAccount* owner;
        const testing::TeamAccount* writer;
    } ways[] = {
        {"the author saves the colleague's", &team.colleague, &team.author},
        {"the colleague saves the author's", &team.author, &team.colleague},
    };
    for (const auto& way : ways) {
        for (const bool saveAs : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (saveAs ? ", 名前を付けて保存" : ", 上書き保存"));
            const TeamFolder folder(team, 03775);
            const fs::path material = folder.Path("shared.kxa");
            RunAs(*way.owner, [&] {
                SaveMaterial(material);
                ASSERT_EQ(::chmod(material.c_str(), 0664), 0);
            });
            const ino_t inode = folder.Facts("shared.kxa").st_ino;
            const std::string before = Bytes(material);
            RunAs(*way.writer, [&] {
                if (saveAs) {
                    TestDocument other;
                    testing::MakeEmptyMaterial(other);
                    other.host.saveFilePaths = {PathText(material)};
                    EXPECT_TRUE(other.doc.OnFileSaveAs());
                    EXPECT_TRUE(other.host.CallsOf(Call::ShowMessage).empty());
                } else {
                    ChangedMaterial m(material);
                    EXPECT_TRUE(m.t.doc.OnFileSave());
                    EXPECT_TRUE(m.t.host.CallsOf(Call::ShowMessage).empty());
                    EXPECT_FALSE(m.t.doc.IsModified());
                }
                TestDocument read;
                EXPECT_TRUE(ReadDocumentFile(read.doc, PathText(material)).Ok());
            });
            EXPECT_TRUE(Bytes(material) != before);
            const struct stat after = folder.Facts("shared.kxa");
            EXPECT_EQ(after.st_ino, inode);
            EXPECT_EQ(after.st_uid, way.owner->uid);
            EXPECT_EQ(after.st_gid, team.group);
            EXPECT_EQ(after.st_mode & 07777, 0664u);
            EXPECT_EQ(Names(folder.Path("")), std::vector<std::string>{"shared.kxa"});
            if (saveAs) continue;
            // The group may only read it now.
            RunAs(*way.owner, [&] { ASSERT_EQ(::chmod(material.c_str(), 0644), 0); });
            const std::string kept = Bytes(material);
            RunAs(*way.writer, [&] {
                ChangedMaterial m(material);
                EXPECT_FALSE(m.t.doc.OnFileSave());
                EXPECT_TRUE(m.t.doc.IsModified());
                EXPECT_TRUE(m.t.host.CallsOf(Call::ShowMessage).empty());
                const auto asked = m.t.host.CallsOf(Call::Ask);
                ASSERT_EQ(asked.size(), 1u);
                EXPECT_EQ(asked[0].text, FileNamedMessage(PathText(material),
                                                          MSG_FILE_SAVE_FAILED + "\n\n" + OthersFileReason(way.owner->uid) +
                                                              "\n\n" + MSG_SAVE_UNDER_ANOTHER_NAME));
            });
            EXPECT_TRUE(Bytes(material) == kept);
            EXPECT_EQ(Names(folder.Path("")), std::vector<std::string>{"shared.kxa"});
        }
    }
}

/// A folder that refuses the rename of the author's own file for another cause than the sticky
/// bit (here one the author may no longer write; a share that lets a file be changed but not
/// removed is the same): the replacement fails and the file stays whole, never written in place.
TEST(DocumentSaveTeam, ARenameRefusedOutsideAStickyFolderWritesNothingInPlace) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const TeamFolder folder(team, 02775);
    const fs::path target = folder.Path("mine.kxa");
    const fs::path written = folder.Path("mine.kxa.new");
    RunAs(team.author, [&] {
        std::ofstream(target, std::ios::binary) << "old";
        std::ofstream(written, std::ios::binary) << "new bytes";
    });
    ASSERT_EQ(::chmod(folder.Path("").c_str(), 02555), 0);
    RunAs(team.author, [&] {
        const Replacement put = ReplaceFile(AT_FDCWD, written.string(), -1, target.string());
        EXPECT_EQ(put.error, EACCES);
        EXPECT_FALSE(put.inPlace);
    });
    EXPECT_EQ(Bytes(target), "old");
    EXPECT_EQ(Bytes(written), "new bytes");
}

/// The author saves the colleague's material, which is written into in place;
/// but another member saved it in place meanwhile (the same file, new bytes): the save stops,
/// says that another program replaced the file, and the member's bytes stay.
TEST(DocumentSaveTeam, AMembersSaveInPlaceMeanwhileIsNeverOverwritten) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const TeamFolder folder(team, 03775);
    const fs::path material = folder.Path("shared.kxa");
    RunAs(team.colleague, [&] {
        SaveMaterial(material);
        ASSERT_EQ(::chmod(material.c_str(), 0664), 0);
    });
    const std::optional<std::string> opened = FileContentDigest(material);
    ASSERT_TRUE(opened.has_value());
    const ino_t inode = folder.Facts("shared.kxa").st_ino;
    // The member's save in place (as a third member's would be): the same file, other bytes.
    RunAs(team.colleague, [&] {
        const fs::path elsewhere = fs::path(std::getenv("HOME")) / "other.kxa";
        TestDocument other;
        testing::MakeEmptyMaterial(other);
        ASSERT_TRUE(WriteDocumentFile(other.doc, PathText(elsewhere)).Ok());
        std::ofstream(material, std::ios::binary | std::ios::trunc) << Bytes(elsewhere);
    });
    ASSERT_EQ(folder.Facts("shared.kxa").st_ino, inode);
    const std::string members = Bytes(material);
    RunAs(team.author, [&] {
        TestDocument source;
        testing::MakeEveryKindMaterial(source);
        const DocumentFileResult saved = WriteDocumentFile(source.doc, PathText(material), *opened);
        EXPECT_FALSE(saved.Ok());
        EXPECT_EQ(saved.message, MSG_FILE_SAVE_FAILED + "\n\n" + FileReplacedDuringSaveReason());
    });
    EXPECT_TRUE(Bytes(material) == members);
    EXPECT_EQ(Names(folder.Path("")), std::vector<std::string>{"shared.kxa"});
}

/// While 上書き保存 waits for the disk, the colleague (the folder is the team's to write, setgid
/// without the sticky bit) moves the save's own file away and puts under its name a link to the
/// author's private file (0644, in the author's 0700 home): the save stops before its rename and
/// says why, the material stays as it was and changed in the program, and the private file keeps
/// its bytes and its rights (the material's 0664 go to no file through a name).
TEST(DocumentSaveTeam, ASaveWhoseOwnFileWasMovedAwayRenamesNothing) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const TeamFolder folder(team, 02775);
    const PrivateFolder home(team.author);
    const fs::path material = folder.Path("a.kxa");
    const fs::path notes = home.Path("notes.kxa");
    RunAs(team.author, [&] {
        SaveMaterial(material);
        ASSERT_EQ(::chmod(material.c_str(), 0664), 0);
        std::ofstream(notes) << "the author's own notes";
        ASSERT_EQ(::chmod(notes.c_str(), 0644), 0);
    });
    const std::string before = Bytes(material);
    // mv .kxnew-… taken && ln -s <notes> .kxnew-…, as the colleague.
    const auto moveAway = [&] {
        RunAs(team.colleague, [&] {
            for (const std::string& name : Names(folder.Path(""))) {
                if (!name.starts_with(".kxnew-")) continue;
                ASSERT_EQ(::rename(folder.Path(name).c_str(), folder.Path("taken").c_str()), 0);
                ASSERT_EQ(::symlink(notes.c_str(), folder.Path(name).c_str()), 0);
            }
        });
    };
    Turns turns;
    std::thread author([&] {
        RunAs(team.author, [&] {
            ChangedMaterial m(material);
            std::future<bool> saved;
            {
                testing::HeldFlushes held(folder.Path(".kxnew-").string());
                saved = std::async(std::launch::async, [&m] { return m.t.doc.OnFileSave(); });
                ASSERT_TRUE(held.WaitUntilOneWaits(std::chrono::steady_clock::now() + std::chrono::minutes(2)));
                turns.AuthorWaits();
            }
            EXPECT_FALSE(saved.get());
            EXPECT_TRUE(m.t.doc.IsModified());
            const auto told = m.t.host.CallsOf(Call::ShowMessage);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].text, FileNamedMessage(PathText(material), MSG_FILE_SAVE_FAILED + "\n\n" + OwnFileMovedReason()));
        });
        turns.AuthorEnded();
    });
    EXPECT_TRUE(turns.ColleagueActs(moveAway));
    author.join();
    EXPECT_TRUE(Bytes(material) == before);
    EXPECT_FALSE(fs::is_symlink(material));
    EXPECT_TRUE(Bytes(notes) == "the author's own notes");
    EXPECT_EQ(ModeOf(notes), 0644u);
    EXPECT_TRUE(fs::exists(folder.Path("taken")));
}

/// Runs body in a process of its own in which the team's folder is a disk of its own of size bytes
/// (tmpfs), of the team's group with mode, as a team's disk that fills up. False when this process
/// may not make one (a mount namespace needs root).
bool OnASmallDisk(const TeamFolder& folder, gid_t group, mode_t mode, std::size_t size, const std::function<void()>& body) {
    const int status = testing::RunInChildProcess([&] {
        const fs::path root = folder.Path("").parent_path();
        const std::string options = "size=" + std::to_string(size);
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("kx-team-disk", root.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0 ||
            ::chown(root.c_str(), static_cast<uid_t>(-1), group) != 0 || ::chmod(root.c_str(), mode) != 0) {
            ::_exit(77);
        }
        body();
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) {
        const char* required = std::getenv("KX_REQUIRE_TEAM_ACCOUNTS");
        if (required != nullptr && std::string(required) == "1") ADD_FAILURE() << "no disk of its own could be mounted";
        return false;
    }
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return true;
}

/// A team folder (here a sticky one) on a disk with room for the author's changed material once, not twice:
/// the save writes it under a name of its own first, and then into the colleague's material in
/// place. The disk is asked for the room before anything is written over, and refuses it: the
/// colleague's material stays whole, the save says that the disk is full, nothing of the save's
/// own stays, and the material stays changed in the program.
TEST(DocumentSaveTeam, AFullDiskLeavesTheColleaguesMaterialWhole) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const TeamFolder folder(team, 03775);
    const fs::path material = folder.Path("shared.kxa");
    constexpr std::size_t kDisk = std::size_t{4} << 20;
    const bool made = OnASmallDisk(folder, team.group, 03775, kDisk, [&] {
        RunAs(team.colleague, [&] {
            SaveMaterial(material);
            ASSERT_EQ(::chmod(material.c_str(), 0664), 0);
        });
        RunAs(team.author, [&] {
            ChangedMaterial m(material);
            const std::string before = Bytes(material);
            struct statvfs disk {};
            ASSERT_EQ(::statvfs(folder.Path("").c_str(), &disk), 0);
            const std::size_t free = static_cast<std::size_t>(disk.f_bavail) * disk.f_frsize;
            ASSERT_GT(free, before.size() * 4);
            m.t.doc.m_materialStrings[0] = std::string(free * 3 / 5, 's');
            EXPECT_FALSE(m.t.doc.OnFileSave());
            EXPECT_TRUE(m.t.doc.IsModified());
            const auto told = m.t.host.CallsOf(Call::ShowMessage);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].text, FileNamedMessage(PathText(material), MSG_FILE_SAVE_FAILED + "\n\n" + FileFailureReason(ENOSPC)));
            EXPECT_TRUE(Bytes(material) == before) << "the colleague's material was written over";
            EXPECT_EQ(Names(folder.Path("")), std::vector<std::string>{"shared.kxa"});
        });
    });
    if (!made) GTEST_SKIP() << "no disk of its own could be mounted (a mount namespace needs root)";
}

}  // namespace
}  // namespace kx
