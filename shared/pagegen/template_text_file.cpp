#include "pagegen/template_text_file.h"

#include <algorithm>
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
    Close();
    bytes_ = std::move(bytes);
}

void CTemplateTextFile::Close() {
    bytes_.clear();
    pos_ = 0;
    lines_.clear();
    upperLines_.clear();
    lineEnds_.clear();
    tagLines_.clear();
    cached_ = false;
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
    CacheLines();
    const std::string upperName = UpperCaseAscii(name);
    const std::string openTag = "<" + upperName + ">";
    const std::string closeTag = "</" + upperName + ">";
    const std::size_t open = FindLineWith(openTag, 0);
    if (open == lines_.size()) {
        pos_ = bytes_.size();
        return false;
    }
    const std::size_t close = FindLineWith(closeTag, open + 1);
    lines.assign(lines_.begin() + static_cast<std::ptrdiff_t>(open + 1),
                 lines_.begin() + static_cast<std::ptrdiff_t>(close));
    if (close == lines_.size()) {
        pos_ = bytes_.size();
        return false;
    }
    pos_ = lineEnds_[close];  // reading goes on after the closing tag's line
    return true;
}

std::size_t CTemplateTextFile::FindLineWith(const std::string& tag, std::size_t from) const {
    // A tag "<...>" without other angle brackets inside is found through the index of the
    // lines' "<...>" runs; any other text by looking at every line.
    if (tag.find_first_of("<>", 1) == tag.size() - 1) {
        const auto hit = tagLines_.find(tag);
        if (hit == tagLines_.end()) return lines_.size();
        const std::vector<std::size_t>& at = hit->second;
        const auto next = std::lower_bound(at.begin(), at.end(), from);
        return next == at.end() ? lines_.size() : *next;
    }
    for (std::size_t i = from; i < lines_.size(); ++i) {
        if (upperLines_[i].find(tag) != std::string::npos) return i;
    }
    return lines_.size();
}

// Every section is read from the start of the file, so the lines are read and upper-cased once
// and kept for the next sections, with an index of the lines that hold each "<...>" run: a
// section tag in a line always starts at a "<" and ends at the first ">" after it.
void CTemplateTextFile::CacheLines() {
    if (cached_) return;
    pos_ = 0;
    std::string line;
    while (ReadLine(line)) {
        const std::size_t index = lines_.size();
        std::string upper = UpperCaseAscii(line);
        for (std::size_t lt = upper.find('<'); lt != std::string::npos; lt = upper.find('<', lt + 1)) {
            const std::size_t gt = upper.find('>', lt + 1);
            if (gt == std::string::npos) break;
            std::vector<std::size_t>& at = tagLines_[upper.substr(lt, gt - lt + 1)];
            if (at.empty() || at.back() != index) at.push_back(index);
        }
        upperLines_.push_back(std::move(upper));
        lines_.push_back(std::move(line));
        lineEnds_.push_back(pos_);
    }
    cached_ = true;
}

}  // namespace kx
