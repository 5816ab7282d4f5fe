// A save into a team's shared folder as its authors work there, each an ordinary account of the
// team: what a republish keeps of the files it replaces (permissions, group, ACL), what it hands
// no one (set-id bits, a group the author may not set, its bytes while it runs), and a sticky
// folder, where a colleague's file is written into in place once the disk has room for it.
#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "docfile/document_file.h"
#include "document/doc_messages.h"
#include "document/file_copy.h"
#include "path/file_lock_test_support.h"
#include "path/file_replace.h"
#include "publish/folder_calls_test_support.h"
#include "publish/ftp_upload_texts.h"
#include "publish/local_save_texts.h"
#include "publish/sound_material_test_support.h"
#include "publish/team_accounts_test_support.h"

namespace kx::testing {
namespace {

namespace fs = std::filesystem;

/// The permissions of a new file under the umask 022 the saves run with.
constexpr mode_t USUAL_MODE = 0644;

/// Gives the account uid the permissions perms (ACL_READ | ACL_WRITE, or none) on the file at
/// path by an entry of its access ACL.
void GiveUserEntry(const fs::path& path, uid_t uid, acl_perm_t perms) {
    acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    ASSERT_NE(acl, nullptr) << path;
    acl_entry_t entry = nullptr;
    acl_permset_t permset = nullptr;
    ASSERT_EQ(::acl_create_entry(&acl, &entry), 0);
    ASSERT_EQ(::acl_set_tag_type(entry, ACL_USER), 0);
    ASSERT_EQ(::acl_set_qualifier(entry, &uid), 0);
    ASSERT_EQ(::acl_get_permset(entry, &permset), 0);
    ASSERT_EQ(::acl_clear_perms(permset), 0);
    if (perms != 0) {
        ASSERT_EQ(::acl_add_perm(permset, perms), 0);
    }
    ASSERT_EQ(::acl_calc_mask(&acl), 0);
    EXPECT_EQ(::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl), 0) << path;
    ::acl_free(acl);
}

/// The permissions of the entry for the account uid in the access ACL of the file at path; none
/// when it has no such entry.
std::optional<int> UserEntry(const fs::path& path, uid_t uid) {
    acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr) return std::nullopt;
    std::optional<int> perms;
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(acl, which, &entry) == 1; which = ACL_NEXT_ENTRY) {
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        if (::acl_get_tag_type(entry, &tag) != 0 || tag != ACL_USER) continue;
        auto* qualifier = static_cast<uid_t*>(::acl_get_qualifier(entry));
        const bool his = qualifier != nullptr && *qualifier == uid;
        ::acl_free(qualifier);
        if (!his) continue;
        acl_permset_t permset = nullptr;
        ::acl_get_permset(entry, &permset);
        perms = (::acl_get_perm(permset, ACL_READ) == 1 ? 4 : 0) | (::acl_get_perm(permset, ACL_WRITE) == 1 ? 2 : 0);
    }
    ::acl_free(acl);
    return perms;
}

/// The bytes of the file at path.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// Whether the process may open the file at path for reading.
bool CanRead(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
    return fd >= 0;
}

/// Runs body in a process of its own in which folder is a disk of its own, of the file system
/// type with options (the folder's group and mode), as a team's disk of that kind; the folder
/// itself stays as it was. False when this process may not make one.
bool OnADiskOfItsOwn(const TeamFolder& folder, gid_t group, mode_t mode, const char* type, const std::string& options,
                     const std::function<void()>& body) {
    const int status = RunInChildProcess([&] {
        const fs::path root = folder.Path("").parent_path();
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("kx-team-disk", root.c_str(), type, MS_NOSUID | MS_NODEV, options.c_str()) != 0 ||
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

/// OnADiskOfItsOwn of size bytes, as a team's disk that fills up.
bool OnASmallDisk(const TeamFolder& folder, gid_t group, mode_t mode, std::size_t size, const std::function<void()>& body) {
    return OnADiskOfItsOwn(folder, group, mode, "tmpfs", "size=" + std::to_string(size), body);
}

/// The bytes free on the disk of the file or folder at path.
std::size_t FreeBytes(const fs::path& path) {
    struct statvfs disk {};
    EXPECT_EQ(::statvfs(path.c_str(), &disk), 0);
    return static_cast<std::size_t>(disk.f_bavail) * disk.f_frsize;
}

/// A material of one sound saved into the team's folder.
struct TeamMaterial : SoundMaterial {
    explicit TeamMaterial(const TeamFolder& folder) {
        outFolder = folder.Text();
        AddSound("first.wav", "RIFF first");
    }
};

/// The author made the page and its sound private while drafting, readable by the team, or
/// writable by it, and gave them the author's own group: a republish, single or in a batch, keeps
/// the permissions and the group of each file it replaces (a batch, which asks nothing, puts a
/// changed sound beside the old one under a new name); a file of a new name takes the folder's
/// usual permissions and group.
TEST(WebPageSaveTeam, ARepublishKeepsThePermissionsAndGroupOfTheFilesItReplaces) {
    KX_TEAM_OR_SKIP(team);
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0664}}) {
        for (const bool batch : {false, true}) {
            SCOPED_TRACE(std::to_string(mode) + (batch ? " batch" : " single save"));
            const TeamFolder folder(team, 02775);
            RunAs(team.author, [&] {
                TeamMaterial m(folder);
                ASSERT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
                for (const char* name : {"page.htm", "first.wav"}) {
                    ASSERT_EQ(::chmod(folder.Path(name).c_str(), mode), 0);
                    ASSERT_EQ(::chown(folder.Path(name).c_str(), static_cast<uid_t>(-1), team.author.gid), 0);
                }
                m.SetSoundBytes("first.wav", "RIFF first, changed");
                m.AddSound("second.wav", "RIFF second");
                EXPECT_EQ(m.Save(batch), MSG_WEB_SAVE_DONE);
                if (!batch) {
                    EXPECT_EQ(m.ReadOut("first.wav"), "RIFF first, changed");
                }
            });
            std::vector<std::string> replaced{"page.htm"};
            if (!batch) replaced.push_back("first.wav");
            for (const std::string& name : replaced) {
                EXPECT_EQ(folder.Facts(name).st_mode & 07777, mode) << name;
                EXPECT_EQ(folder.Facts(name).st_gid, team.author.gid) << name;
            }
            EXPECT_EQ(folder.Facts("second.wav").st_mode & 07777, USUAL_MODE);
            EXPECT_EQ(folder.Facts("second.wav").st_gid, team.group);
        }
    }
}

