#include "document/output_file_names.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "document/kx_author_app.h"
#include "path/path_codec.h"
#include "text/cp932_compare.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

fs::path Plain(std::string_view source) { return NativePath(source).lexically_normal(); }

bool IsPlainName(std::string_view name) { return !name.empty() && name != "." && name != ".."; }

/// The highest number a name is given. Only names held by another file of the save, of the
/// folder or of a page of the batch are taken, so a free one comes long before; past it the file
/// keeps its own name, and its copy asks before it replaces a file of that name.
constexpr int MAX_NAME_NUMBER = 100000;

}  // namespace

COutputFileNames::Entry& COutputFileNames::Lookup(std::string_view source) {
    const fs::path plain = Plain(source);
    for (Entry& entry : m_entries) {
        if (!entry.source.empty() && Plain(entry.source) == plain) return entry;
    }
    const std::string own = CKXAuthorApp::GetFileName(source, false);
    std::string name = own;
    if (IsPlainName(own)) {
        const std::string title = CKXAuthorApp::GetFileName(source, true);
        const std::string extension = CKXAuthorApp::GetExtension(own);
        // A republish gives its file again the name its earlier page gave these very bytes.
        const std::vector<std::string> earlier = m_otherPages.EarlierNames(title, extension);
        // Where no other page can use them, its earlier names are its own to replace.
        for (const bool sameBytes : {true, false}) {
            for (const std::string& kept : earlier) {
                if (Holder(kept) == nullptr && (!sameBytes || m_otherPages.HoldsBytesOf(kept, source)) &&
                    !m_otherPages.PageUsing(kept, source)) {
                    m_entries.push_back({std::string(source), kept, false});
                    return m_entries.back();
                }
            }
        }
        std::optional<ContestedName> contested;
        bool found = false;
        for (int n = 2; n <= MAX_NAME_NUMBER; ++n) {
            if (Entry* holder = Holder(name)) {
                // The same file under another spelling of its path keeps the name it has.
                std::error_code ec;
                if (!holder->source.empty() && fs::equivalent(Plain(holder->source), plain, ec) && !ec) return *holder;
            } else if (std::optional<PagesUsingFile> pages = m_otherPages.PageUsing(name, source); !pages) {
                found = true;
                break;
            } else if (!contested && !m_otherPages.TakenUnlisted(name)) {
                // On a republish the names its earlier page did not use are other materials':
                // only a file of the material's own is offered for replacing.
                const bool ownEarlier = !earlier.empty() && m_otherPages.NamedByOwnPage(name);
                if (earlier.empty() || ownEarlier) {
                    contested = ContestedName{name, std::move(*pages), std::string(source), {}, ownEarlier};
                }
            }
            name = title + std::to_string(n) + extension;
        }
        if (!found) {
            name = own;
        } else if (contested && m_replaceQuestion) {
            contested->alternative = name;
            if (m_replaceQuestion(*contested)) name = contested->name;
        }
    }
    m_entries.push_back({std::string(source), name, false});
    return m_entries.back();
}

COutputFileNames::Entry* COutputFileNames::Holder(std::string_view name) {
    for (Entry& entry : m_entries) {
        if (EqualIgnoringCaseCp932(entry.name, name)) return &entry;
    }
    return nullptr;
}

void COutputFileNames::Clear() {
    m_entries.clear();
    m_otherPages.Clear();
    m_replaceQuestion = nullptr;
}

void COutputFileNames::Reserve(std::string_view name, std::string_view source) {
    m_entries.push_back({std::string(source), std::string(name), false});
}

std::string COutputFileNames::NameFor(std::string_view source) { return Lookup(source).name; }

std::vector<OutputFile> COutputFileNames::PlacedFiles() const {
    std::vector<OutputFile> files;
    for (const Entry& entry : m_entries) {
        if (entry.placed) files.push_back({entry.name, entry.source});
    }
    return files;
}

bool COutputFileNames::FirstPlacement(std::string_view source) {
    Entry& entry = Lookup(source);
    if (entry.placed) return false;
    entry.placed = true;
    return true;
}

}  // namespace kx
