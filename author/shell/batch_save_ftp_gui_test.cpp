// The batch save by FTP from the File menu, against a real FTP server on 127.0.0.1 and a
// throw-away keyring (the FTP password lives in the secret store): a new setting whose pages the
// setting dialog proposes on the stored site, both pages uploaded with the runtime page once, and
// the closing message with their number; materials whose pictures share one name, uploaded into
// one folder, each showing their own picture. The dialogs are driven from a hook.
#include <gtest/gtest.h>

#include <wx/listbox.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "path/path_codec.h"
#include "publish/batch_save_texts.h"
#include "publish/ftp_save_texts.h"
#include "publish/ftp_test_server.h"
#include "publish/proftpd_test_server.h"
#include "shell/batch_save_gui_test_support.h"
#include "shell/command_ids.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "text/cp932.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::BatchAuthor;
using testing::FtpServerTest;
using testing::FtpTestServer;
using testing::ObservedApp;
using testing::ProgramRun;

/// The closing message of a batch by FTP that wrote the pages of these addresses: the count, then
/// where each page went, one a line.
std::string BatchDoneAt(const std::vector<std::string>& pages) {
    std::string text = Cp932Literal(u8"Web ページとして FTP で一括保存が正常に終了しました。(合計") +
                       std::to_string(pages.size()) + Cp932Literal(u8"個)\n保存先:");
    for (const std::string& page : pages) text += "\n" + page;
    return text;
}

class BatchSaveFtpGui : public FtpServerTest {
protected:
    void SetUp() override {
        FtpServerTest::SetUp();
        ASSERT_STREQ(std::getenv("KX_TEST_KEYRING"), "private") << "run through run_with_keyring.sh";
        testing::MakeProgramFolder(run.program);
    }
    ProgramRun run;
};

TEST_F(BatchSaveFtpGui, BatchUploadsEveryPageToTheStoredSite) {
    const fs::path unit1 = run.documents / "unit1.kxa", unit2 = run.documents / "unit2.kxa";
    testing::WriteQuiz(unit1);
    testing::WriteQuiz(unit2);

    BatchAuthor author;
    std::string caption;
    std::vector<std::string> outputs;
    author.editSetting = [&](CBatchSettingDialog& d) {
        caption = FromWx(d.GetTitle());
        testing::DropFiles(d, {unit1, unit2});
        outputs = testing::ListLines(*d.GetOutputList());
        testing::Press(d, wxID_OK);
    };
    author.chooseSetting = [&](CBatchSaveDialog& d) { testing::Press(d, wxID_OK); };

    const int status = run.Start({}, [&](ObservedApp& app) {
        app.SetBatchPause(50);
        CKXAuthorApp& state = *app.GetAppState();
        state.WriteProfileStringValue("FTP Information", "Site", "ftp://127.0.0.1");
        state.WriteProfileStringValue("FTP Information", "User", FtpTestServer::USER);
        ASSERT_TRUE(state.WriteProfileStringValue("FTP Information", "Password", FtpTestServer::PASSWORD));
        state.WriteProfileStringValue("FTP Sites", SiteName(), "Plain");  // a server without TLS, allowed
        app.GetFtpDialogs().SetConnectOptions(ServerOptions());
        testing::RunCommand(*app.GetMainFrame(), ID_FILE_BATCH_SAVE_WEB_FTP);
    });
    EXPECT_EQ(status, 0);
    std::string told;
    for (const std::string& message : author.messages) told += ToUtf8(message) + "\n";
    SCOPED_TRACE(told);
    EXPECT_EQ(caption, Cp932Literal(u8"一括保存の設定 - [FTP] - [新規]"));
    // The site without its slash gets one before each page's name.
    EXPECT_EQ(outputs, (std::vector<std::string>{"ftp://127.0.0.1/unit1.htm", "ftp://127.0.0.1/unit2.htm"}));
    EXPECT_NE(server_->Read("unit1.htm").find("<"), std::string::npos);
    EXPECT_NE(server_->Read("unit2.htm").find("<"), std::string::npos);
    EXPECT_TRUE(server_->Exists("KXAuthorIE31004.asp"));
    ASSERT_FALSE(author.messages.empty());
    EXPECT_EQ(author.messages.back(), BatchDoneAt({"ftp://127.0.0.1/unit1.htm", "ftp://127.0.0.1/unit2.htm"}));
}