/// A republish gives no file set-id bits: not those of the file it replaces, nor those of a
/// file a colleague's link (put in place of a sound) leads to. A link, or anything but a file,
/// is no model for a file's rights: the sound takes the folder's usual ones, the author's, and
/// the file the link led to stays as it was.
TEST(WebPageSaveTeam, ARepublishGivesNoSetIdBitsAndTakesNoRightsFromALink) {
    KX_TEAM_OR_SKIP(team);
    const TeamFolder folder(team, 02775);
    RunAs(team.author, [&] {
        TeamMaterial m(folder);
        m.AddSound("second.wav", "RIFF second");
        ASSERT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
        ASSERT_EQ(::chmod(folder.Path("first.wav").c_str(), 06755), 0);
    });
    RunAs(team.colleague, [&] {
        std::ofstream(folder.Path("own.wav"), std::ios::binary) << "the colleague's";
        ASSERT_EQ(::chmod(folder.Path("own.wav").c_str(), 06755), 0);
        ASSERT_EQ(::unlink(folder.Path("second.wav").c_str()), 0);
        ASSERT_EQ(::symlink("own.wav", folder.Path("second.wav").c_str()), 0);
    });
    RunAs(team.author, [&] {
        TeamMaterial m(folder);
        m.AddSound("second.wav", "RIFF second, changed");
        m.SetSoundBytes("first.wav", "RIFF first, changed");
        EXPECT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
        EXPECT_EQ(m.ReadOut("second.wav"), "RIFF second, changed");
    });
    EXPECT_EQ(folder.Facts("first.wav").st_mode & 07777, 0755u);
    const struct stat second = folder.Facts("second.wav");
    EXPECT_TRUE(S_ISREG(second.st_mode));
    EXPECT_EQ(second.st_mode & 07777, USUAL_MODE);
    EXPECT_EQ(second.st_uid, team.author.uid);
    EXPECT_EQ(second.st_gid, team.group);
    EXPECT_EQ(folder.Facts("own.wav").st_mode & 07777, 06755u);
    EXPECT_EQ(folder.Facts("own.wav").st_uid, team.colleague.uid);
}

/// A page and a sound kept private (0600) are never readable by a colleague under the names the
/// save writes them under, while it runs nor after it was killed.
TEST(WebPageSaveTeam, APrivatePageIsNeverReadableUnderTheSavesOwnNames) {
    KX_TEAM_OR_SKIP(team);
    const TeamFolder folder(team, 02775);
    const std::string large(std::size_t{4} << 20, 'a');
    RunAs(team.author, [&] {
        TeamMaterial m(folder);
        m.AddSound("large.wav", "RIFF" + large);
        ASSERT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
        for (const char* name : {"page.htm", "first.wav", "large.wav"}) {
            ASSERT_EQ(::chmod(folder.Path(name).c_str(), 0600), 0);
        }
        m.SetSoundBytes("first.wav", "RIFF first, changed");
        m.SetSoundBytes("large.wav", "RIFF" + std::string(large.size(), 'b'));
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            ::alarm(60);
            std::signal(SIGXFSZ, [](int) { ::kill(::getpid(), SIGKILL); });
            const rlimit limit{.rlim_cur = rlim_t{2} << 20, .rlim_max = rlim_t{2} << 20};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            (void)m.Save(false);
            ::_exit(3);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    });
    std::vector<std::string> own;
    for (const auto& entry : fs::directory_iterator(folder.Path(""))) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".kxpart-")) own.push_back(name);
    }
    ASSERT_TRUE(std::ranges::any_of(own, [](const std::string& name) { return name.ends_with("-page.htm"); }));
    ASSERT_TRUE(std::ranges::any_of(own, [](const std::string& name) { return name.ends_with("-large.wav"); }));
    for (const std::string& name : own) EXPECT_EQ(folder.Facts(name).st_mode & 077, 0u) << name;
    RunAs(team.colleague, [&] {
        for (const std::string& name : own) EXPECT_FALSE(CanRead(folder.Path(name))) << name;
    });
}

