#include "document/ended_program_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace kx {
namespace {

/// The moment process pid started, in clock ticks since boot (field 22 of <processes>/<pid>/stat);
/// none when no such process runs or its entry cannot be read.
std::optional<unsigned long long> StartOf(long pid, const std::filesystem::path& processes = "/proc") {
    std::ifstream in(processes / std::to_string(pid) / "stat");
    std::string stat;
    if (!std::getline(in, stat)) return std::nullopt;
    // The command name, in parentheses, may hold spaces and parentheses: the fields after it
    // follow its last ')'.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return std::nullopt;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // After the name: state (3) ... starttime (22).
    for (int number = 3; number < 22; ++number) fields >> field;
    unsigned long long start = 0;
    if (!(fields >> start)) return std::nullopt;
    return start;
}

/// Reads a decimal number at the front of text and the '-' after it; false when there is none.
template <class Number>
bool TakeNumber(std::string_view& text, Number& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end == text.data() || end == text.data() + text.size() || *end != '-') return false;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()) + 1);
    return true;
}

}  // namespace

std::string OwnedFolderPattern(std::string_view prefix) {
    const long pid = ::getpid();
    return std::string(prefix) + std::to_string(pid) + "-" + std::to_string(StartOf(pid).value_or(0)) + "-XXXXXX";
}

void RemoveFoldersOfEndedPrograms(const std::filesystem::path& base, std::string_view prefix,
                                  const std::filesystem::path& processes) {
    std::error_code ec;
    std::filesystem::directory_iterator it(base, ec);
    if (ec) return;
    const uid_t user = ::geteuid();
    for (const std::filesystem::directory_iterator end; it != end; it.increment(ec)) {
        if (ec) return;
        const std::filesystem::path folder = it->path();
        const std::string name = folder.filename().string();
        std::string_view rest = name;
        if (!rest.starts_with(prefix)) continue;
        rest.remove_prefix(prefix.size());
        long pid = 0;
        unsigned long long started = 0;
        if (!TakeNumber(rest, pid) || !TakeNumber(rest, started) || rest.size() != 6 || pid <= 0) continue;
        struct stat info {};
        if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != user) continue;
        // Gone when no process has the id; one that has it is told from a later one by its start,
        // and when a start cannot be read (here, or by the owner when it named the folder) the
        // folder may be a running program's: it stays.
        const bool noSuchProcess = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        if (!noSuchProcess) {
            const std::optional<unsigned long long> running = StartOf(pid, processes);
            if (!running || started == 0 || *running == started) continue;
        }
        std::error_code removeError;
        std::filesystem::remove_all(folder, removeError);  // links inside are removed, not followed
    }
}

}  // namespace kx
