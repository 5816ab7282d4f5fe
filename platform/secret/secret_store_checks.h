// Checks every SecretStore must pass; the tests of each store run them.
#pragma once

#include "secret/secret_store.h"
#include "text/cp932.h"

#include <gtest/gtest.h>

namespace kx::secret_checks {

/// A password with characters whose CP932 and Unicode forms other tables map differently.
inline std::string JapaneseSecret() { return Cp932Literal(u8"パス①ワード～髙"); }

/// Store, lookup, overwrite and clear; the three names each tell secrets apart.
inline void RoundTrip(SecretStore& store) {
    const std::string first = JapaneseSecret();
    const std::string second = Cp932Literal(u8"二番目 pass,12");
    ASSERT_TRUE(store.Store("KXAuthor", "FTP Information", "Password", first)) << store.LastError();
    EXPECT_EQ(store.LastError(), "");
    EXPECT_EQ(store.Lookup("KXAuthor", "FTP Information", "Password"), first);
    EXPECT_EQ(store.LastError(), "");

    ASSERT_TRUE(store.Store("KXAuthor", "FTP Information", "Password", second)) << store.LastError();
    EXPECT_EQ(store.Lookup("KXAuthor", "FTP Information", "Password"), second);

    const struct {
        const char* program;
        const char* section;
        const char* entry;
    } others[] = {{"KXSBuilder", "FTP Information", "Password"},
                  {"KXAuthor", "P2P", "Password"},
                  {"KXAuthor", "FTP Information", "User"}};
    for (const auto& other : others) {
        SCOPED_TRACE(std::string(other.program) + "/" + other.section + "/" + other.entry);
        EXPECT_EQ(store.Lookup(other.program, other.section, other.entry), std::nullopt);
        EXPECT_EQ(store.LastError(), "");
    }

    // An empty password (anonymous FTP) is a stored value, not a missing one.
    ASSERT_TRUE(store.Store("KXAuthor", "FTP Information", "Password", "")) << store.LastError();
    EXPECT_EQ(store.Lookup("KXAuthor", "FTP Information", "Password"), "");

    ASSERT_TRUE(store.Clear("KXAuthor", "FTP Information", "Password")) << store.LastError();
    EXPECT_EQ(store.Lookup("KXAuthor", "FTP Information", "Password"), std::nullopt);
    EXPECT_EQ(store.LastError(), "");
    EXPECT_TRUE(store.Clear("KXAuthor", "FTP Information", "Password")) << "clearing nothing is no failure";
}

/// A built-in default serves until a secret is stored, and again after it is cleared.
inline void DefaultUntilStored(SecretStore& store) {
    EXPECT_EQ(LookupOrDefault(store, "KXAuthor", kP2pPasswordDefault), "ZELQ4N");
    EXPECT_EQ(store.LastError(), "");
    const std::string own = JapaneseSecret();
    ASSERT_TRUE(store.Store("KXAuthor", "P2P", "Password", own)) << store.LastError();
    EXPECT_EQ(LookupOrDefault(store, "KXAuthor", kP2pPasswordDefault), own);
    ASSERT_TRUE(store.Clear("KXAuthor", "P2P", "Password")) << store.LastError();
    EXPECT_EQ(LookupOrDefault(store, "KXAuthor", kP2pPasswordDefault), "ZELQ4N");
}

/// Every operation of a store that cannot be reached fails with a reason that does not show the
/// secret; the default setting still serves.
inline void FailsWithReason(SecretStore& store) {
    const auto startsWith = [](const std::string& text, const std::string& lead) {
        return text.compare(0, lead.size(), lead) == 0 && text.size() > lead.size() + 1 && text[lead.size()] == '\n';
    };
    const std::string secret = "S3cret-Value";
    EXPECT_FALSE(store.IsAvailable());
    EXPECT_TRUE(startsWith(store.LastError(), SecretServiceUnavailableText())) << store.LastError();
    EXPECT_FALSE(store.Store("KXAuthor", "P2P", "Password", secret));
    EXPECT_TRUE(startsWith(store.LastError(), SecretStoreFailedText())) << store.LastError();
    EXPECT_EQ(store.LastError().find(secret), std::string::npos);
    EXPECT_EQ(store.Lookup("KXAuthor", "P2P", "Password"), std::nullopt);
    EXPECT_TRUE(startsWith(store.LastError(), SecretLookupFailedText())) << store.LastError();
    EXPECT_FALSE(store.Clear("KXAuthor", "P2P", "Password"));
    EXPECT_TRUE(startsWith(store.LastError(), SecretClearFailedText())) << store.LastError();
    EXPECT_EQ(LookupOrDefault(store, "KXAuthor", kP2pPasswordDefault), "ZELQ4N");
    EXPECT_TRUE(startsWith(store.LastError(), SecretLookupFailedText())) << store.LastError();
}

}  // namespace kx::secret_checks
