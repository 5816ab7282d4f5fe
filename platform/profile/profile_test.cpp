#include "profile/profile.h"

#include "path/file_lock.h"
#include "profile/memory_profile.h"
#include "profile/recent_file_merge.h"
#include "text/cp932.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>
#include <vector>

namespace kx {
namespace {

/// Points XDG_CONFIG_HOME at a fresh folder for one test, so the real home is never touched.
class ProfileFile : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = std::filesystem::temp_directory_path() /
                ("kx_profile_test_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(home_);
        const char* old = std::getenv("XDG_CONFIG_HOME");
        hadOld_ = old != nullptr;
        if (old) old_ = old;
        setenv("XDG_CONFIG_HOME", home_.c_str(), 1);
    }
    void TearDown() override {
        if (hadOld_) setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        else unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(home_);
    }
    /// Puts a file where the settings folder belongs, so that nothing can be stored under it;
    /// returns its path.
    [[nodiscard]] std::filesystem::path BlockSettingsFolder() const {
        const std::filesystem::path blocker = home_ / "TAVRIN";
        std::filesystem::create_directories(home_);
        std::ofstream(blocker) << "not a folder";
        return blocker;
    }
    std::filesystem::path home_;
    std::string old_;
    bool hadOld_ = false;
};

TEST_F(ProfileFile, LivesUnderTheConfigHome) {
    EXPECT_EQ(UserProfilePath("KXAuthor"), (home_ / "TAVRIN" / "KXAuthor.ini").string());
    auto profile = OpenUserProfile("KXAuthor");
    EXPECT_FALSE(std::filesystem::exists(home_ / "TAVRIN" / "KXAuthor.ini"));
    EXPECT_TRUE(profile->WriteInt("Auto Preview", "Switch", 1));
    EXPECT_TRUE(std::filesystem::exists(home_ / "TAVRIN" / "KXAuthor.ini"));
}

TEST_F(ProfileFile, ValuesSurviveReopeningByteForByte) {
    const std::string japanese = ToCp932(reinterpret_cast<const char*>(u8"教材 ～ ①"));
    {
        auto profile = OpenUserProfile("KXAuthor");
        profile->WriteInt("Content ID", "Sequential", 42);
        profile->WriteInt("Auto Preview", "Switch", 2147483647);
        profile->WriteString("DB", "Path", japanese);
        profile->WriteString("A/B", "x/y", "slash");
        profile->WriteString("Recent", "Empty", "");
    }
    auto profile = OpenUserProfile("KXAuthor");
    EXPECT_EQ(profile->GetInt("Content ID", "Sequential", 1), 42);
    EXPECT_EQ(profile->GetInt("Auto Preview", "Switch", 1), 2147483647);
    EXPECT_EQ(profile->GetString("DB", "Path", ""), japanese);
    EXPECT_EQ(profile->GetString("A/B", "x/y", ""), "slash");
    EXPECT_TRUE(profile->HasValue("Recent", "Empty"));
    EXPECT_EQ(profile->GetString("Recent", "Empty", "default"), "");
    EXPECT_FALSE(profile->HasValue("A", "B"));
}

TEST_F(ProfileFile, HeldWritesReachTheFileWhenTheLastHoldEnds) {
    const std::filesystem::path file = home_ / "TAVRIN" / "KXAuthor.ini";
    auto profile = OpenUserProfile("KXAuthor");
    {
        ProfileWriteHold outer(*profile);
        {
            ProfileWriteHold inner(*profile);
            EXPECT_TRUE(profile->WriteInt("Window Position", "Left", 10));
        }
        EXPECT_TRUE(profile->WriteString("DB", "Path", "/srv/db"));
        // Nothing on disk yet, but the values read back from the open profile.
        EXPECT_FALSE(std::filesystem::exists(file));
        EXPECT_EQ(profile->GetInt("Window Position", "Left", 0), 10);
    }
    auto reopened = OpenUserProfile("KXAuthor");
    EXPECT_EQ(reopened->GetInt("Window Position", "Left", 0), 10);
    EXPECT_EQ(reopened->GetString("DB", "Path", ""), "/srv/db");
    // Without a hold, each write goes to the file at once again.
    EXPECT_TRUE(profile->WriteInt("Window Position", "Top", 20));
    EXPECT_EQ(OpenUserProfile("KXAuthor")->GetInt("Window Position", "Top", 0), 20);
}

TEST_F(ProfileFile, HeldWritesThatCouldNotBeStoredAreToldAndStoredByTheNextHold) {
    const std::filesystem::path blocker = BlockSettingsFolder();
    auto profile = OpenUserProfile("KXAuthor");
    int told = 0;
    {
        ProfileWriteHold defaults(*profile, [&told] { ++told; });
        EXPECT_TRUE(profile->WriteInt("Auto Preview", "Switch", 1));
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(profile->GetInt("Auto Preview", "Switch", 0), 1);  // still held in the open profile

    // Once the folder can be made, the end of a hold with no writes of its own stores them.
    std::filesystem::remove(blocker);
    {
        ProfileWriteHold later(*profile, [&told] { ++told; });
    }
    EXPECT_EQ(told, 1);
    EXPECT_EQ(OpenUserProfile("KXAuthor")->GetInt("Auto Preview", "Switch", 0), 1);
}

TEST_F(ProfileFile, AWriteThatCouldNotBeStoredIsStoredByTheEndOfTheNextHold) {
    const std::filesystem::path blocker = BlockSettingsFolder();
    auto profile = OpenUserProfile("KXAuthor");
    EXPECT_FALSE(profile->WriteString("DB", "Path", "/srv/db"));
    std::filesystem::remove(blocker);
    profile->HoldWrites();
    EXPECT_TRUE(profile->ReleaseWrites());
    EXPECT_EQ(OpenUserProfile("KXAuthor")->GetString("DB", "Path", ""), "/srv/db");
}

TEST_F(ProfileFile, WritesThatCannotBeStoredAreToldOnceForEachRunOfThem) {
    int told = 0;
    const std::filesystem::path blocker = BlockSettingsFolder();
    auto profile = OpenUserProfile("KXAuthor", [&told] { ++told; });
    EXPECT_FALSE(profile->WriteString("DB", "Path", "/srv/db"));
    EXPECT_FALSE(profile->WriteInt("DB", "Transaction", 1));
    EXPECT_EQ(told, 1);

    // A stored write ends the run (and stores what the failed ones left); the next failure is
    // told again.
    std::filesystem::remove(blocker);
    EXPECT_TRUE(profile->WriteInt("P2P", "DB Engine", 2));
    EXPECT_EQ(OpenUserProfile("KXAuthor")->GetString("DB", "Path", ""), "/srv/db");
    std::filesystem::remove_all(blocker);
    std::ofstream(blocker) << "not a folder";
    EXPECT_FALSE(profile->WriteString("DB", "Path", "/srv/other"));
    EXPECT_EQ(told, 2);

    // Writes under a hold are told by the hold's owner, and the writes that fail after it are
    // the same run.
    std::filesystem::remove(blocker);
    EXPECT_TRUE(profile->WriteInt("P2P", "DB Engine", 1));
    std::filesystem::remove_all(blocker);
    std::ofstream(blocker) << "not a folder";
    int toldByHold = 0;
    {
        ProfileWriteHold hold(*profile, [&toldByHold] { ++toldByHold; });
        EXPECT_TRUE(profile->WriteInt("Auto Preview", "Switch", 1));
    }
    EXPECT_FALSE(profile->WriteInt("Auto Preview", "Sound", 0));
    EXPECT_EQ(toldByHold, 1);
    EXPECT_EQ(told, 2);
}

/// The file as a text.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(ProfileFile, AFileEditedWhileOpenIsReadAsItStandsAndWritesKeepEveryOtherLine) {
    const std::filesystem::path file = home_ / "TAVRIN" / "KXAuthor.ini";
    auto profile = OpenUserProfile("KXAuthor");
    ASSERT_TRUE(profile->WriteString("FTP Information", "Site", "ftp://example.org/"));
    EXPECT_EQ(profile->GetString("FTP Information", "CA File", "none"), "none");

    // Edited by hand while the program runs: a comment, a new value, a changed value and a
    // section of its own.
    std::string text = FileText(file);
    text.replace(text.find("ftp://example.org/"), 18, "ftp://other.example/");
    text = "; edited by hand\n" + text + "CA File=/etc/kx/ca.pem\n[Mine]\nKeep=1\n";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    EXPECT_EQ(profile->GetString("FTP Information", "CA File", ""), "/etc/kx/ca.pem");
    EXPECT_EQ(profile->GetString("FTP Information", "Site", ""), "ftp://other.example/");
    EXPECT_TRUE(profile->HasValue("Mine", "Keep"));

    // Plain writes and the end of a hold change their own values only.
    EXPECT_TRUE(profile->WriteString("FTP Information", "User", "author"));
    {
        ProfileWriteHold hold(*profile);
        EXPECT_TRUE(profile->WriteInt("Window Position", "Left", 5));
        std::ofstream(file, std::ios::app) << "Added=while held\n";
        EXPECT_EQ(profile->GetString("Mine", "Added", ""), "while held");
        EXPECT_EQ(profile->GetInt("Window Position", "Left", 0), 5);
    }
    const std::string after = FileText(file);
    EXPECT_EQ(after.rfind("; edited by hand\n", 0), 0u) << after;
    for (const char* line : {"Site=ftp://other.example/\n", "CA File=/etc/kx/ca.pem\n", "User=author\n",
                             "Keep=1\n", "Added=while held\n", "Left=5\n"})
        EXPECT_NE(after.find(line), std::string::npos) << line << " missing from\n" << after;
}

/// Writes bytes as the settings file of KXAuthor.
void PutSettingsFile(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

TEST_F(ProfileFile, LinesInCodePage932AreReadAsTheAuthorsTextKeptByteForByteAndToldOnce) {
    const std::filesystem::path file = home_ / "TAVRIN" / "KXAuthor.ini";
    const std::string comment = "; " + ToCp932(reinterpret_cast<const char*>(u8"社内サーバーは必ず暗号化すること")) + "\r\n";
    const std::string folder = ToCp932(reinterpret_cast<const char*>(u8"/srv/教材"));
    const std::string original = comment + "[FTP Information]\nRequire TLS=1\n[FTP Sites]\nftp.example.org:21=TLS\n[DB]\nPath=" +
                                 folder + "\n";
    PutSettingsFile(file, original);
    std::vector<ProfileReadProblems> told;
    auto profile = OpenUserProfile("KXAuthor", {}, [&told](const ProfileReadProblems& p) { told.push_back(p); });

    EXPECT_EQ(profile->GetInt("FTP Information", "Require TLS", 0), 1);
    EXPECT_EQ(profile->GetString("FTP Sites", "ftp.example.org:21", ""), "TLS");
    EXPECT_EQ(profile->GetString("DB", "Path", ""), folder);
    EXPECT_TRUE(profile->ReadWhole());

    // Stores keep the author's lines as they are; the program's own lines are UTF-8.
    EXPECT_TRUE(profile->WriteInt("Auto Preview", "Switch", 1));
    EXPECT_TRUE(profile->WriteString("FTP Information", "User", "author"));
    const std::string after = FileText(file);
    EXPECT_EQ(after.rfind(comment + "[FTP Information]\nRequire TLS=1\nUser=author\n", 0), 0u) << after;
    EXPECT_NE(after.find("\nPath=" + folder + "\n"), std::string::npos) << after;
    EXPECT_NE(after.find("\n[Auto\\ Preview]\nSwitch=1\n"), std::string::npos) << after;
    EXPECT_EQ(OpenUserProfile("KXAuthor")->GetInt("FTP Information", "Require TLS", 0), 1);

    // Edited again by hand: the same lines, moved by the stores, are not told again.
    std::ofstream(file, std::ios::binary | std::ios::app) << "[Mine]\nKeep=1\n";
    EXPECT_EQ(profile->GetInt("Mine", "Keep", 0), 1);

    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].cp932Lines, (std::vector<int>{1, 7}));
    EXPECT_TRUE(told[0].Whole());
}

