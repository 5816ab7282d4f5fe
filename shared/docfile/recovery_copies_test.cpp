// Recovery copies: written with exclusive names (two programs' copies of one material never meet),
// listed only when whole and held by no running program, read back as the material they kept
// (a snapshot's whole paths and a save's own bytes alike), opened as the author's changed
// material, and removed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "docfile/docfile_test_support.h"
#include "docfile/held_flushes_test_support.h"
#include "docfile/recovery_copies.h"
#include "archive/archive.h"
#include "docfile/document_file.h"
#include "docfile/recovery_keeper.h"
#include "document/team_accounts_test_support.h"
#include "path/content_digest.h"
#include "path/path_codec.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using testing::TestDocument;

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// The user's data folder in the test's own folder.
struct RecoveryFixture {
    ScratchFolder folder;
    std::string oldDataHome = std::getenv("XDG_DATA_HOME") != nullptr ? std::getenv("XDG_DATA_HOME") : "";
    RecoveryFixture() { ::setenv("XDG_DATA_HOME", (NativePath(folder.Text()) / "data").c_str(), 1); }
    ~RecoveryFixture() {
        if (oldDataHome.empty()) {
            ::unsetenv("XDG_DATA_HOME");
        } else {
            ::setenv("XDG_DATA_HOME", oldDataHome.c_str(), 1);
        }
    }
    [[nodiscard]] std::string Text(const std::string& name) const { return folder.Text() + name; }
};

/// A bound that only ends a failure: a keeper's write comes well within it.
std::chrono::steady_clock::time_point Soon() { return std::chrono::steady_clock::now() + std::chrono::minutes(2); }

/// The bytes of a material of every kind as it stands, and after its first text is changed.
struct FirstAndChanged {
    std::string first;
    std::string changed;
};
FirstAndChanged MaterialAndItsChange(TestDocument& t, const char* change) {
    testing::MakeEveryKindMaterial(t);
    FirstAndChanged bytes{MaterialSnapshot(t.doc), {}};
    t.doc.m_materialStrings[0] = change;
    bytes.changed = MaterialSnapshot(t.doc);
    return bytes;
}