/// The author kept the page and its sound from a colleague by an entry of their ACLs: a
/// republish keeps the ACL of each file it replaces, and the colleague still reads neither.
TEST(WebPageSaveTeam, ARepublishKeepsTheACLOfTheFilesItReplaces) {
    KX_TEAM_OR_SKIP(team);
    const TeamFolder folder(team, 02775);
    RunAs(team.author, [&] {
        TeamMaterial m(folder);
        ASSERT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
        for (const char* name : {"page.htm", "first.wav"}) GiveUserEntry(folder.Path(name), team.colleague.uid, 0);
        m.SetSoundBytes("first.wav", "RIFF first, changed");
        m.AddSound("second.wav", "RIFF second");
        EXPECT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
        EXPECT_EQ(m.ReadOut("first.wav"), "RIFF first, changed");
    });
    for (const char* name : {"page.htm", "first.wav"}) {
        EXPECT_EQ(UserEntry(folder.Path(name), team.colleague.uid), std::optional<int>(0)) << name;
        EXPECT_EQ(folder.Facts(name).st_mode & 07777, 0644u) << name;  // the group bits show the ACL's mask
    }
    RunAs(team.colleague, [&] {
        EXPECT_FALSE(CanRead(folder.Path("page.htm")));
        EXPECT_FALSE(CanRead(folder.Path("first.wav")));
        EXPECT_TRUE(CanRead(folder.Path("second.wav")));
    });
}

/// A colleague's page, of the colleague's own group and readable by it alone (0640), which the
/// author may not write: the republish never replaces it, says whose it is, and the page
/// stays the colleague's, of the colleague's group, 0640 (it became the author's 0600 once, and
/// neither the colleague nor the team could read it).
TEST(WebPageSaveTeam, AColleaguesPageTheAuthorMayNotWriteStaysTheColleagues) {
    KX_TEAM_OR_SKIP(team);
    const TeamFolder folder(team, 02775);
    RunAs(team.colleague, [&] {
        TeamMaterial m(folder);
        ASSERT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
        ASSERT_EQ(::chmod(folder.Path("page.htm").c_str(), 0640), 0);
        ASSERT_EQ(::chown(folder.Path("page.htm").c_str(), static_cast<uid_t>(-1), team.colleague.gid), 0);
    });
    const std::string page = ReadBytes(folder.Path("page.htm"));
    RunAs(team.author, [&] {
        TeamMaterial m(folder);
        m.AddSound("second.wav", "RIFF second");
        const std::string message = m.Save(false);
        EXPECT_NE(message.find(Cp932Literal(u8"ファイル 'page.htm") + MSG_LOCAL_RENAME_FAILED + "\n" +
                               OthersFileReason(team.colleague.uid)),
                  std::string::npos)
            << ToUtf8(message);
        EXPECT_NE(message.find(MSG_LOCAL_FOLDER_UNCHANGED), std::string::npos);
        EXPECT_FALSE(m.OutHas("second.wav"));
    });
    const struct stat facts = folder.Facts("page.htm");
    EXPECT_EQ(facts.st_uid, team.colleague.uid);
    EXPECT_EQ(facts.st_gid, team.colleague.gid);
    EXPECT_EQ(facts.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(folder.Path("page.htm")), page);
    RunAs(team.colleague, [&] { EXPECT_TRUE(CanRead(folder.Path("page.htm"))); });
}

/// In a team's folder (here one with the sticky bit), the author republishes a page and a sound a colleague first published and let the author
/// write (the sound through an entry of its ACL): both are written into in place, keeping their
/// owner, their permissions, their ACL and their other names (a hard link); a new sound takes
/// its name as always.
TEST(WebPageSaveTeam, AColleaguesFileIsWrittenIntoInPlace) {
    KX_TEAM_OR_SKIP(team);
    const TeamFolder folder(team, 03775);
    RunAs(
        team.colleague,
        [&] {
            TeamMaterial m(folder);
            ASSERT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
            ASSERT_EQ(::chmod(folder.Path("first.wav").c_str(), 0604), 0);
            GiveUserEntry(folder.Path("first.wav"), team.author.uid, ACL_READ | ACL_WRITE);
            ASSERT_EQ(::link(folder.Path("first.wav").c_str(), folder.Path("copy.wav").c_str()), 0);
        },
        002);
    ASSERT_EQ(folder.Facts("page.htm").st_mode & 07777, 0664u);
    RunAs(team.author, [&] {
        TeamMaterial m(folder);
        m.SetSoundBytes("first.wav", "RIFF first, changed");
        m.AddSound("second.wav", "RIFF second");
        EXPECT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
        EXPECT_EQ(m.ReadOut("first.wav"), "RIFF first, changed");
        EXPECT_EQ(m.ReadOut("copy.wav"), "RIFF first, changed");
        EXPECT_NE(m.ReadOut("page.htm").find("second.wav"), std::string::npos);
        EXPECT_EQ(m.ReadOut("second.wav"), "RIFF second");
        for (const std::string& name : m.OutFiles()) EXPECT_FALSE(name.starts_with(".kxpart-")) << name;
    });
    for (const char* name : {"page.htm", "first.wav"}) {
        EXPECT_EQ(folder.Facts(name).st_uid, team.colleague.uid) << name;
        EXPECT_EQ(folder.Facts(name).st_gid, team.group) << name;
    }
    EXPECT_EQ(folder.Facts("page.htm").st_mode & 07777, 0664u);
    EXPECT_EQ(folder.Facts("first.wav").st_nlink, 2u);
    EXPECT_EQ(UserEntry(folder.Path("first.wav"), team.author.uid), std::optional<int>(6));
    EXPECT_EQ(folder.Facts("second.wav").st_uid, team.author.uid);
}

