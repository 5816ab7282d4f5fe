// The names the files of one output get beside its page.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kx {

/// The file names of one output (a page with its media, or the page files of a database save):
/// a file keeps its own name unless another file took that name first (letter case ignored,
/// as on the shares and servers pages go to); then a number from 2 on is put after its title,
/// the first that no other file has. One file, however its path is written, always gets one
/// name; two files never share one. Cleared at the start of every output.
class COutputFileNames {
public:
    void Clear() { m_entries.clear(); }
    /// Takes name for the file at source (CP932 path text) before any other file asks: the page
    /// itself, the program's support files. An empty source is a file of its own. A media file
    /// that is that very file is still placed by the page.
    void Reserve(std::string_view name, std::string_view source);
    /// The name of the file at source (CP932 path text) beside the output.
    [[nodiscard]] std::string NameFor(std::string_view source);
    /// True the first time it is asked for the file at source: the caller places it then, and
    /// only then.
    [[nodiscard]] bool FirstPlacement(std::string_view source);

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
};

}  // namespace kx
