// What tells one content of a file from another, whatever file holds it and whenever it was
// written.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace kx {

/// The SHA-256 of the bytes of the plain file at path (or that a symbolic link there names), as
/// hexadecimal text. Nothing when it is not there, is not a plain file or cannot be read whole.
[[nodiscard]] std::optional<std::string> FileContentDigest(const std::filesystem::path& path);

/// FileContentDigest of bytes handed in as they go by (a file written or read a block at a time).
class ContentDigester {
public:
    ContentDigester();
    void Update(const char* data, std::size_t size);
    /// The digest of every byte handed; nothing more may be handed after it. Empty (not known)
    /// when the digest could not be taken.
    [[nodiscard]] std::string Finish();

private:
    std::unique_ptr<void, void (*)(void*)> m_sum;
};

}  // namespace kx
