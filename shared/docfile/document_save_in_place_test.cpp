// 上書き保存 of a colleague's material that the author may write but not replace (a team's folder
// with the sticky bit), written into in place, as two ordinary members of a team make it: the
// file's lock waited for a bounded time, the author's bytes kept whole elsewhere until the file
// holds them, the file read back before the save says saved; and the folder's identity as the
// mount bound there tells it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "docfile/changed_material_test_support.h"
#include "docfile/docfile_test_support.h"
#include "docfile/document_file.h"
#include "docfile/held_flushes_test_support.h"
#include "docfile/in_place_keeping.h"
#include "docfile/recovery_copies.h"
#include "docfile/recovery_keeper.h"
#include "docfile/save_under_way.h"
#include "document/doc_messages.h"
#include "document/fake_page_output.h"
#include "document/others_file.h"
#include "document/team_accounts_test_support.h"
#include "path/file_lock_test_support.h"
#include "path/file_replace.h"
#include "path/path_codec.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::Bytes;
using testing::ChangedMaterial;
using testing::Names;
using testing::RunAs;
using testing::SaveMaterial;
using testing::TeamFolder;
using testing::TestDocument;
using Call = RecordingDocumentHost::CallKind;

/// The colleague's material "shared.kxa" in a team's folder with the sticky bit, which the team
/// may write (0664): the author's 上書き保存 writes into it in place.
struct ColleaguesMaterial {
    TeamFolder folder;
    fs::path path;

    explicit ColleaguesMaterial(const testing::Team& team) : folder(team, 03775), path(folder.Path("shared.kxa")) {
        RunAs(team.colleague, [&] {
            SaveMaterial(path);
            ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
        });
    }
};

/// Whether the material of path holds the question "changed" of ChangedMaterial.
bool HoldsTheChange(const fs::path& path) {
    TestDocument read;
    if (!ReadDocumentFile(read.doc, PathText(path)).Ok()) return false;
    for (const ItemNode& node : read.doc.m_items) {
        if (node.Name.str() == "changed") return true;
    }
    return false;
}

/// The program's keeping of a save's bytes before a write in place, as the program sets it up
/// (its recovery keeper and the keeping through it), for as long as it lives.
struct KeptBeforeWriteInPlace {
    std::shared_ptr<RecoveryKeeper> materials = std::make_shared<RecoveryKeeper>();
    InPlaceKeeping keeping{materials};
    RecoveryKeeper& keeper = *materials;
};

/// A wait window whose author gives the wait up at its second pause.
struct GivenUpAtTheSecondPause final : LockWaitPauses {
    int pauses = 0;
    int ended = 0;
    bool Pause(std::chrono::milliseconds pause, std::chrono::milliseconds, std::chrono::milliseconds) override {
        std::this_thread::sleep_for(pause);
        return ++pauses < 2;
    }
    void EndWait() override { ++ended; }
};

/// Another program (the colleague's) keeps the lock of the colleague's material while the author
/// saves it: the save waits a few seconds, never without end, and then stops with the file whole,
/// saying that another program is using the file; or the author gives the wait up, and nothing more
/// is said. Either way the material stays changed and nothing of the save's own stays.
TEST(DocumentSaveInPlace, ALockAnotherProgramKeepsIsWaitedForABoundedTime) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    for (const bool givenUp : {false, true}) {
        SCOPED_TRACE(givenUp ? "given up" : "waited out");
        const ColleaguesMaterial material(team);
        const std::string before = Bytes(material.path);
        testing::OtherProgramHoldingLock other(material.path, testing::OtherProgramHoldingLock::Of::FileItself);
        ASSERT_TRUE(other.Holds());
        RunAs(team.author, [&] {
            ::alarm(60);  // a wait without end ends the author's process, and fails the test
            ChangedMaterial m(material.path);
            GivenUpAtTheSecondPause window;
            if (givenUp) SetInPlaceLockWait(&window);
            const auto start = std::chrono::steady_clock::now();
            EXPECT_FALSE(m.t.doc.OnFileSave());
            const auto waited = std::chrono::steady_clock::now() - start;
            SetInPlaceLockWait(nullptr);
            EXPECT_TRUE(m.t.doc.IsModified());
            const auto told = m.t.host.CallsOf(Call::ShowMessage);
            if (givenUp) {
                EXPECT_TRUE(told.empty());
                EXPECT_EQ(window.pauses, 2);
                EXPECT_EQ(window.ended, 1);
                EXPECT_LT(waited, kInPlaceLockWait);
            } else {
                ASSERT_EQ(told.size(), 1u);
                EXPECT_EQ(told[0].text, FileNamedMessage(PathText(material.path),
                                                         MSG_FILE_SAVE_FAILED + "\n\n" + FileInUseReason()));
                EXPECT_GE(waited, kInPlaceLockWait);
                EXPECT_LT(waited, kInPlaceLockWait + std::chrono::seconds(10));
            }
        });
        EXPECT_TRUE(Bytes(material.path) == before) << "the colleague's material was written into";
        EXPECT_EQ(Names(material.folder.Path("")), std::vector<std::string>{"shared.kxa"});
    }
}

