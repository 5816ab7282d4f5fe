// The desktop asked to hold a log-out while the material is changed, against a desktop of the
// test's own on a private session bus (run by run_with_keyring.sh): the portal's Inhibit where a
// portal is there, else GNOME's session manager; the hold is released when the material is
// saved; a desktop that never answers freezes nothing, one that could not hold it is asked again
// at the next change, and a hold granted after the program stopped waiting is given back.
#include <gtest/gtest.h>

#include <gio/gio.h>
#include <wx/event.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "constants/framework_command_ids.h"
#include "shell/command_ids.h"
#include "shell/fake_desktop_inhibit.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::FakeDesktopInhibit;
using testing::ObservedApp;
using testing::ProgramRun;

/// A limit that only bounds a failure.
constexpr std::chrono::seconds kAnswerLimit{30};
/// Past this the program stood still: no wait for the desktop may hold the loop so long (a
/// loaded machine leaves it well below, a call waited for to its bound well above).
constexpr std::chrono::seconds kLongestStretch{4};

/// The longest time the program's event loop went without running, as its own ticks see it,
/// while the object lives.
class LoopStretch {
public:
    LoopStretch() : last_(Clock::now()) {
        source_ = g_timeout_add(10, [](gpointer data) -> gboolean {
            static_cast<LoopStretch*>(data)->Tick();
            return G_SOURCE_CONTINUE;
        }, this);
    }
    ~LoopStretch() { g_source_remove(source_); }
    LoopStretch(const LoopStretch&) = delete;
    LoopStretch& operator=(const LoopStretch&) = delete;
    /// The longest stretch up to now.
    [[nodiscard]] std::chrono::milliseconds Longest() {
        Tick();
        return std::chrono::duration_cast<std::chrono::milliseconds>(longest_);
    }

private:
    using Clock = std::chrono::steady_clock;
    void Tick() {
        const Clock::time_point now = Clock::now();
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }
    guint source_ = 0;
    Clock::time_point last_;
    Clock::duration longest_{};
};

/// What the desktop saw while the program opened a.kxa, changed it by 挿入 > 改行 and saved it by
/// 上書き保存, changes times.
struct Seen {
    /// The calls when the first change was held, and at the end.
    std::vector<std::string> changed, calls;
    bool savedAtOnce = false;
    /// The longest stretch the program's loop stood still from the first change on.
    std::chrono::milliseconds longest{};
};

/// Runs the program as Seen says, until the desktop has seen callsAtEnd calls; after the first
/// change it waits until the desktop has seen callsBeforeSave calls before saving.
Seen ChangeAndSave(const std::function<std::vector<std::string>()>& calls, std::size_t callsAtEnd, int changes = 1,
                   std::size_t callsBeforeSave = 1) {
    Seen seen;
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "a.kxa";
    testing::WriteDocumentWithItems(document, 3);
    testing::MessageRecorder recorder;
    run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        EXPECT_TRUE(calls().empty()) << "held with nothing changed";
        LoopStretch stretch;
        for (int change = 0; change < changes; ++change) {
            // The author works in the form, and chooses 挿入 > 改行 from the menu.
            testing::RunCommand(frame, ID_EDIT_PROPERTY_FORM);
            testing::RunCommand(frame, ID_INSERT_LINE);
            ASSERT_TRUE(app.GetDocument()->IsModified());
            const std::size_t before = change == 0 ? callsBeforeSave : calls().size() + 1;
            testing::WaitUntil([&] { return calls().size() >= before; }, kAnswerLimit);
            if (change == 0) seen.changed = calls();
            testing::RunCommand(frame, ID_FILE_SAVE);
            seen.savedAtOnce = !app.GetDocument()->IsModified();
            // The program sees the save in the idle time after it, as before the author's next
            // change.
            auto idled = std::make_shared<bool>(false);
            app.Bind(wxEVT_IDLE, [idled](wxIdleEvent& event) {
                event.Skip();
                *idled = true;
            });
            testing::WaitUntil([&] { return *idled; }, kAnswerLimit);
        }
        testing::WaitUntil([&] { return calls().size() >= callsAtEnd; }, kAnswerLimit);
        seen.longest = stretch.Longest();
    });
    EXPECT_TRUE(recorder.messages.empty()) << recorder.messages.front();
    seen.calls = calls();
    return seen;
}

Seen ChangeAndSave(FakeDesktopInhibit& desktop, std::size_t callsAtEnd, int changes = 1,
                   std::size_t callsBeforeSave = 1) {
    return ChangeAndSave([&desktop] { return desktop.Calls(); }, callsAtEnd, changes, callsBeforeSave);
}