/// A colleague's sound that the author may not write (here in a sticky team folder) cannot be
/// replaced: the save says so before any file takes its name, and the folder stays as it was.
TEST(WebPageSaveTeam, AFileTheAuthorMayNotWriteStopsTheSaveFirst) {
    KX_TEAM_OR_SKIP(team);
    const TeamFolder folder(team, 03775);
    RunAs(team.colleague, [&] {
        TeamMaterial m(folder);
        ASSERT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
        ASSERT_EQ(::chmod(folder.Path("first.wav").c_str(), 0644), 0);
    });
    RunAs(team.author, [&] {
        TeamMaterial m(folder);
        const std::string page = m.ReadOut("page.htm");
        m.SetSoundBytes("first.wav", "RIFF first, changed");
        m.AddSound("second.wav", "RIFF second");
        m.Answer({AskAnswer::Yes});  // the sound may not be written: replace it
        const std::string message = m.Save(false);
        EXPECT_NE(message.find(Cp932Literal(u8"ファイル 'first.wav") + MSG_LOCAL_RENAME_FAILED + "\n" +
                               OthersFileReason(team.colleague.uid)),
                  std::string::npos)
            << ToUtf8(message);
        EXPECT_NE(message.find(MSG_LOCAL_FOLDER_UNCHANGED), std::string::npos);
        EXPECT_EQ(m.ReadOut("first.wav"), "RIFF first");
        EXPECT_EQ(m.ReadOut("page.htm"), page);
        EXPECT_FALSE(m.OutHas("second.wav"));
    });
}

/// A folder the author may not write (the team's, 0755): the Web save says so, as the system's
/// refusal is, not that the folder may be missing or the file in another program's use.
TEST(WebPageSaveTeam, AFolderTheAuthorMayNotWriteIsToldSo) {
    KX_TEAM_OR_SKIP(team);
    const TeamFolder folder(team, 0755);
    RunAs(team.author, [&] {
        TeamMaterial m(folder);
        (void)m.Save(false);
        std::string message;
        for (const std::string& told : m.Messages()) message += told + "\n";
        EXPECT_NE(message.find(Cp932Literal(u8"' へのアクセスが拒否されました。")), std::string::npos) << ToUtf8(message);
        EXPECT_EQ(message.find(Cp932Literal(u8"フォルダがあること")), std::string::npos) << ToUtf8(message);
        EXPECT_FALSE(m.OutHas("page.htm"));
    });
}

/// The other pages of a team's folder are read to tell which of them play a sound the author's
/// material would replace: a colleague's page kept private (0600), which the author cannot read,
/// may play any sound, and the overwrite question names it so, beside the page that plays it;
/// a colleague's page that plays another sound is not named.
TEST(WebPageSaveTeam, AColleaguesPrivatePageIsNamedAsOneThatMayUseAFile) {
    KX_TEAM_OR_SKIP(team);
    const TeamFolder folder(team, 02775);
    RunAs(team.colleague, [&] {
        for (const auto& [name, plays] : {std::pair{"a.htm", "first.wav"}, std::pair{"b.htm", "b.wav"},
                                          std::pair{"private.htm", "b.wav"}}) {
            std::ofstream(folder.Path(name), std::ios::binary) << "<html><embed src=\"" << plays << "\"></html>";
        }
        ASSERT_EQ(::chmod(folder.Path("private.htm").c_str(), 0600), 0);
        std::ofstream(folder.Path("first.wav"), std::ios::binary) << "RIFF the colleague's";
        ASSERT_EQ(::chmod(folder.Path("first.wav").c_str(), 0664), 0);
    });
    RunAs(team.author, [&] {
        TeamMaterial m(folder);
        m.host.overwriteAnswers.assign({OverwriteAnswer::No});
        m.Choose("page.htm");
        m.Answer({AskAnswer::Yes});
        m.doc.OnSaveAsWebPage();
        const auto asked = m.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite);
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].overwrite.otherPages, std::vector<std::string>{"a.htm"});
        EXPECT_EQ(asked[0].overwrite.folderPages, std::vector<std::string>{"private.htm"});
        EXPECT_EQ(asked[0].overwrite.alternative, "first2.wav");
        EXPECT_EQ(m.Messages(), std::vector<std::string>{MSG_WEB_SAVE_DONE});
        EXPECT_EQ(m.ReadOut("first.wav"), "RIFF the colleague's");
        EXPECT_EQ(m.ReadOut("first2.wav"), "RIFF first");
    });
}

