// A ZIP entry compressed ahead of libzip: the file's bytes deflated with one reused compressor,
// handed to libzip as data that is already compressed (libzip copies it as it is).
#pragma once

#include <zip.h>

#include <filesystem>
#include <memory>
#include <string>

namespace kx {

/// Deflates whole files at the usual level of archivers (6), reusing one compressor.
class FileDeflater {
public:
    FileDeflater();
    ~FileDeflater();
    FileDeflater(const FileDeflater&) = delete;
    FileDeflater& operator=(const FileDeflater&) = delete;

    /// A libzip source of the file at path, deflated (or stored when deflating does not make it
    /// smaller, in which case *stored is set); null when the file cannot be read.
    zip_source_t* Source(zip_t* archive, const std::filesystem::path& path, bool* stored);

private:
    struct Stream;
    std::unique_ptr<Stream> m_stream;
};

}  // namespace kx
