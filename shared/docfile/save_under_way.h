// The material file that a save writes now, as the program's end sees it from another thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace kx {

/// A save of a material file whose bytes are all written: the file it replaces (CP932 path text)
/// and the temporary file that holds them until the rename.
struct SaveBytes {
    std::string targetText;
    std::filesystem::path temporary;
};

/// Marks a save of a material file while it lives (on the thread that saves). Once every byte
/// is in the temporary file, AllWritten names it; until the save ends (renamed or failed),
/// Written() gives it to any thread, so that an end which cannot wait for the save (a flush to
/// a slow disk) keeps its bytes as a recovery copy. Nothing here fails.
class SaveUnderWay {
public:
    explicit SaveUnderWay(std::string targetText);
    ~SaveUnderWay();
    SaveUnderWay(const SaveUnderWay&) = delete;
    SaveUnderWay& operator=(const SaveUnderWay&) = delete;

    void AllWritten(const std::filesystem::path& temporary);

    /// The save whose bytes are all written and which has not ended; nothing when none.
    [[nodiscard]] static std::optional<SaveBytes> Written();

private:
    std::string m_targetText;
};

}  // namespace kx
