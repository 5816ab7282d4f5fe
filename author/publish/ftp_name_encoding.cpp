#include "publish/ftp_name_encoding.h"

#include <algorithm>

#include "text/cp932.h"

namespace kx {

FtpNameEncoding NameEncodingOffered(const std::vector<std::string>& featureReply) {
    const bool utf8 = std::ranges::any_of(featureReply, [](std::string_view line) {
        // A feature line begins with a blank; its name ends at the next blank or the line's end.
        if (!line.starts_with(' ')) return false;
        line.remove_prefix(1);
        std::string name(line.substr(0, line.find(' ')));
        std::ranges::transform(name, name.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
        return name == "UTF8";
    });
    return utf8 ? FtpNameEncoding::Utf8 : FtpNameEncoding::Cp932;
}

std::optional<std::string> ServerNameFromCp932(std::string_view cp932, FtpNameEncoding encoding) {
    if (encoding == FtpNameEncoding::Cp932) return std::string(cp932);
    // By the code page's own mapping: a character the code page holds twice (the NEC and IBM
    // duplicates of rows 89-92 and 115-119, as older materials name files) is the one character
    // either way, and comes back from the server in its first form.
    ConvertedText utf8 = Utf8FromCp932(cp932);
    if (utf8.lossy || Utf8FromCp932(Cp932FromUtf8(utf8.text).text).text != utf8.text) return std::nullopt;
    return std::move(utf8.text);
}

std::optional<std::string> Cp932FromServerName(std::string_view name, FtpNameEncoding encoding) {
    if (encoding == FtpNameEncoding::Cp932) return std::string(name);
    ConvertedText cp932 = Cp932FromUtf8(name);
    // A character CP932 holds only as another (U+301C WAVE DASH as U+FF5E) would name another
    // file when the name goes back.
    if (cp932.lossy || Utf8FromCp932(cp932.text).text != name) return std::nullopt;
    return std::move(cp932.text);
}

std::string ToldServerName(std::string_view name, FtpNameEncoding encoding) {
    if (encoding == FtpNameEncoding::Cp932) return std::string(name);
    return Cp932FromUtf8(name).text;
}

}  // namespace kx
