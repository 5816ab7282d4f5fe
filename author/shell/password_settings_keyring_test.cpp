// The passwords of the settings against the desktop's Secret Service (a throw-away keyring in a
// private session bus, see run_with_keyring.sh): they are kept there, found again by the next
// start, and never written into the settings file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/kx_author_app.h"
#include "profile/profile.h"
#include "secret/secret_service_store.h"
#include "shell/quiet_document_host.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(PasswordSettings, KeptInTheKeyringAndNeverInTheSettingsFile) {
    ASSERT_STREQ(std::getenv("KX_TEST_KEYRING"), "private") << "run through run_with_keyring.sh";
    const fs::path ini = UserProfilePath("KXAuthor");
    const std::string p2pPassword = Cp932Literal(u8"P2P-秘密-4711");
    const std::string ftpPassword = "ftp-secret-0815";
    {
        std::unique_ptr<Profile> profile = OpenUserProfile("KXAuthor");
        std::unique_ptr<SecretStore> secrets = OpenSecretStore();
        QuietDocumentHost host;
        CKXAuthorApp app(*profile, host, *secrets);
        std::vector<std::string> p2p;
        app.GetP2PSettings(p2p);  // a first start: the default, nothing stored
        EXPECT_EQ(p2p[2], "ZELQ4N");
        // The P2P settings command writes its section through the profile functions.
        EXPECT_TRUE(app.WriteProfileStringValue("P2P", "Computer", "server7"));
        EXPECT_TRUE(app.WriteProfileStringValue("P2P", "User", "kxa"));
        EXPECT_TRUE(app.WriteProfileStringValue("P2P", "Password", p2pPassword));
        EXPECT_TRUE(app.WriteProfileStringValue("FTP Information", "Site", "ftp.example.jp"));
        EXPECT_TRUE(app.WriteProfileStringValue("FTP Information", "Password", ftpPassword));
    }
    {
        // The next start finds them again.
        std::unique_ptr<Profile> profile = OpenUserProfile("KXAuthor");
        std::unique_ptr<SecretStore> secrets = OpenSecretStore();
        QuietDocumentHost host;
        CKXAuthorApp app(*profile, host, *secrets);
        std::vector<std::string> p2p;
        app.GetP2PSettings(p2p);
        EXPECT_EQ(p2p, (std::vector<std::string>{"server7", "kxa", p2pPassword, "", "0"}));
        std::vector<std::string> ftp;
        EXPECT_TRUE(app.GetFtpSettings(ftp));
        EXPECT_EQ(ftp[2], ftpPassword);
    }
    const std::string text = FileText(ini);
    EXPECT_NE(text.find("server7"), std::string::npos);
    EXPECT_EQ(text.find("Password"), std::string::npos);
    EXPECT_EQ(text.find(ToUtf8(p2pPassword)), std::string::npos);
    EXPECT_EQ(text.find("4711"), std::string::npos);
    EXPECT_EQ(text.find(ftpPassword), std::string::npos);
    EXPECT_EQ(text.find("ZELQ4N"), std::string::npos);
}

}  // namespace
}  // namespace kx