TEST_F(ProfileFile, LinesThatCannotBeReadAreKeptToldOnceAndLeaveTheReadNotWhole) {
    const std::filesystem::path file = home_ / "TAVRIN" / "KXAuthor.ini";
    struct Case {
        const char* what;
        std::string text;
        int unreadLine;
        bool sitesReadable;
    };
    const Case cases[] = {
        {"bytes of no encoding", "[FTP Information]\n\x82\xff\x80=1\nRequire TLS=1\n[FTP Sites]\nh:21=TLS\n", 2, true},
        {"a line without '='", "[FTP Information]\nRequire TLS\n[FTP Sites]\nh:21=TLS\n", 2, true},
        {"a section header without ']'", "[FTP Information]\nRequire TLS=1\n[FTP Sites\nh:21=TLS\n", 3, false},
        {"a section header of no encoding", "[FTP Information]\nRequire TLS=1\n[\xff\xfe]\nh:21=TLS\n", 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PutSettingsFile(file, c.text);
        std::vector<ProfileReadProblems> told;
        auto profile = OpenUserProfile("KXAuthor", {}, [&told](const ProfileReadProblems& p) { told.push_back(p); });
        EXPECT_FALSE(profile->ReadWhole());
        // What follows a header that could not be read is in no section.
        EXPECT_EQ(profile->GetString("FTP Sites", "h:21", ""), c.sitesReadable ? "TLS" : "");
        EXPECT_TRUE(profile->WriteInt("Auto Preview", "Switch", 1));
        EXPECT_EQ(FileText(file), c.text + "[Auto\\ Preview]\nSwitch=1\n");
        EXPECT_FALSE(profile->ReadWhole());
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(told[0].unreadLines, std::vector<int>{c.unreadLine});

        // Mended by hand: whole again.
        PutSettingsFile(file, "[FTP Information]\nRequire TLS=1\n");
        EXPECT_TRUE(profile->ReadWhole());
        EXPECT_EQ(told.size(), 1u);
    }
}

TEST_F(ProfileFile, AFileThatCannotBeReadIsNeverWrittenOverAndToldOnce) {
    const std::filesystem::path file = home_ / "TAVRIN" / "KXAuthor.ini";
    std::filesystem::create_directories(file.parent_path());
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);  // no file to read: a pipe is never waited for
    int notStored = 0;
    std::vector<ProfileReadProblems> told;
    auto profile = OpenUserProfile("KXAuthor", [&notStored] { ++notStored; },
                                   [&told](const ProfileReadProblems& p) { told.push_back(p); });
    EXPECT_FALSE(profile->ReadWhole());
    EXPECT_EQ(profile->GetInt("FTP Information", "Require TLS", 0), 0);
    EXPECT_FALSE(profile->WriteInt("Auto Preview", "Switch", 1));
    // Told as a file not read (settings are not stored into it), not as a folder to check.
    EXPECT_EQ(notStored, 0);
    EXPECT_TRUE(std::filesystem::is_fifo(file));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].fileUnread);
}

