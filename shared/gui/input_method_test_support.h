// The desktop's own input methods, from the distribution's packages, for the GUI tests: a test
// names the method the program it starts types through.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kx::testing {

/// A Japanese input method of the desktop, converting romaji in hiragana (anthy's dictionary):
enum class InputMethod {
    /// ibus at its defaults: it reads each key before any window of the program (its key
    /// snooper), handing back later the keys it does not take.
    Ibus,
    /// ibus with its key snooper off, as some desktops run it: it reads the keys in the text
    /// box's own key handling, after the window's.
    IbusInTheBox,
    /// uim, which reads the keys in the text box's own key handling.
    Uim,
};

/// For its life, the program this process starts next types through method, on the display the
/// test runs on: ibus's daemon runs with a bus, settings and home of its own (in a folder of its
/// own below the temporary folder) and its engine set, uim reads a configuration of its own.
/// The object is made once the method is ready to convert (the daemon answers with its engine
/// set), or has failed (Failure says why): it waits on that, never without end. Its end ends
/// what it started and puts the environment back.
class ScopedInputMethod {
public:
    explicit ScopedInputMethod(InputMethod method);
    ~ScopedInputMethod();
    ScopedInputMethod(const ScopedInputMethod&) = delete;
    ScopedInputMethod& operator=(const ScopedInputMethod&) = delete;

    [[nodiscard]] bool Ready() const { return failure_.empty(); }
    [[nodiscard]] const std::string& Failure() const { return failure_; }

private:
    void StartIbus();
    void SetUpUim();
    /// Sets name in this process's environment until the object ends.
    void Set(const char* name, const std::string& value);

    std::filesystem::path folder_;
    pid_t daemon_ = -1;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
    std::string failure_;
};

}  // namespace kx::testing
