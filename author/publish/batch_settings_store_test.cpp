#include "publish/batch_settings_store.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "document/scratch_folder.h"
#include "path/file_lock_test_support.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ScratchFolder;
using Lines = std::vector<std::string>;

std::string FileBytes(const std::string& path) {
    std::ifstream in(NativePath(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream(NativePath(path), std::ios::binary) << bytes;
}

Lines Index(const CBatchSettingsStore& store) {
    Lines names;
    EXPECT_TRUE(store.ReadIndex(names));
    return names;
}

TEST(BatchSettingsStore, FirstUseCreatesAnEmptyIndexAndAMissingSettingHasNoPairs) {
    ScratchFolder folder;
    const CBatchSettingsStore store(folder.Text());
    EXPECT_TRUE(Index(store).empty());
    EXPECT_TRUE(fs::is_regular_file(NativePath(store.IndexPath())));
    EXPECT_EQ(FileBytes(store.IndexPath()), "");

    Lines sources, outputs;
    EXPECT_TRUE(store.ReadSetting("gone", sources, outputs));
    EXPECT_TRUE(sources.empty());
    EXPECT_TRUE(outputs.empty());
    EXPECT_TRUE(fs::is_regular_file(NativePath(folder.Text() + "gone.txt")));
}

TEST(BatchSettingsStore, SettingRoundTripsAsAlternatingCrLfLinesInCp932) {
    ScratchFolder folder;
    const CBatchSettingsStore store(folder.Text());
    const std::string name = Cp932Literal(u8"表示の設定");  // a trail byte 0x5C ("\") in 表
    const Lines sources = {Cp932Literal(u8"C:\\教材\\unit1.kxa"), Cp932Literal(u8"C:\\教材\\unit2.kxa")};
    const Lines outputs = {Cp932Literal(u8"C:\\公開\\unit1.htm"), "ftp://example.org/a/unit2.htm"};
    ASSERT_TRUE(store.AppendToIndex(name));
    ASSERT_TRUE(store.WriteNewSetting(name, sources, outputs));

    EXPECT_EQ(FileBytes(store.IndexPath()), name + "\r\n");
    EXPECT_EQ(FileBytes(store.SettingPath(name)),
              sources[0] + "\r\n" + outputs[0] + "\r\n" + sources[1] + "\r\n" + outputs[1] + "\r\n");
    Lines readSources, readOutputs;
    ASSERT_TRUE(store.ReadSetting(name, readSources, readOutputs));
    EXPECT_EQ(readSources, sources);
    EXPECT_EQ(readOutputs, outputs);
    EXPECT_EQ(Index(store), Lines{name});
}

TEST(BatchSettingsStore, ReadsLfAndUnendedLastLinesAndRefusesAnOddLineCount) {
    ScratchFolder folder;
    const CBatchSettingsStore store(folder.Text());
    WriteBytes(store.SettingPath("lf"), "a.kxa\nb.htm\r\nc.kxa\nd.htm");
    Lines sources, outputs;
    ASSERT_TRUE(store.ReadSetting("lf", sources, outputs));
    EXPECT_EQ(sources, (Lines{"a.kxa", "c.kxa"}));
    EXPECT_EQ(outputs, (Lines{"b.htm", "d.htm"}));

    WriteBytes(store.SettingPath("odd"), "a.kxa\r\nb.htm\r\nc.kxa\r\n");
    sources.clear();
    outputs.clear();
    EXPECT_FALSE(store.ReadSetting("odd", sources, outputs));
    EXPECT_EQ(sources, (Lines{"a.kxa", "c.kxa"}));  // what was read stays
}

TEST(BatchSettingsStore, IndexLinesAreRenamedRemovedAndMovedToTheTopInPlace) {
    ScratchFolder folder;
    const CBatchSettingsStore store(folder.Text());
    for (const char* name : {"A", "B", "C", "D"}) ASSERT_TRUE(store.AppendToIndex(name));

    ASSERT_TRUE(store.MoveToTopOfIndex(2, "C"));
    EXPECT_EQ(Index(store), (Lines{"C", "A", "B", "D"}));
    ASSERT_TRUE(store.RenameInIndex(1, "A", "E"));
    EXPECT_EQ(Index(store), (Lines{"C", "E", "B", "D"}));
    ASSERT_TRUE(store.RemoveFromIndex(0, "C"));
    EXPECT_EQ(FileBytes(store.IndexPath()), "E\r\nB\r\nD\r\n");

    const std::string before = FileBytes(store.IndexPath());
    for (int line : {-1, 1, 3}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(store.MoveToTopOfIndex(line, "Z"));
        EXPECT_FALSE(store.RenameInIndex(line, "Z", "X"));
        EXPECT_FALSE(store.RemoveFromIndex(line, "Z"));
    }
    EXPECT_EQ(FileBytes(store.IndexPath()), before);
}

/// The list was read before another program changed the index: each change finds its setting
/// by name, and changes nothing when the setting is gone.
TEST(BatchSettingsStore, AnIndexChangedByAnotherProgramSinceTheListWasReadChangesTheRightLine) {
    ScratchFolder folder;
    const CBatchSettingsStore store(folder.Text());
    for (const char* name : {"A", "B", "C"}) ASSERT_TRUE(store.AppendToIndex(name));
    const std::vector<BatchSettingRow> rows = ListBatchSettings(Index(store));  // B on line 1
    ASSERT_TRUE(store.MoveToTopOfIndex(2, "C"));                                // the other program
    ASSERT_EQ(Index(store), (Lines{"C", "A", "B"}));

    EXPECT_TRUE(store.RemoveFromIndex(rows[1].line, rows[1].name));
    EXPECT_EQ(Index(store), (Lines{"C", "A"}));
    EXPECT_TRUE(store.MoveToTopOfIndex(rows[0].line, rows[0].name));
    EXPECT_EQ(Index(store), (Lines{"A", "C"}));
    EXPECT_EQ(store.ChangeSetting(rows[2].line, rows[2].name, "D", {"d.kxa"}, {"d.htm"}), BatchSettingStore::Stored);
    EXPECT_EQ(Index(store), (Lines{"A", "D"}));

    // A name the other program took meanwhile: nothing is written, its setting stays.
    ASSERT_EQ(store.AddSetting("S", {"s.kxa"}, {"s.htm"}), BatchSettingStore::Stored);
    const std::string taken = FileBytes(store.SettingPath("S"));
    EXPECT_EQ(store.AddSetting("s", {"x.kxa"}, {"x.htm"}), BatchSettingStore::NameTaken);
    EXPECT_EQ(store.ChangeSetting(0, "A", "S", {"x.kxa"}, {"x.htm"}), BatchSettingStore::NameTaken);
    EXPECT_EQ(FileBytes(store.SettingPath("S")), taken);
    EXPECT_EQ(Index(store), (Lines{"A", "D", "S"}));
    EXPECT_TRUE(store.RemoveFromIndex(2, "S"));

    // Removed by the other program meanwhile: nothing changes.
    EXPECT_FALSE(store.RemoveFromIndex(rows[1].line, rows[1].name));
    EXPECT_FALSE(store.MoveToTopOfIndex(rows[1].line, rows[1].name));
    EXPECT_EQ(Index(store), (Lines{"A", "D"}));
}

/// A name the store takes (128 bytes in code page 932) but the file system refuses: each
/// half-width katakana is three bytes in a file name, 384 in all.
std::string NameTooLongOnDisk() { return std::string(BATCH_SETTING_NAME_MAX, '\xB1'); }

TEST(BatchSettingsStore, ChangeWritesTheNewFileThenTheIndexThenRemovesTheOldFile) {
    ScratchFolder folder;
    const CBatchSettingsStore store(folder.Text());
    ASSERT_EQ(store.AddSetting("A", {"a.kxa"}, {"a.htm"}), BatchSettingStore::Stored);
    ASSERT_EQ(store.AddSetting("Z", {"z.kxa"}, {"z.htm"}), BatchSettingStore::Stored);
    ASSERT_EQ(store.ChangeSetting(0, "A", "B", {"b.kxa"}, {"b.htm"}), BatchSettingStore::Stored);
    EXPECT_FALSE(fs::exists(NativePath(store.SettingPath("A"))));
    EXPECT_EQ(FileBytes(store.SettingPath("B")), "b.kxa\r\nb.htm\r\n");
    EXPECT_EQ(Index(store), (Lines{"B", "Z"}));
    // Kept name: the file is rewritten in place, the index stays.
    ASSERT_EQ(store.ChangeSetting(0, "B", "B", {"c.kxa"}, {"c.htm"}), BatchSettingStore::Stored);
    EXPECT_EQ(FileBytes(store.SettingPath("B")), "c.kxa\r\nc.htm\r\n");
    EXPECT_EQ(Index(store), (Lines{"B", "Z"}));

    // A new setting replaces a file left behind under its name.
    WriteBytes(store.SettingPath("N"), "old.kxa\r\nold.htm\r\n");
    ASSERT_EQ(store.AddSetting("N", {"n.kxa"}, {"n.htm"}), BatchSettingStore::Stored);
    EXPECT_EQ(FileBytes(store.SettingPath("N")), "n.kxa\r\nn.htm\r\n");

    ASSERT_TRUE(store.RemoveFromIndex(2, "N"));
    EXPECT_TRUE(store.DeleteSettingFile("N"));
    EXPECT_FALSE(store.DeleteSettingFile("N"));
}

/// Deleting a setting takes two steps, its line then its file: another program that adds a
/// setting of the same name in between keeps its file, and its line names a setting that is whole.
TEST(BatchSettingsStore, ASettingAddedAgainByAnotherProgramBetweenTheDeletesStepsKeepsItsFile) {
    ScratchFolder folder;
    const CBatchSettingsStore mine(folder.Text()), other(folder.Text());
    ASSERT_EQ(mine.AddSetting("X", {"mine.kxa"}, {"mine.htm"}), BatchSettingStore::Stored);
    ASSERT_TRUE(mine.RemoveFromIndex(0, "X"));
    ASSERT_EQ(other.AddSetting("X", {"other.kxa"}, {"other.htm"}), BatchSettingStore::Stored);
    EXPECT_TRUE(mine.DeleteSettingFile("X"));  // nothing of its own left to delete
    EXPECT_EQ(Index(other), (Lines{"X"}));
    Lines sources, outputs;
    ASSERT_TRUE(other.ReadSetting("X", sources, outputs));
    EXPECT_EQ(sources, (Lines{"other.kxa"}));
    EXPECT_EQ(outputs, (Lines{"other.htm"}));
}

TEST(BatchSettingsStore, AFailedChangeOrAddLeavesTheSettingsAsTheyWere) {
    ScratchFolder folder;
    const CBatchSettingsStore store(folder.Text());
    ASSERT_EQ(store.AddSetting("A", {"a.kxa", "b.kxa"}, {"a.htm", "b.htm"}), BatchSettingStore::Stored);
    const std::string setting = FileBytes(store.SettingPath("A"));
    const std::string index = FileBytes(store.IndexPath());
    auto unchanged = [&] {
        EXPECT_EQ(FileBytes(store.IndexPath()), index);
        Lines sources, outputs;
        EXPECT_TRUE(store.ReadSetting("A", sources, outputs));
        EXPECT_EQ(sources, (Lines{"a.kxa", "b.kxa"}));
        EXPECT_EQ(FileBytes(store.SettingPath("A")), setting);
    };

    // The new name's file cannot be made: nothing else is touched.
    ASSERT_TRUE(IsStorableBatchSettingName(NameTooLongOnDisk()));
    EXPECT_EQ(store.ChangeSetting(0, "A", NameTooLongOnDisk(), {"n.kxa"}, {"n.htm"}), BatchSettingStore::FileFailed);
    unchanged();
    EXPECT_EQ(store.AddSetting(NameTooLongOnDisk(), {"n.kxa"}, {"n.htm"}), BatchSettingStore::FileFailed);
    unchanged();

    // The setting is no longer in the index (another program removed it): the new name's file
    // is removed again.
    EXPECT_EQ(store.ChangeSetting(0, "Gone", "B", {"n.kxa"}, {"n.htm"}), BatchSettingStore::IndexFailed);
    unchanged();
    EXPECT_FALSE(fs::exists(NativePath(store.SettingPath("B"))));
}

TEST(BatchSettingsStore, NamesAndLinesThatCannotBeStoredAreRefusedWithoutWriting) {
    ScratchFolder folder;
    const CBatchSettingsStore store(folder.Text());
    const std::string longest(BATCH_SETTING_NAME_MAX, 'n');
    struct Case {
        std::string name;
        bool storable;
    } cases[] = {
        {"", false},          {longest, true},     {longest + "n", false}, {"a/b", false},
        {"..\\up", false},    {"a:b", false},      {"a\"b", false},        {"line\r\nbreak", false},
        {Cp932Literal(u8"表"), true},  // its trail byte is "\" but it is one character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsStorableBatchSettingName(c.name), c.storable);
        EXPECT_EQ(store.WriteNewSetting(c.name, {}, {}), c.storable);
        EXPECT_EQ(store.AppendToIndex(c.name), c.storable);
    }
    EXPECT_FALSE(store.WriteNewSetting("pairs", {"a.kxa", "b.kxa"}, {"a.htm"}));
    EXPECT_FALSE(store.WriteNewSetting("broken", {"a.kxa\r\nx"}, {"a.htm"}));
    EXPECT_FALSE(fs::exists(NativePath(store.SettingPath("pairs"))));
    EXPECT_FALSE(fs::exists(NativePath(store.SettingPath("broken"))));
    EXPECT_FALSE(fs::exists(NativePath(folder.Text() + "up.txt")));
}

/// Two programs (two KXAuthors) storing settings of one mode at once, from the first use on:
/// each line either adds is in the index, and the lines they move and rename stay whole.
TEST(BatchSettingsStore, TwoProgramsChangingTheIndexAtOnceKeepEachOthersLines) {
    ScratchFolder folder;
    const CBatchSettingsStore store(folder.Text());
    constexpr int kEach = 150;
    const auto addAndMove = [&store](const std::string& who) {
        bool ok = true;
        for (int i = 0; i < kEach; ++i) {
            ok = store.AppendToIndex(who + std::to_string(i)) && ok;
            if (i % 10 == 9) ok = store.MoveToTopOfIndex(0, who + std::to_string(i)) && ok;
        }
        return ok;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // A change that met the other's lock for long waits for it; a program stores what waits
    // before it ends.
    if (child == 0)
        ::_exit(addAndMove("second") && BatchSettingsPending().StorePending(std::chrono::seconds(30)).settings.empty() ? 0 : 1);
    EXPECT_TRUE(addAndMove("first"));
    EXPECT_TRUE(BatchSettingsPending().StorePending(std::chrono::seconds(30)).settings.empty());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    Lines names = Index(store);
    std::sort(names.begin(), names.end());
    Lines expected;
    for (const char* who : {"first", "second"})
        for (int i = 0; i < kEach; ++i) expected.push_back(who + std::to_string(i));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

/// The settings of folder that the end names as not stored.
Lines NamedAtTheEnd(const ProfileUnstored& left, const std::string& folder) {
    Lines named;
    for (const std::string& setting : left.settings)
        if (setting.find(folder) != std::string::npos) named.push_back(setting);
    return named;
}

/// Another program holds the index's lock and keeps it: adding, changing twice and deleting
/// settings freeze nothing, this program's reads see the changes at once, and they land, in
/// order, as soon as the lock is free.
TEST(BatchSettingsStore, ChangesMetByAnotherProgramsLockWaitInMemoryAndLandWhenItIsFree) {
    using Clock = std::chrono::steady_clock;
    ScratchFolder folder;
    const CBatchSettingsStore store(folder.Text());
    ASSERT_EQ(store.AddSetting("A", {"a.kxa"}, {"a.htm"}), BatchSettingStore::Stored);
    ASSERT_EQ(store.AddSetting("B", {"b.kxa"}, {"b.htm"}), BatchSettingStore::Stored);
    const std::string indexBefore = FileBytes(store.IndexPath());
    testing::OtherProgramHoldingLock other(NativePath(store.IndexPath()));
    ASSERT_TRUE(other.Holds());

    const Clock::time_point began = Clock::now();
    EXPECT_EQ(store.AddSetting("N", {"n.kxa"}, {"n.htm"}), BatchSettingStore::Waiting);
    EXPECT_EQ(store.ChangeSetting(0, "A", "A2", {"a2.kxa"}, {"a2.htm"}), BatchSettingStore::Waiting);
    EXPECT_EQ(store.ChangeSetting(0, "A2", "A3", {"a3.kxa"}, {"a3.htm"}), BatchSettingStore::Waiting);
    EXPECT_TRUE(store.RemoveFromIndex(1, "B"));
    EXPECT_TRUE(store.DeleteSettingFile("B"));
    // A name that a waiting change took is taken.
    EXPECT_EQ(store.AddSetting("n", {"x.kxa"}, {"x.htm"}), BatchSettingStore::NameTaken);
    // Each waited for the lock 5 s and failed before; a busy machine stays well below one such wait.
    EXPECT_LT(Clock::now() - began, std::chrono::seconds(4));

    EXPECT_EQ(Index(store), (Lines{"A3", "N"}));
    Lines sources, outputs;
    EXPECT_TRUE(store.ReadSetting("A3", sources, outputs));
    EXPECT_EQ(sources, (Lines{"a3.kxa"}));
    EXPECT_EQ(outputs, (Lines{"a3.htm"}));
    EXPECT_EQ(FileBytes(store.IndexPath()), indexBefore);
    EXPECT_TRUE(BatchSettingsPending().WaitingForLock());
    // The end while the lock is held names what waits.
    const ProfileUnstored held = BatchSettingsPending().StorePending(std::chrono::milliseconds(100));
    EXPECT_EQ(held.cause, ProfileUnstored::Cause::LockHeld);
    const Lines named = NamedAtTheEnd(held, folder.Text());
    EXPECT_NE(std::find_if(named.begin(), named.end(), [](const std::string& s) { return s.find(" N ") != std::string::npos; }),
              named.end()) << ::testing::PrintToString(named);

    other.Release();
    EXPECT_TRUE(NamedAtTheEnd(BatchSettingsPending().StorePending(std::chrono::seconds(20)), folder.Text()).empty());
    EXPECT_EQ(FileBytes(store.IndexPath()), "A3\r\nN\r\n");
    EXPECT_EQ(FileBytes(store.SettingPath("A3")), "a3.kxa\r\na3.htm\r\n");
    EXPECT_EQ(FileBytes(store.SettingPath("N")), "n.kxa\r\nn.htm\r\n");
    for (const char* gone : {"A", "A2", "B"}) EXPECT_FALSE(fs::exists(NativePath(store.SettingPath(gone)))) << gone;
}

/// A waiting change that the store after the lock cannot make (the other program removed the
/// setting meanwhile) is named at the end: nobody saw it fail.
TEST(BatchSettingsStore, AWaitingChangeThatCouldNotBeMadeOnceTheLockWasFreeIsNamedAtTheEnd) {
    ScratchFolder folder;
    const CBatchSettingsStore store(folder.Text());
    ASSERT_EQ(store.AddSetting("A", {"a.kxa"}, {"a.htm"}), BatchSettingStore::Stored);
    testing::OtherProgramHoldingLock other(NativePath(store.IndexPath()));
    ASSERT_TRUE(other.Holds());
    EXPECT_EQ(store.ChangeSetting(0, "A", "A2", {"a2.kxa"}, {"a2.htm"}), BatchSettingStore::Waiting);
    WriteBytes(store.IndexPath(), "Z\r\n");  // the other program's store
    other.Release();
    const ProfileUnstored left = BatchSettingsPending().StorePending(std::chrono::seconds(20));
    EXPECT_EQ(left.cause, ProfileUnstored::Cause::Failed);
    const Lines named = NamedAtTheEnd(left, folder.Text());
    ASSERT_EQ(named.size(), 1u);
    EXPECT_NE(named[0].find("A2"), std::string::npos) << named[0];
    EXPECT_EQ(FileBytes(store.IndexPath()), "Z\r\n");
    EXPECT_FALSE(fs::exists(NativePath(store.SettingPath("A2"))));
}

/// This program adds a setting while another program holds the index's lock, then changes it;
/// the other program stores a setting of the same name (both offered the first free one). Once
/// the lock is free the add fails, and each change of the setting fails with it, unmade, so that
/// the other program's setting keeps its pairs and its line; the end names every one of them.
TEST(BatchSettingsStore, WaitingChangesOfASettingWhoseAddingFailedFailWithItAndAreNamed) {
    const std::string name = Cp932Literal(u8"一括保存の設定1");
    struct Case {
        const char* what;
        std::function<void(const CBatchSettingsStore&)> change;
        std::vector<std::u8string> named;  // besides the add, in UTF-8
    };
    const Case cases[] = {
        {"its pairs changed",
         [&](const CBatchSettingsStore& store) {
             EXPECT_EQ(store.ChangeSetting(0, name, name, {"mine2.kxa"}, {"mine2.htm"}), BatchSettingStore::Waiting);
         },
         {u8" の変更"}},
        {"renamed, then its pairs changed under the new name",
         [&](const CBatchSettingsStore& store) {
             EXPECT_EQ(store.ChangeSetting(0, name, "R", {"mine.kxa"}, {"mine.htm"}), BatchSettingStore::Waiting);
             EXPECT_EQ(store.ChangeSetting(0, "R", "R", {"mine3.kxa"}, {"mine3.htm"}), BatchSettingStore::Waiting);
         },
         {u8"R の変更"}},
        {"moved to the top and deleted",
         [&](const CBatchSettingsStore& store) {
             EXPECT_TRUE(store.MoveToTopOfIndex(0, name));
             EXPECT_TRUE(store.RemoveFromIndex(0, name));
             EXPECT_TRUE(store.DeleteSettingFile(name));
         },
         {u8" の並べ替え", u8" の削除"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchFolder folder;
        const CBatchSettingsStore store(folder.Text());
        testing::OtherProgramHoldingLock other(NativePath(store.IndexPath()));
        ASSERT_TRUE(other.Holds());
        EXPECT_EQ(store.AddSetting(name, {"mine.kxa"}, {"mine.htm"}), BatchSettingStore::Waiting);
        c.change(store);
        // The other program's store of its own setting of the name.
        WriteBytes(store.IndexPath(), name + "\r\n");
        WriteBytes(store.SettingPath(name), "theirs.kxa\r\ntheirs.htm\r\n");
        other.Release();

        const ProfileUnstored left = BatchSettingsPending().StorePending(std::chrono::seconds(20));
        EXPECT_EQ(left.cause, ProfileUnstored::Cause::Failed);
        // The end names the index of the folder and the batch-save settings, not the program's.
        EXPECT_NE(std::find(left.files.begin(), left.files.end(), ToUtf8(store.IndexPath())), left.files.end());
        EXPECT_EQ(left.kind, ToUtf8(Cp932Literal(u8"一括保存の設定")));
        EXPECT_EQ(FileBytes(store.IndexPath()), name + "\r\n");
        EXPECT_EQ(FileBytes(store.SettingPath(name)), "theirs.kxa\r\ntheirs.htm\r\n");
        EXPECT_FALSE(fs::exists(NativePath(store.SettingPath("R"))));
        const Lines named = NamedAtTheEnd(left, ToUtf8(folder.Text()));
        EXPECT_NE(std::find_if(named.begin(), named.end(),
                               [&](const std::string& line) { return line.find(ToUtf8(name) + ToUtf8(Cp932Literal(u8" の追加"))) != std::string::npos; }),
                  named.end())
            << ::testing::PrintToString(named);
        for (const std::u8string& done : c.named) {
            const std::string text(done.begin(), done.end());
            EXPECT_NE(std::find_if(named.begin(), named.end(),
                                   [&](const std::string& line) { return line.find(text) != std::string::npos; }),
                      named.end())
                << text << " " << ::testing::PrintToString(named);
        }
        EXPECT_EQ(named.size(), 1 + c.named.size()) << ::testing::PrintToString(named);
    }
}

/// The end names a waiting change by its setting and its folder, in the text the end's window
/// shows (UTF-8), also where the folder's name is Japanese.
TEST(BatchSettingsStore, TheEndNamesAWaitingChangeOfAFolderWithAJapaneseNameInUtf8) {
    ScratchFolder folder;
    const std::string japanese = folder.Text() + Cp932Literal(u8"一括保存") + "/";
    fs::create_directory(NativePath(japanese));
    const CBatchSettingsStore store(japanese);
    testing::OtherProgramHoldingLock other(NativePath(store.IndexPath()));
    ASSERT_TRUE(other.Holds());
    const std::string name = Cp932Literal(u8"設定A");
    EXPECT_EQ(store.AddSetting(name, {"a.kxa"}, {"a.htm"}), BatchSettingStore::Waiting);

    const ProfileUnstored held = BatchSettingsPending().StorePending(std::chrono::milliseconds(100));
    const Lines named = NamedAtTheEnd(held, ToUtf8(japanese));
    ASSERT_EQ(named.size(), 1u) << ::testing::PrintToString(held.settings);
    EXPECT_NE(named[0].find(ToUtf8(name)), std::string::npos) << named[0];

    other.Release();
    EXPECT_TRUE(NamedAtTheEnd(BatchSettingsPending().StorePending(std::chrono::seconds(20)), ToUtf8(japanese)).empty());
    EXPECT_EQ(Index(store), Lines{name});
}

TEST(BatchSettingsList, RowsSkipBlankLinesAndKeepTheirIndexLine) {
    const auto rows = ListBatchSettings({" A ", "", "  ", "\tB"});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name, "A");
    EXPECT_EQ(rows[0].line, 0);
    EXPECT_EQ(rows[1].name, "B");
    EXPECT_EQ(rows[1].line, 3);
}

TEST(BatchSettingsList, ProposesTheFirstFreeNumberedName) {
    const std::string base = Cp932Literal(u8"一括保存の設定");
    EXPECT_EQ(base, "\x88\xea\x8a\x87\x95\xdb\x91\xb6\x82\xcc\x90\xdd\x92\xe8");
    struct Case {
        Lines names;
        std::string expected;
    } cases[] = {
        {{}, base + "1"},
        {{base + "1", base + "3"}, base + "2"},
        {{base + "2", base + "1"}, base + "3"},
        {{"other"}, base + "1"},
    };
    for (const Case& c : cases) {
        std::vector<BatchSettingRow> rows;
        for (const std::string& name : c.names) rows.push_back({name, 0});
        EXPECT_EQ(ProposeBatchSettingName(rows), c.expected);
    }
}

TEST(BatchSettingsList, FindsTheFirstTwoRowsWritingOnePage) {
    struct Case {
        Lines outputs;
        std::optional<std::pair<std::size_t, std::size_t>> expected;
    } cases[] = {
        {{}, std::nullopt},
        {{"/p/a.htm", "/q/a.htm", "/p/b.htm"}, std::nullopt},
        {{"/p/a.htm", "/p/b.htm", "/p/A.HTM"}, std::pair<std::size_t, std::size_t>{0, 2}},
        {{"/p/a.htm", "/p/b.htm", "/p/b.htm", "/p/a.htm"}, std::pair<std::size_t, std::size_t>{1, 2}},
        {{"ftp://h/x/a.htm", "ftp://h/y/a.htm"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outputs.size());
        const std::optional<SharedBatchOutput> shared = FindSharedBatchOutput(c.outputs);
        ASSERT_EQ(shared.has_value(), c.expected.has_value());
        if (!shared) continue;
        EXPECT_EQ(shared->first, c.expected->first);
        EXPECT_EQ(shared->second, c.expected->second);
    }
}

}  // namespace
}  // namespace kx
