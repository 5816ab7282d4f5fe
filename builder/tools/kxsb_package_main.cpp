// kxsb-package: a test tool that does what a user does through the package builder's import
// dialog and its save command, with the program's own code: it takes the pages (only those with
// their structure file beside them), imports them in the order given with the title and the
// optional LOM file, and saves the package.
//
//   kxsb-package [--title TEXT] [--lom FILE] OUT.zip PAGE.htm...
//
// Without --title the package is titled with OUT's file name without its extension. Texts and
// paths are taken in UTF-8; one that code page 932 cannot hold is refused. The program's boxes
// go to stderr in UTF-8.
//
// Exit status 0 when the package was saved, 1 when the import or the save failed, 2 for wrong
// arguments.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kxs_lom_io_app.h"
#include "kxsb_app.h"
#include "kxsb_doc.h"
#include "node_message_sink.h"
#include "page_selection.h"
#include "text/cp932.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

/// The builder's host without windows: boxes go to stderr, the save question is answered No.
class ConsoleBuilderHost final : public kx::BuilderHost {
public:
    void ShowMessage(std::string_view text, kx::BuilderIcon) override {
        std::cerr << "kxsb-package: " << kx::ToUtf8(text) << '\n';
    }
    kx::SaveChangesAnswer AskSaveChanges(std::string_view) override { return kx::SaveChangesAnswer::No; }
    std::optional<std::string> AskSavePackagePath() override { return std::nullopt; }
    std::intptr_t SendToFrame(std::uint32_t, std::uintptr_t, std::intptr_t) override { return 0; }
    void SetStatusText(std::string_view) override {}
    void SetWaitCursor(bool) override {}
};

int Usage() {
    std::cerr << "usage: kxsb-package [--title TEXT] [--lom FILE] OUT.zip PAGE.htm...\n";
    return kExitUsage;
}

/// The CP932 form of an argument; nothing (after a message) when it cannot be held.
std::optional<std::string> Cp932Argument(std::string_view utf8) {
    kx::ConvertedText text = kx::Cp932FromUtf8(utf8);
    if (text.lossy) {
        std::cerr << "kxsb-package: " << utf8 << ": not representable in code page 932\n";
        return std::nullopt;
    }
    return std::move(text.text);
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::string> title;
    std::string lom;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if ((arg == "--title" || arg == "--lom") && i + 1 < argc) {
            std::optional<std::string> value = Cp932Argument(argv[++i]);
            if (!value) return kExitUsage;
            if (arg == "--title") {
                title = std::move(*value);
            } else {
                lom = std::move(*value);
            }
            continue;
        }
        if (arg.starts_with("--")) return Usage();
        std::optional<std::string> value = Cp932Argument(arg);
        if (!value) return kExitUsage;
        rest.push_back(std::move(*value));
    }
    if (rest.size() < 2) return Usage();
    const std::string out = rest.front();
    rest.erase(rest.begin());
    if (!title) title = kx::CKXSBuilderApp::GetFileName(out, true);

    const kx::HtmlFileSelection selection = kx::ClassifyHtmlFiles(rest);
    if (!selection.missing.empty()) {
        std::cerr << "kxsb-package: " << kx::ToUtf8(kx::MissingStructureFilesText(selection, false)) << '\n';
        return kExitFailed;
    }

    ConsoleBuilderHost host;
    kx::NeutralNodeMessageSink sink;
    kx::CKXSLomIOApp library(sink);
    kx::CKXSBuilderApp app(host);
    kx::CKXSBuilderDoc doc(app, library);
    doc.OnNewDocument();
    int status = kExitFailed;
    if (doc.ImportPages(*title, lom, selection.accepted) == 1 && doc.OnSaveDocument(out) == 1) status = 0;
    doc.OnCloseDocument();
    return status;
}