/// A write in place that another program's lock kept from the file, or whose wait the author gave
/// up, is a failure in ReplaceFile's own error, so that no caller can take it for success.
TEST(DocumentSaveInPlace, AWriteInPlaceKeptFromTheFileFailsWithItsOwnError) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    for (const bool givenUp : {false, true}) {
        SCOPED_TRACE(givenUp ? "given up" : "waited out");
        const ColleaguesMaterial material(team);
        const std::string before = Bytes(material.path);
        const fs::path written = material.folder.Path("new.kxa");
        testing::OtherProgramHoldingLock other(material.path, testing::OtherProgramHoldingLock::Of::FileItself);
        ASSERT_TRUE(other.Holds());
        RunAs(team.author, [&] {
            std::ofstream(written, std::ios::binary) << "new bytes";
            GivenUpAtTheSecondPause window;
            if (givenUp) SetInPlaceLockWait(&window);
            const Replacement put = ReplaceFile(AT_FDCWD, written.string(), -1, material.path.string());
            SetInPlaceLockWait(nullptr);
            EXPECT_EQ(put.error, givenUp ? ECANCELED : EBUSY);
            EXPECT_TRUE(put.busy);
            EXPECT_EQ(put.givenUp, givenUp);
        });
        EXPECT_TRUE(Bytes(material.path) == before) << "the colleague's material was written into";
    }
}

/// The colleague makes the material theirs alone after the author's save checked it and before
/// the save writes into it: the save stops with the file whole and names its owner, as for a file
/// the author may not write found at the start.
TEST(DocumentSaveInPlace, AFileMadeUnwritableDuringTheSaveIsToldWithItsOwner) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const ColleaguesMaterial material(team);
    const std::string before = Bytes(material.path);
    int toTest[2];
    int toAuthor[2];
    ASSERT_EQ(::pipe(toTest), 0);
    ASSERT_EQ(::pipe(toAuthor), 0);
    std::thread author([&] {
        RunAs(team.author, [&] {
            ChangedMaterial m(material.path);
            // The save's bytes handed over to be kept: the checks are behind it, the write ahead.
            SaveUnderWay::KeepBeforeWriteInPlace(
                [&](const SaveBytes&) {
                    char c = 'w';
                    EXPECT_EQ(::write(toTest[1], &c, 1), 1);
                    EXPECT_EQ(::read(toAuthor[0], &c, 1), 1);
                },
                [](const SaveBytes&) { return true; });
            EXPECT_FALSE(m.t.doc.OnFileSave());
            SaveUnderWay::KeepBeforeWriteInPlace({}, {}, {});
            EXPECT_TRUE(m.t.doc.IsModified());
            const auto told = m.t.host.CallsOf(Call::ShowMessage);
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].text, FileNamedMessage(PathText(material.path),
                                                     MSG_FILE_SAVE_FAILED + "\n\n" + OthersFileReason(team.colleague.uid)));
        });
        const char c = 'e';
        EXPECT_EQ(::write(toTest[1], &c, 1), 1);
    });
    char c = 0;
    const bool handed = ::read(toTest[0], &c, 1) == 1 && c == 'w';
    EXPECT_TRUE(handed) << "the save never came to its write in place";
    if (handed) {
        RunAs(team.colleague, [&] { ASSERT_EQ(::chmod(material.path.c_str(), 0644), 0); });
        c = 'g';
        EXPECT_EQ(::write(toAuthor[1], &c, 1), 1);
    }
    author.join();
    for (const int fd : {toTest[0], toTest[1], toAuthor[0], toAuthor[1]}) ::close(fd);
    EXPECT_TRUE(Bytes(material.path) == before) << "the colleague's material was written into";
    EXPECT_EQ(Names(material.folder.Path("")), std::vector<std::string>{"shared.kxa"});
}

