// What the GUI tests of pages with figures share: small pictures told apart by their bytes, a
// material whose figures are copied beside its page, and the figures a written page shows.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "path/path_codec.h"
#include "shell/shell_test_support.h"

namespace kx::testing {

/// A 1 x 1 GIF picture whose first colour has the red given.
inline std::string TinyGif(char red) {
    using namespace std::string_literals;
    return "GIF89a\x01\x00\x01\x00\x80\x00\x00"s + red +
           "\xff\xff\x00\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;"s;
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// A material that passes its checks with one figure under its question for each picture, in
/// order, each copied beside the page.
inline void WriteQuizWithFigures(const std::filesystem::path& path, const std::vector<std::filesystem::path>& pictures) {
    std::vector<NodeSpec> nodes = {{ITEM_QUESTION, 1, ""}, {ITEM_ANSWER, 2, ""}};
    nodes.insert(nodes.end(), pictures.size(), NodeSpec{ITEM_IMAGE, 2, ""});
    WriteDocumentWithNodes(path, nodes, [&](CKXAuthorDoc& doc) {
        MakePassingQuiz(doc);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            ImageRecord image;
            doc.GetImageRecord(static_cast<int>(i), image);
            image.Path = PathText(pictures[i]);
            image.FileIsLocal = 0;  // copied beside the page
            doc.SetImageRecord(static_cast<int>(i), image);
        }
    });
}

/// The file names the figures of a written page show (its "<img src=" elements), in order.
inline std::vector<std::string> FigureSources(const std::string& page) {
    static const std::string start = "<img src=\"";
    std::vector<std::string> names;
    for (std::size_t at = page.find(start); at != std::string::npos; at = page.find(start, at + 1)) {
        const std::size_t from = at + start.size();
        names.push_back(page.substr(from, page.find('"', from) - from));
    }
    return names;
}

}  // namespace kx::testing