/// A support file copied over the folder's copy outside a save (the SCORM commands, the
/// preview's runtime page) keeps the rights of the file it replaces as a save does: the
/// permissions, the author's own group and the ACL, never taken from a link.
TEST(WebPageSaveTeam, ACopyOverAFileKeepsItsRights) {
    KX_TEAM_OR_SKIP(team);
    const TeamFolder folder(team, 02775);
    RunAs(team.author, [&] {
        const fs::path source = fs::path(NativePath(TestProgramFolder() + "/KXAuthorIE31004.asp"));
        for (const char* name : {"kept.asp", "linked.asp"}) {
            std::ofstream(folder.Path(name), std::ios::binary) << "old";
        }
        ASSERT_EQ(::chmod(folder.Path("kept.asp").c_str(), 0640), 0);
        ASSERT_EQ(::chown(folder.Path("kept.asp").c_str(), static_cast<uid_t>(-1), team.author.gid), 0);
        GiveUserEntry(folder.Path("kept.asp"), team.colleague.uid, 0);
        ASSERT_EQ(::chmod(folder.Path("linked.asp").c_str(), 06700), 0);
        ASSERT_EQ(::symlink("linked.asp", folder.Path("link.asp").c_str()), 0);
        EXPECT_EQ(CopyFileThroughNewFile(source, folder.Path("kept.asp"), true), 0);
        EXPECT_EQ(CopyFileThroughNewFile(source, folder.Path("link.asp"), true), 0);
    });
    EXPECT_EQ(folder.Facts("kept.asp").st_mode & 07777, 0640u);
    EXPECT_EQ(folder.Facts("kept.asp").st_gid, team.author.gid);
    EXPECT_EQ(UserEntry(folder.Path("kept.asp"), team.colleague.uid), std::optional<int>(0));
    EXPECT_TRUE(S_ISREG(folder.Facts("link.asp").st_mode));
    EXPECT_EQ(folder.Facts("link.asp").st_mode & 07777, 0644u);  // the source's
}

