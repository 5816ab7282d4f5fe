#include "gui/input_method_test_support.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>

#include <glib.h>

namespace kx::testing {
namespace {

namespace fs = std::filesystem;

/// The engine both methods convert with: anthy, as the distribution packages it for each. (The
/// mozc engines' server refuses to run as root, which the tests may run as.)
constexpr const char* kIbusEngine = "anthy";

/// The environment of this process with the changes given.
std::vector<std::string> EnvironmentWith(const std::vector<std::pair<std::string, std::string>>& changes) {
    gchar** environment = g_get_environ();
    for (const auto& [name, value] : changes) environment = g_environ_setenv(environment, name.c_str(), value.c_str(), TRUE);
    std::vector<std::string> list;
    for (gchar** entry = environment; *entry != nullptr; ++entry) list.emplace_back(*entry);
    g_strfreev(environment);
    return list;
}

std::vector<gchar*> Pointers(std::vector<std::string>& texts) {
    std::vector<gchar*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

/// Runs the command with environment to its end: its output, or nothing when it failed.
std::optional<std::string> Output(std::vector<std::string> command, std::vector<std::string> environment) {
    std::vector<gchar*> argv = Pointers(command);
    std::vector<gchar*> envp = Pointers(environment);
    gchar* out = nullptr;
    gint status = 0;
    GError* error = nullptr;
    const bool ran = g_spawn_sync(nullptr, argv.data(), envp.data(),
                                  static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH_FROM_ENVP | G_SPAWN_STDERR_TO_DEV_NULL),
                                  nullptr, nullptr, &out, nullptr, &status, &error);
    std::optional<std::string> result;
    if (ran && g_spawn_check_wait_status(status, nullptr)) result = out != nullptr ? out : "";
    g_free(out);
    if (error != nullptr) g_error_free(error);
    return result;
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ScopedInputMethod::ScopedInputMethod(InputMethod method) {
    std::string pattern = (fs::temp_directory_path() / "kx_input_method_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        failure_ = "no folder for the input method";
        return;
    }
    folder_ = pattern;
    if (method == InputMethod::Uim) {
        SetUpUim();
        return;
    }
    StartIbus();
    if (method == InputMethod::IbusInTheBox) Set("IBUS_DISABLE_SNOOPER", "1");
}

void ScopedInputMethod::SetUpUim() {
    // uim reads the file named here in place of the account's ~/.uim: anthy, and each new box's
    // input in hiragana (its mode widget's first action).
    const fs::path configuration = folder_ / "uim.scm";
    std::ofstream(configuration) << "(define default-im-name 'anthy-utf8)\n"
                                    "(define default-widget_anthy_utf8_input_mode 'action_anthy_utf8_hiragana)\n";
    if (!fs::exists("/usr/share/uim/anthy-utf8.scm")) failure_ = "uim's anthy is not installed";
    Set("LIBUIM_USER_SCM_FILE", configuration.string());
    // The socket of uim's helper server (which the method starts for the program) goes into the
    // session's private runtime folder, this one's, not into the account's home, where the
    // programs of other tests meet it.
    Set("XDG_RUNTIME_DIR", folder_.string());
    Set("GTK_IM_MODULE", "uim");
}

void ScopedInputMethod::StartIbus() {
    const fs::path settings = folder_ / "config" / "glib-2.0" / "settings";
    std::error_code ec;
    fs::create_directories(settings, ec);
    // The engine's settings in a key file of the daemon's own: anthy's input in hiragana.
    std::ofstream(settings / "keyfile") << "[org/freedesktop/ibus/engine/anthy/common]\ninput-mode=0\n";
    const std::string address = "unix:path=" + (folder_ / "bus").string();
    // The engine is a script of the distribution's Python, which it finds first on the path.
    std::vector<std::string> environment =
        EnvironmentWith({{"HOME", folder_.string()}, {"XDG_CONFIG_HOME", (folder_ / "config").string()},
                         {"XDG_CACHE_HOME", (folder_ / "cache").string()}, {"GSETTINGS_BACKEND", "keyfile"},
                         {"PATH", "/usr/bin:/bin"}, {"IBUS_ADDRESS", address}});
    const int log = ::open((folder_ / "daemon.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    std::vector<std::string> command = {"ibus-daemon", "--panel=disable", "--emoji-extension=disable",
                                        "--address=" + address};
    std::vector<gchar*> argv = Pointers(command);
    std::vector<gchar*> envp = Pointers(environment);
    GPid pid = 0;
    GError* error = nullptr;
    const bool started = g_spawn_async_with_fds(
        nullptr, argv.data(), envp.data(),
        static_cast<GSpawnFlags>(G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_SEARCH_PATH_FROM_ENVP), nullptr, nullptr, &pid,
        -1, log, log, &error);
    if (log >= 0) ::close(log);
    if (!started) {
        failure_ = std::string("ibus-daemon did not start: ") + (error != nullptr ? error->message : "");
        if (error != nullptr) g_error_free(error);
        return;
    }
    daemon_ = pid;
    // The daemon takes its clients once it has made its bus, and sets the engine once the
    // engine's process has come up and registered: the engine named back is the condition. The
    // bound only ends a failure.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    bool set = false;
    while (!set && std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (::waitpid(daemon_, &status, WNOHANG) == daemon_) {
            daemon_ = -1;
            break;
        }
        // (The command that sets the engine fails as it ends, even once it has set it.)
        static_cast<void>(Output({"ibus", "engine", kIbusEngine}, environment));
        const std::optional<std::string> engine = Output({"ibus", "engine"}, environment);
        set = engine && engine->rfind(kIbusEngine, 0) == 0;
        if (!set) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!set) {
        failure_ = "ibus did not set its engine " + std::string(kIbusEngine) + ":\n" + Contents(folder_ / "daemon.log");
        return;
    }
    Set("IBUS_ADDRESS", address);
    Set("GTK_IM_MODULE", "ibus");
}

void ScopedInputMethod::Set(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name, value.c_str(), 1);
}

ScopedInputMethod::~ScopedInputMethod() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
        if (it->second) {
            ::setenv(it->first.c_str(), it->second->c_str(), 1);
        } else {
            ::unsetenv(it->first.c_str());
        }
    }
    if (daemon_ > 0) {
        // The daemon ends the engines it started as it ends.
        ::kill(daemon_, SIGTERM);
        int status = 0;
        // Given ten seconds to end, then ended.
        const int ended = static_cast<int>(::syscall(SYS_pidfd_open, daemon_, 0));  // glibc 2.36 declares it without C linkage
        pollfd end{ended, POLLIN, 0};
        if (ended < 0 || ::poll(&end, 1, 10000) != 1) ::kill(daemon_, SIGKILL);
        if (ended >= 0) ::close(ended);
        ::waitpid(daemon_, &status, 0);
    }
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

}  // namespace kx::testing