TEST(RecoveryCopies, CopiesOfOneMaterialNeverMeetAndAHeldOrCutCopyIsNotListed) {
    RecoveryFixture f;
    TestDocument t;
    testing::MakeEveryKindMaterial(t);
    const std::string bytes = MaterialSnapshot(t.doc);
    const RecoveryOrigin origin{f.Text("a.kxa"), "a.kxa", {}};
    const auto first = WriteRecoveryCopy(bytes, origin);
    const auto second = WriteRecoveryCopy(bytes + "", origin);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    EXPECT_EQ(first->parent_path(), RecoveryCopiesFolder());
    EXPECT_EQ(RecoveryCopiesFolder(), NativePath(f.folder.Text()) / "data" / "KXAuthor" / "Recovery");

    std::vector<RecoveryCopy> copies = ListRecoveryCopies();
    ASSERT_EQ(copies.size(), 2U);
    for (const RecoveryCopy& copy : copies) {
        EXPECT_EQ(copy.originalPath, f.Text("a.kxa"));
        EXPECT_EQ(copy.name, "a.kxa");
        EXPECT_EQ(copy.file.parent_path(), copy.folder);
        EXPECT_EQ(Contents(copy.file), bytes);
    }

    // Held by another program (a lock of another open file): not listed, not taken.
    const int other = ::open(first->c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    copies = ListRecoveryCopies();
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(copies.front().folder, *second);
    RecoveryCopy firstCopy = copies.front();
    firstCopy.folder = *first;
    firstCopy.file = *first / copies.front().file.filename();
    EXPECT_FALSE(HeldRecoveryCopy::Take(firstCopy));
    ::close(other);

    // Held here: the other program's list passes it over until it is removed.
    std::optional<HeldRecoveryCopy> held = HeldRecoveryCopy::Take(copies.front());
    ASSERT_TRUE(held);
    EXPECT_EQ(ListRecoveryCopies().size(), 1U);
    held->Remove();
    EXPECT_FALSE(fs::exists(*second));
    ASSERT_EQ(ListRecoveryCopies().size(), 1U);

    // A copy cut off before its material was written is never offered.
    fs::remove(*first / firstCopy.file.filename());
    EXPECT_TRUE(ListRecoveryCopies().empty());
}

TEST(RecoveryCopies, ASnapshotAndASavesOwnBytesReadBackAsTheMaterialTheyKept) {
    RecoveryFixture f;
    TestDocument t;
    testing::MakeEveryKindMaterial(t);
    const std::string target = f.Text("docs/a.kxa");
    fs::create_directories(NativePath(f.Text("docs")));
    ASSERT_TRUE(WriteDocumentFile(t.doc, target).Ok());
    TestDocument saved;
    ASSERT_TRUE(ReadDocumentFile(saved.doc, target).Ok());
    const std::string expected = MaterialSnapshot(saved.doc);

    // The save's bytes, with paths relative to the author's file.
    std::ifstream in(NativePath(target), std::ios::binary);
    const std::string savesBytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto ofSave = WriteRecoveryCopy(savesBytes, {target, "a.kxa", target});
    // A snapshot, with whole paths.
    const auto ofSnapshot = WriteRecoveryCopy(MaterialSnapshot(saved.doc), {target, "a.kxa", {}});
    ASSERT_TRUE(ofSave && ofSnapshot);
    const std::vector<RecoveryCopy> copies = ListRecoveryCopies();
    ASSERT_EQ(copies.size(), 2U);
    for (const RecoveryCopy& copy : copies) {
        TestDocument read;
        const DocumentFileResult result = ReadRecoveryCopy(read.doc, copy);
        ASSERT_TRUE(result.Ok()) << copy.folder << " " << result.detail << " " << ToUtf8(result.message);
        EXPECT_EQ(MaterialSnapshot(read.doc), expected) << copy.folder;
    }
}

TEST(RecoveryCopies, ACopyOfAMaterialOpenedThroughALinkIsSavedWhereTheLinkLeadsUnasked) {
    // The author's file was the author's own link to a material in another folder: 上書き保存 of
    // the copy opened writes where the link leads, asks nothing about the link, and keeps it.
    RecoveryFixture f;
    fs::create_directories(NativePath(f.Text("shelf")));
    const std::string real = f.Text("shelf/a.kxa");
    TestDocument t;
    testing::MakeEveryKindMaterial(t);
    ASSERT_TRUE(WriteDocumentFile(t.doc, real).Ok());
    const fs::path link = NativePath(f.Text("elsewhere/a.kxa"));
    fs::create_directories(link.parent_path());
    fs::create_symlink(NativePath(real), link);
    ASSERT_TRUE(WriteRecoveryCopy(MaterialSnapshot(t.doc),
                                  {PathText(link), "a.kxa", {}, FileContentDigest(NativePath(real)).value_or("")}));
    const std::vector<RecoveryCopy> copies = ListRecoveryCopies();
    ASSERT_EQ(copies.size(), 1U);
    TestDocument opened;
    ASSERT_TRUE(opened.doc.OnNewDocument());
    ASSERT_TRUE(OpenRecoveryCopy(opened.doc, copies.front()));
    opened.host.calls.clear();
    EXPECT_TRUE(opened.doc.OnFileSave());
    for (const auto& asked : opened.host.CallsOf(RecordingDocumentHost::CallKind::Ask)) ADD_FAILURE() << ToUtf8(asked.text);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_FALSE(opened.doc.IsModified());
    std::optional<HeldRecoveryCopy> held = HeldRecoveryCopy::Take(copies.front());
    if (held) held->Remove();
}

TEST(RecoveryCopies, OpenedTheCopyIsTheAuthorsChangedMaterialUnderTheAuthorsFile) {
    RecoveryFixture f;
    TestDocument t;
    testing::MakeEveryKindMaterial(t);
    // Whatever the author's file is called, the copy's own files never take it for theirs: a
    // name that begins with "." (as the writer's temporary files do), or one of the copy's own.
    for (const char* name : {"a.kxa", ".g12.kxa", "origin", "material.kxa", ".material.kxa.AbC123"}) {
        SCOPED_TRACE(name);
        const std::string target = f.Text(name);
        ASSERT_TRUE(WriteRecoveryCopy(MaterialSnapshot(t.doc), {target, name, {}}));
        const std::vector<RecoveryCopy> copies = ListRecoveryCopies();
        ASSERT_EQ(copies.size(), 1U);
        EXPECT_EQ(copies.front().originalPath, target);
        EXPECT_EQ(copies.front().name, name);

        TestDocument opened;
        ASSERT_TRUE(opened.doc.OnNewDocument());
        ASSERT_TRUE(OpenRecoveryCopy(opened.doc, copies.front()));
        EXPECT_TRUE(opened.doc.IsModified());
        EXPECT_EQ(opened.doc.GetPathName(), target);
        EXPECT_EQ(opened.doc.GetTitle(), name);
        EXPECT_TRUE(opened.app.m_recentFiles.empty()) << "a copy is no recent file of the author's";
        EXPECT_EQ(opened.doc.m_items.size(), t.doc.m_items.size());

        // Listed by a start two days on, it is still offered, never removed as cut.
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
        for (const auto& entry : fs::directory_iterator(copies.front().folder)) fs::last_write_time(entry.path(), old);
        fs::last_write_time(copies.front().folder, old);
        ASSERT_EQ(ListRecoveryCopies().size(), 1U);
        std::optional<HeldRecoveryCopy> held = HeldRecoveryCopy::Take(copies.front());
        ASSERT_TRUE(held);
        held->Remove();
        EXPECT_FALSE(fs::exists(copies.front().folder));
    }

    // A material that had no file is a new one under its own name, and asks where to save.
    ASSERT_TRUE(WriteRecoveryCopy(MaterialSnapshot(t.doc), {{}, Cp932Literal(u8"無題"), {}}));
    TestDocument untitled;
    ASSERT_TRUE(untitled.doc.OnNewDocument());
    const std::vector<RecoveryCopy> both = ListRecoveryCopies();
    const auto it = std::find_if(both.begin(), both.end(), [](const RecoveryCopy& c) { return c.originalPath.empty(); });
    ASSERT_NE(it, both.end());
    ASSERT_TRUE(OpenRecoveryCopy(untitled.doc, *it));
    EXPECT_TRUE(untitled.doc.GetPathName().empty());
    EXPECT_TRUE(untitled.doc.IsModified());
}

// The copy says what the author's file held when the material was read from it or last saved:
// a save of the opened copy over other bytes asks first (Return, No, keeps them), over the same
// bytes asks nothing; a copy that does not say (one written before it was kept) always asks.
TEST(RecoveryCopies, ASaveOfTheOpenedCopyOverAFileSavedSinceAsksFirst) {
    enum class Origin { Says, Old };
    const struct {
        Origin origin;
        bool fileSavedSince;
        bool asked;
    } cases[] = {{Origin::Says, false, false}, {Origin::Says, true, true}, {Origin::Old, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "old origin " << (c.origin == Origin::Old) << ", saved since "
                                          << c.fileSavedSince);
        RecoveryFixture f;
        TestDocument t;
        testing::MakeEveryKindMaterial(t);
        const std::string target = f.Text("a.kxa");
        ASSERT_TRUE(WriteDocumentFile(t.doc, target).Ok());
        const std::string digest = FileContentDigest(NativePath(target)).value_or("");
        ASSERT_FALSE(digest.empty());
        t.doc.m_materialStrings[0] = "changed since the save";  // the change the copy keeps
        const auto folder = WriteRecoveryCopy(MaterialSnapshot(t.doc), {target, "a.kxa", {}, digest});
        ASSERT_TRUE(folder);
        if (c.origin == Origin::Old) {
            Archive about = Archive::CreateForWriting(*folder / "origin");
            about.WriteString(target);
            about.WriteString("a.kxa");
            about.WriteString("");
            about.Close();
        }
        const std::vector<RecoveryCopy> copies = ListRecoveryCopies();
        ASSERT_EQ(copies.size(), 1U);
        EXPECT_EQ(copies.front().originalPath, target);
        EXPECT_EQ(copies.front().originalDigest, c.origin == Origin::Says ? digest : "");
        EXPECT_EQ(copies.front().kind, RecoveryKind::Material);
        if (c.fileSavedSince) std::ofstream(NativePath(target), std::ios::app) << "another program's save";
        const std::string before = Contents(NativePath(target));

        TestDocument opened;
        ASSERT_TRUE(opened.doc.OnNewDocument());
        ASSERT_TRUE(OpenRecoveryCopy(opened.doc, copies.front()));
        EXPECT_EQ(opened.doc.OnFileSave(), !c.asked);  // the question's default keeps the file
        EXPECT_EQ(opened.host.CountOf(RecordingDocumentHost::CallKind::Ask), c.asked ? 1U : 0U);
        EXPECT_EQ(Contents(NativePath(target)) == before, c.asked);
        EXPECT_EQ(opened.doc.IsModified(), c.asked);
    }
}

TEST(RecoveryCopies, AWholeMaterialBesideADamagedOriginIsOfferedUnderNoFileAndNeverRemoved) {
    // The origin file says where a save of the copy goes: cut short, or gone, it names no file,
    // and the copy opens as a material without one. Its whole material is kept however old.
    RecoveryFixture f;
    TestDocument t;
    testing::MakeEveryKindMaterial(t);
    const std::string bytes = MaterialSnapshot(t.doc);
    const std::string target = f.Text("a.kxa");
    enum class Damage { CutShort, Gone, RelativePath };
    for (const Damage damage : {Damage::CutShort, Damage::Gone, Damage::RelativePath}) {
        SCOPED_TRACE(static_cast<int>(damage));
        const auto copy = WriteRecoveryCopy(bytes, {damage == Damage::RelativePath ? "a.kxa" : target, "a.kxa", {}});
        ASSERT_TRUE(copy);
        if (damage == Damage::Gone) fs::remove(*copy / "origin");
        if (damage == Damage::CutShort) fs::resize_file(*copy / "origin", 3);
        const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
        fs::last_write_time(*copy, old);

        const std::vector<RecoveryCopy> copies = ListRecoveryCopies();
        ASSERT_EQ(copies.size(), 1U);
        EXPECT_EQ(copies.front().folder, *copy);
        EXPECT_TRUE(copies.front().originalPath.empty());
        // Its name is told only by the origin: without one it is untitled.
        EXPECT_EQ(copies.front().name, damage == Damage::RelativePath ? "a.kxa" : Cp932Literal(u8"無題.kxa"));
        fs::last_write_time(copies.front().file, old);
        EXPECT_EQ(Contents(copies.front().file), bytes);

        TestDocument opened;
        ASSERT_TRUE(opened.doc.OnNewDocument());
        ASSERT_TRUE(OpenRecoveryCopy(opened.doc, copies.front()));
        EXPECT_TRUE(opened.doc.GetPathName().empty()) << "a save would go to a file no one named";
        EXPECT_TRUE(opened.doc.IsModified());
        std::optional<HeldRecoveryCopy> held = HeldRecoveryCopy::Take(copies.front());
        ASSERT_TRUE(held);
        held->Remove();
    }
}

TEST(RecoveryCopies, ACopyKeptCurrentIsHeldWhileItsProgramRunsAndOfferedOnceItIsGone) {
    RecoveryFixture f;
    TestDocument t;
    const auto [first, second] = MaterialAndItsChange(t, "changed after the first copy");
    ASSERT_NE(first, second);
    const RecoveryOrigin origin{f.Text("a.kxa"), "a.kxa", {}};
    std::optional<fs::path> folder;
    {
        RecoveryKeeper keeper;
        keeper.Keep(first, origin);
        folder = keeper.WaitWritten(Soon());
        ASSERT_TRUE(folder);
        EXPECT_TRUE(ListRecoveryCopies().empty()) << "another program would offer a copy still kept";
        // Brought up to date in its place, never as a second copy.
        keeper.Keep(second, origin);
        const std::optional<fs::path> again = keeper.WaitWritten(Soon());
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, *folder);
        EXPECT_EQ(keeper.Writes(), 2U);
        ASSERT_TRUE(keeper.Current());
        EXPECT_TRUE(keeper.Current()->origin == origin);
    }
    // Its program gone (here: its keeper), the copy is offered as it was last written.
    std::vector<RecoveryCopy> copies = ListRecoveryCopies();
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(copies.front().folder, *folder);
    EXPECT_EQ(Contents(copies.front().file), second);
    EXPECT_EQ(copies.front().originalPath, origin.originalPath);
    fs::remove_all(*folder);

    // Saved or given up, the copy goes.
    {
        RecoveryKeeper keeper;
        keeper.Keep(first, origin);
        folder = keeper.WaitWritten(Soon());
        ASSERT_TRUE(folder);
        keeper.Drop();
        EXPECT_FALSE(keeper.WaitWritten(Soon()));
        EXPECT_FALSE(fs::exists(*folder));
    }
    EXPECT_TRUE(ListRecoveryCopies().empty());
}