/// A support file copied over a colleague's file that another program keeps locked fails, as a save
/// into it does: the colleague's file stays as it was and the copy's own file goes; never told as
/// copied.
TEST(WebPageSaveTeam, ACopyOverAColleaguesFileAnotherProgramKeepsLockedFailsWithTheFileWhole) {
    KX_TEAM_OR_SKIP(team);
    const TeamFolder folder(team, 02775);
    RunAs(team.colleague, [&] { std::ofstream(folder.Path("kept.asp"), std::ios::binary) << "old"; }, 002);
    testing::OtherProgramHoldingLock other(folder.Path("kept.asp"), testing::OtherProgramHoldingLock::Of::FileItself);
    ASSERT_TRUE(other.Holds());
    RunAs(team.author, [&] {
        ::alarm(60);  // a wait without end ends the author's process, and fails the test
        const fs::path source = fs::path(NativePath(TestProgramFolder() + "/KXAuthorIE31004.asp"));
        EXPECT_NE(CopyFileThroughNewFile(source, folder.Path("kept.asp"), true), 0);
    });
    std::ifstream in(folder.Path("kept.asp"), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    EXPECT_EQ(folder.Facts("kept.asp").st_uid, team.colleague.uid);
    for (const auto& entry : fs::directory_iterator(folder.Path("."))) {
        EXPECT_FALSE(IsCopyTemporaryFileName(entry.path().filename().string())) << entry.path();
    }
}

/// A colleague's save that was killed left a page under a name of its own and, as on a file
/// system without the no-replace rename, an empty placeholder under a sound's name; both are the
/// colleague's alone, so that the author's next save cannot look into them to tell whether that
/// save still runs: it names them as another user's, and the sound it puts in place of the
/// placeholder takes no rights from it.
TEST(WebPageSaveTeam, FilesOfAColleaguesSaveAreNamedAsAnotherUsers) {
    KX_TEAM_OR_SKIP(team);
    const TeamFolder folder(team, 02775);
    RunAs(team.colleague, [&] {
        const int part = ::open(folder.Path(".kxpart-a1b2c3d4-page.htm").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(part, 0);
        EXPECT_EQ(::write(part, "<html>", 6), 6);
        ::close(part);
        const int placeholder = ::open(folder.Path("second.wav").c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0200);
        ASSERT_GE(placeholder, 0);
        ::close(placeholder);
    });
    RunAs(team.author, [&] {
        TeamMaterial m(folder);
        m.AddSound("second.wav", "RIFF second");
        m.Answer({AskAnswer::Yes});  // the placeholder may not be written: replace it
        EXPECT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
        const std::vector<std::string> messages = m.Messages();
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front(), MSG_LOCAL_LEFT_BY_OTHERS_SAVES + "\n  .kxpart-a1b2c3d4-page.htm\n  second.wav\n");
        EXPECT_EQ(m.ReadOut("second.wav"), "RIFF second");
    });
    EXPECT_EQ(folder.Facts("second.wav").st_mode & 07777, USUAL_MODE);
    EXPECT_EQ(folder.Facts("second.wav").st_uid, team.author.uid);
}

/// A write in place that fails (the disk refuses the file) stops the save there: the message
/// names the file as holding only the start of its new contents, and the page, which comes
/// after it, stays as it was.
TEST(WebPageSaveTeam, AWriteInPlaceThatFailsNamesTheFileCutShort) {
    KX_TEAM_OR_SKIP(team);
    if (!UnderFolderCalls()) {
        RunUnderFolderCalls();
        return;
    }
    const TeamFolder folder(team, 03775);
    RunAs(team.colleague, [&] { ASSERT_EQ(TeamMaterial(folder).Save(false), MSG_WEB_SAVE_DONE); }, 002);
    std::string page;
    RunAs(team.author, [&] {
        TeamMaterial m(folder);
        page = m.ReadOut("page.htm");
        m.SetSoundBytes("first.wav", "RIFF first, changed");
        m.AddSound("second.wav", "RIFF second");
        ::setenv("KX_FSYNC_FAILS", "first.wav", 1);
        const std::string message = m.Save(false);
        EXPECT_NE(message.find(Cp932Literal(u8"ファイル 'first.wav") + MSG_LOCAL_WRITE_IN_PLACE_FAILED), std::string::npos)
            << message;
        EXPECT_NE(message.find(MSG_LOCAL_CUT_SHORT), std::string::npos) << message;
        EXPECT_EQ(message.find(MSG_LOCAL_FOLDER_UNCHANGED), std::string::npos) << message;
        EXPECT_EQ(m.ReadOut("page.htm"), page);
    });
}

/// A wait window whose author gives the wait up at its first pause.
struct GivenUpAtOnce final : LockWaitPauses {
    bool Pause(std::chrono::milliseconds, std::chrono::milliseconds, std::chrono::milliseconds) override { return false; }
    void EndWait() override {}
};

/// Another program keeps the lock of the colleague's sound that the save writes into in place: the
/// save waits a few seconds, never without end, and stops there, saying that another program uses
/// the file; or the author gives the wait up, and nothing more is said, as the material's own save
/// says nothing then. The sound and the page stay as they were.
TEST(WebPageSaveTeam, AFileAnotherProgramKeepsLockedStopsTheSaveWithTheFileWhole) {
    KX_TEAM_OR_SKIP(team);
    for (const bool givenUp : {false, true}) {
        SCOPED_TRACE(givenUp ? "given up" : "waited out");
        const TeamFolder folder(team, 03775);
        RunAs(team.colleague, [&] { ASSERT_EQ(TeamMaterial(folder).Save(false), MSG_WEB_SAVE_DONE); }, 002);
        testing::OtherProgramHoldingLock other(folder.Path("first.wav"), testing::OtherProgramHoldingLock::Of::FileItself);
        ASSERT_TRUE(other.Holds());
        RunAs(team.author, [&] {
            ::alarm(60);  // a wait without end ends the author's process, and fails the test
            TeamMaterial m(folder);
            const std::string page = m.ReadOut("page.htm");
            const std::string sound = m.ReadOut("first.wav");
            m.SetSoundBytes("first.wav", "RIFF first, changed");
            GivenUpAtOnce window;
            if (givenUp) SetInPlaceLockWait(&window);
            const std::string message = m.Save(false);
            SetInPlaceLockWait(nullptr);
            if (givenUp) {
                EXPECT_EQ(message, "");
            } else {
                EXPECT_NE(message.find(Cp932Literal(u8"ファイル 'first.wav") + MSG_LOCAL_WRITE_IN_PLACE_FAILED + "\n" +
                                       FileInUseReason()),
                          std::string::npos)
                    << message;
            }
            EXPECT_EQ(m.ReadOut("page.htm"), page);
            EXPECT_EQ(m.ReadOut("first.wav"), sound);
        });
    }
}

/// A colleague's sound that the colleague's own index.php and page.xhtml play (pages of no kind
/// this program reads), and, in a second case, a page of the colleague's that plays it as
/// "./first.wav": the author's first save of a material whose sound bears that name never
/// replaces it unasked. A single save asks, saying that something else may use it (or naming the
/// page that does), and いいえ gives the author's sound a name of its own; a batch gives it that
/// name without asking. The colleague's files stay as they were.
TEST(WebPageSaveTeam, AColleaguesFileNoPageIsKnownToUseIsNeverReplacedUnasked) {
    KX_TEAM_OR_SKIP(team);
    const std::string colleagues = "RIFF the colleague's";
    for (const bool namedByAPage : {false, true}) {
        for (const bool batch : {false, true}) {
            SCOPED_TRACE(std::string(namedByAPage ? "a page plays it" : "no page is known to") +
                         (batch ? ", batch" : ", single save"));
            const TeamFolder folder(team, 02775);
            RunAs(team.colleague, [&] {
                std::ofstream(folder.Path("index.php"), std::ios::binary) << "<?php echo '<embed src=\"first.wav\">'; ?>";
                std::ofstream(folder.Path("page.xhtml"), std::ios::binary) << "<audio src=\"first.wav\"/>";
                std::ofstream(folder.Path("first.wav"), std::ios::binary) << colleagues;
                if (namedByAPage) std::ofstream(folder.Path("other.htm"), std::ios::binary) << "<embed src=\"./first.wav\">";
            });
            RunAs(team.author, [&] {
                TeamMaterial m(folder);
                if (batch) {
                    EXPECT_EQ(m.Save(true), MSG_WEB_SAVE_DONE);
                    EXPECT_TRUE(m.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite).empty());
                } else {
                    m.host.overwriteAnswers.assign({OverwriteAnswer::No});
                    m.Choose("page.htm");
                    m.Answer({AskAnswer::Yes});
                    m.doc.OnSaveAsWebPage();
                    EXPECT_EQ(m.Messages(), std::vector<std::string>{MSG_WEB_SAVE_DONE});
                    const auto asked = m.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite);
                    ASSERT_EQ(asked.size(), 1u);
                    const OverwriteQuestion& question = asked[0].overwrite;
                    EXPECT_EQ(question.targetPath, folder.Text() + "first.wav");
                    EXPECT_EQ(question.otherPages, namedByAPage ? std::vector<std::string>{"other.htm"} : std::vector<std::string>{});
                    EXPECT_TRUE(question.folderPages.empty());
                    EXPECT_TRUE(question.largePages.empty());
                    EXPECT_EQ(question.alternative, "first2.wav");
                }
                EXPECT_NE(m.ReadOut("page.htm").find("\"first2.wav\""), std::string::npos);
                EXPECT_EQ(m.ReadOut("first2.wav"), "RIFF first");
            });
            EXPECT_EQ(ReadBytes(folder.Path("first.wav")), colleagues);
            EXPECT_EQ(folder.Facts("first.wav").st_uid, team.colleague.uid);
        }
    }
}

