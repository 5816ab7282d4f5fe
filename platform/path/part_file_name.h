// The names under which the files of a save wait beside their places until every file of the
// save has arrived, on a server or in a folder of this computer.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

/// The name a file waits under before it takes its own: prefix (".kxpart-"), eight random
/// letters and digits, "-" and the name (or, with ".kxold-", a file renamed aside), the name cut
/// where the whole would pass 255 bytes, in the program's code page or in UTF-8. Drawn afresh each time: two programs never share one.
[[nodiscard]] std::string PartFileName(std::string_view name, std::string_view prefix = ".kxpart-");

/// The name that file, a name PartFileName made with prefix, waits for (as it stands there: cut
/// when the whole passed 255 bytes); nothing when file is no such name.
[[nodiscard]] std::optional<std::string> NameOfPartFile(std::string_view file, std::string_view prefix);

/// The name as PartFileName(name, prefix) keeps it after the drawn letters: cut where the whole
/// would pass 255 bytes, the blanks a cut would end in drawn as "_".
[[nodiscard]] std::string PartFileRest(std::string_view name, std::string_view prefix);

/// Whether name, read back by NameOfPartFile with prefix, fills the room PartFileName leaves
/// (to within one character), so that it may be the start of a longer name cut there.
[[nodiscard]] bool PartFileRestMayBeCut(std::string_view name, std::string_view prefix);

/// Orders the files of a save for taking their names: the files of new names first, then those
/// that replace a file of the folder, the last file of files (the page) last, so that a page is
/// replaced only when every file it names is in place.
template <typename File, typename IsNew>
[[nodiscard]] std::vector<File*> NamingOrder(std::vector<File>& files, IsNew isNew) {
    std::vector<File*> order;
    if (files.empty()) return order;
    for (File& file : files) {
        if (isNew(file) && &file != &files.back()) order.push_back(&file);
    }
    for (File& file : files) {
        if (!isNew(file) && &file != &files.back()) order.push_back(&file);
    }
    order.push_back(&files.back());
    return order;
}

}  // namespace kx