TEST_F(BatchSaveFtpGui, EachPageInOneFolderShowsItsOwnMaterialsPictureOfASharedName) {
    const testing::SameNamedFigures materials(run);
    BatchAuthor author;
    author.chooseSetting = testing::RunTheKeptSetting;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CKXAuthorApp& state = *app.GetAppState();
        state.WriteProfileStringValue("FTP Information", "Site", "ftp://127.0.0.1");
        state.WriteProfileStringValue("FTP Information", "User", FtpTestServer::USER);
        ASSERT_TRUE(state.WriteProfileStringValue("FTP Information", "Password", FtpTestServer::PASSWORD));
        state.WriteProfileStringValue("FTP Sites", SiteName(), "Plain");  // a server without TLS, allowed
        app.GetFtpDialogs().SetConnectOptions(ServerOptions());
        testing::BatchSaveAKeptSetting(app, materials.sources, materials.Outputs("ftp://127.0.0.1/units/"), 20, [] {},
                                       BATCH_MODE_FTP);
    });
    EXPECT_EQ(status, 0);
    std::string told;
    for (const std::string& message : author.messages) told += ToUtf8(message) + "\n";
    SCOPED_TRACE(told);
    materials.ExpectEachPageShowsItsOwn([&](const std::string& name) { return server_->Read("units/" + name); });
    ASSERT_FALSE(author.messages.empty());
    EXPECT_EQ(author.messages.back(), BatchDoneAt(materials.Outputs("ftp://127.0.0.1/units/")));
}

/// A batch of two materials to a ProFTPD server without TLS: the logon goes unencrypted only
/// after the author's word, asked once for the whole batch; an answer for this time keeps nothing.
TEST(BatchSaveFtpWithoutTlsGui, TheBatchAsksOnceBeforeItsFirstUnencryptedLogon) {
    KX_REQUIRE_PROFTPD();
    ASSERT_STREQ(std::getenv("KX_TEST_KEYRING"), "private") << "run through run_with_keyring.sh";
    testing::ProftpdTestServer server;
    ASSERT_TRUE(server.Start({.tls = false}));
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path unit1 = run.documents / "unit1.kxa", unit2 = run.documents / "unit2.kxa";
    testing::WriteQuiz(unit1);
    testing::WriteQuiz(unit2);

    BatchAuthor author;  // answers the question Yes: this time
    author.editSetting = [&](CBatchSettingDialog& d) {
        testing::DropFiles(d, {unit1, unit2});
        testing::Press(d, wxID_OK);
    };
    author.chooseSetting = [&](CBatchSaveDialog& d) { testing::Press(d, wxID_OK); };
    std::string stored = "unread";
    const int status = run.Start({}, [&](ObservedApp& app) {
        app.SetBatchPause(50);
        CKXAuthorApp& state = *app.GetAppState();
        state.WriteProfileStringValue("FTP Information", "Site", "ftp://127.0.0.1");
        state.WriteProfileStringValue("FTP Information", "User", testing::ProftpdTestServer::USER);
        ASSERT_TRUE(state.WriteProfileStringValue("FTP Information", "Password", testing::ProftpdTestServer::PASSWORD));
        FtpConnectOptions options;
        options.port = server.Port();
        app.GetFtpDialogs().SetConnectOptions(options);
        testing::RunCommand(*app.GetMainFrame(), ID_FILE_BATCH_SAVE_WEB_FTP);
        stored = state.GetProfile().GetString("FTP Sites", server.SiteName(), "");
    });
    EXPECT_EQ(status, 0);
    std::string told;
    for (const std::string& message : author.messages) told += ToUtf8(message) + "\n";
    SCOPED_TRACE(told);
    EXPECT_EQ(std::count(author.messages.begin(), author.messages.end(), FtpPlainLogonQuestion(server.SiteName())), 1);
    EXPECT_NE(server.Read("unit1.htm").find("<html"), std::string::npos);
    EXPECT_NE(server.Read("unit2.htm").find("<html"), std::string::npos);
    EXPECT_EQ(stored, "");
    ASSERT_FALSE(author.messages.empty());
    EXPECT_EQ(author.messages.back(), BatchDoneAt({"ftp://127.0.0.1/unit1.htm", "ftp://127.0.0.1/unit2.htm"}));
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
