// Fuzz target: the structure file reader and the ZIP unpacking over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "package_zip.h"
#include "path/path_codec.h"
#include "structure/structure_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // The same closing empty line that ReadStructureLines appends; a '\r' stays in its line here,
    // as nothing strips it.
    lines.emplace_back();
    kx::ImportedPage page;
    static_cast<void>(kx::ParseStructureLines(lines, "/f/", page));

    // Made once per process; the process id keeps fuzzers running side by side out of each other's
    // files.
    static const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("kxsb_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path zip = folder / "in.zip";
    // The temporary stream closes at the end of this statement, so the ZIP is complete on disk
    // before it is unpacked.
    std::ofstream(zip, std::ios::binary) << bytes;
    static_cast<void>(kx::UnzipPackage(kx::PathText(zip), kx::PathText(folder / "out") + "/"));
    std::filesystem::remove_all(folder / "out");
    return 0;
}
