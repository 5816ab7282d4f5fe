#include "document/other_pages.h"

#include <algorithm>
#include <utility>

#include "document/file_bytes.h"
#include "document/kx_author_app.h"
#include "pagegen/page_text.h"
#include "path/path_codec.h"
#include "text/cp932_compare.h"

namespace kx {
namespace {

bool IsPageName(std::string_view name) {
    const std::string extension = LowerAsciiCp932(CKXAuthorApp::GetExtension(name));
    return extension == ".htm" || extension == ".html";
}

bool OpensName(char c) { return c == '"' || c == '\'' || c == '=' || c == '(' || c == '>' || IsTextSpace(c); }

bool ClosesName(char c) {
    return c == '"' || c == '\'' || c == ')' || c == '?' || c == '#' || c == '<' || c == '>' || c == '\\' ||
           IsTextSpace(c);
}

bool NamesAt(std::string_view text, std::string_view name) {
    if (name.empty()) return false;
    for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        const std::size_t end = at + name.size();
        // The byte before is single-byte (below the trail bytes), so the name starts a character.
        if ((at == 0 || OpensName(text[at - 1])) && (end == text.size() || ClosesName(text[end]))) return true;
    }
    return false;
}

}  // namespace

bool PageTextNames(std::string_view lowerText, std::string_view lowerName) {
    if (NamesAt(lowerText, lowerName)) return true;
    const std::string quoted = QuoteSafeAttributeValue(lowerName);
    return quoted != lowerName && NamesAt(lowerText, quoted);
}

void COtherPages::Clear() {
    m_folder.reset();
    m_ownPage.clear();
    m_listed = false;
    m_pagesRead = false;
    m_files.clear();
    m_read.clear();
    m_written.clear();
}

void COtherPages::UseFolder(std::shared_ptr<OutputFolder> folder, std::string_view ownPage) {
    m_folder = std::move(folder);
    m_ownPage = ownPage;
    m_listed = false;
    m_pagesRead = false;
    m_files.clear();
    m_read.clear();
}

void COtherPages::ReadFolder(std::string_view folder, std::string_view ownPage) {
    UseFolder(LocalOutputFolder(folder), ownPage);
}

void COtherPages::Add(WrittenPage page) { m_written.push_back(std::move(page)); }

bool COtherPages::FolderHolds(std::string_view name) {
    if (!m_folder) return false;
    if (!m_listed) {
        m_files = m_folder->FileNames();
        m_listed = true;
    }
    return std::ranges::any_of(m_files, [&](const std::string& file) { return EqualIgnoringCaseCp932(file, name); });
}

void COtherPages::ReadPages() {
    if (m_pagesRead) return;
    m_pagesRead = true;
    for (const std::string& name : m_files) {
        if (!IsPageName(name) || name == m_ownPage) continue;
        std::string text = m_folder->ReadOwnPage(name);
        if (!text.empty()) m_read.push_back({name, LowerAsciiCp932(text)});
    }
}

std::string COtherPages::PageUsing(std::string_view name, std::string_view source) {
    // Only a name a file of the folder holds is taken from another page there: the pages are
    // read once such a name comes up.
    if (FolderHolds(name)) {
        ReadPages();
        const std::string lowerName = LowerAsciiCp932(name);
        for (const ReadPage& page : m_read) {
            if (!EqualIgnoringCaseCp932(page.name, name) && !PageTextNames(page.lowerText, lowerName)) continue;
            for (const std::string& file : m_files) {
                if (EqualIgnoringCaseCp932(file, name) && !m_folder->HoldsBytesOf(file, source)) return page.name;
            }
            break;  // the same bytes: every page using it shows the same
        }
    }
    for (const WrittenPage& page : m_written) {
        if (EqualIgnoringCaseCp932(page.name, name)) return page.name;
        for (const OutputFile& file : page.files) {
            if (EqualIgnoringCaseCp932(file.name, name) && !SameFileBytes(NativePath(file.source), NativePath(source))) {
                return page.name;
            }
        }
    }
    return {};
}

FolderFileFacts COtherPages::Facts(std::string_view name) const {
    if (!m_folder) return {};
    return m_folder->Facts(name);
}

}  // namespace kx