/// Another program in the middle of its store (its lock held, its new file about to be put in
/// place): a write waits for it briefly, once, then waits in memory; once the lock is free it is
/// stored into the file that program left.
TEST_F(ProfileFile, AWriteMeetingAnotherProgramsLockWaitsOnceBrieflyAndIsStoredWhenTheLockIsFree) {
    const std::filesystem::path file = home_ / "TAVRIN" / "KXAuthor.ini";
    PutSettingsFile(file, "[DB]\nPath=/srv/db\n");
    auto profile = OpenUserProfile("KXAuthor");
    std::optional<FileLock> other = FileLock::Take(file);
    ASSERT_TRUE(other);
    const auto began = std::chrono::steady_clock::now();
    EXPECT_TRUE(profile->WriteInt("Auto Preview", "Switch", 1));
    EXPECT_TRUE(profile->WriteInt("Auto Preview", "Sound", 0));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(800));
    EXPECT_TRUE(profile->WaitingForLock());
    EXPECT_EQ(profile->GetInt("Auto Preview", "Switch", 0), 1);
    EXPECT_EQ(FileText(file), "[DB]\nPath=/srv/db\n");

    PutSettingsFile(file, "[DB]\nPath=/srv/db\n[FTP Sites]\nftp.example.org:21=TLS\n");
    other.reset();
    EXPECT_TRUE(profile->StorePending(std::chrono::seconds(20)).settings.empty());
    EXPECT_EQ(FileText(file),
              "[DB]\nPath=/srv/db\n[FTP Sites]\nftp.example.org:21=TLS\n[Auto\\ Preview]\nSwitch=1\nSound=0\n");

    // A lock held for longer than a take waits for: none.
    const std::optional<FileLock> stuck = FileLock::Take(file);
    ASSERT_TRUE(stuck);
    FileLock::Outcome outcome = FileLock::Outcome::Held;
    EXPECT_FALSE(FileLock::Take(file, std::chrono::milliseconds(50), &outcome));
    EXPECT_EQ(outcome, FileLock::Outcome::Busy);
}

