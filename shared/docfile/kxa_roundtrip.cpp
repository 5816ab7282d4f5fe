// kxa-roundtrip: a test tool that opens a document (or parts) file the way the program does and
// saves it again with the current writer.
//
//   kxa-roundtrip IN OUT           opens IN as a document, saves OUT as a version 310 document
//   kxa-roundtrip --253 IN OUT     opens IN as a document, saves OUT as a version 253 document
//   kxa-roundtrip --parts IN OUT   reads IN into the parts list, writes OUT as a parts file
//   kxa-roundtrip --db-open HEADER PAGE:INDEX... OUT
//                                  opens the header page file of a database material as the
//                                  document and reads each page file into it, its questions
//                                  numbered INDEX, as the database open does; saves OUT as a
//                                  version 310 document
//
// Documents of versions 310 and 253 to 299 are opened; page files of versions 212, 252, 253,
// 300, 302, 305 and 310 are read into the material.
//
// Exit status 0 on success, 1 when a file is refused, damaged or cannot be written (the
// program's message on stderr in UTF-8), 2 for wrong arguments. With --db-open, a page file that
// is not read is reported on stderr and left out of the material, which is still written; only
// the header page and the output fail the run.
#include <exception>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "docfile/document_file.h"
#include "document/kx_author_doc.h"
#include "document/recording_document_host.h"
#include "path/path_codec.h"
#include "profile/memory_profile.h"
#include "text/cp932.h"

namespace {

constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;

int Report(const std::filesystem::path& file, const kx::DocumentFileResult& result) {
    std::cerr << "kxa-roundtrip: " << file.string() << ": " << kx::ToUtf8(result.message);
    if (!result.detail.empty()) std::cerr << " (" << result.detail << ")";
    std::cerr << '\n';
    return kExitRefused;
}

/// Selects the item the file marked current, as the tree view does after an open, so that the
/// file written marks the same item.
void SelectStoredItem(kx::CKXAuthorDoc& doc) {
    if (doc.m_items.empty()) return;
    doc.m_posCurrentItem =
        kx::ItemPosition(doc.m_items, std::next(doc.m_items.begin(), doc.m_nSelectIndex));
}

enum class Mode { Document, Document253, Parts };

/// A page file and the index number its questions get.
struct PageArgument {
    std::filesystem::path file;
    int indexNo = 0;
};

/// "PAGE:INDEX" with INDEX a decimal number of up to nine digits.
bool ParsePageArgument(std::string_view text, PageArgument& out) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string_view digits = text.substr(colon + 1);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    out = {std::filesystem::path(text.substr(0, colon)), std::stoi(std::string(digits))};
    return true;
}

/// The database open over files: the header page becomes the document, each page is read into
/// it; a page that is not read is reported on stderr and left out, and the run goes on, as the
/// open lists such pages and opens the rest.
int OpenDbMaterial(const std::filesystem::path& header, const std::vector<PageArgument>& pages,
                   const std::filesystem::path& out) {
    kx::MemoryProfile profile;
    kx::RecordingDocumentHost host;
    kx::CKXAuthorApp app(profile, host);
    kx::CKXAuthorDoc doc(app);
    const std::string headerText = kx::PathText(header);
    const kx::DocumentFileResult read = kx::ReadDocumentFile(doc, headerText);
    if (!read.Ok()) return Report(header, read);
    doc.SetPathName(headerText, false);
    for (const PageArgument& page : pages) {
        const kx::DocumentFileResult merged = kx::MergeDbPageFile(doc, kx::PathText(page.file), page.indexNo);
        if (!merged.Ok()) {
            kx::DocumentFileResult shown = merged;
            if (shown.message.empty()) shown.message = kx::Cp932Literal(u8"読み込めないバージョンのページです。");
            Report(page.file, shown);  // left out of the material, as the open leaves it out
        }
    }
    SelectStoredItem(doc);
    const kx::DocumentFileResult written = kx::WriteDocumentFile(doc, kx::PathText(out));
    return written.Ok() ? 0 : Report(out, written);
}

int RoundTrip(Mode mode, const std::filesystem::path& in, const std::filesystem::path& out) {
    kx::MemoryProfile profile;
    kx::RecordingDocumentHost host;  // answers every question neutrally
    host.shiftDown = mode == Mode::Document253;  // as the user asks for the older format
    kx::CKXAuthorApp app(profile, host);
    kx::CKXAuthorDoc doc(app);
    const std::string inText = kx::PathText(in);
    const std::string outText = kx::PathText(out);

    if (mode == Mode::Parts) {
        const kx::DocumentFileResult read = kx::ReadPartsFile(doc, inText);
        if (!read.Ok()) return Report(in, read);
        const kx::DocumentFileResult written = kx::WritePartsFile(doc, doc.m_partsItems, outText);
        return written.Ok() ? 0 : Report(out, written);
    }
    const kx::DocumentFileResult read = kx::ReadDocumentFile(doc, inText);
    if (!read.Ok()) return Report(in, read);
    doc.SetPathName(inText);
    SelectStoredItem(doc);
    const kx::DocumentFileResult written = kx::WriteDocumentFile(doc, outText);
    return written.Ok() ? 0 : Report(out, written);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "--db-open") {
        std::vector<PageArgument> pages(args.size() < 3 ? 0 : args.size() - 3);
        bool ok = args.size() >= 3;
        for (std::size_t i = 0; ok && i < pages.size(); ++i) ok = ParsePageArgument(args[i + 2], pages[i]);
        if (!ok) {
            std::cerr << "usage: kxa-roundtrip --db-open HEADER PAGE:INDEX... OUT\n";
            return kExitUsage;
        }
        try {
            return OpenDbMaterial(std::filesystem::path(args[1]), pages, std::filesystem::path(args.back()));
        } catch (const std::exception& e) {
            std::cerr << "kxa-roundtrip: " << e.what() << '\n';
            return kExitRefused;
        }
    }
    Mode mode = Mode::Document;
    if (!args.empty() && (args.front() == "--parts" || args.front() == "--253")) {
        mode = args.front() == "--parts" ? Mode::Parts : Mode::Document253;
        args.erase(args.begin());
    }
    if (args.size() != 2) {
        std::cerr << "usage: kxa-roundtrip [--parts | --253] IN OUT\n       kxa-roundtrip --db-open HEADER PAGE:INDEX... OUT\n";
        return kExitUsage;
    }
    try {
        return RoundTrip(mode, std::filesystem::path(args[0]), std::filesystem::path(args[1]));
    } catch (const std::exception& e) {
        std::cerr << "kxa-roundtrip: " << e.what() << '\n';
        return kExitRefused;
    }
}
