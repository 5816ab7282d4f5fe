#include "pagegen/template_text_file.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "pagegen/page_text.h"
#include "path/path_codec.h"

namespace kx {

bool CTemplateTextFile::OpenForRead(std::string_view pathText) {
    return OpenNativeForRead(NativePath(pathText));
}

bool CTemplateTextFile::OpenNativeForRead(const std::filesystem::path& native) {
    Close();
    std::error_code ec;
    if (native.empty() || !std::filesystem::is_regular_file(native, ec)) return false;
    std::ifstream in(native, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    OpenBytes(std::move(bytes));
    return true;
}

void CTemplateTextFile::OpenBytes(std::string bytes) {
    bytes_ = std::move(bytes);
    pos_ = 0;
}

void CTemplateTextFile::Close() {
    bytes_.clear();
    pos_ = 0;
}

bool CTemplateTextFile::ReadLine(std::string& line) {
    line.clear();
    if (pos_ >= bytes_.size()) return false;
    const std::string_view chunk =
        std::string_view(bytes_).substr(pos_, MAX_LINE_BYTES);
    const std::size_t crlf = chunk.find("\r\n");
    if (crlf != std::string_view::npos) {
        line.assign(chunk.substr(0, crlf));
        pos_ += crlf + 2;
    } else {
        line.assign(chunk);
        pos_ += chunk.size();
    }
    line.resize(TrimTrailingSpace(line).size());
    return true;
}

bool CTemplateTextFile::ReadSection(std::string_view name, TextList& lines) {
    lines.clear();
    pos_ = 0;
    const std::string upperName = UpperCaseAscii(name);
    const std::string openTag = "<" + upperName + ">";
    const std::string closeTag = "</" + upperName + ">";
    bool inSection = false;
    std::string line;
    while (ReadLine(line)) {
        const std::string upperLine = UpperCaseAscii(line);
        if (!inSection) {
            inSection = upperLine.find(openTag) != std::string::npos;
        } else if (upperLine.find(closeTag) != std::string::npos) {
            return true;
        } else {
            lines.push_back(line);
        }
    }
    return false;
}

}  // namespace kx