TEST_F(ProfileFile, ASettingsFileThatIsALinkStaysALinkAndIsLockedBesideTheFileItLeadsTo) {
    const std::filesystem::path file = home_ / "TAVRIN" / "KXAuthor.ini";
    const std::filesystem::path kept = home_ / "dotfiles" / "KXAuthor.ini";
    PutSettingsFile(kept, "[DB]\nPath=/srv/db\n");
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::create_symlink(kept, file);
    EXPECT_TRUE(OpenUserProfile("KXAuthor")->WriteInt("Auto Preview", "Switch", 1));
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(FileText(kept), "[DB]\nPath=/srv/db\n[Auto\\ Preview]\nSwitch=1\n");

    // Another program that stores into the file by its own path (or another link) holds the
    // lock beside the file: a store through the link waits for that one lock.
    std::optional<FileLock> other = FileLock::Take(kept);
    ASSERT_TRUE(other);
    auto profile = OpenUserProfile("KXAuthor");
    EXPECT_TRUE(profile->WriteInt("Auto Preview", "Sound", 1));
    EXPECT_TRUE(profile->WaitingForLock());
    EXPECT_EQ(FileText(kept), "[DB]\nPath=/srv/db\n[Auto\\ Preview]\nSwitch=1\n");
    other.reset();
    EXPECT_TRUE(profile->StorePending(std::chrono::seconds(20)).settings.empty());
    EXPECT_EQ(FileText(kept), "[DB]\nPath=/srv/db\n[Auto\\ Preview]\nSwitch=1\nSound=1\n");
    EXPECT_FALSE(std::filesystem::exists(FileLock::LockPath(file)));
}