TEST(RecoveryCopies, ACopyOfAnOlderProgramIsOfferedAndOneCutWhileMadeIsNeverOffered) {
    RecoveryFixture f;
    TestDocument t;
    testing::MakeEveryKindMaterial(t);
    const std::string bytes = MaterialSnapshot(t.doc);
    // An older program named the material's file as the author's.
    const auto older = WriteRecoveryCopy(bytes, {f.Text(".g12.kxa"), ".g12.kxa", {}});
    ASSERT_TRUE(older);
    fs::rename(*older / "material.kxa", *older / ".g12.kxa");
    // Copies cut off while they were first written: one long ago, one of a moment ago, one
    // that a running program still writes; and a folder of a moment ago with nothing in it yet,
    // which another program may have made and not yet taken hold of.
    const fs::path folder = RecoveryCopiesFolder();
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
    for (const char* name : {"part-AbC123", "part-DeF456", "part-GhI789"}) {
        fs::create_directories(folder / name);
        std::ofstream(folder / name / "origin") << "x";
        if (std::string(name) != "part-DeF456") fs::last_write_time(folder / name, old);
    }
    fs::create_directories(folder / "part-JkL012");
    const int held = ::open((folder / "part-GhI789").c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    const std::vector<RecoveryCopy> copies = ListRecoveryCopies();
    ::close(held);
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(copies.front().folder, *older);
    EXPECT_EQ(copies.front().originalPath, f.Text(".g12.kxa"));
    EXPECT_EQ(Contents(copies.front().file), bytes);
    EXPECT_FALSE(fs::exists(folder / "part-AbC123"));
    EXPECT_FALSE(fs::exists(folder / "part-DeF456"));
    EXPECT_TRUE(fs::exists(folder / "part-GhI789"));
    EXPECT_TRUE(fs::exists(folder / "part-JkL012"));
}

/// A change given up while the keeper still writes its first copy into a slow home, and the
/// program then ended at its bound with that write under way: the next start neither offers the
/// given-up material nor keeps the folder it was being written into.
TEST(RecoveryCopies, AFirstCopyCutByAnEndAfterItsChangeWasGivenUpGoesAtTheNextStart) {
    RecoveryFixture f;
    TestDocument t;
    testing::MakeEveryKindMaterial(t);
    const std::string bytes = MaterialSnapshot(t.doc);
    const RecoveryOrigin origin{f.Text("a.kxa"), "a.kxa", {}};
    const int status = testing::RunInChildProcess([&] {
        testing::HeldFlushes held(RecoveryCopiesFolder().string());
        auto keeper = std::make_unique<RecoveryKeeper>(std::chrono::milliseconds(50));
        keeper->Keep(bytes, origin);
        ASSERT_TRUE(held.WaitUntilOneWaits(Soon()));
        keeper->Drop();
        keeper.reset();  // the end: its wait for the removal passes
        std::fflush(nullptr);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);  // with the write still held
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    const fs::path folder = RecoveryCopiesFolder();
    ASSERT_FALSE(fs::is_empty(folder)) << "the end left nothing to look at";
    EXPECT_TRUE(ListRecoveryCopies().empty());
    EXPECT_TRUE(fs::is_empty(folder)) << "the folder of the given-up material stayed";
}

TEST(RecoveryCopies, AnOlderProgramsCopyWhoseOriginIsDamagedOrNamesAnotherFileIsOfferedWithoutAFile) {
    // An older program named the material's file as the author's: with the origin cut short,
    // gone or naming another file, the one file beside it is the material. A copy that cannot
    // be told apart is never removed, however old.
    RecoveryFixture f;
    TestDocument t;
    testing::MakeEveryKindMaterial(t);
    const std::string bytes = MaterialSnapshot(t.doc);
    enum class Origin { CutShort, Gone, NamesAnotherFile, GoneBesideACutWrite, GoneBesideAnotherFile };
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
    for (const Origin origin : {Origin::CutShort, Origin::Gone, Origin::NamesAnotherFile, Origin::GoneBesideACutWrite,
                                Origin::GoneBesideAnotherFile}) {
        SCOPED_TRACE(static_cast<int>(origin));
        const auto copy = WriteRecoveryCopy(bytes, {f.Text("a.kxa"), "a.kxa", {}});
        ASSERT_TRUE(copy);
        fs::rename(*copy / "material.kxa", *copy / "a.kxa");
        if (origin == Origin::CutShort) fs::resize_file(*copy / "origin", 3);
        if (origin == Origin::NamesAnotherFile) {
            const auto other = WriteRecoveryCopy(bytes, {f.Text("b.kxa"), "b.kxa", {}});
            ASSERT_TRUE(other);
            fs::copy_file(*other / "origin", *copy / "origin", fs::copy_options::overwrite_existing);
            fs::remove_all(*other);
        }
        if (origin != Origin::CutShort && origin != Origin::NamesAnotherFile) fs::remove(*copy / "origin");
        if (origin == Origin::GoneBesideACutWrite) std::ofstream(*copy / ".a.kxa.AbC123") << "cut";
        if (origin == Origin::GoneBesideAnotherFile) std::ofstream(*copy / "notes.txt") << "x";
        fs::last_write_time(*copy / "a.kxa", old);
        fs::last_write_time(*copy, old);

        const std::vector<RecoveryCopy> copies = ListRecoveryCopies();
        if (origin == Origin::GoneBesideAnotherFile) {
            EXPECT_TRUE(copies.empty());
            EXPECT_TRUE(fs::exists(*copy / "a.kxa")) << "a copy that could not be read was removed";
            fs::remove_all(*copy);
            continue;
        }
        ASSERT_EQ(copies.size(), 1U);
        EXPECT_EQ(copies.front().folder, *copy);
        EXPECT_EQ(copies.front().file, *copy / "a.kxa");
        EXPECT_TRUE(copies.front().originalPath.empty()) << "a save would go to a file the copy does not tell of";
        EXPECT_TRUE(copies.front().originalDigest.empty());
        EXPECT_EQ(Contents(copies.front().file), bytes);
        TestDocument opened;
        ASSERT_TRUE(opened.doc.OnNewDocument());
        ASSERT_TRUE(OpenRecoveryCopy(opened.doc, copies.front()));
        EXPECT_TRUE(opened.doc.GetPathName().empty());
        std::optional<HeldRecoveryCopy> held = HeldRecoveryCopy::Take(copies.front());
        ASSERT_TRUE(held);
        held->Remove();
    }
}

TEST(RecoveryCopies, AKeeperEndingAfterASaveLeavesNoCopyAndWaitsForItsRemovalWithinABound) {
    // The material saved (or given up) while its first copy is still written: the end waits
    // for the write and the copy's removal, so that the next start offers no saved material;
    // a home that does not answer holds the end no longer than its bound.
    RecoveryFixture f;
    TestDocument t;
    testing::MakeEveryKindMaterial(t);
    const std::string bytes = MaterialSnapshot(t.doc);
    const RecoveryOrigin origin{f.Text("a.kxa"), "a.kxa", {}};
    const fs::path folder = RecoveryCopiesFolder();
    {
        testing::HeldFlushes held(folder.string());
        auto keeper = std::make_unique<RecoveryKeeper>();
        keeper->Keep(bytes, origin);
        ASSERT_TRUE(held.WaitUntilOneWaits(Soon()));
        keeper->Drop();
        held.LetGo();
        keeper.reset();
        EXPECT_TRUE(fs::is_empty(folder)) << "the end left a copy of a saved material";
    }
    {
        testing::HeldFlushes held(folder.string());
        const auto bound = std::chrono::milliseconds(50);
        auto keeper = std::make_unique<RecoveryKeeper>(bound);
        keeper->Keep(bytes, origin);
        ASSERT_TRUE(held.WaitUntilOneWaits(Soon()));
        keeper->Drop();
        const auto began = std::chrono::steady_clock::now();
        auto ended = std::async(std::launch::async, [&keeper] { keeper.reset(); });
        EXPECT_EQ(ended.wait_until(Soon()), std::future_status::ready) << "the end waited for a home that does not answer";
        // It waited its own bound, not the default one (five seconds) nor any longer.
        const auto took = std::chrono::steady_clock::now() - began;
        EXPECT_GE(took, bound);
        EXPECT_LT(took, std::chrono::seconds(5)) << "the end waited past its bound of 50 ms";
        held.LetGo();
        ended.wait();
        // The thread left to itself ends the write and the removal.
        for (const auto end = Soon(); !fs::is_empty(folder) && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_TRUE(fs::is_empty(folder));
    }
}

/// The copies a start would offer had the program been cut off now: those of a copy of the
/// copies' folder as it stands (taken while the keeper's thread waits in a flush).
std::vector<RecoveryCopy> OfferedAfterACutNow(const RecoveryFixture& f, int cut) {
    const fs::path home = NativePath(f.Text("cut" + std::to_string(cut)));
    fs::create_directories(home / "KXAuthor");
    fs::copy(RecoveryCopiesFolder(), home / "KXAuthor" / "Recovery", fs::copy_options::recursive);
    const std::string data = std::getenv("XDG_DATA_HOME");
    ::setenv("XDG_DATA_HOME", home.c_str(), 1);
    std::vector<RecoveryCopy> copies = ListRecoveryCopies();
    ::setenv("XDG_DATA_HOME", data.c_str(), 1);
    return copies;
}

// A material given up (another file opened) or saved as another file while the keeper still
// writes its copy, then changed: whatever stops the program at any flush of the keeper's (a
// crash, a log-out over a slow home), or a home too full for the next material, no copy offered
// pairs a file's name and digest with a material handed for another (a save of it would write
// that material over the file, asking nothing).
TEST(RecoveryCopies, NoCutOrFailedWriteOfTheKeeperPairsAFileWithAnotherFilesMaterial) {
    enum class Next { GivenUpForAnother, GivenUpAndTheNextCannotBeWritten, SavedAsAnother };
    for (const Next next : {Next::GivenUpForAnother, Next::GivenUpAndTheNextCannotBeWritten, Next::SavedAsAnother}) {
        SCOPED_TRACE(static_cast<int>(next));
        RecoveryFixture f;
        TestDocument t;
        const auto [first, second] = MaterialAndItsChange(t, "changed once more");
        t.doc.m_materialStrings[0] = "the other file's material";
        const std::string other = MaterialSnapshot(t.doc);
        const RecoveryOrigin a{f.Text("a.kxa"), "a.kxa", {}, "digest of a"};
        const RecoveryOrigin b{f.Text("b.kxa"), "b.kxa", {}, "digest of b"};
        // What was handed for each file.
        std::map<std::string, std::set<std::string>> handed{{a.originalPath, {first, second}}, {b.originalPath, {other}}};
        if (next == Next::SavedAsAnother) handed = {{a.originalPath, {first}}, {b.originalPath, {second}}};
            const auto expectEachWithItsOwn = [&](const std::vector<RecoveryCopy>& copies) {
            for (const RecoveryCopy& copy : copies) {
                EXPECT_TRUE(handed[copy.originalPath].contains(Contents(copy.file)))
                    << copy.originalPath << " is offered with a material handed for another file";
            }
        };
        {
            RecoveryKeeper keeper;
            keeper.Keep(first, a);
            ASSERT_TRUE(keeper.WaitWritten(Soon()));
            testing::HeldFlushes held(RecoveryCopiesFolder().string());
            if (next == Next::SavedAsAnother) {
                keeper.Keep(second, b);
            } else {
                keeper.Keep(second, a);
                ASSERT_TRUE(held.WaitUntilOneWaits(Soon()));
                keeper.Drop();
                keeper.Keep(other, b);
                EXPECT_FALSE(keeper.LastWritten()) << "the copy of the material given up is told as kept";
            }
            // The flushes to come: the material under way, then the next file's origin and
            // material (for a save as, its origin and material).
            const int flushes = next == Next::SavedAsAnother ? 2 : 3;
            for (int cut = 0; cut < flushes; ++cut) {
                ASSERT_TRUE(held.WaitUntilOneWaits(Soon())) << "flush " << cut;
                expectEachWithItsOwn(OfferedAfterACutNow(f, cut));
                if (next == Next::GivenUpAndTheNextCannotBeWritten && cut == flushes - 1) {
                    held.LetOneFail(ENOSPC);
                } else {
                    held.LetOneGo();
                }
            }
            held.LetGo();
            static_cast<void>(keeper.WaitWritten(Soon()));
        }
        const std::vector<RecoveryCopy> copies = ListRecoveryCopies();
        expectEachWithItsOwn(copies);
        // The material given up is never offered; the one kept last is.
        EXPECT_EQ(copies.size(), next == Next::GivenUpAndTheNextCannotBeWritten ? 0U : 1U);
        for (const RecoveryCopy& copy : copies) EXPECT_EQ(copy.originalPath, b.originalPath);
    }
}

// Another program removed the copy the keeper holds (its author discarded it, on a home that
// takes no locks, where it was offered): the next change is kept in a new copy, and nothing
// tells the author that the home keeps no copies.
TEST(RecoveryCopies, AKeeperWhoseCopyAnotherProgramRemovedKeepsTheNextChangeInANewOne) {
    RecoveryFixture f;
    TestDocument t;
    const auto [first, second] = MaterialAndItsChange(t, "changed after the copy was discarded");
    const RecoveryOrigin origin{f.Text("a.kxa"), "a.kxa", {}};
    std::atomic<int> told{0};
    {
        RecoveryKeeper keeper;
        keeper.SetOnFirstFailure([&told](int) { ++told; });
        keeper.Keep(first, origin);
        const std::optional<fs::path> folder = keeper.WaitWritten(Soon());
        ASSERT_TRUE(folder);
        fs::remove_all(*folder);
        for (const std::string& bytes : {second, first + "x", second}) {
            keeper.Keep(bytes, origin);
            const std::optional<fs::path> again = keeper.WaitWritten(Soon());
            ASSERT_TRUE(again) << "a change was not kept";
            EXPECT_NE(*again, *folder);
            EXPECT_EQ(Contents(*again / "material.kxa"), bytes);
        }
    }
    EXPECT_EQ(told.load(), 0);
    const std::vector<RecoveryCopy> copies = ListRecoveryCopies();
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(Contents(copies.front().file), second);
}

TEST(RecoveryCopies, ACopyWhoseFileIsNoDocumentIsNotOffered) {
    // Bytes of another kind under the material's name (or a file too short for a header): the
    // copy is not offered, and it stays for the author to look at.
    RecoveryFixture f;
    TestDocument t;
    testing::MakeEveryKindMaterial(t);
    const RecoveryOrigin origin{f.Text("a.kxa"), "a.kxa", {}};
    for (const std::string& bytes : {std::string("\x08" "KXOTHER!" "\x36\x01\x00\x00", 13), std::string("\x08KX")}) {
        const std::optional<fs::path> folder = WriteRecoveryCopy(MaterialSnapshot(t.doc), origin);
        ASSERT_TRUE(folder);
        std::ofstream(*folder / "material.kxa", std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_TRUE(ListRecoveryCopies().empty());
        EXPECT_TRUE(fs::exists(*folder / "material.kxa"));
        fs::remove_all(*folder);
    }
}

TEST(RecoveryCopies, APartsFilesCopyIsOfferedAsOneAndAKindNotKnownIsLeftAlone) {
    // A parts file's bytes kept as a parts file's copy are listed as such, relative to the parts
    // file; the same bytes under a material's origin, or a material's under a parts file's, are
    // not offered; a kind a later program wrote is left for it, whole.
    RecoveryFixture f;
    TestDocument t;
    testing::MakeEmptyMaterial(t);
    ItemNodeList list;
    ASSERT_GT(t.doc.CopySubtree(testing::AddQuestionWithTwoAnswers(t, 10), list, false), 0);
    const std::string partsPath = f.Text("a.kxb");
    ASSERT_TRUE(WritePartsFile(t.doc, list, partsPath).Ok());
    const std::string parts = Contents(NativePath(partsPath));
    const std::string material = MaterialSnapshot(t.doc);
    const RecoveryOrigin ofParts{partsPath, "a.kxb", partsPath, {}, RecoveryKind::PartsFile};
    const RecoveryOrigin ofMaterial{f.Text("a.kxa"), "a.kxa", {}};
    const auto folder = WriteRecoveryCopy(parts, ofParts);
    ASSERT_TRUE(folder);
    std::vector<RecoveryCopy> copies = ListRecoveryCopies();
    ASSERT_EQ(copies.size(), 1U);
    EXPECT_EQ(copies.front().kind, RecoveryKind::PartsFile);
    EXPECT_EQ(copies.front().originalPath, partsPath);
    EXPECT_EQ(copies.front().pathsRelativeTo, partsPath);
    fs::remove_all(*folder);
    for (const auto& [bytes, origin] : {std::pair{parts, ofMaterial}, std::pair{material, ofParts}}) {
        const auto other = WriteRecoveryCopy(bytes, origin);
        ASSERT_TRUE(other);
        EXPECT_TRUE(ListRecoveryCopies().empty());
        fs::remove_all(*other);
    }
    const auto later = WriteRecoveryCopy(material, ofMaterial);
    ASSERT_TRUE(later);
    {
        Archive about = Archive::CreateForWriting(*later / "origin");
        for (const std::string& field : {ofMaterial.originalPath, ofMaterial.name, std::string(), std::string(),
                                         std::string("slides")}) {
            about.WriteString(field);
        }
        about.Close();
    }
    EXPECT_TRUE(ListRecoveryCopies().empty());
    EXPECT_TRUE(fs::exists(*later / "material.kxa"));
}

TEST(RecoveryCopies, AKeeperWhoseCopyCannotBeWrittenTellsItOnceWithWhyAndWaitsForNothing) {
    // A home that refuses the copy (here its data folder lies under a file): the first failed
    // write is told, with its system error, and no later one; a wait for the written copy ends
    // with the failure, not at its bound.
    RecoveryFixture f;
    std::ofstream(NativePath(f.Text("data"))) << "a file where the data folder would be";
    TestDocument t;
    testing::MakeEveryKindMaterial(t);
    const std::string bytes = MaterialSnapshot(t.doc);
    const RecoveryOrigin origin{f.Text("a.kxa"), "a.kxa", {}};
    std::vector<int> told;
    std::mutex toldMutex;
    RecoveryKeeper keeper;
    keeper.SetOnFirstFailure([&](int error) {
        const std::lock_guard lock(toldMutex);
        told.push_back(error);
    });
    const auto bound = std::chrono::steady_clock::now() + std::chrono::hours(1);
    for (const char* change : {"first", "second"}) {
        keeper.Keep(bytes + change, origin);
        bool failed = false;
        auto waited = std::async(std::launch::async, [&] { return keeper.WaitWritten(bound, &failed); });
        ASSERT_EQ(waited.wait_for(std::chrono::minutes(1)), std::future_status::ready)
            << "the wait for a copy that failed went on";
        EXPECT_FALSE(waited.get());
        EXPECT_TRUE(failed) << "a failed copy is told as one not written yet";
    }
    const std::lock_guard lock(toldMutex);
    EXPECT_EQ(told, std::vector<int>{ENOTDIR});
    EXPECT_FALSE(keeper.LastWritten());
}

/// Run under a library that makes every flock fail as a file system without locks does
/// (KX_FLOCK_ERRNO; its own CTest entry): skipped elsewhere.
TEST(RecoveryCopiesWithoutLocks, AreWrittenKeptAndOfferedWithAWordThatTheirProgramMayStillRun) {
    if (std::getenv("KX_FLOCK_ERRNO") == nullptr) GTEST_SKIP() << "run only where flock fails (KX_FLOCK_ERRNO)";
    RecoveryFixture f;
    TestDocument t;
    const auto [first, second] = MaterialAndItsChange(t, "changed after the first copy");
    const RecoveryOrigin origin{f.Text("a.kxa"), "a.kxa", {}};

    // The keeper writes the copy and brings it up to date in its place; so does the end's own.
    std::optional<fs::path> folder;
    {
        RecoveryKeeper keeper;
        keeper.Keep(first, origin);
        folder = keeper.WaitWritten(Soon());
        ASSERT_TRUE(folder) << "no copy was kept where the file system takes no locks";
        keeper.Keep(second, origin);
        EXPECT_EQ(keeper.WaitWritten(Soon()), folder);
    }
    const std::optional<fs::path> atTheEnd = WriteRecoveryCopy(first, origin);
    ASSERT_TRUE(atTheEnd);
    EXPECT_NE(*atTheEnd, *folder);

    // Both are offered, each saying that its program may still run, and each can be taken and
    // removed.
    std::vector<RecoveryCopy> copies = ListRecoveryCopies();
    ASSERT_EQ(copies.size(), 2U);
    for (const RecoveryCopy& copy : copies) {
        EXPECT_TRUE(copy.ownerNotKnown);
        EXPECT_EQ(Contents(copy.file), copy.folder == *folder ? second : first);
        std::optional<HeldRecoveryCopy> held = HeldRecoveryCopy::Take(copy);
        ASSERT_TRUE(held);
        held->Remove();
    }
    EXPECT_TRUE(ListRecoveryCopies().empty());
}

}  // namespace
}  // namespace kx
