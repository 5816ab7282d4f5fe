#include "path/content_digest.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>

namespace kx {
namespace {

namespace fs = std::filesystem;

// The digests that recovery copies and the "saved since" question keep and compare: the SHA-256
// of the bytes in lower-case hexadecimal, whether the bytes are handed in one piece, in pieces of
// any size (a file read or written a block at a time) or read from the file.
TEST(ContentDigest, IsTheSha256OfTheBytesHowEverTheyCome) {
    const struct {
        std::string bytes;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    const fs::path file = fs::temp_directory_path() / ("kx_content_digest_" + std::to_string(::getpid()));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        ContentDigester whole;
        whole.Update(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(whole.Finish(), c.digest);
        ContentDigester pieces;
        for (std::size_t at = 0, piece = 1; at < c.bytes.size(); at += piece, piece = piece * 3 % 70001 + 1) {
            pieces.Update(c.bytes.data() + at, std::min(piece, c.bytes.size() - at));
        }
        EXPECT_EQ(pieces.Finish(), c.digest);
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        EXPECT_EQ(FileContentDigest(file), std::optional<std::string>(c.digest));
    }
    fs::remove(file);
    // Nothing is known of what is no file.
    EXPECT_EQ(FileContentDigest(fs::temp_directory_path()), std::nullopt);
    EXPECT_EQ(FileContentDigest(file), std::nullopt);
}

}  // namespace
}  // namespace kx