/// The link is led to another file (the author switched settings) while values wait for the
/// lock of the file it led to: they are stored where it leads when they are stored.
TEST_F(ProfileFile, ValuesThatWaitForTheLockAreStoredWhereTheLinkLeadsThen) {
    const std::filesystem::path file = home_ / "TAVRIN" / "KXAuthor.ini";
    const std::filesystem::path before = home_ / "dotfiles" / "before.ini";
    const std::filesystem::path after = home_ / "dotfiles" / "after.ini";
    PutSettingsFile(before, "[DB]\nPath=/before\n");
    PutSettingsFile(after, "[DB]\nPath=/after\n");
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::create_symlink(before, file);
    auto profile = OpenUserProfile("KXAuthor");
    std::optional<FileLock> other = FileLock::Take(before);
    ASSERT_TRUE(other);
    EXPECT_TRUE(profile->WriteInt("Auto Preview", "Switch", 1));
    EXPECT_TRUE(profile->WaitingForLock());
    // A new link put in place of the old one in one step.
    const std::filesystem::path next = home_ / "TAVRIN" / "next-link";
    std::filesystem::create_symlink(after, next);
    std::filesystem::rename(next, file);
    other.reset();
    EXPECT_TRUE(profile->StorePending(std::chrono::seconds(20)).settings.empty());
    EXPECT_EQ(FileText(before), "[DB]\nPath=/before\n");
    EXPECT_EQ(FileText(after), "[DB]\nPath=/after\n[Auto\\ Preview]\nSwitch=1\n");
    EXPECT_EQ(std::filesystem::read_symlink(file), after);
}