TEST(LogoutHold, ThePortalHoldsTheLogOutWhileTheMaterialIsChanged) {
    FakeDesktopInhibit desktop(FakeDesktopInhibit::Desktop::Portal);
    ASSERT_TRUE(desktop.Owned()) << desktop.Error();
    const Seen seen = ChangeAndSave(desktop, 2);
    EXPECT_EQ(seen.changed.size(), 1U) << "not held while the material was changed";
    ASSERT_EQ(seen.calls.size(), 2U);
    EXPECT_EQ(seen.calls[0].rfind("Inhibit 1 ", 0), 0U) << seen.calls[0];
    EXPECT_NE(seen.calls[0].find("a.kxa"), std::string::npos) << seen.calls[0];
    EXPECT_EQ(seen.calls[1], "Close /org/freedesktop/portal/desktop/request/kx/1");
    EXPECT_TRUE(seen.savedAtOnce);
}

TEST(LogoutHold, WithoutAPortalGnomesSessionManagerHoldsIt) {
    FakeDesktopInhibit desktop(FakeDesktopInhibit::Desktop::SessionManager);
    ASSERT_TRUE(desktop.Owned()) << desktop.Error();
    const Seen seen = ChangeAndSave(desktop, 2);
    EXPECT_EQ(seen.changed.size(), 1U) << "not held while the material was changed";
    ASSERT_EQ(seen.calls.size(), 2U);
    EXPECT_EQ(seen.calls[0].rfind("Inhibit 1 ", 0), 0U) << seen.calls[0];
    EXPECT_NE(seen.calls[0].find("a.kxa"), std::string::npos) << seen.calls[0];
    EXPECT_NE(seen.calls[0].find("(KXAuthor)"), std::string::npos) << seen.calls[0];
    EXPECT_EQ(seen.calls[1], "Uninhibit 1");
    EXPECT_TRUE(seen.savedAtOnce);
}

TEST(LogoutHold, ADesktopThatNeverAnswersFreezesNothing) {
    FakeDesktopInhibit desktop(FakeDesktopInhibit::Desktop::Portal, true);
    ASSERT_TRUE(desktop.Owned()) << desktop.Error();
    const Seen seen = ChangeAndSave(desktop, 1);
    // The save ran while the desktop kept the call, and the loop never stood still waiting.
    EXPECT_LT(seen.longest, kLongestStretch) << "the program stood still " << seen.longest.count() << " ms";
    EXPECT_TRUE(seen.savedAtOnce);
    ASSERT_EQ(seen.calls.size(), 1U);
    EXPECT_EQ(seen.calls[0].rfind("Inhibit 1 ", 0), 0U) << seen.calls[0];
}

TEST(LogoutHold, ADesktopThatNeverAnswersIsNotAskedAgainWhileItsCallIsUnderWay) {
    // Neither way answers: each is asked once, whatever holds the changes want after.
    FakeDesktopInhibit portal(FakeDesktopInhibit::Desktop::Portal, true);
    FakeDesktopInhibit manager(FakeDesktopInhibit::Desktop::SessionManager, true);
    ASSERT_TRUE(portal.Owned() && manager.Owned()) << portal.Error() << manager.Error();
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "a.kxa";
    testing::WriteDocumentWithItems(document, 3);
    bool portalAskedAgain = false;
    std::size_t managerCalls = 0;
    run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        testing::WaitForPreview(frame);
        testing::RunCommand(frame, ID_INSERT_LINE);
        ASSERT_TRUE(testing::WaitUntil([&] { return !portal.Calls().empty(); }, kAnswerLimit));
        // The portal's bound passed: the session manager is asked meanwhile.
        ASSERT_TRUE(testing::WaitUntil([&] { return !manager.Calls().empty(); }, kAnswerLimit));
        testing::RunCommand(frame, ID_FILE_SAVE);
        ASSERT_FALSE(app.GetDocument()->IsModified());
        // The program sees the save in the idle time after it.
        auto idled = std::make_shared<bool>(false);
        app.Bind(wxEVT_IDLE, [idled](wxIdleEvent& event) {
            event.Skip();
            *idled = true;
        });
        ASSERT_TRUE(testing::WaitUntil([&] { return *idled; }, kAnswerLimit));
        // Changed again, while both calls are under way: the hold is wanted from the portal again.
        testing::RunCommand(frame, ID_INSERT_LINE);
        // Past the bound of the session manager's answer, when a program that asks again would
        // have asked the portal once more.
        portalAskedAgain = testing::WaitUntil([&] { return portal.Calls().size() > 1; }, std::chrono::seconds(15));
        managerCalls = manager.Calls().size();
    });
    EXPECT_FALSE(portalAskedAgain) << portal.Calls().size() << " calls to the portal under way at once";
    EXPECT_EQ(managerCalls, 1U);
}

