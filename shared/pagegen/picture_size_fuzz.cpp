// Fuzz target: any bytes read as a picture file are measured, judged and read within the
// file: no read past what it holds, sides that fit where a picture is taken, pixels that match.
#include "pagegen/jpeg_picture.h"
#include "pagegen/media_size_probe.h"

#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = [] {
        const char* folder = std::getenv("TMPDIR");
        return std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/kx_picture_size_fuzz_" +
               std::to_string(::getpid());
    }();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return 0;
    const bool written = std::fwrite(data, 1, size, file) == size;
    if (std::fclose(file) != 0 || !written) {
        std::remove(path.c_str());
        return 0;
    }
    (void)kx::CMediaSizeProbe::GetMediaSize(path);
    (void)kx::CMediaSizeProbe::JudgePicture(path);
    kx::RgbPicture picture;
    if (kx::ReadJpegPicture(path, picture)) {
        if (picture.Width < 1 || picture.Height < 1 || picture.Width > kx::PICTURE_SIDE_MAX ||
            picture.Height > kx::PICTURE_SIDE_MAX ||
            picture.Pixels.size() != static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height) * 3) {
            std::abort();
        }
    }
    std::remove(path.c_str());
    return 0;
}