/// A link into a share that is not mounted: the settings are there but cannot be reached. They
/// are a file not read (told, TLS fails closed), and the link is never replaced.
TEST_F(ProfileFile, ASettingsFileThatIsALinkToNoFileIsAFileNotReadAndNeverWrittenOver) {
    const std::filesystem::path file = home_ / "TAVRIN" / "KXAuthor.ini";
    const std::filesystem::path unreachable = home_ / "share-not-mounted" / "KXAuthor.ini";
    std::filesystem::create_directories(file.parent_path());
    std::filesystem::create_symlink(unreachable, file);
    std::vector<ProfileReadProblems> told;
    int notStored = 0;
    auto profile = OpenUserProfile("KXAuthor", [&notStored] { ++notStored; },
                                   [&told](const ProfileReadProblems& p) { told.push_back(p); });
    EXPECT_FALSE(profile->ReadWhole());
    EXPECT_FALSE(profile->WriteInt("Auto Preview", "Switch", 1));
    {
        ProfileWriteHold hold(*profile);
        EXPECT_TRUE(profile->WriteInt("Auto Preview", "Sound", 1));
    }
    EXPECT_EQ(profile->StorePending(std::chrono::milliseconds(0)).cause, ProfileUnstored::Cause::FileUnread);
    EXPECT_TRUE(std::filesystem::is_symlink(file));
    EXPECT_EQ(std::filesystem::read_symlink(file), unreachable);
    EXPECT_FALSE(std::filesystem::exists(unreachable.parent_path()));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].fileUnread);
    EXPECT_EQ(notStored, 0);
}

/// A setting that guards a connection, typed by hand as something the program never writes: a
/// line not read (told, and the guard takes its safe side), kept as typed.
TEST_F(ProfileFile, AGuardedValueThatIsNoneTheProgramWritesIsALineNotRead) {
    const std::filesystem::path file = home_ / "TAVRIN" / "KXAuthor.ini";
    struct Case {
        const char* text;
        std::vector<int> unread;
    };
    const Case cases[] = {
        {"[FTP Information]\nRequire TLS=yes\n", {2}},
        {"[FTP Information]\nRequire TLS=2\n", {2}},
        {"[FTP Information]\nRequire TLS=\n", {2}},
        {"[FTP Information]\nRequire TLS=1 \n[FTP Sites]\na:21=TLS\nb:21=Plain\n", {}},
        {"[FTP Information]\nRequire TLS=0\n[FTP Sites]\na:21=tls\nb:21=Plain\nc:21=\n", {4, 6}},
        {"[Other]\nRequire TLS=yes\n", {}},
        // Given twice: neither line is taken (the later one would silently weaken the first).
        {"[FTP Information]\nRequire TLS=1\nRequire TLS=0\n", {2, 3}},
        {"[FTP Information]\nRequire TLS=1\n[Other]\nx=1\n[ftp information]\nrequire\\ tls=0\n", {2, 6}},
        {"[FTP Sites]\na:21=TLS\nb:21=Plain\nA:21=Plain\n", {2, 4}},
        {"[Other]\nRequire TLS=1\nRequire TLS=0\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        PutSettingsFile(file, c.text);
        std::vector<ProfileReadProblems> told;
        auto profile = OpenUserProfile("KXAuthor", {}, [&told](const ProfileReadProblems& p) { told.push_back(p); });
        profile->GuardSetting("FTP Information", "Require TLS", {"0", "1"});
        profile->GuardSetting("FTP Sites", "", {"TLS", "Plain"});
        EXPECT_EQ(profile->ReadWhole(), c.unread.empty());
        if (!c.unread.empty()) {
            ASSERT_EQ(told.size(), 1u);
            EXPECT_EQ(told[0].unreadLines, c.unread);
        }
        EXPECT_TRUE(profile->WriteInt("Auto Preview", "Switch", 1));
        EXPECT_EQ(FileText(file), c.text + std::string("[Auto\\ Preview]\nSwitch=1\n"));
    }
}

/// The temporary files of stores killed before their rename are removed by a later store once
/// they are old; a fresh one may be a store still running.
TEST_F(ProfileFile, TheTemporaryFilesOfKilledStoresAreSweptOnceOld) {
    const std::filesystem::path folder = home_ / "TAVRIN";
    PutSettingsFile(folder / "KXAuthor.ini", "[DB]\nPath=/srv/db\n");
    const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(25);
    for (const char* name : {".kxnew-a1B2c3-KXAuthor.ini", ".kxnew-zzzzzz-KXAuthor.ini", ".kxnew-young1-KXAuthor.ini",
                             ".kxnew-long123-KXAuthor.ini", ".kxnew-a1B2c3-KXSBuilder.ini", "KXAuthor.ini.a1B2c3"}) {
        std::ofstream(folder / name) << "[Half";
        if (std::string(name) != ".kxnew-young1-KXAuthor.ini") std::filesystem::last_write_time(folder / name, old);
    }
    EXPECT_TRUE(OpenUserProfile("KXAuthor")->WriteInt("Auto Preview", "Switch", 1));
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{".kxnew-a1B2c3-KXSBuilder.ini", ".kxnew-long123-KXAuthor.ini",
                                              ".kxnew-young1-KXAuthor.ini", "KXAuthor.ini", "KXAuthor.ini.a1B2c3",
                                              "KXAuthor.ini.lock"}));
}

