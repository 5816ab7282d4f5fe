#include "path/content_digest.h"

#include <openssl/evp.h>
#include <sys/stat.h>

#include <array>
#include <fstream>
#include <memory>

namespace kx {
namespace {

/// A SHA-256 under way: the system's cryptography library, which uses the processor's own
/// instructions for it where there are any (several times the speed of a portable one).
EVP_MD_CTX* NewSum() {
    EVP_MD_CTX* sum = EVP_MD_CTX_new();
    if (sum != nullptr && EVP_DigestInit_ex(sum, EVP_sha256(), nullptr) != 1) {
        EVP_MD_CTX_free(sum);
        return nullptr;
    }
    return sum;
}

/// The digest of what sum was handed, as lower-case hexadecimal text; empty when it failed.
std::string FinishSum(EVP_MD_CTX* sum) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (sum == nullptr || EVP_DigestFinal_ex(sum, digest.data(), &length) != 1) return {};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(2 * length);
    for (unsigned int i = 0; i < length; ++i) {
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 0x0F];
    }
    return text;
}

void FreeSum(void* sum) { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(sum)); }

}  // namespace

std::optional<std::string> FileContentDigest(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    ContentDigester digest;
    std::array<char, 65536> buffer{};
    while (in.read(buffer.data(), buffer.size()) || in.gcount() > 0) {
        digest.Update(buffer.data(), static_cast<std::size_t>(in.gcount()));
    }
    if (in.bad()) return std::nullopt;
    std::string text = digest.Finish();
    if (text.empty()) return std::nullopt;
    return text;
}

ContentDigester::ContentDigester() : m_sum(NewSum(), &FreeSum) {}

void ContentDigester::Update(const char* data, std::size_t size) {
    auto* sum = static_cast<EVP_MD_CTX*>(m_sum.get());
    if (sum != nullptr && size != 0 && EVP_DigestUpdate(sum, data, size) != 1) m_sum.reset();
}

std::string ContentDigester::Finish() { return FinishSum(static_cast<EVP_MD_CTX*>(m_sum.get())); }

}  // namespace kx
