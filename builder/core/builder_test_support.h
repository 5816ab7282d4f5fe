// Shared helpers of the package builder's core tests: an application and document over a
// recording host and a recording manifest window, and exported pages made in a scratch folder.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/scratch_folder.h"
#include "kxs_lom_io_app.h"
#include "kxsb_app.h"
#include "kxsb_doc.h"
#include "recording_builder_host.h"
#include "recording_node_sink.h"

namespace kx::test {

/// The path text of a fixture in the builder's test data folder.
[[nodiscard]] std::string BuilderFixturePath(std::string_view name);

/// One page as the authoring program exports it: the page, its structure file and its files.
struct ExportedPage {
    std::string fileName{};  ///< e.g. "page1.htm"
    std::string title{};     ///< CP932
    std::string masteryScore{};
    std::string maxTimeAllowed{};
    std::vector<std::pair<std::string, std::string>> supportFiles{};  ///< (file, second file)
    std::vector<std::pair<std::string, std::string>> mediaFiles{};
};

/// Writes the page, every named file and the structure file (through the authoring program's
/// own writer) into folder; returns the page's path text.
std::string WriteExportedPage(const testing::ScratchFolder& folder, const ExportedPage& page);

/// The builder's application and document, with the program folder of the build tree (which
/// holds the manifest template).
struct BuilderFixture {
    RecordingBuilderHost host;
    RecordingNodeSink sink;
    CKXSLomIOApp library{sink};
    CKXSBuilderApp app{host};
    CKXSBuilderDoc doc{app, library};

    BuilderFixture() { app.SetProgramFolder(KX_PROGRAM_DIR); }
    [[nodiscard]] std::string WorkFolder() {
        std::string folder;
        static_cast<void>(app.GetWorkFolder(folder));
        return folder;
    }
    /// The texts of the boxes shown so far.
    [[nodiscard]] std::vector<std::string> BoxTexts() const;
};

/// The entry names of a ZIP file and their contents.
[[nodiscard]] std::map<std::string, std::string> ZipEntries(std::string_view path);
/// Writes a ZIP file holding the (name, contents) entries, names stored as given.
void WriteZip(std::string_view path, const std::vector<std::pair<std::string, std::string>>& entries);

/// The whole file at a path text.
[[nodiscard]] std::string ReadFileText(std::string_view path);

}  // namespace kx::test