/// While the author's bytes go into the colleague's material in place (held at their flush to the
/// disk), the colleague saves it (a new file renamed over the name, as the colleague's program
/// saves its own file), or a tool writes into it without its lock. The save reads the file back:
/// it stops, says that another program saved the file meanwhile, and the material stays changed
/// with the author's bytes in the recovery copy. The colleague's saved file stays theirs. Where
/// the file renamed over the name holds the author's very bytes (as a share that gives a file a
/// new identity shows it), the file holds what the author saved: the save ends well.
TEST(DocumentSaveInPlace, AnotherProgramsWriteDuringTheWriteInPlaceIsNeverToldAsSaved) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    enum class Meanwhile { ColleagueSaves, ToolWritesWithoutTheLock, CopyOfTheAuthorsBytesRenamedOver };
    for (const Meanwhile meanwhile : {Meanwhile::ColleagueSaves, Meanwhile::ToolWritesWithoutTheLock,
                                      Meanwhile::CopyOfTheAuthorsBytesRenamedOver}) {
        SCOPED_TRACE(meanwhile == Meanwhile::ColleagueSaves             ? "the colleague's save"
                     : meanwhile == Meanwhile::ToolWritesWithoutTheLock ? "a tool without the lock"
                                                                        : "a copy of the author's bytes");
        const bool overtaken = meanwhile != Meanwhile::CopyOfTheAuthorsBytesRenamedOver;
        const ColleaguesMaterial material(team);
        // The colleague's program saves its own file under a name of its own, and renames it.
        const fs::path colleagues = material.folder.Path(".colleague.kxa.new");
        if (meanwhile == Meanwhile::ColleagueSaves) {
            RunAs(team.colleague, [&] {
                TestDocument other;
                testing::MakeEmptyMaterial(other);
                ASSERT_TRUE(WriteDocumentFile(other.doc, PathText(colleagues)).Ok());
            });
        }
        const std::string colleaguesBytes = Bytes(colleagues);
        int toTest[2];
        int toAuthor[2];
        ASSERT_EQ(::pipe(toTest), 0);
        ASSERT_EQ(::pipe(toAuthor), 0);
        std::thread author([&] {
            RunAs(team.author, [&] {
                ChangedMaterial m(material.path);
                KeptBeforeWriteInPlace kept;
                std::future<bool> saved;
                {
                    testing::HeldFlushes held(material.path.string());
                    saved = std::async(std::launch::async, [&m] { return m.t.doc.OnFileSave(); });
                    ASSERT_TRUE(held.WaitUntilOneWaits(std::chrono::steady_clock::now() + std::chrono::minutes(2)));
                    char c = 'w';
                    ASSERT_EQ(::write(toTest[1], &c, 1), 1);
                    ASSERT_EQ(::read(toAuthor[0], &c, 1), 1);
                }
                EXPECT_EQ(saved.get(), !overtaken);
                EXPECT_EQ(m.t.doc.IsModified(), overtaken);
                const auto told = m.t.host.CallsOf(Call::ShowMessage);
                if (!overtaken) {
                    EXPECT_TRUE(told.empty()) << (told.empty() ? "" : told[0].text);
                    return;
                }
                ASSERT_EQ(told.size(), 1u);
                EXPECT_EQ(told[0].text, FileNamedMessage(PathText(material.path),
                                                         MSG_FILE_SAVE_FAILED + "\n\n" + FileSavedMeanwhileReason()));
                const auto copy = kept.keeper.Current();
                ASSERT_TRUE(copy.has_value()) << "the author's bytes are in no recovery copy";
                EXPECT_EQ(copy->origin.originalPath, PathText(material.path));
                EXPECT_TRUE(HoldsTheChange(copy->folder / "material.kxa"));
            });
            const char c = 'e';
            EXPECT_EQ(::write(toTest[1], &c, 1), 1);
        });
        char c = 0;
        const bool waits = ::read(toTest[0], &c, 1) == 1 && c == 'w';
        EXPECT_TRUE(waits) << "the write in place was never flushed to the disk";
        if (waits) {
            RunAs(team.colleague, [&] {
                if (meanwhile == Meanwhile::ColleagueSaves) {
                    ASSERT_EQ(::rename(colleagues.c_str(), material.path.c_str()), 0);
                } else if (meanwhile == Meanwhile::CopyOfTheAuthorsBytesRenamedOver) {
                    const fs::path copy = material.folder.Path(".shared.kxa.copy");
                    ASSERT_TRUE(fs::copy_file(material.path, copy));
                    ASSERT_EQ(::rename(copy.c_str(), material.path.c_str()), 0);
                } else {
                    const int fd = ::open(material.path.c_str(), O_WRONLY | O_CLOEXEC);
                    ASSERT_GE(fd, 0);
                    ASSERT_EQ(::pwrite(fd, "tool", 4, 0), 4);
                    ::close(fd);
                }
            });
            c = 'g';
            EXPECT_EQ(::write(toAuthor[1], &c, 1), 1);
        }
        author.join();
        for (const int fd : {toTest[0], toTest[1], toAuthor[0], toAuthor[1]}) ::close(fd);
        if (meanwhile == Meanwhile::ColleagueSaves) {
            EXPECT_TRUE(Bytes(material.path) == colleaguesBytes) << "the colleague's save was written over";
            EXPECT_EQ(material.folder.Facts("shared.kxa").st_uid, team.colleague.uid);
        }
        if (!overtaken) {
            EXPECT_TRUE(HoldsTheChange(material.path));
        }
        EXPECT_EQ(Names(material.folder.Path("")), std::vector<std::string>{"shared.kxa"});
    }
}

