// Fuzz target: reading any bytes as archive values either succeeds or throws ArchiveError.
#include "archive/archive.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kx::Archive ar = kx::Archive::FromMemory(std::string(reinterpret_cast<const char*>(data), size));
    try {
        for (;;) {
            switch (ar.ReadByte() % 4) {
            case 0: (void)ar.ReadString(); break;
            case 1: (void)ar.ReadInt32(); break;
            case 2: (void)ar.ReadDouble(); break;
            default: (void)ar.ReadWord(); break;
            }
        }
    } catch (const kx::ArchiveError&) {
    }
    return 0;
}
