// The settings file edited by hand while the program runs: what the author wrote is read where
// the program uses the value, and the program's own writes (a settings dialog's OK, a document
// opened into the recent files, the window's place at exit) keep every line it did not write.
#include <gtest/gtest.h>

#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "path/path_codec.h"
#include "shell/command_ids.h"
#include "shell/ftp_dialogs_wx.h"
#include "shell/main_frame.h"
#include "shell/shell_gui_test_support.h"
#include "shell/shell_test_support.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::ObservedApp;
using testing::ProgramRun;

std::string Text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

/// text with line put right under the header of section, which is added at the end when missing.
std::string WithLineInSection(std::string text, const std::string& section, const std::string& line) {
    const std::string header = "[" + section + "]\n";
    const std::size_t at = text.find(header);
    if (at == std::string::npos) return text + header + line + "\n";
    return text.insert(at + header.size(), line + "\n");
}

/// The site dialog answered by the test: what its CA box showed is kept, the site typed, and OK
/// pressed. Message boxes are noted and answered OK.
class SiteDialogAnswers : public wxModalDialogHook {
public:
    SiteDialogAnswers() { Register(); }
    ~SiteDialogAnswers() override { Unregister(); }
    std::vector<std::string> messages;
    std::vector<std::string> caFileShown;

protected:
    int Enter(wxDialog* dialog) override {
        auto* site = dynamic_cast<CFtpSiteDialog*>(dialog);
        if (site == nullptr) {
            const auto* box = dynamic_cast<wxMessageDialog*>(dialog);
            messages.push_back(box != nullptr ? box->GetMessage().utf8_string() : dialog->GetTitle().utf8_string());
            return wxID_OK;
        }
        caFileShown.push_back(site->GetCaFileBox()->GetValue().utf8_string());
        site->GetSiteBox()->SetValue("ftp://127.0.0.1");
        return site->Accept() ? wxID_OK : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

TEST(SettingsFileGui, LinesEditedByHandWhileTheProgramRunsAreReadAndKeptByItsWrites) {
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "quiz.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_UNIT, 1, "A"}});
    SiteDialogAnswers answers;
    const fs::path ini = run.IniFile();
    bool started = false;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        started = fs::exists(ini);
        // The author's own lines, written while the program runs.
        std::string text = "; kept by hand\n" + Text(ini) + "[Hand]\nNote=kept\n";
        WriteText(ini, WithLineInSection(text, "FTP Information", "CA File=/etc/kx/ca.pem"));
        testing::RunCommand(frame, ID_OPTIONS_FTP_PATH);  // shows the file's CA File and writes its own

        // Edited again after the dialog: the next writes keep the new line.
        text = Text(ini);
        const std::size_t ca = text.find("CA File=/etc/kx/ca.pem");
        if (ca != std::string::npos) text.replace(ca, 22, "CA File=/etc/kx/other.pem");
        WriteText(ini, WithLineInSection(text, "Hand", "Later=also kept"));
        ASSERT_TRUE(app.OpenDocumentFile(PathText(document)));  // into the recent files
        frame.Move(frame.GetPosition() + wxPoint(7, 5));      // its place is written at exit
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(started);
    EXPECT_TRUE(answers.messages.empty()) << answers.messages.front();
    EXPECT_EQ(answers.caFileShown, std::vector<std::string>{"/etc/kx/ca.pem"});

    const std::string text = Text(ini);
    SCOPED_TRACE(text);
    EXPECT_EQ(text.rfind("; kept by hand\n", 0), 0u);
    const testing::IniValues values = testing::ReadIni(ini);
    const auto value = [&](const std::string& section, const std::string& entry) {
        const auto group = values.find(section);
        if (group == values.end() || !group->second.contains(entry)) return std::string("(none)");
        return group->second.at(entry);
    };
    EXPECT_EQ(value("FTP Information", "CA File"), "/etc/kx/other.pem");
    EXPECT_EQ(value("FTP Information", "Site"), "ftp://127.0.0.1");
    EXPECT_EQ(value("Hand", "Note"), "kept");
    EXPECT_EQ(value("Hand", "Later"), "also kept");
    EXPECT_EQ(value("Recent File List", "File1"), PathText(document));
    EXPECT_NE(value("Window Position", "Left"), "(none)");
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