/// The author's program is killed while its bytes go into the colleague's material in place: the
/// next start offers the changed material whole, as the recovery copy of the colleague's file.
TEST(DocumentSaveInPlace, AKillDuringTheWriteInPlaceLeavesAWholeVersionTheNextStartOffers) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const ColleaguesMaterial material(team);
    std::string data = (fs::path("/tmp") / "kx_author_data_XXXXXX").string();
    ASSERT_NE(::mkdtemp(data.data()), nullptr);
    ASSERT_EQ(::chown(data.c_str(), team.author.uid, team.author.gid), 0);
    RunAs(team.author, [&] {
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        const int status = testing::RunInChildProcess([&] {
            ChangedMaterial m(material.path);
            KeptBeforeWriteInPlace kept;
            testing::HeldFlushes held(material.path.string());
            auto saved = std::async(std::launch::async, [&m] { return m.t.doc.OnFileSave(); });
            if (held.WaitUntilOneWaits(std::chrono::steady_clock::now() + std::chrono::minutes(2))) ::kill(::getpid(), SIGKILL);
            ::_exit(3);
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the write in place never came: " << status;
        // The next start.
        const std::vector<RecoveryCopy> copies = ListRecoveryCopies();
        ASSERT_EQ(copies.size(), 1u) << "the next start offers nothing";
        EXPECT_EQ(copies[0].originalPath, PathText(material.path));
        TestDocument next;
        ASSERT_TRUE(ReadRecoveryCopy(next.doc, copies[0]).Ok());
        bool changed = false;
        for (const ItemNode& node : next.doc.m_items) changed = changed || node.Name.str() == "changed";
        EXPECT_TRUE(changed) << "the copy offered is not the author's changed material";
    });
    fs::remove_all(data);
}

/// The subtree of the question "changed" of a ChangedMaterial, as its parts export writes it.
ItemNodeList ChangedParts(ChangedMaterial& m) {
    ItemNodeList list;
    const ItemPosition changed = m.t.At(static_cast<int>(m.t.doc.m_items.size()) - 1);
    EXPECT_EQ(changed->Name.str(), "changed");
    EXPECT_GT(m.t.doc.CopySubtree(changed, list, false), 0);
    return list;
}

/// Whether the parts file of path reads, holding the question "changed".
bool PartsHoldTheChange(const fs::path& path) {
    TestDocument read;
    if (!ReadPartsFile(read.doc, PathText(path)).Ok()) return false;
    return std::any_of(read.doc.m_partsItems.begin(), read.doc.m_partsItems.end(),
                       [](const ItemNode& node) { return node.Name.str() == "changed"; });
}

/// The author's program is killed while the parts it exports go into the colleague's parts file
/// in place: the next start offers them as that parts file's copy, never as a material, beside
/// the material's own copy, which stays; written back, the colleague's parts file is whole and
/// stays the colleague's. An export that ends leaves no copy of its own.
TEST(DocumentSaveInPlace, AKillDuringAPartsExportInPlaceLeavesThePartsWholeToWriteBack) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const ColleaguesMaterial material(team);
    const fs::path parts = material.folder.Path("shared.kxb");
    RunAs(team.colleague, [&] {
        TestDocument source;
        testing::MakeEmptyMaterial(source);
        ItemNodeList list;
        ASSERT_GT(source.doc.CopySubtree(testing::AddQuestionWithTwoAnswers(source, 10), list, false), 0);
        ASSERT_TRUE(WritePartsFile(source.doc, list, PathText(parts)).Ok());
        ASSERT_EQ(::chmod(parts.c_str(), 0664), 0);
    });
    std::string data = (fs::path("/tmp") / "kx_author_data_XXXXXX").string();
    ASSERT_NE(::mkdtemp(data.data()), nullptr);
    ASSERT_EQ(::chown(data.c_str(), team.author.uid, team.author.gid), 0);
    RunAs(team.author, [&] {
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        const RecoveryOrigin materialOrigin{PathText(material.path), "shared.kxa", {}};
        const int status = testing::RunInChildProcess([&] {
            ChangedMaterial m(material.path);
            KeptBeforeWriteInPlace kept;
            kept.keeper.Keep(MaterialSnapshot(m.t.doc), materialOrigin);
            if (!kept.keeper.WaitWritten(std::chrono::steady_clock::now() + std::chrono::minutes(1))) ::_exit(4);
            const ItemNodeList list = ChangedParts(m);
            testing::HeldFlushes held(parts.string());
            auto exported = std::async(std::launch::async, [&] { return WritePartsFile(m.t.doc, list, PathText(parts)); });
            if (held.WaitUntilOneWaits(std::chrono::steady_clock::now() + std::chrono::minutes(2))) ::kill(::getpid(), SIGKILL);
            ::_exit(3);
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the write in place never came: " << status;
        // The next start: the cut write left the start of the new parts over the old ones.
        ASSERT_EQ(::truncate(parts.c_str(), 40), 0);
        std::vector<RecoveryCopy> copies = ListRecoveryCopies();
        ASSERT_EQ(copies.size(), 2u) << "the next start does not offer both the material and the parts";
        std::sort(copies.begin(), copies.end(),
                  [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.kind < b.kind; });
        EXPECT_EQ(copies[0].kind, RecoveryKind::Material);
        EXPECT_EQ(copies[0].originalPath, PathText(material.path));
        ASSERT_EQ(copies[1].kind, RecoveryKind::PartsFile) << "the parts are offered as a material";
        EXPECT_EQ(copies[1].originalPath, PathText(parts));
        TestDocument asMaterial;
        EXPECT_FALSE(ReadRecoveryCopy(asMaterial.doc, copies[1]).Ok());
        ASSERT_TRUE(RestorePartsFile(copies[1].originalPath, copies[1].file).Ok());
        EXPECT_TRUE(PartsHoldTheChange(parts));
        for (const RecoveryCopy& copy : copies) {
            if (auto held = HeldRecoveryCopy::Take(copy)) held->Remove();
        }

        // An export that ends well: nothing of it is left to offer.
        ChangedMaterial m(material.path);
        KeptBeforeWriteInPlace kept;
        ASSERT_TRUE(WritePartsFile(m.t.doc, ChangedParts(m), PathText(parts)).Ok());
        static_cast<void>(kept.keeping.PartsFiles().WaitWritten(std::chrono::steady_clock::now() + std::chrono::minutes(1)));
        EXPECT_TRUE(ListRecoveryCopies().empty());
    });
    const struct stat facts = material.folder.Facts("shared.kxb");
    EXPECT_EQ(facts.st_uid, team.colleague.uid);
    EXPECT_EQ(facts.st_mode & 07777, 0664u);
    EXPECT_TRUE(PartsHoldTheChange(parts));
    fs::remove_all(data);
}

/// The author's home refuses the recovery copy (here a data folder the author may not write; a
/// home slower than the wait's bound is the same): the save stops before the colleague's material
/// is touched, says why, and the material stays changed. A copy refused at once stops it at
/// once, not at the wait's bound.
TEST(DocumentSaveInPlace, ACopyNotOnTheDiskStopsTheSaveBeforeTheFileIsTouched) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const ColleaguesMaterial material(team);
    const std::string before = Bytes(material.path);
    std::string data = (fs::path("/tmp") / "kx_author_data_XXXXXX").string();
    ASSERT_NE(::mkdtemp(data.data()), nullptr);
    ASSERT_EQ(::chmod(data.c_str(), 0555), 0);
    RunAs(team.author, [&] {
        ::setenv("XDG_DATA_HOME", data.c_str(), 1);
        ChangedMaterial m(material.path);
        KeptBeforeWriteInPlace kept;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(m.t.doc.OnFileSave());
        EXPECT_LT(std::chrono::steady_clock::now() - start, kInPlaceCopyBound) << "the refused copy was waited for";
        EXPECT_TRUE(m.t.doc.IsModified());
        const auto told = m.t.host.CallsOf(Call::ShowMessage);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].text,
                  FileNamedMessage(PathText(material.path), MSG_FILE_SAVE_FAILED + "\n\n" + NotKeptElsewhereReason()));
    });
    EXPECT_TRUE(Bytes(material.path) == before) << "the colleague's material was written into";
    EXPECT_EQ(Names(material.folder.Path("")), std::vector<std::string>{"shared.kxa"});
    fs::remove_all(data);
}