/// A colleague put a link in place of the author's sound, leading to a sound of the colleague's
/// that the author may not write: the republish, single or in a batch, asks about the link as a
/// link (where it leads, the link's own time, no size of the file it leads to), never as a
/// read-only file, and はい puts the sound in place of the link; the file it led to stays as it was.
TEST(WebPageSaveTeam, AColleaguesLinkInPlaceOfAFileIsAskedAboutAsALink) {
    KX_TEAM_OR_SKIP(team);
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "single save");
        const TeamFolder folder(team, 02775);
        RunAs(team.author, [&] { ASSERT_EQ(TeamMaterial(folder).Save(false), MSG_WEB_SAVE_DONE); });
        RunAs(team.colleague, [&] {
            std::ofstream(folder.Path("own.wav"), std::ios::binary) << "RIFF the colleague's, which is longer";
            ASSERT_EQ(::chmod(folder.Path("own.wav").c_str(), 0644), 0);
            ASSERT_EQ(::unlink(folder.Path("first.wav").c_str()), 0);
            ASSERT_EQ(::symlink("own.wav", folder.Path("first.wav").c_str()), 0);
        });
        const std::time_t linked = folder.Facts("first.wav").st_mtim.tv_sec;
        RunAs(team.author, [&] {
            TeamMaterial m(folder);
            m.SetSoundBytes("first.wav", "RIFF first, changed");
            m.host.overwriteAnswers = {OverwriteAnswer::Yes};
            EXPECT_EQ(m.Save(batch), MSG_WEB_SAVE_DONE);
            const auto asked = m.host.CallsOf(RecordingDocumentHost::CallKind::AskOverwrite);
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].overwrite.targetLink, "own.wav");
            EXPECT_EQ(asked[0].overwrite.targetSize, 0u);
            EXPECT_EQ(asked[0].overwrite.targetTime, linked);
            for (const auto& question : m.host.CallsOf(RecordingDocumentHost::CallKind::Ask)) {
                EXPECT_EQ(question.text.find(Cp932Literal(u8"読み取り専用")), std::string::npos) << ToUtf8(question.text);
            }
            EXPECT_EQ(m.ReadOut("first.wav"), "RIFF first, changed");
        });
        EXPECT_TRUE(S_ISREG(folder.Facts("first.wav").st_mode));
        EXPECT_EQ(ReadBytes(folder.Path("own.wav")), "RIFF the colleague's, which is longer");
    }
}

/// The page's name chosen for a Web save is a link a colleague put in the team's folder, leading
/// to a page in the author's private folder: the save asks about it as 上書き保存 asks about a
/// link (いいえ the default). いいえ saves nothing: the link and the private page stay as they
/// were. はい puts the page in place of the link; the private page stays as it was.
TEST(WebPageSaveTeam, AChosenNameThatIsAColleaguesLinkIsAskedAboutFirst) {
    KX_TEAM_OR_SKIP(team);
    const TeamFolder folder(team, 02775);
    std::string home = (fs::path("/tmp") / "kx_private_XXXXXX").string();
    ASSERT_NE(::mkdtemp(home.data()), nullptr);
    ASSERT_EQ(::chown(home.c_str(), team.author.uid, team.author.gid), 0);
    ASSERT_EQ(::chmod(home.c_str(), 0700), 0);
    const fs::path mine = fs::path(home) / "private.htm";
    const fs::path link = folder.Path("page.htm");
    RunAs(team.author, [&] { std::ofstream(mine) << "the author's private page"; });
    RunAs(team.colleague, [&] { ASSERT_EQ(::symlink(mine.c_str(), link.c_str()), 0); });
    RunAs(team.author, [&] {
        TeamMaterial m(folder);
        for (const AskAnswer answer : {AskAnswer::No, AskAnswer::Yes}) {
            SCOPED_TRACE(answer == AskAnswer::Yes ? "はい" : "いいえ");
            m.host.calls.clear();
            m.Choose("page.htm");
            m.Answer({AskAnswer::Yes, answer});  // no SCORM functions: go on; then the link
            m.host.overwriteAnswers.assign(8, OverwriteAnswer::Yes);
            m.doc.OnSaveAsWebPage();
            const auto asked = m.host.CallsOf(RecordingDocumentHost::CallKind::Ask);
            ASSERT_EQ(asked.size(), 2u);
            EXPECT_TRUE(asked[1].defaultNo);
            EXPECT_EQ(asked[1].text, ToCp932(LinkQuestionUtf8(PathText(link), CHOSEN_NAME_A_LINK_HEAD, mine)));
            EXPECT_EQ(ReadBytes(mine), "the author's private page");
            EXPECT_EQ(fs::is_symlink(link), answer == AskAnswer::No);
        }
        EXPECT_EQ(m.Messages().back(), MSG_WEB_SAVE_DONE);
    });
    EXPECT_TRUE(S_ISREG(folder.Facts("page.htm").st_mode));
    EXPECT_EQ(ReadBytes(mine), "the author's private page");
    std::error_code ec;
    fs::remove_all(home, ec);
}

