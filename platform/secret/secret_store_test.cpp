/*
 * Runs the shared store checks against MemorySecretStore, then tests what they leave out: recovery
 * after a failure, refusal of text that is not CP932, and the exact wording and encoding of the
 * reasons. Each store test makes its own store, so no secret or failure carries over from one to
 * the next.
 */
#include "secret/secret_store.h"

#include "secret/memory_secret_store.h"
#include "secret/secret_store_checks.h"
#include "text/cp932.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

std::string Bytes(std::initializer_list<unsigned char> bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(MemorySecretStore, StoresLooksUpOverwritesAndClears) {
    MemorySecretStore store;
    EXPECT_TRUE(store.IsAvailable());
    secret_checks::RoundTrip(store);
}

TEST(MemorySecretStore, BuiltInDefaultServesUntilASecretIsStored) {
    MemorySecretStore store;
    secret_checks::DefaultUntilStored(store);
}

TEST(MemorySecretStore, FailureGivesItsReasonAndNeverTheSecret) {
    MemorySecretStore store;
    // Stored before the failure is set, so that the lookup at the end can show that the failed
    // Clear in FailsWithReason removed nothing.
    ASSERT_TRUE(store.Store("KXAuthor", "P2P", "Password", "S3cret-Value"));
    const std::string why = Cp932Literal(u8"接続できません");
    store.SetFailure(why);
    secret_checks::FailsWithReason(store);
    // The last call in FailsWithReason is LookupOrDefault, so the reason still held is that of a
    // lookup.
    EXPECT_EQ(store.LastError(), SecretLookupFailedText() + "\n" + why);

    store.SetFailure("");
    EXPECT_EQ(store.Lookup("KXAuthor", "P2P", "Password"), "S3cret-Value");
    EXPECT_EQ(store.LastError(), "") << "a success clears the reason of the last failure";
}

TEST(MemorySecretStore, TextThatIsNotCp932IsRefusedAndLeavesTheStoredSecret) {
    MemorySecretStore store;
    // 0x82 begins a two-byte CP932 character, and here the second byte is missing.
    const std::string loneLeadByte = "ab\x82";
    const std::string badCharacters = Cp932Literal(u8"使えない文字が含まれています。");
    ASSERT_TRUE(store.Store("KXAuthor", "FTP Information", "Password", "kept"));

    EXPECT_FALSE(store.Store("KXAuthor", "FTP Information", "Password", loneLeadByte));
    EXPECT_EQ(store.LastError(), SecretStoreFailedText() + "\n" + badCharacters);
    EXPECT_EQ(store.Lookup("KXAuthor", "FTP Information", "Password"), "kept");

    // Here a name is bad, not the secret: MakeKey refuses it before the store itself is asked. The
    // next call does the same with the program name.
    EXPECT_EQ(store.Lookup("KXAuthor", loneLeadByte, "Password"), std::nullopt);
    EXPECT_EQ(store.LastError(), SecretLookupFailedText() + "\n" + badCharacters);
    EXPECT_FALSE(store.Clear(loneLeadByte, "FTP Information", "Password"));
    EXPECT_EQ(store.LastError(), SecretClearFailedText() + "\n" + badCharacters);
}

TEST(SecretStoreTexts, AreCp932) {
    // Compared with literal bytes because the text itself comes from Cp932Literal; an expected
    // value made by the same function would share its mistakes.
    EXPECT_EQ(SecretStoreFailedText(),
              Bytes({0x83, 0x70, 0x83, 0x58, 0x83, 0x8F, 0x81, 0x5B, 0x83, 0x68, 0x82, 0xF0, 0x95, 0xDB, 0x8A, 0xC7,
                     0x82, 0xC5, 0x82, 0xAB, 0x82, 0xDC, 0x82, 0xB9, 0x82, 0xF1, 0x82, 0xC5, 0x82, 0xB5, 0x82, 0xBD,
                     0x81, 0x42}));
    struct Case {
        // A reference is enough, since the functions return static strings that outlive the table.
        const std::string& text;
        const char8_t* utf8;
    };
    const Case cases[] = {
        {SecretLookupFailedText(), u8"パスワードを読み出せませんでした。"},
        {SecretClearFailedText(), u8"パスワードを削除できませんでした。"},
        {SecretServiceUnavailableText(), u8"パスワードの保管サービス (Secret Service) に接続できません。"},
    };
    for (const Case& c : cases) {
        const std::string utf8(reinterpret_cast<const char*>(c.utf8));
        SCOPED_TRACE(utf8);
        const ConvertedText back = Utf8FromCp932(c.text);
        EXPECT_EQ(back.text, utf8);
        EXPECT_FALSE(back.lossy);
    }
}

}  // namespace
}  // namespace kx