/// Where nothing keeps a save's bytes elsewhere (a program without a recovery keeper), a write in
/// place goes ahead only once the save's own file is whole on the disk: the first flush of the save
/// is its own file's, the colleague's material still as it was.
TEST(DocumentSaveInPlace, AWriteInPlaceThatNothingKeepsPutsTheSavesOwnFileOnTheDiskFirst) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const ColleaguesMaterial material(team);
    const std::string before = Bytes(material.path);
    RunAs(team.author, [&] {
        ChangedMaterial m(material.path);
        std::future<bool> saved;
        {
            // The save's own file's name holds the material's.
            testing::HeldFlushes held("shared.kxa");
            saved = std::async(std::launch::async, [&m] { return m.t.doc.OnFileSave(); });
            ASSERT_TRUE(held.WaitUntilOneWaits(std::chrono::steady_clock::now() + std::chrono::minutes(2)));
            EXPECT_TRUE(Bytes(material.path) == before) << "the file was written into before the save's own was on the disk";
        }
        EXPECT_TRUE(saved.get());
    });
    EXPECT_TRUE(HoldsTheChange(material.path));
}

/// A change that comes in while the save's bytes go to the disk is not in the file: the save
/// ends well, and the material stays marked changed.
TEST(DocumentSaveInPlace, AChangeMadeDuringTheWriteKeepsTheMaterialModified) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    const ColleaguesMaterial material(team);
    RunAs(team.author, [&] {
        ChangedMaterial m(material.path);
        std::future<bool> saved;
        {
            testing::HeldFlushes held(material.path.string());
            saved = std::async(std::launch::async, [&m] { return m.t.doc.OnFileSave(); });
            ASSERT_TRUE(held.WaitUntilOneWaits(std::chrono::steady_clock::now() + std::chrono::minutes(2)));
            m.t.doc.SetModifiedFlag(true);  // the author's change, while the save waits for the disk
        }
        EXPECT_TRUE(saved.get());
        EXPECT_TRUE(m.t.host.CallsOf(Call::ShowMessage).empty());
        EXPECT_TRUE(m.t.doc.IsModified()) << "a change made during the write is told as saved";
    });
    EXPECT_TRUE(HoldsTheChange(material.path));
}

