// The names the files of one output get beside its page.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "document/other_pages.h"

namespace kx {

/// A name that another page in the output's folder uses, or may use, for a file with other bytes
/// than the file that would take it.
struct ContestedName {
    std::string name;
    PagesUsingFile pages;     ///< the other pages that use it, or may
    std::string source;       ///< the file that would take the name (CP932 path text)
    std::string alternative;  ///< the free name it gets instead
    /// The material's own earlier page names the file too: the question is whether the
    /// material's own file is replaced while another page may use it.
    bool ownEarlier = false;
};

/// The file names of one output (a page with its media, or the page files of a database save):
/// a file keeps its own name unless another file took that name first (letter case ignored,
/// as on the shares and servers pages go to), or another page in the folder uses, or may use,
/// that name for a file with other bytes (COtherPages); then a number from 2 on is put after its title, the first that
/// is free. A republish first takes again the name the material's own earlier page gave a file
/// that still holds these bytes, asking nothing. Of the names taken by a file with other bytes,
/// only one is asked about: on a republish whose earlier page gave the file's name (or one of
/// its numbered names) to one of its files, that file of the material's own; otherwise the
/// file's own name. One file, however its path is written, always gets one name; two files of
/// this output never share one. Cleared at the start of every output.
class COutputFileNames {
public:
    /// Asked about a contested name: true lets the file take it (replacing the other page's
    /// file), false gives it the alternative.
    using ReplaceQuestion = std::function<bool(const ContestedName&)>;

    /// Forgets the names, the other pages and the question.
    void Clear();
    /// The other pages of the folder the output goes to; none after Clear.
    [[nodiscard]] COtherPages& OtherPages() { return m_otherPages; }
    /// Asks question about each contested name; without one a contested name is never taken.
    void SetReplaceQuestion(ReplaceQuestion question) { m_replaceQuestion = std::move(question); }
    /// Takes name for the file at source (CP932 path text) before any other file asks: the page
    /// itself, the program's support files. An empty source is a file of its own. A media file
    /// that is that very file is still placed by the page.
    void Reserve(std::string_view name, std::string_view source);
    /// The name of the file at source (CP932 path text) beside the output.
    [[nodiscard]] std::string NameFor(std::string_view source);
    /// True the first time it is asked for the file at source: the caller places it then, and
    /// only then.
    [[nodiscard]] bool FirstPlacement(std::string_view source);
    /// The files placed so far, under their names.
    [[nodiscard]] std::vector<OutputFile> PlacedFiles() const;

private:
    struct Entry {
        std::string source;
        std::string name;
        bool placed = false;
    };
    /// The entry of source, made when it has none.
    Entry& Lookup(std::string_view source);
    /// The entry holding name, or none.
    Entry* Holder(std::string_view name);

    std::vector<Entry> m_entries;
    COtherPages m_otherPages;
    ReplaceQuestion m_replaceQuestion;
};

}  // namespace kx
