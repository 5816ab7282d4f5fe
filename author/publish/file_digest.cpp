/*
 * Hashes a local file with OpenSSL's EVP interface and returns the digest as hex text. Both public
 * functions resolve the algorithm through one table, so a name whose hex length is 0 also gets no
 * digest.
 */
#include "publish/file_digest.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>

#include "path/path_codec.h"
#include "text/cp932_compare.h"

namespace kx {
namespace {

const EVP_MD* DigestNamed(std::string_view algorithm) {
    const std::pair<std::string_view, const EVP_MD* (*)()> known[] = {
        {"SHA-256", &EVP_sha256}, {"SHA-512", &EVP_sha512}, {"SHA-1", &EVP_sha1}, {"MD5", &EVP_md5}};
    for (const auto& [name, digest] : known) {
        if (EqualIgnoringCaseCp932(name, algorithm)) return digest();
    }
    return nullptr;
}

}  // namespace

std::size_t DigestHexLength(std::string_view algorithm) {
    const EVP_MD* kind = DigestNamed(algorithm);
    // Two hex digits per byte: SHA-256 has 32 bytes, which gives 64.
    return kind == nullptr ? 0 : 2 * static_cast<std::size_t>(EVP_MD_size(kind));
}

std::optional<std::string> LocalFileDigest(std::string_view path, std::string_view algorithm) {
    const EVP_MD* kind = DigestNamed(algorithm);
    if (kind == nullptr) return std::nullopt;
    std::ifstream in(NativePath(path), std::ios::binary);
    if (!in) return std::nullopt;
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), kind, nullptr) != 1) return std::nullopt;
    std::array<char, 65536> block{};
    while (in) {
        in.read(block.data(), block.size());
        // The last, short read sets the fail bit but still delivers bytes: a file of 70000 bytes
        // comes as 65536, then 4464.
        const std::streamsize got = in.gcount();
        if (got > 0 && EVP_DigestUpdate(context.get(), block.data(), static_cast<std::size_t>(got)) != 1) {
            return std::nullopt;
        }
    }
    // A read error ends the loop too; without this check the digest of a part would pass for the
    // whole file's.
    if (!in.eof()) return std::nullopt;
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context.get(), digest.data(), &length) != 1) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        // High four bits first, so 0x0A becomes "0a".
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 0x0F];
    }
    return hex;
}

}  // namespace kx