/// Runs body in a process of its own with a mount namespace of its own; false where this process
/// may not make one (it needs root).
bool InAMountNamespace(const std::function<void()>& body) {
    const int status = testing::RunInChildProcess([&] {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) ::_exit(77);
        body();
    });
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return false;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return true;
}

/// The author's material in a share that is a folder of the same disk bound into the team's
/// folder: while it is open, the share is let go (its bare mount point left), or another folder
/// of the disk is bound in its place, and 上書き保存 stops, writing nothing there; the same folder
/// bound again still saves.
TEST(DocumentSaveInPlace, ABindMountLetGoOrReplacedStopsTheSave) {
    KX_TEAM_ACCOUNTS_OR_SKIP(team, testing::FindTeamAccounts);
    enum class Then { LetGo, AnotherBound, BoundAgain };
    for (const Then then : {Then::LetGo, Then::AnotherBound, Then::BoundAgain}) {
        SCOPED_TRACE(then == Then::LetGo ? "let go" : then == Then::AnotherBound ? "another folder bound" : "bound again");
        const TeamFolder folder(team, 02775);
        const fs::path shared = folder.Path("share");
        const fs::path other = folder.Path("other");
        const fs::path point = folder.Path("mounted");
        for (const fs::path& made : {shared, other, point}) {
            ASSERT_TRUE(fs::create_directory(made));
            ASSERT_EQ(::chown(made.c_str(), 0, team.group), 0);
            ASSERT_EQ(::chmod(made.c_str(), 02775), 0);
        }
        const fs::path material = point / "a.kxa";
        const bool made = InAMountNamespace([&] {
            ASSERT_EQ(::mount(shared.c_str(), point.c_str(), nullptr, MS_BIND, nullptr), 0);
            RunAs(team.author, [&] {
                TestDocument source;
                testing::MakeEveryKindMaterial(source);
                ASSERT_TRUE(WriteDocumentFile(source.doc, PathText(material)).Ok());
            });
            const std::string before = Bytes(shared / "a.kxa");
            // The author's program opens it; then the share changes, and the author saves.
            int toTest[2];
            int toAuthor[2];
            ASSERT_EQ(::pipe(toTest), 0);
            ASSERT_EQ(::pipe(toAuthor), 0);
            std::thread author([&] {
                RunAs(team.author, [&] {
                    ChangedMaterial m(material);
                    char c = 'w';
                    ASSERT_EQ(::write(toTest[1], &c, 1), 1);
                    ASSERT_EQ(::read(toAuthor[0], &c, 1), 1);
                    const bool saved = m.t.doc.OnFileSave();
                    EXPECT_EQ(saved, then == Then::BoundAgain);
                    EXPECT_EQ(m.t.doc.IsModified(), then != Then::BoundAgain);
                    const auto told = m.t.host.CallsOf(Call::ShowMessage);
                    if (then == Then::BoundAgain) {
                        EXPECT_TRUE(told.empty());
                    } else {
                        ASSERT_EQ(told.size(), 1u);
                        EXPECT_EQ(told[0].text, FileNamedMessage(PathText(material),
                                                                 MSG_FILE_SAVE_FAILED + "\n\n" + FolderReplacedReason()));
                    }
                });
                const char c = 'e';
                EXPECT_EQ(::write(toTest[1], &c, 1), 1);
            });
            char c = 0;
            if (::read(toTest[0], &c, 1) == 1 && c == 'w') {
                EXPECT_EQ(::umount2(point.c_str(), MNT_DETACH), 0);
                if (then != Then::LetGo) {
                    const fs::path bound = then == Then::AnotherBound ? other : shared;
                    EXPECT_EQ(::mount(bound.c_str(), point.c_str(), nullptr, MS_BIND, nullptr), 0);
                }
                c = 'g';
                EXPECT_EQ(::write(toAuthor[1], &c, 1), 1);
            }
            author.join();
            for (const int fd : {toTest[0], toTest[1], toAuthor[0], toAuthor[1]}) ::close(fd);
            (void)::umount2(point.c_str(), MNT_DETACH);
            EXPECT_TRUE(fs::is_empty(point)) << "the save wrote into the bare mount point";
            EXPECT_TRUE(fs::is_empty(other)) << "the save wrote into the folder bound in the share's place";
            if (then == Then::BoundAgain) {
                EXPECT_TRUE(HoldsTheChange(shared / "a.kxa"));
            } else {
                EXPECT_TRUE(Bytes(shared / "a.kxa") == before);
            }
        });
        if (!made) GTEST_SKIP() << "no mount namespace could be made (it needs root)";
    }
}

}  // namespace
}  // namespace kx
