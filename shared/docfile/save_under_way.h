// The material file that a save writes now, as the program's end sees it from another thread.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace kx {

/// A save of a material file whose bytes are all made: the file it replaces (CP932 path text),
/// the FileContentDigest of the bytes that file held when the save began (empty when not known),
/// the bytes, and the temporary file that holds them all until the rename (empty while they are
/// still being written to it).
struct SaveBytes {
    std::string targetText;
    std::string replacedDigest;
    std::shared_ptr<const std::string> bytes;
    std::filesystem::path temporary;
};

/// Marks a save of a material file while it lives (on the thread that saves). Once the material's
/// bytes are made, Made hands them over, and once every one is in the temporary file, AllWritten
/// names it; until the save ends (renamed or failed), Written() gives them to any thread, so that
/// an end which cannot wait for the save (a folder or a disk that takes long) keeps its bytes as a
/// recovery copy. Nothing here fails.
class SaveUnderWay {
public:
    SaveUnderWay(std::string targetText, std::string replacedDigest);
    ~SaveUnderWay();
    SaveUnderWay(const SaveUnderWay&) = delete;
    SaveUnderWay& operator=(const SaveUnderWay&) = delete;

    void Made(std::shared_ptr<const std::string> bytes);
    void AllWritten(const std::filesystem::path& temporary);

    /// The save whose bytes are made and which has not ended; nothing when none.
    [[nodiscard]] static std::optional<SaveBytes> Written();

private:
    std::string m_targetText;
    std::string m_replacedDigest;
};

}  // namespace kx