TEST(RecentFileMerge, EachProgramsChangesToTheListStay) {
    using List = std::vector<std::string>;
    struct Case {
        const char* what;
        List read, own, stored, merged;
    };
    const Case cases[] = {
        {"nothing changed", {"a", "b", "c", "d"}, {"a", "b", "c", "d"}, {"a", "b", "c", "d"}, {"a", "b", "c", "d"}},
        {"this one opened x", {"a", "b", "c", "d"}, {"x", "a", "b", "c"}, {"a", "b", "c", "d"}, {"x", "a", "b", "c"}},
        {"the other opened y and closed first", {"a", "b", "c", "d"}, {"x", "a", "b", "c"}, {"y", "a", "b", "c"},
         {"x", "y", "a", "b"}},
        {"the other opened y, this one nothing", {"a", "b", "c", "d"}, {"a", "b", "c", "d"}, {"y", "a", "b", "c"},
         {"y", "a", "b", "c"}},
        {"this one opened c again", {"a", "b", "c", "d"}, {"c", "a", "b", "d"}, {"y", "a", "b", "c"}, {"c", "y", "a", "b"}},
        {"this one took b off (it did not open)", {"a", "b", "c"}, {"a", "c"}, {"y", "a", "b", "c"}, {"y", "a", "c"}},
        {"the other took a off", {"a", "b"}, {"x", "a", "b"}, {"b"}, {"x", "b"}},
        {"a first start", {}, {"x"}, {"y"}, {"x", "y"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MergeRecentFiles(c.read, c.own, c.stored, 4), c.merged) << c.what;
    }
}

/// A file the earlier versions wrote through the toolkit's settings class, with its escapes.
TEST_F(ProfileFile, FilesOfEarlierVersionsReadAsTheyWereWrittenAndChangeOnlyWhatIsWritten) {
    const std::filesystem::path file = home_ / "TAVRIN" / "KXAuthor.ini";
    const std::string earlier =
        "[FTP\\ Information]\nRequire\\ TLS=1\n[FTP\\ Sites]\nftp.example.org\\:21=TLS\n[A%2FB]\nx%2Fy=slash\n"
        "[R]\nEmpty=\nLead=\" lead and trail \"\nq=\"\\\"quoted\\\" \\\\back\\ttab\\nnl\"\nPath=C:\\data\n";
    PutSettingsFile(file, earlier);
    auto profile = OpenUserProfile("KXAuthor");
    EXPECT_EQ(profile->GetInt("ftp information", "REQUIRE TLS", 0), 1);
    EXPECT_EQ(profile->GetString("FTP Sites", "ftp.example.org:21", ""), "TLS");
    EXPECT_EQ(profile->GetString("A/B", "x/y", ""), "slash");
    EXPECT_TRUE(profile->HasValue("R", "Empty"));
    EXPECT_EQ(profile->GetString("R", "Lead", ""), " lead and trail ");
    EXPECT_EQ(profile->GetString("R", "q", ""), "\"quoted\" \\back\ttab\nnl");
    EXPECT_EQ(profile->GetString("R", "Path", ""), "C:\\data");  // no escape: kept as typed
    EXPECT_TRUE(profile->ReadWhole());

    // Written values take the same escapes; a changed value keeps its line's name as written.
    EXPECT_TRUE(profile->WriteString("R", "Lead", "\" x"));
    EXPECT_TRUE(profile->WriteString("FTP Sites", "other.example:990", "Plain"));
    EXPECT_TRUE(profile->WriteInt("FTP INFORMATION", "require tls", 0));
    std::string expected = earlier;
    expected.replace(expected.find("Require\\ TLS=1"), 14, "Require\\ TLS=0");
    expected.replace(expected.find("ftp.example.org\\:21=TLS\n") + 24, 0, "other.example\\:990=Plain\n");
    expected.replace(expected.find("Lead=\" lead and trail \""), 23, "Lead=\"\\\" x\"");
    EXPECT_EQ(FileText(file), expected);
    EXPECT_EQ(OpenUserProfile("KXAuthor")->GetString("R", "Lead", ""), "\" x");
}

/// A number typed by hand with blanks after it (an editor keeps them) reads as that number, as
/// the earlier versions read it: read as missing, "Require TLS=1 " would have let a logon go
/// without TLS.
TEST_F(ProfileFile, NumbersWithBlanksAroundThemReadAsTheNumber) {
    const std::filesystem::path file = home_ / "TAVRIN" / "KXAuthor.ini";
    const struct {
        const char* line;
        int expected;
    } cases[] = {
        {"Require TLS=1 ", 1}, {"Require TLS=1\t", 1}, {"Require TLS=  1 \t ", 1}, {"Require TLS=1 \r", 1},
        {"Require TLS=-3 ", -3}, {"Require TLS=1 x", 7}, {"Require TLS= ", 7}, {"Require TLS=x", 7},
    };
    for (const auto& c : cases) {
        PutSettingsFile(file, std::string("[FTP Information]\n") + c.line + "\n");
        EXPECT_EQ(OpenUserProfile("KXAuthor")->GetInt("FTP Information", "Require TLS", 7), c.expected) << c.line;
    }
}

/// Lines ended by a carriage return alone (an editor's old Macintosh endings) are lines, as the
/// earlier versions read them: read as one line, "Require TLS=1" was missing though the file
/// read whole. A store keeps them and their endings byte for byte.
TEST_F(ProfileFile, LinesEndedByACarriageReturnAloneAreLinesKeptAsTheyAre) {
    const std::filesystem::path file = home_ / "TAVRIN" / "KXAuthor.ini";
    const std::string original = "[FTP Information]\rRequire TLS=1\r[Other]\r\nA=2\r";
    PutSettingsFile(file, original);
    auto profile = OpenUserProfile("KXAuthor");
    EXPECT_EQ(profile->GetInt("FTP Information", "Require TLS", 0), 1);
    EXPECT_EQ(profile->GetInt("Other", "A", 0), 2);
    EXPECT_TRUE(profile->ReadWhole());
    EXPECT_TRUE(profile->WriteInt("Other", "B", 3));
    EXPECT_EQ(FileText(file), original + "B=3\n");
    EXPECT_TRUE(profile->WriteInt("FTP Information", "Require TLS", 0));
    EXPECT_EQ(FileText(file), "[FTP Information]\rRequire TLS=0\r[Other]\r\nA=2\rB=3\n");
}

TEST(Profile, MissingValuesGiveTheDefaultAndCanBeWrittenBack) {
    for (bool inMemory : {true, false}) {
        SCOPED_TRACE(inMemory);
        const auto home = std::filesystem::temp_directory_path() / "kx_profile_default_test";
        std::filesystem::remove_all(home);
        setenv("XDG_CONFIG_HOME", home.c_str(), 1);
        std::unique_ptr<Profile> profile =
            inMemory ? std::unique_ptr<Profile>(std::make_unique<MemoryProfile>()) : OpenUserProfile("Test");
        EXPECT_EQ(profile->GetInt("Default Item", "Initial Count", 3), 3);
        EXPECT_FALSE(profile->HasValue("Default Item", "Initial Count"));
        EXPECT_EQ(profile->GetIntWritingDefault("Default Item", "Initial Count", 3), 3);
        EXPECT_TRUE(profile->HasValue("Default Item", "Initial Count"));
        profile->WriteInt("Default Item", "Initial Count", 7);
        EXPECT_EQ(profile->GetIntWritingDefault("Default Item", "Initial Count", 3), 7);
        EXPECT_EQ(profile->GetString("P2P", "User", "KXAUser"), "KXAUser");
        unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(home);
    }
}

}  // namespace
}  // namespace kx