/// A team whose members keep the usual umask (files 0644) in a setgid folder: a colleague first
/// published the material, and the author republishes it, single or in a batch, with its sound
/// changed. A colleague's file that only its owner may write is no read-only file: nothing is
/// asked about as read-only. The author may not write it, so it is never replaced: the save says
/// whose it is and leaves the folder as it was.
TEST(WebPageSaveTeam, AColleaguesFileWithTheUsualRightsIsNoReadOnlyFile) {
    KX_TEAM_OR_SKIP(team);
    for (const bool batch : {false, true}) {
        SCOPED_TRACE(batch ? "batch" : "single save");
        const TeamFolder folder(team, 02775);
        RunAs(team.colleague, [&] { ASSERT_EQ(TeamMaterial(folder).Save(false), MSG_WEB_SAVE_DONE); }, 022);
        ASSERT_EQ(folder.Facts("first.wav").st_mode & 07777, 0644u);
        RunAs(team.author, [&] {
            TeamMaterial m(folder);
            m.SetSoundBytes("first.wav", "RIFF first, changed");
            const std::string message = m.Save(batch);
            for (const auto& question : m.host.CallsOf(RecordingDocumentHost::CallKind::Ask)) {
                EXPECT_EQ(question.text.find(Cp932Literal(u8"読み取り専用")), std::string::npos) << ToUtf8(question.text);
            }
            EXPECT_NE(message.find(Cp932Literal(u8"ファイル 'first.wav") + MSG_LOCAL_RENAME_FAILED + "\n" +
                                   OthersFileReason(team.colleague.uid)),
                      std::string::npos)
                << ToUtf8(message);
            EXPECT_NE(message.find(MSG_LOCAL_FOLDER_UNCHANGED), std::string::npos) << ToUtf8(message);
            EXPECT_EQ(m.ReadOut("first.wav"), "RIFF first");
        });
        EXPECT_EQ(folder.Facts("first.wav").st_uid, team.colleague.uid);
    }
}

/// A team folder (here a sticky one) on a disk with room for the author's changed sound once, not twice: the
/// save writes it under a name of its own first, and then into the colleague's sound in place (no
/// author renames over a colleague's file). The disk is asked for the room before
/// anything is written over, and refuses it: the colleague's sound and the page stay whole, and
/// the message says that the disk is full.
TEST(WebPageSaveTeam, AFullDiskLeavesTheColleaguesFileWhole) {
    KX_TEAM_OR_SKIP(team);
    const TeamFolder folder(team, 03775);
    constexpr std::size_t kDisk = std::size_t{4} << 20;
    const bool made = OnASmallDisk(folder, team.group, 03775, kDisk, [&] {
        RunAs(team.colleague, [&] { ASSERT_EQ(TeamMaterial(folder).Save(false), MSG_WEB_SAVE_DONE); }, 002);
        RunAs(team.author, [&] {
            TeamMaterial m(folder);
            const std::string page = m.ReadOut("page.htm");
            const std::string sound = m.ReadOut("first.wav");
            // What the colleague's save took: the save's own files of the page and its support
            // files take as much again.
            const std::size_t free = FreeBytes(folder.Path(""));
            const std::size_t used = kDisk - free;
            ASSERT_GT(free, 3 * used);
            m.SetSoundBytes("first.wav", "RIFF" + std::string((free - used) * 3 / 5, 's'));
            const std::string message = m.Save(false);
            EXPECT_NE(message.find(Cp932Literal(u8"ファイル 'first.wav") + MSG_LOCAL_WRITE_IN_PLACE_FAILED + "\n" +
                                   FileFailureReason(ENOSPC)),
                      std::string::npos)
                << message;
            EXPECT_EQ(message.find(MSG_LOCAL_CUT_SHORT), std::string::npos) << message;
            EXPECT_NE(message.find(MSG_LOCAL_FOLDER_UNCHANGED), std::string::npos) << message;
            EXPECT_TRUE(m.ReadOut("first.wav") == sound) << "the colleague's sound was written over";
            EXPECT_EQ(m.ReadOut("page.htm"), page);
            for (const std::string& name : m.OutFiles()) EXPECT_FALSE(name.starts_with(".kxpart-")) << name;
        });
    });
    if (!made) GTEST_SKIP() << "no disk of its own could be mounted (a mount namespace needs root)";
    EXPECT_EQ(FreeBytes(folder.Path("")) > kDisk, true) << "the small disk outlived its process";
}

/// A team folder (here a sticky one) on a file system that makes no room ahead of a write (ramfs here, as
/// network and user-space file systems): the colleague's sound, many blocks long, grows by the
/// author's change and is written into in place as before, whole.
TEST(WebPageSaveTeam, ADiskThatReservesNothingTakesTheWriteInPlace) {
    KX_TEAM_OR_SKIP(team);
    const TeamFolder folder(team, 03775);
    const std::string changed = "RIFF" + std::string(std::size_t{160} << 10, 'c');
    const bool made = OnADiskOfItsOwn(folder, team.group, 03775, "ramfs", "", [&] {
        RunAs(
            team.colleague,
            [&] {
                TeamMaterial m(folder);
                m.SetSoundBytes("first.wav", "RIFF" + std::string(std::size_t{64} << 10, 'o'));
                ASSERT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
            },
            002);
        RunAs(team.author, [&] {
            TeamMaterial m(folder);
            m.SetSoundBytes("first.wav", changed);
            EXPECT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
            EXPECT_TRUE(m.ReadOut("first.wav") == changed) << "the colleague's sound lacks the change";
        });
        EXPECT_EQ(folder.Facts("first.wav").st_uid, team.colleague.uid);
    });
    if (!made) GTEST_SKIP() << "no disk of its own could be mounted (a mount namespace needs root)";
}

}  // namespace
}  // namespace kx::testing