TEST(LogoutHold, ADesktopThatCouldNotHoldItIsAskedAgainAtTheNextChange) {
    FakeDesktopInhibit desktop(FakeDesktopInhibit::Desktop::Portal, {.failFirst = 1});
    ASSERT_TRUE(desktop.Owned()) << desktop.Error();
    const Seen seen = ChangeAndSave(desktop, 3, 2);
    ASSERT_EQ(seen.calls.size(), 3U) << "the second change was not held";
    EXPECT_EQ(seen.calls[0].rfind("Inhibit 1 ", 0), 0U) << seen.calls[0];
    EXPECT_EQ(seen.calls[1].rfind("Inhibit 1 ", 0), 0U) << seen.calls[1];
    EXPECT_EQ(seen.calls[2], "Close /org/freedesktop/portal/desktop/request/kx/2");
}

TEST(LogoutHold, AHoldThatTheDesktopGrantsLateIsGivenBackOnceTheMaterialIsSaved) {
    // Past the program's bound for the answer: the program has moved on when it comes.
    FakeDesktopInhibit desktop(FakeDesktopInhibit::Desktop::Portal, {.answerAfter = std::chrono::seconds(12)});
    ASSERT_TRUE(desktop.Owned()) << desktop.Error();
    // Saved before the answer: the hold the answer grants is given back as soon as it comes.
    const Seen seen = ChangeAndSave(desktop, 3);
    ASSERT_EQ(seen.calls.size(), 3U) << "the late hold was never given back";
    EXPECT_EQ(seen.calls[0].rfind("Inhibit 1 ", 0), 0U) << seen.calls[0];
    EXPECT_EQ(seen.calls[1], "Answered 1");
    EXPECT_EQ(seen.calls[2], "Close /org/freedesktop/portal/desktop/request/kx/1");
}

/// The lines of file (none while it is not there).
std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

/// The portal as the bus starts it on demand: serves until $KX_PORTAL_STOP is there, or its
/// folder is gone (or a minute has passed), writing its calls to $KX_PORTAL_CALLS as they come.
TEST(LogoutHoldCase, DISABLED_ServesAsThePortal) {
    FakeDesktopInhibit desktop(FakeDesktopInhibit::Desktop::Portal);
    ASSERT_TRUE(desktop.Owned()) << desktop.Error();
    const fs::path calls = std::getenv("KX_PORTAL_CALLS");
    const fs::path stop = std::getenv("KX_PORTAL_STOP");
    std::size_t written = 0;
    for (const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
         !fs::exists(stop) && fs::exists(stop.parent_path()) && std::chrono::steady_clock::now() < end;) {
        if (const std::vector<std::string> now = desktop.Calls(); now.size() != written) {
            std::ofstream out(calls.string() + ".new");
            for (const std::string& call : now) out << call << '\n';
            out.close();
            std::error_code ec;
            fs::rename(calls.string() + ".new", calls, ec);
            written = now.size();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

TEST(LogoutHold, APortalInstalledButNotRunningIsStartedByTheBus) {
    const char* services = std::getenv("KX_TEST_BUS_SERVICES");
    ASSERT_NE(services, nullptr) << "not run on the test's own bus";
    const testing::RunFolder folder("portal");
    const fs::path calls = folder.Path() / "calls";
    const fs::path stop = folder.Path() / "stop";
    // Installed as a desktop installs it: a service file the bus starts it by.
    const fs::path self = fs::read_symlink("/proc/self/exe");
    {
        std::ofstream service(fs::path(services) / "org.freedesktop.portal.Desktop.service");
        service << "[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=/usr/bin/env KX_PORTAL_CALLS="
                << calls.string() << " KX_PORTAL_STOP=" << stop.string() << ' ' << self.string()
                << " --gtest_also_run_disabled_tests --gtest_filter=LogoutHoldCase.DISABLED_ServesAsThePortal\n";
    }
    // The bus reads its service files again now, not at some later change it notices.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(bus, nullptr);
    g_autoptr(GVariant) reloaded = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                               "org.freedesktop.DBus", "ReloadConfig", nullptr, nullptr,
                                                               G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    g_object_unref(bus);
    const Seen seen = ChangeAndSave([&] { return Lines(calls); }, 2);
    std::ofstream(stop) << "stop";
    ASSERT_EQ(seen.calls.size(), 2U) << "the portal was not started";
    EXPECT_EQ(seen.calls[0].rfind("Inhibit 1 ", 0), 0U) << seen.calls[0];
    EXPECT_EQ(seen.calls[1], "Close /org/freedesktop/portal/desktop/request/kx/1");
}

}  // namespace
}  // namespace kx
int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
