// What the end of a program tells of the settings it could not store.
#include <gtest/gtest.h>

#include <unistd.h>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "gui/event_pump.h"
#include "gui/gtk_calls.h"
#include "gui/gui_test_support.h"
#include "gui/settings_not_stored.h"
#include "path/file_lock.h"
#include "path/file_lock_test_support.h"
#include "profile/profile.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;

/// Values that waited for another program's lock and that the store after it could not put in
/// the file (the file became a link into a share that is not mounted meanwhile): no write and no
/// read met that, so the end names them.
TEST(SettingsNotStored, ValuesTheStoreAfterAnotherProgramsLockCouldNotStoreAreNamedAtTheEnd) {
    const fs::path home = fs::temp_directory_path() / ("kx_settings_end_" + std::to_string(::getpid()));
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string saved = oldConfig != nullptr ? oldConfig : "";
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    const fs::path file = UserProfilePath("KXAuthor");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "[DB]\nPath=/srv/db\n";
    std::string told;
    bool allStored = true;
    {
        auto profile = OpenUserProfile("KXAuthor");
        std::optional<FileLock> other = FileLock::Take(file);
        ASSERT_TRUE(other);
        EXPECT_TRUE(profile->WriteInt("Auto Preview", "Switch", 1));
        EXPECT_TRUE(profile->WaitingForLock());
        fs::remove(file);
        fs::create_symlink(home / "share-not-mounted" / "KXAuthor.ini", file);
        other.reset();
        for (const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
             profile->WaitingForLock() && std::chrono::steady_clock::now() < end;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        std::ostringstream errors;
        std::streambuf* const before = std::cerr.rdbuf(errors.rdbuf());
        allStored = StoreSettingsBeforeEnd(*profile, "KXAuthor", "KXAuthor", TellAtEnd::Stderr);
        std::cerr.rdbuf(before);
        told = errors.str();
    }
    if (oldConfig != nullptr) {
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    std::error_code ignored;
    fs::remove_all(home, ignored);
    EXPECT_FALSE(allStored);
    EXPECT_NE(told.find("Switch"), std::string::npos) << told;
    EXPECT_NE(told.find(reinterpret_cast<const char*>(u8"保存できませんでした")), std::string::npos) << told;
}

/// Settings of other files than the program's settings file (the batch-save settings of a
/// folder) are told by what they are and by those files; the program's file is named only for
/// settings it keeps.
TEST(SettingsNotStored, TheEndNamesTheFilesAndTheKindOfTheSettingsLeft) {
    const std::string program = UserProfilePath("KXAuthor");
    const std::string batch = reinterpret_cast<const char*>(u8"一括保存の設定");
    const std::string lockHeld = reinterpret_cast<const char*>(u8"ほかのプログラムが一括保存の設定を書き込んでいるため");
    struct Case {
        const char* what;
        ProfileUnstored left;
        std::vector<std::string> named, unnamed;
    };
    const Case cases[] = {
        {"batch settings alone",
         {.cause = ProfileUnstored::Cause::LockHeld, .told = false, .settings = {"A"}, .files = {"/srv/web/index.ini"}, .kind = batch},
         {"/srv/web/index.ini", lockHeld},
         {program}},
        {"batch settings that could not be written",
         {.cause = ProfileUnstored::Cause::Failed, .told = false, .settings = {"A"}, .files = {"/srv/web/index.ini"}, .kind = batch},
         {"/srv/web/index.ini", batch + reinterpret_cast<const char*>(u8"のファイルに書き込めないため")},
         {program}},
        {"the program's settings and batch settings",
         {.cause = ProfileUnstored::Cause::LockHeld, .told = false, .settings = {"[DB] Path", "A"},
          .files = {"", "/srv/web/index.ini"}, .kind = ""},
         {program, "/srv/web/index.ini"},
         {lockHeld}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = SettingsLeftUnstoredText("KXAuthor", c.left).utf8_string();
        for (const std::string& named : c.named) EXPECT_NE(text.find(named), std::string::npos) << named << "\n" << text;
        for (const std::string& unnamed : c.unnamed) EXPECT_EQ(text.find(unnamed), std::string::npos) << unnamed << "\n" << text;
    }
}

/// The text the toolkit's message box shows now (its labels, one a line).
std::string ShownText(wxDialog& box) {
    std::string text;
    for (const std::string& label : ToolkitLabelsIn(box.GetHandle())) text += label + "\n";
    return text;
}

/// Runs the next modal dialog for real and calls script once it shows.
class DialogScript : public wxModalDialogHook {
public:
    std::function<void(wxDialog&)> script;

protected:
    int Enter(wxDialog* dialog) override {
        if (!script) return wxID_OK;
        std::function<void(wxDialog&)> run = std::move(script);
        script = nullptr;
        dialog->CallAfter([run, dialog] { run(*dialog); });
        return wxID_NONE;
    }
    void Exit(wxDialog*) override {}
};

/// The end's message names the settings that wait for another program's lock; that program
/// ends its store while the message is open: the settings are stored, and the open message
/// says so instead of naming them as not stored.
TEST(SettingsNotStored, TheEndsMessageSaysWhatIsStillNotStoredWhenTheLockFreesWhileItIsOpen) {
    const fs::path home = fs::temp_directory_path() / ("kx_settings_end_open_" + std::to_string(::getpid()));
    ::setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    const fs::path file = UserProfilePath("KXAuthor");
    fs::create_directories(file.parent_path());
    std::ofstream(file) << "[DB]\nPath=/srv/db\n";
    std::optional<testing::OtherProgramHoldingLock> holder;
    std::string shownFirst;
    std::string shownAfter;
    bool allStored = false;
    testing::InRunningLoop([&] {
        auto profile = OpenUserProfile("KXAuthor");
        holder.emplace(file);
        if (!holder->Holds()) return;
        EXPECT_TRUE(profile->WriteInt("Auto Preview", "Switch", 1));
        DialogScript answers;
        answers.Register();
        answers.script = [&](wxDialog& box) {
            shownFirst = ShownText(box);
            holder->Release();
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            RunEventsUntil([&] {
                return ShownText(box) != shownFirst || std::chrono::steady_clock::now() >= until;
            });
            shownAfter = ShownText(box);
            // OK, as the toolkit's box answers its button.
            gtk_dialog_response(GTK_DIALOG(box.GetHandle()), GTK_RESPONSE_OK);
        };
        allStored = StoreSettingsBeforeEnd(*profile, "KXAuthor", "KXAuthor", TellAtEnd::Window);
        answers.Unregister();
    });
    holder.reset();
    std::ifstream in(file);
    const std::string stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ::unsetenv("XDG_CONFIG_HOME");
    std::error_code ignored;
    fs::remove_all(home, ignored);
    EXPECT_NE(shownFirst.find("[Auto Preview] Switch"), std::string::npos) << shownFirst;
    EXPECT_NE(shownFirst.find(reinterpret_cast<const char*>(u8"まだ保存されていません")), std::string::npos) << shownFirst;
    EXPECT_EQ(shownAfter.find("[Auto Preview] Switch"), std::string::npos) << shownAfter;
    EXPECT_NE(shownAfter.find(reinterpret_cast<const char*>(u8"すべて保存しました")), std::string::npos) << shownAfter;
    EXPECT_TRUE(allStored);
    EXPECT_EQ(stored, "[DB]\nPath=/srv/db\n[Auto\\ Preview]\nSwitch=1\n");
}

}  // namespace
}  // namespace kx
