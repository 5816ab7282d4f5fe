// Test helpers of the Web page and P2P output: output dialogs that answer from queues and record
// what they were shown, and a material that passes its checks, written with the delivered
// templates and support files into scratch folders.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <initializer_list>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "checks/check_test_support.h"
#include "pagegen/template_page_output.h"
#include "publish/output_dialogs.h"

namespace kx::testing {

/// Records every request and summary; the file choice comes from choices (empty: cancel), the
/// summary is confirmed while confirm is set.
class FakeOutputDialogs final : public OutputDialogs {
public:
    std::optional<OutputFileChoice> ChooseOutputFile(const OutputFileRequest& request) override {
        requests.push_back(request);
        if (choices.empty()) return std::nullopt;
        std::optional<OutputFileChoice> choice = choices.front();
        choices.pop_front();
        return choice;
    }
    bool ConfirmOutput(const OutputConfirmation& confirmation) override {
        summaries.push_back(confirmation);
        return confirm;
    }

    std::deque<std::optional<OutputFileChoice>> choices;
    bool confirm = false;
    std::vector<OutputFileRequest> requests;
    std::vector<OutputConfirmation> summaries;
};

/// A material that passes every check (a question of 10 points with a combo-box answer), on
/// the delivered templates and support files, My Documents in a scratch folder, the page
/// writer installed, the summary confirmed and the output folder out.
/// The program folder the materials of the tests save with: the build's, unless a test gives
/// another (one every account of a team may read).
inline std::string& TestProgramFolder() {
    static std::string folder = KX_PROGRAM_DIR;
    return folder;
}

struct PublishMaterial : CheckMaterial {
    TemplatePageOutput pageOutput;
    FakeOutputDialogs dialogs;
    ScratchFolder out;
    ScratchFolder home;
    /// The folder the material is saved into and read from: out, unless a test gives another
    /// (a team's folder), as a path text ending with '/'.
    std::string outFolder = out.Text();

    explicit PublishMaterial(Profile* settings = nullptr) : CheckMaterial(settings) {
        app.SetProgramFolder(TestProgramFolder());
        app.SetMyDocumentsFolder(home.Text() + "Documents");
        app.SetMyPicturesFolder(home.Text() + "Pictures");
        app.SetPreviewFilePath(home.Text() + "preview.htm");
        doc.m_materialStrings = CKXAuthorDoc::DefaultMaterialStrings();
        doc.SetPageOutput(&pageOutput);
        doc.SetOutputDialogs(&dialogs);
        dialogs.confirm = true;
        AddQuestionWithAnswer();
    }

    /// The next file choice: name in the output folder.
    void Choose(std::string_view name) { dialogs.choices.push_back(OutputFileChoice{outFolder, std::string(name)}); }
    /// The next questions answered in order.
    void Answer(std::initializer_list<AskAnswer> answers) {
        host.askAnswers.insert(host.askAnswers.end(), answers);
    }

    /// The bytes of a file of the output folder; empty when it does not exist.
    [[nodiscard]] std::string ReadOut(std::string_view name) const {
        std::ifstream in(NativePath(outFolder + std::string(name)), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    [[nodiscard]] bool OutHas(std::string_view name) const {
        return PathTextExists(outFolder + std::string(name));
    }
    /// The names in the output folder, sorted (CP932 texts).
    [[nodiscard]] std::vector<std::string> OutFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(NativePath(outFolder))) {
            names.push_back(PathText(entry.path().filename()));
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    /// The texts of the message boxes shown, in order.
    [[nodiscard]] std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& call : host.CallsOf(RecordingDocumentHost::CallKind::ShowMessage)) {
            texts.push_back(call.text);
        }
        return texts;
    }
    /// The texts of the questions asked, in order.
    [[nodiscard]] std::vector<std::string> Questions() const {
        std::vector<std::string> texts;
        for (const auto& call : host.CallsOf(RecordingDocumentHost::CallKind::Ask)) {
            texts.push_back(call.text);
        }
        return texts;
    }
};

}  // namespace kx::testing
