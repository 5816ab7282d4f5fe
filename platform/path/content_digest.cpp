#include "path/content_digest.h"

#include <glib.h>
#include <sys/stat.h>

#include <array>
#include <fstream>
#include <memory>

namespace kx {

std::optional<std::string> FileContentDigest(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    const std::unique_ptr<GChecksum, decltype(&g_checksum_free)> sum(g_checksum_new(G_CHECKSUM_SHA256), &g_checksum_free);
    std::array<char, 65536> buffer{};
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        g_checksum_update(sum.get(), reinterpret_cast<const guchar*>(buffer.data()), static_cast<gssize>(in.gcount()));
    }
    if (in.bad()) return std::nullopt;
    return std::string(g_checksum_get_string(sum.get()));
}

ContentDigester::ContentDigester()
    : m_sum(g_checksum_new(G_CHECKSUM_SHA256), [](void* sum) { g_checksum_free(static_cast<GChecksum*>(sum)); }) {}

void ContentDigester::Update(const char* data, std::size_t size) {
    g_checksum_update(static_cast<GChecksum*>(m_sum.get()), reinterpret_cast<const guchar*>(data),
                      static_cast<gssize>(size));
}

std::string ContentDigester::Finish() { return g_checksum_get_string(static_cast<GChecksum*>(m_sum.get())); }

}  // namespace kx
