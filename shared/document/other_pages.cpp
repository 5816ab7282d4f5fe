#include "document/other_pages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "archive/save_leftovers.h"
#include "document/file_bytes.h"
#include "document/kx_author_app.h"
#include "pagegen/page_text.h"
#include "path/part_file_name.h"
#include "path/path_codec.h"
#include "text/cp932.h"
#include "text/cp932_compare.h"

namespace kx {
namespace {

bool IsPageName(std::string_view name) {
    const std::string extension = LowerAsciiCp932(CKXAuthorApp::GetExtension(name));
    return extension == ".htm" || extension == ".html";
}

/// Whether file is a page of the folder other than ownPage. A page waiting under its save's own
/// name (a page save's, or the temporary file of a page written alone) is none: it is no page of
/// the folder until its save gives it its name, and that save, this one's or another program's,
/// sees to the files it names itself.
bool IsOtherPage(const std::string& file, const std::string& ownPage) {
    return IsPageName(file) && file != ownPage && !NameOfPartFile(file, ".kxpart-") && !ReadSaveTemporaryName(file);
}

/// What may come right before the start of a reference to a file: a quote, "=", "(", ">" or
/// white space.
bool OpensReference(char c) { return c == '"' || c == '\'' || c == '=' || c == '(' || c == '>' || IsTextSpace(c); }

/// What may come right before a name: the start of a reference, or the "/" after the folders of
/// a path.
bool OpensName(char c) { return OpensReference(c) || c == '/'; }

bool ClosesName(char c) {
    return c == '"' || c == '\'' || c == ')' || c == '?' || c == '#' || c == '<' || c == '>' || c == '\\' ||
           IsTextSpace(c);
}

/// Whether a name after path (the part of a reference before it, ending with "/") may be a file
/// of the page's own folder: "./", a path that climbs (".."), one from the root ("/...") or a
/// full address ("scheme:...") may lead there; a path down into folders ("sub/") leads elsewhere.
bool PathMayLeadHere(std::string_view path) {
    if (path.starts_with('/') || path.find(':') != std::string_view::npos) return true;
    bool down = false;
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        const std::string_view folder = path.substr(at, slash - at);
        if (folder == "..") return true;
        if (!folder.empty() && folder != ".") down = true;
        at = slash + 1;
    }
    return !down;
}

/// Whether a name starting at at in text stands where a name of the page's folder may: after the
/// start of a reference, or after a path that may lead to that folder. wholeStart: text begins
/// where the page does (else a path reaching before it may lead anywhere).
bool StartsNameAt(std::string_view text, std::size_t at, bool wholeStart) {
    if (at == 0) return wholeStart;
    const char before = text[at - 1];
    if (before != '/') return OpensName(before);
    std::size_t from = at - 1;
    while (from > 0 && !OpensReference(text[from - 1])) --from;
    if (from == 0 && !wholeStart) return true;
    return PathMayLeadHere(text.substr(from, at - from));
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// text with each "%" and two hexadecimal digits after it as the byte they stand for, as an
/// address is read. Fed in blocks: an escape cut between two blocks is read whole.
class PercentDecoder {
public:
    /// The bytes decoded so far; the start of an escape cut at the block's end waits for the next.
    std::string Feed(std::string_view bytes) {
        std::string joined;
        if (!m_pending.empty()) {
            joined = std::exchange(m_pending, {}) + std::string(bytes);
            bytes = joined;
        }
        std::string out;
        out.reserve(bytes.size());
        for (std::size_t at = 0; at < bytes.size(); ++at) {
            if (bytes[at] != '%') {
                out += bytes[at];
                continue;
            }
            if (bytes.size() - at < 3) {
                m_pending.assign(bytes.substr(at));  // the escape may go on in the next block
                break;
            }
            const int high = HexValue(bytes[at + 1]), low = HexValue(bytes[at + 2]);
            if (high < 0 || low < 0) {
                out += '%';
                continue;
            }
            out += static_cast<char>(high * 16 + low);
            at += 2;
        }
        return out;
    }
    /// The end of the text: an escape cut short stands as written.
    std::string Finish() { return std::exchange(m_pending, {}); }

private:
    std::string m_pending;
};

/// A name as a page may write it (lowered as a page's bytes are), and the name (lowered).
using NameForm = std::pair<std::string, std::string>;

/// The folder's file names that one text names (PageTextNames), found as its bytes come in: the
/// text is never held, only the last bytes a name or the path before it could still span. Each
/// place a name may start is matched against the sorted forms a byte at a time, so a text costs
/// about its length, whatever the number of names.
class NameMatcher {
public:
    /// Longer names are not looked for (a file system gives a name at most 255 bytes): a file of
    /// such a name is never taken as the page's.
    static constexpr std::size_t LONGEST_NAME = 1024;

    /// forms: sorted, unique, none empty nor longer than LONGEST_NAME; they outlive the matcher.
    explicit NameMatcher(const std::vector<NameForm>& forms) : m_forms(forms) {
        for (const NameForm& form : m_forms) {
            m_longest = std::max(m_longest, form.first.size());
            m_starts[static_cast<unsigned char>(form.first.front())] = true;
        }
    }

    void Feed(std::string_view bytes) {
        if (m_forms.empty()) return;
        const std::size_t kept = m_text.size();
        m_text.resize(kept + bytes.size());
        char* out = m_text.data() + kept;
        for (const char c : bytes) {
            if (m_trail) {
                m_trail = false;
                *out++ = c;
            } else {
                m_trail = IsCp932LeadByte(static_cast<unsigned char>(c));
                *out++ = (!m_trail && c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
            }
        }
        Scan(false);
    }

    /// The end of the text: the names it uses, lowered, added to used. The matcher is ready for
    /// another text.
    void Finish(std::unordered_set<std::string>& used) {
        if (!m_forms.empty()) Scan(true);
        used.merge(m_used);
        Restart();
    }

    /// Forgets the text read so far: the matcher is ready for another text.
    void Restart() {
        m_text.clear();
        m_next = 0;
        m_dropped = 0;
        m_trail = false;
        m_used.clear();
    }

private:
    /// The bytes kept before the next start, for the path a name may follow: a longer path
    /// counts as one that may lead to the page's folder.
    static constexpr std::size_t LONGEST_PATH = 2048;

    /// Looks for names starting before the last bytes (all of them at the end), then drops
    /// what no name nor the path before one can reach any more.
    void Scan(bool atEnd) {
        const std::size_t size = m_text.size();
        const std::size_t reach = m_longest + 1;  // a name and the byte after it
        const std::size_t limit = atEnd ? size : (size > reach ? size - reach : 0);
        std::size_t at = m_next;
        for (; at < limit; ++at) {
            if (!m_starts[static_cast<unsigned char>(m_text[at])]) continue;  // no name starts so
            if (StartsNameAt(m_text, at, m_dropped == 0)) MatchAt(at, atEnd);
        }
        m_next = std::max(m_next, at);
        if (m_next > LONGEST_PATH) {
            const std::size_t drop = m_next - LONGEST_PATH;
            m_text.erase(0, drop);
            m_dropped += drop;
            m_next = LONGEST_PATH;
        }
    }

    /// Notes each name that starts at and ends before a byte that closes a name.
    void MatchAt(std::size_t at, bool atEnd) {
        const auto begin = m_forms.begin();
        std::size_t lo = 0, hi = m_forms.size();
        for (std::size_t depth = 0; lo < hi; ++depth) {
            // Of the names that start with these depth bytes, one that ends here sorts first.
            if (m_forms[lo].first.size() == depth) {
                const std::size_t end = at + depth;
                if (end == m_text.size() ? atEnd : ClosesName(m_text[end])) m_used.insert(m_forms[lo].second);
                if (++lo == hi) break;
            }
            if (at + depth >= m_text.size()) break;
            const auto c = static_cast<unsigned char>(m_text[at + depth]);
            const auto byteAt = [depth](const NameForm& form) { return static_cast<unsigned char>(form.first[depth]); };
            const auto first = std::partition_point(begin + lo, begin + hi, [&](const NameForm& f) { return byteAt(f) < c; });
            const auto last = std::partition_point(first, begin + hi, [&](const NameForm& f) { return byteAt(f) == c; });
            lo = static_cast<std::size_t>(first - begin);
            hi = static_cast<std::size_t>(last - begin);
        }
    }

    const std::vector<NameForm>& m_forms;
    std::array<bool, 256> m_starts{};  ///< the first bytes of the forms
    std::size_t m_longest = 0;
    std::string m_text;         ///< lowered; the bytes a name or its path may still start in or span
    std::size_t m_next = 0;     ///< where in m_text the next name may start
    std::size_t m_dropped = 0;  ///< bytes of the text dropped before m_text
    bool m_trail = false;       ///< the next byte is the trail byte of a two-byte character
    std::unordered_set<std::string> m_used;
};

/// The folder's file names that a page names (PageTextNames), as the page's bytes come in: as
/// written, in the "&quot;" form of an attribute, or in UTF-8 (a page of another program), each
/// in the page's text or in that text with its percent escapes read (an address's form).
class PageNameScan {
public:
    explicit PageNameScan(const std::vector<std::string>& files)
        : m_forms(FormsOf(files)), m_written(m_forms), m_decoded(m_forms) {}
    PageNameScan(const PageNameScan&) = delete;
    PageNameScan& operator=(const PageNameScan&) = delete;

    void Feed(std::string_view bytes) {
        if (m_forms.empty()) return;
        m_written.Feed(bytes);
        m_decoded.Feed(m_decoder.Feed(bytes));
    }

    /// The end of the page: the names it uses, lowered. The scan is ready for another page.
    std::unordered_set<std::string> Finish() {
        std::unordered_set<std::string> used;
        m_written.Finish(used);
        m_decoded.Feed(m_decoder.Finish());
        m_decoded.Finish(used);
        return used;
    }

    /// Forgets the page read so far: the scan is ready for another page.
    void Restart() {
        m_written.Restart();
        m_decoded.Restart();
        (void)m_decoder.Finish();
    }

private:
    /// The forms of the names of files, sorted and unique.
    static std::vector<NameForm> FormsOf(const std::vector<std::string>& files) {
        std::vector<NameForm> forms;
        for (const std::string& file : files) {
            const std::string lower = LowerAsciiCp932(file);
            std::vector<std::string> written{lower, QuoteSafeAttributeValue(lower)};
            if (const ConvertedText utf8 = Utf8FromCp932(file); !utf8.lossy) written.push_back(LowerAsciiCp932(utf8.text));
            for (std::string& form : written) {
                if (form.empty() || form.size() > NameMatcher::LONGEST_NAME) continue;
                forms.emplace_back(std::move(form), lower);
            }
        }
        std::sort(forms.begin(), forms.end());
        const auto sameForm = [](const NameForm& a, const NameForm& b) { return a.first == b.first; };
        forms.erase(std::unique(forms.begin(), forms.end(), sameForm), forms.end());
        return forms;
    }

    std::vector<NameForm> m_forms;  ///< sorted, unique
    NameMatcher m_written;          ///< the text as written
    NameMatcher m_decoded;          ///< the text with its percent escapes read
    PercentDecoder m_decoder;
};

/// Where a file called lowerName stands among the names a file called title + extension gets
/// beside a page (all lowered): 1 for that name itself, n for title + n + extension (n from 2 on,
/// written without leading zeros); 0 for any other name.
unsigned long NumberAmongNames(std::string_view lowerName, std::string_view lowerTitle,
                               std::string_view lowerExtension) {
    if (lowerName.size() < lowerTitle.size() + lowerExtension.size() || !lowerName.starts_with(lowerTitle) ||
        !lowerName.ends_with(lowerExtension)) {
        return 0;
    }
    const std::string_view digits =
        lowerName.substr(lowerTitle.size(), lowerName.size() - lowerTitle.size() - lowerExtension.size());
    if (digits.empty()) return 1;
    if (digits.size() > 9 || digits.front() == '0') return 0;
    unsigned long number = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return 0;
        number = number * 10 + static_cast<unsigned long>(c - '0');
    }
    return number >= 2 ? number : 0;
}

}  // namespace

bool PageTextNames(std::string_view text, std::string_view name) {
    if (name.empty()) return false;
    PageNameScan scan({std::string(name)});
    scan.Feed(text);
    return scan.Finish().contains(LowerAsciiCp932(name));
}

void COtherPages::Clear() {
    UseFolder(nullptr, {});
    m_written.clear();
}

void COtherPages::UseFolder(std::shared_ptr<OutputFolder> folder, std::string_view ownPage) {
    m_folder = std::move(folder);
    m_ownPage = ownPage;
    m_listed = false;
    m_files.reset();
    m_ownPageRead = false;
    m_ownPageNames.clear();
    m_otherPagesRead = false;
    m_otherPages.clear();
    m_compared.clear();
    m_takenUnlisted.clear();
}

void COtherPages::ReadFolder(std::string_view folder, std::string_view ownPage) {
    UseFolder(LocalOutputFolder(folder), ownPage);
}

void COtherPages::Add(WrittenPage page) { m_written.push_back(std::move(page)); }

bool COtherPages::FolderRead() {
    if (!m_folder) return true;
    List();
    return m_files.has_value();
}

void COtherPages::List() {
    if (m_listed) return;
    m_listed = true;
    m_files = m_folder->FileNames();
}

bool COtherPages::OwnPageNames(std::string_view name) {
    if (!m_ownPageRead) {
        m_ownPageRead = true;
        // The page the save replaces has its very name: on a server or disk that tells letter
        // cases apart, a name in other cases is another file, which the save leaves as it is.
        const auto own = std::ranges::find(*m_files, m_ownPage);
        if (own != m_files->end() && !m_folder->Cancelled()) {
            PageNameScan scan(*m_files);
            std::string head;
            std::uint64_t total = 0;
            const bool read = m_folder->ReadFile(*own, [&](const char* data, std::size_t size) {
                total += size;
                if (total > MAX_PAGE_READ_BYTES) return false;
                if (head.size() < PAGE_HEAD_BYTES) {
                    head.append(data, std::min(size, PAGE_HEAD_BYTES - head.size()));
                    // A page this program did not write is not read further.
                    if (head.size() == PAGE_HEAD_BYTES && !HeadCarriesGeneratorMark(head)) return false;
                }
                scan.Feed({data, size});
                return true;
            });
            if (read && HeadCarriesGeneratorMark(head)) m_ownPageNames = scan.Finish();
        }
    }
    return m_ownPageNames.contains(LowerAsciiCp932(name));
}

void COtherPages::ReadOtherPages() {
    if (m_otherPagesRead) return;
    m_otherPagesRead = true;
    for (const std::string& file : *m_files) {
        if (IsOtherPage(file, m_ownPage)) m_otherPages.push_back({file, std::nullopt, false});
    }
    if (m_otherPages.empty() || !m_folder->ReadsOtherPages()) {
        std::ranges::sort(m_otherPages, {}, &OtherPage::name);
        return;
    }
    // The small pages first, so that the bounds leave as few pages unread as they can: one
    // scan of the folder's names serves every page; a page is read once, to its end or not at
    // all, within the bounds. A page that grows while it is read meets them all the same.
    std::vector<std::pair<std::uintmax_t, OtherPage*>> bySize;
    for (OtherPage& page : m_otherPages) bySize.emplace_back(m_folder->Facts(page.name).size, &page);
    std::ranges::sort(bySize, [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->name < b.second->name;
    });
    PageNameScan scan(*m_files);
    std::uint64_t folderTotal = 0;
    for (const auto& [size, page] : bySize) {
        if (m_folder->Cancelled()) break;
        if (size > MAX_PAGE_READ_BYTES || folderTotal + size > MAX_FOLDER_PAGES_READ_BYTES) {
            page->tooLarge = true;
            continue;
        }
        std::uint64_t total = 0;
        bool overBound = false;
        const bool read = m_folder->ReadFile(page->name, [&](const char* data, std::size_t bytes) {
            total += bytes;
            if (total > MAX_PAGE_READ_BYTES || folderTotal + total > MAX_FOLDER_PAGES_READ_BYTES) {
                overBound = true;
                return false;
            }
            scan.Feed({data, bytes});
            return true;
        });
        folderTotal += total;
        if (read) {
            page->uses = scan.Finish();
        } else {
            page->tooLarge = overBound;
            scan.Restart();
        }
    }
    std::ranges::sort(m_otherPages, {}, &OtherPage::name);
}

PagesUsingFile COtherPages::FolderPagesUsing(std::string_view name) {
    ReadOtherPages();
    PagesUsingFile pages;
    const std::string lower = LowerAsciiCp932(name);
    for (const OtherPage& page : m_otherPages) {
        if (!page.uses) {
            (page.tooLarge ? pages.tooLarge : pages.unread).push_back(page.name);
        } else if (page.uses->contains(lower) || EqualIgnoringCaseCp932(page.name, name)) {
            pages.naming.push_back(page.name);
        }
    }
    return pages;
}

std::optional<PagesUsingFile> COtherPages::PageUsing(std::string_view name, std::string_view source) {
    // The pages of the same batch are known with their files.
    PagesUsingFile batch;
    for (const WrittenPage& page : m_written) {
        const bool uses = EqualIgnoringCaseCp932(page.name, name) ||
                          std::ranges::any_of(page.files, [&](const OutputFile& file) {
                              return EqualIgnoringCaseCp932(file.name, name) &&
                                     !SameFileBytes(NativePath(file.source), NativePath(source));
                          });
        if (uses) batch.naming.push_back(page.name);
    }
    if (!batch.naming.empty()) return batch;
    if (!m_folder) return std::nullopt;
    List();
    // Only a name the folder is known to hold is taken: were every name taken in a folder that
    // could not be listed, no name would ever be free.
    if (!m_files) return std::nullopt;
    // The folder's own spelling of the name, which its reads take.
    const std::string* held = FolderNameMatching(*m_files, name);
    if (held == nullptr) {
        // A name the listing did not show may be held after all where the listing leaves names
        // out: such a file is another program's or page's, taken unless it holds these very
        // bytes (then it is left as it is). One that cannot be asked about is left to the check
        // before the name is stored.
        const std::optional<bool> unlisted = m_folder->HoldsUnlistedFile(name);
        if (!unlisted || !*unlisted) return std::nullopt;
        if (!m_folder->Cancelled() && HoldsBytesOf(name, source)) return std::nullopt;
        m_takenUnlisted.emplace_back(name);
        return PagesUsingFile{};
    }
    // A file no other page names, when every other page was read (or there is none), is the
    // material's to replace when its own earlier page names it: no page there but the replaced
    // one uses it.
    PagesUsingFile pages = FolderPagesUsing(*held);
    const bool pagesMayUse = !pages.naming.empty() || !pages.unread.empty() || !pages.tooLarge.empty();
    if (!pagesMayUse && OwnPageNames(*held)) return std::nullopt;
    // A file that holds the same bytes is replaced by its like. One with other bytes that
    // another page uses, or may, is never replaced unasked, even when the material's own earlier
    // page names it too (two materials' pages may share a file). Nor is one that no page is known
    // to use and that the material never had: another program, or a person, put it there, and
    // something that is no page of this program's kind may use it (a script, a page of another
    // kind). Once the author cancelled, nothing more is read.
    if (m_folder->Cancelled()) return PagesUsingFile{};
    if (HoldsBytesOf(*held, source)) return std::nullopt;
    return pages;
}

bool COtherPages::HoldsBytesOf(std::string_view name, std::string_view source) {
    if (!m_folder || m_folder->Cancelled()) return false;
    for (const auto& [compared, same] : m_compared) {
        if (compared.first == name && compared.second == source) return same;
    }
    const bool same = m_folder->HoldsBytesOf(name, source);
    if (!m_folder->Cancelled()) m_compared.push_back({{std::string(name), std::string(source)}, same});
    return same;
}

bool COtherPages::FoundSame(std::string_view name, std::string_view source) const {
    return std::ranges::any_of(m_compared, [&](const auto& comparison) {
        return comparison.second && comparison.first.first == name && comparison.first.second == source;
    });
}

bool COtherPages::TakenUnlisted(std::string_view name) const { return FolderHoldsName(m_takenUnlisted, name); }

bool COtherPages::NewInFolder(std::string_view name) {
    if (!m_folder) return false;
    List();
    return m_files && !FolderHoldsName(*m_files, name);
}

bool COtherPages::NamedByOwnPage(std::string_view name) {
    if (!m_folder) return false;
    List();
    return m_files && OwnPageNames(name);
}

std::vector<std::string> COtherPages::EarlierNames(std::string_view title, std::string_view extension) {
    std::vector<std::pair<unsigned long, std::string>> found;
    if (m_folder) List();
    if (!m_folder || !m_files || m_folder->Cancelled()) return {};
    (void)OwnPageNames({});  // reads the own page the first time
    const std::string lowerTitle = LowerAsciiCp932(title), lowerExtension = LowerAsciiCp932(extension);
    for (const std::string& file : *m_files) {
        const std::string lower = LowerAsciiCp932(file);
        const unsigned long number = NumberAmongNames(lower, lowerTitle, lowerExtension);
        if (number != 0 && m_ownPageNames.contains(lower)) found.emplace_back(number, file);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (auto& [number, file] : found) names.push_back(std::move(file));
    return names;
}

FolderFileFacts COtherPages::Facts(std::string_view name) const {
    if (!m_folder) return {};
    return m_folder->Facts(name);
}

}  // namespace kx
