// What a save leaves of a colleague's file in a team's folder, set beside what GLib's file
// replace leaves of a twin of that file: every kind of team folder, every usual way a colleague's
// file is kept, and every save that replaces a file (上書き保存, 名前を付けて保存, the Web save).
// The author (kxa1) saves; the colleague (kxa2) made the file and opens, changes and saves it
// after. A file the author may write stays the colleague's, written into in place; one the author
// may not write is never replaced, and the author is told whose it is.
#include <gtest/gtest.h>

#include <acl/libacl.h>
#include <fcntl.h>
#include <gio/gio.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "docfile/document_file.h"
#include "document/doc_messages.h"
#include "document/others_file.h"
#include "path/file_rights.h"
#include "publish/publish_texts.h"
#include "publish/sound_material_test_support.h"
#include "publish/team_accounts_test_support.h"

namespace kx::testing {
namespace {

namespace fs = std::filesystem;
using Call = RecordingDocumentHost::CallKind;

/// A kind of team folder: root's, of the team's group, with mode and a default ACL (text) or none.
struct FolderKind {
    const char* name;
    mode_t mode;
    const char* defaultAcl;
};

constexpr FolderKind kFolders[] = {
    {"0775", 0775, nullptr},
    {"2775 (setgid)", 02775, nullptr},
    {"3775 (setgid, sticky)", 03775, nullptr},
    {"0770 with a default ACL for the team", 0770, "u::rwx,g::rwx,g:kxteam:rwx,m::rwx,o::---"},
};

/// How the colleague keeps a file: its permission bits, of the team's group or of the colleague's
/// own (moved into the folder with mv, which keeps it), and whether an entry of its ACL lets the
/// author read and write it.
struct ColleaguesFile {
    const char* name;
    mode_t mode;
    bool ownGroup;
    bool authorsEntry;
};

constexpr ColleaguesFile kFiles[] = {
    {"0660", 0660, false, false},
    {"0664", 0664, false, false},
    {"0644 (umask 022)", 0644, false, false},
    {"0640", 0640, false, false},
    {"0664 moved in with the colleague's own group", 0664, true, false},
    {"0600 shared with the author alone by user:kxa1:rw", 0600, false, true},
};

enum class SaveKind { Save, SaveAs, WebSave };

/// The material's bytes or a page.
std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The access ACL of the file at path as text (with its permission bits' entries).
std::string AclText(const fs::path& path) {
    acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    if (acl == nullptr) return {};
    char* text = ::acl_to_any_text(acl, nullptr, ',', 0);
    std::string result = text != nullptr ? text : "";
    ::acl_free(text);
    ::acl_free(acl);
    return result;
}

/// What anyone may know of who may do what with the file at path.
struct Keeping {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    std::string acl;
    nlink_t links = 0;
    ino_t inode = 0;

    bool operator==(const Keeping&) const = default;
};

Keeping KeepingOf(const fs::path& path) {
    struct stat info {};
    EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
    return {info.st_uid, info.st_gid, info.st_mode & 07777, AclText(path), info.st_nlink, info.st_ino};
}

/// Keeping without what tells one file from another (its inode).
Keeping Rights(Keeping keeping) {
    keeping.inode = 0;
    return keeping;
}

/// A team folder of kind.
struct KindOfFolder : TeamFolder {
    KindOfFolder(const Team& team, const FolderKind& kind) : TeamFolder(team, kind.mode) {
        if (kind.defaultAcl == nullptr) return;
        acl_t acl = ::acl_from_text(kind.defaultAcl);
        EXPECT_NE(acl, nullptr);
        EXPECT_EQ(::acl_set_file(Path("").c_str(), ACL_TYPE_DEFAULT, acl), 0);
        ::acl_free(acl);
    }
};

/// As the colleague: gives the file at path the keeping of kind. A file kept with the colleague's
/// own group goes out of the folder and back (mv), as one moved in does, without the folder's ACL.
void KeepAsColleague(const Team& team, const fs::path& path, const ColleaguesFile& kind) {
    if (kind.ownGroup) {
        const fs::path away = fs::path(std::getenv("HOME")) / path.filename();
        ASSERT_EQ(::rename(path.c_str(), away.c_str()), 0);
        ASSERT_EQ(::chown(away.c_str(), static_cast<uid_t>(-1), team.colleague.gid), 0);
        acl_t plain = ::acl_from_mode(kind.mode);
        ASSERT_EQ(::acl_set_file(away.c_str(), ACL_TYPE_ACCESS, plain), 0);
        ::acl_free(plain);
        ASSERT_EQ(::rename(away.c_str(), path.c_str()), 0);
        return;
    }
    ASSERT_EQ(::chown(path.c_str(), static_cast<uid_t>(-1), team.group), 0);
    ASSERT_EQ(::chmod(path.c_str(), kind.mode), 0);
    if (!kind.authorsEntry) return;
    acl_t acl = ::acl_get_file(path.c_str(), ACL_TYPE_ACCESS);
    ASSERT_NE(acl, nullptr);
    acl_entry_t entry = nullptr;
    acl_permset_t permset = nullptr;
    ASSERT_EQ(::acl_create_entry(&acl, &entry), 0);
    ASSERT_EQ(::acl_set_tag_type(entry, ACL_USER), 0);
    ASSERT_EQ(::acl_set_qualifier(entry, &team.author.uid), 0);
    ASSERT_EQ(::acl_get_permset(entry, &permset), 0);
    ASSERT_EQ(::acl_add_perm(permset, ACL_READ | ACL_WRITE), 0);
    ASSERT_EQ(::acl_calc_mask(&acl), 0);
    EXPECT_EQ(::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl), 0);
    ::acl_free(acl);
}

/// GLib's file replace of the file at path with bytes, as a GTK program saves a file: whether it
/// replaced it; permissionDenied when it refused the file as one the author may not write.
bool ReplacedByGlib(const fs::path& path, const std::string& bytes, bool& permissionDenied) {
    // The local file system's own, without the desktop's virtual file systems (no session here).
    g_setenv("GIO_USE_VFS", "local", TRUE);
    GFile* file = g_file_new_for_path(path.c_str());
    GError* error = nullptr;
    const bool replaced = g_file_replace_contents(file, bytes.data(), bytes.size(), nullptr, FALSE, G_FILE_CREATE_NONE,
                                                  nullptr, nullptr, &error) != FALSE;
    permissionDenied = error != nullptr && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_PERMISSION_DENIED);
    if (error != nullptr) g_error_free(error);
    g_object_unref(file);
    return replaced;
}

/// A material of the team's folder: a page with a sound, saved as the material's file or the page.
struct Material : SoundMaterial {
    explicit Material(const TeamFolder& folder) {
        outFolder = folder.Text();
        AddSound("first.wav", "RIFF first");
    }
    /// Opens the material's file at path in place of the material.
    void Open(const fs::path& path) {
        doc.SetModifiedFlag(false);
        ASSERT_TRUE(doc.OpenDocumentFile(PathText(path)));
        host.calls.clear();
    }
    /// A change that any save writes.
    void Change(const std::string& what) {
        AddSound(what + ".wav", "RIFF " + what);
        doc.SetModifiedFlag(true);
    }
};

/// The file a save of kind replaces in folder.
fs::path Target(const TeamFolder& folder, SaveKind save) {
    return folder.Path(save == SaveKind::WebSave ? "page.htm" : "shared.kxa");
}

/// As the colleague: the file a save of kind replaces, and its twin, which GLib replaces, each
/// kept as kind says.
void MakeColleaguesFiles(const Team& team, const TeamFolder& folder, SaveKind save, const ColleaguesFile& kind) {
    const fs::path target = Target(folder, save);
    Material m(folder);
    if (save == SaveKind::WebSave) {
        ASSERT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
    } else {
        ASSERT_TRUE(WriteDocumentFile(m.doc, PathText(target)).Ok());
    }
    const fs::path twin = folder.Path("twin");
    std::ofstream(twin, std::ios::binary) << Bytes(target);
    KeepAsColleague(team, target, kind);
    KeepAsColleague(team, twin, kind);
}

/// The author saves the material over the colleague's file with save: whether it was saved. Where
/// it was not, the author was told that the file is the colleague's, and 名前を付けて保存 was offered
/// (いいえ), the material staying changed.
bool SaveAsAuthor(const Team& team, const TeamFolder& folder, SaveKind save) {
    const fs::path target = Target(folder, save);
    Material m(folder);
    const std::string refusal = OthersFileReason(team.colleague.uid);
    if (save == SaveKind::WebSave) {
        m.Change("second");
        const std::string message = m.Save(false);
        if (message == MSG_WEB_SAVE_DONE) return true;
        EXPECT_NE(message.find(refusal), std::string::npos) << ToUtf8(message);
        return false;
    }
    if (save == SaveKind::Save) {
        m.Open(target);
    } else {
        m.host.saveFilePaths = {PathText(target)};
    }
    m.Change("second");
    m.host.askAnswers = {AskAnswer::No};
    const bool saved = save == SaveKind::Save ? m.doc.OnFileSave() : m.doc.OnFileSaveAs();
    EXPECT_TRUE(m.host.CallsOf(Call::ShowMessage).empty());
    const auto asked = m.host.CallsOf(Call::Ask);
    if (saved) {
        EXPECT_TRUE(asked.empty());
        EXPECT_FALSE(m.doc.IsModified());
        return true;
    }
    EXPECT_TRUE(m.doc.IsModified());
    EXPECT_EQ(asked.size(), 1u);
    if (!asked.empty()) {
        EXPECT_EQ(asked[0].text, FileNamedMessage(PathText(target), MSG_FILE_SAVE_FAILED + "\n\n" + refusal + "\n\n" +
                                                                        MSG_SAVE_UNDER_ANOTHER_NAME));
    }
    return false;
}

/// The colleague opens the file a save of kind replaces, changes it and saves it.
void ChangeAsColleague(const TeamFolder& folder, SaveKind save) {
    const fs::path target = Target(folder, save);
    Material m(folder);
    if (save == SaveKind::WebSave) {
        EXPECT_FALSE(Bytes(target).empty()) << "the colleague may not read the page";
        m.Change("third");
        EXPECT_EQ(m.Save(false), MSG_WEB_SAVE_DONE);
        return;
    }
    m.Open(target);
    m.Change("third");
    EXPECT_TRUE(m.doc.OnFileSave());
    EXPECT_TRUE(m.host.CallsOf(Call::ShowMessage).empty());
    EXPECT_TRUE(m.host.CallsOf(Call::Ask).empty());
}

/// Every folder kind and every colleague's file, saved over by save; each result beside GLib's.
void SaveOverEveryColleaguesFile(const Team& team, SaveKind save) {
    for (const FolderKind& folderKind : kFolders) {
        for (const ColleaguesFile& fileKind : kFiles) {
            SCOPED_TRACE(std::string("folder ") + folderKind.name + ", the colleague's file " + fileKind.name);
            const KindOfFolder folder(team, folderKind);
            const fs::path target = Target(folder, save);
            const fs::path twin = folder.Path("twin");
            RunAs(team.colleague, [&] { MakeColleaguesFiles(team, folder, save, fileKind); });
            const Keeping before = KeepingOf(target);
            const Keeping twinBefore = KeepingOf(twin);
            ASSERT_EQ(Rights(before), Rights(twinBefore));
            const std::string bytesBefore = Bytes(target);
            // The rule: the author may write it (the team's group may, or the author's entry).
            const bool writable =
                fileKind.authorsEntry || (!fileKind.ownGroup && (fileKind.mode & S_IWGRP) != 0);
            RunAs(team.author, [&] {
                const bool saved = SaveAsAuthor(team, folder, save);
                bool permissionDenied = false;
                const bool glib = ReplacedByGlib(twin, "replaced by GLib", permissionDenied);
                EXPECT_EQ(saved, writable);
                EXPECT_EQ(saved, glib) << "GLib's replace did otherwise";
                EXPECT_EQ(permissionDenied, !glib);
            });
            // Whatever became of it, it is the colleague's as it was, and its twin's rights are the same.
            EXPECT_EQ(KeepingOf(target), before);
            EXPECT_EQ(Rights(KeepingOf(twin)), Rights(before));
            EXPECT_EQ(Bytes(target) != bytesBefore, writable);
            RunAs(team.colleague, [&] { ChangeAsColleague(folder, save); });
            const Keeping after = KeepingOf(target);
            EXPECT_EQ(after.owner, team.colleague.uid);
            EXPECT_EQ(after.group, before.group);
            EXPECT_EQ(after.mode, before.mode);
            EXPECT_EQ(after.acl, before.acl);
        }
    }
}

TEST(FileKeepingTeam, SaveKeepsEveryColleaguesFileAsGlibsReplaceDoes) {
    KX_TEAM_OR_SKIP(team);
    SaveOverEveryColleaguesFile(team, SaveKind::Save);
}

TEST(FileKeepingTeam, SaveAsKeepsEveryColleaguesFileAsGlibsReplaceDoes) {
    KX_TEAM_OR_SKIP(team);
    SaveOverEveryColleaguesFile(team, SaveKind::SaveAs);
}

TEST(FileKeepingTeam, WebSaveKeepsEveryColleaguesFileAsGlibsReplaceDoes) {
    KX_TEAM_OR_SKIP(team);
    SaveOverEveryColleaguesFile(team, SaveKind::WebSave);
}

/// A colleague's material the author may not write: 上書き保存 tells whose it is and offers
/// 名前を付けて保存; はい opens the file chooser, and the material is saved under the name chosen
/// there, the colleague's file as it was.
TEST(FileKeepingTeam, AColleaguesFileTheAuthorMayNotWriteOffersSaveAs) {
    KX_TEAM_OR_SKIP(team);
    const TeamFolder folder(team, 02775);
    const fs::path material = folder.Path("shared.kxa");
    RunAs(team.colleague, [&] {
        Material m(folder);
        ASSERT_TRUE(WriteDocumentFile(m.doc, PathText(material)).Ok());
        ASSERT_EQ(::chmod(material.c_str(), 0644), 0);
    });
    const std::string before = Bytes(material);
    const Keeping kept = KeepingOf(material);
    RunAs(team.author, [&] {
        Material m(folder);
        m.Open(material);
        m.Change("second");
        m.host.askAnswers = {AskAnswer::Yes};
        m.host.saveFilePaths = {PathText(folder.Path("mine.kxa"))};
        EXPECT_TRUE(m.doc.OnFileSave());
        EXPECT_EQ(m.host.CallsOf(Call::Ask).size(), 1u);
        EXPECT_EQ(m.doc.GetPathName(), PathText(folder.Path("mine.kxa")));
        EXPECT_FALSE(m.doc.IsModified());
    });
    EXPECT_TRUE(Bytes(material) == before);
    EXPECT_EQ(KeepingOf(material), kept);
    EXPECT_EQ(KeepingOf(folder.Path("mine.kxa")).owner, team.author.uid);
}

/// The author's own material of a group the author is no member of (the colleague's own, as an
/// administrator left it): a new file could not have that group, so the save writes into it in
/// place, and the group and its rights stay; the team gets no less than anyone else.
TEST(FileKeepingTeam, TheAuthorsOwnFileOfAGroupTheAuthorMayNotGiveKeepsItsGroup) {
    KX_TEAM_OR_SKIP(team);
    const TeamFolder folder(team, 02775);
    const fs::path material = folder.Path("mine.kxa");
    RunAs(team.author, [&] {
        Material m(folder);
        ASSERT_TRUE(WriteDocumentFile(m.doc, PathText(material)).Ok());
    });
    ASSERT_EQ(::chown(material.c_str(), team.author.uid, team.colleague.gid), 0);
    ASSERT_EQ(::chmod(material.c_str(), 0664), 0);
    const std::string before = Bytes(material);
    const Keeping kept = KeepingOf(material);
    RunAs(team.author, [&] {
        Material m(folder);
        m.Open(material);
        m.Change("second");
        EXPECT_TRUE(m.doc.OnFileSave());
        EXPECT_TRUE(m.host.CallsOf(Call::ShowMessage).empty());
    });
    EXPECT_TRUE(Bytes(material) != before);
    EXPECT_EQ(KeepingOf(material), kept);
}

/// The rights that the author's file of a group the author is no member of gives the file that
/// replaces it by a rename (where the read-only question's はい lets a save replace it): the new
/// file keeps the folder's group, and that group gets what everyone else gets, never less (a
/// 0664 file once gave 0604 to the team).
TEST(FileKeepingTeam, AGroupTheAuthorMayNotGiveLeavesTheFoldersGroupWhatEveryoneElseGets) {
    KX_TEAM_OR_SKIP(team);
    const TeamFolder folder(team, 02775);
    const fs::path old = folder.Path("old.kxa");
    const fs::path made = folder.Path("new.kxa");
    RunAs(team.author, [&] { std::ofstream(old, std::ios::binary) << "old"; });
    ASSERT_EQ(::chown(old.c_str(), team.author.uid, team.colleague.gid), 0);
    ASSERT_EQ(::chmod(old.c_str(), 0664), 0);
    RunAs(team.author, [&] {
        const std::optional<FileRights> rights = FileRights::OfReplaced(old);
        ASSERT_TRUE(rights.has_value());
        const int fd = ::open(made.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(rights->GiveTo(fd), 0);
        ::close(fd);
    });
    const Keeping given = KeepingOf(made);
    EXPECT_EQ(given.group, team.group);
    EXPECT_EQ(given.mode, 0644u);
}

}  // namespace
}  // namespace kx::testing
