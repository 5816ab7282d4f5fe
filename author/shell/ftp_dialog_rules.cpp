/*
 * Turns the texts typed into the FTP dialogs into filter pairs, a target address or a verdict,
 * with string functions that keep no state. For a browse choice the address is completed first,
 * and its path then decides whether the default extension is added. A site text is meant to be
 * normalised before it is judged, but the check also takes one that has no scheme yet.
 */
#include "shell/ftp_dialog_rules.h"

#include <cctype>

namespace kx {
namespace {

constexpr std::string_view FTP_SCHEME = "ftp://";
constexpr std::string_view SCHEME_END = "://";

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// Only text is lowered, so prefix must be given in lower case, as FTP_SCHEME is.
bool BeginsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        // The cast keeps CP932 bytes from 0x80 up non-negative; std::tolower is undefined for
        // other negative values than EOF.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

/// The path of an address: from the first '/' after "://" (empty when there is none).
std::string_view AddressPath(std::string_view address) {
    const std::size_t scheme = address.find(SCHEME_END);
    const std::string_view rest = scheme == std::string_view::npos ? address : address.substr(scheme + 3);
    const std::size_t slash = rest.find('/');
    return slash == std::string_view::npos ? std::string_view() : rest.substr(slash);
}

}  // namespace

FtpFileFilter ParseFtpFilter(std::string_view text) {
    FtpFileFilter filter;
    for (;;) {
        const std::size_t nameEnd = text.find('|');
        if (nameEnd == std::string_view::npos) break;
        const std::size_t patternEnd = text.find('|', nameEnd + 1);
        if (patternEnd == std::string_view::npos) break;
        filter.names.emplace_back(text.substr(0, nameEnd));
        filter.patterns.emplace_back(text.substr(nameEnd + 1, patternEnd - nameEnd - 1));
        // Both bars were found, so this stays within the text and shortens it each round, which
        // ends the loop.
        text.remove_prefix(patternEnd + 1);
    }
    return filter;
}

std::string WithLeadingDot(std::string_view extension) {
    if (extension.empty() || extension.front() == '.') return std::string(extension);
    return "." + std::string(extension);
}

bool IsFtpWildcard(std::string_view text) { return text.find_first_of("*?") != std::string_view::npos; }

bool IsFtpAddressText(std::string_view text) { return BeginsWithNoCase(text, FTP_SCHEME); }

FtpBrowseChoice MakeFtpBrowseChoice(std::string_view folderUrl, std::string_view nameText,
                                    std::string_view defaultExtension) {
    FtpBrowseChoice choice;
    if (IsFtpAddressText(nameText)) {
        choice.url = nameText;
    } else {
        choice.url = folderUrl;
        if (choice.url.empty() || choice.url.back() != '/') choice.url += '/';
        choice.url += nameText;
        choice.name = nameText;
    }
    // The page is stored under the name the address gives it: a typed name gets the extension
    // as well. Only the name counts, not a dot in a folder above it.
    const std::string_view path = AddressPath(choice.url);
    // Without a path, rfind gives npos and npos + 1 wraps to 0, so substr stays in range. path
    // points into choice.url and must not be read after the append below, which may move the text.
    if (!Contains(path.substr(path.rfind('/') + 1), ".")) {
        const std::string extension = WithLeadingDot(defaultExtension);
        choice.url += extension;
        // An empty name marks a whole address; without this test it would come back as ".htm".
        if (!choice.name.empty()) choice.name += extension;
    }
    return choice;
}

std::string NormalisedFtpSite(std::string_view site) {
    // The result holds "://" in either case, so normalising it again changes nothing.
    if (Contains(site, SCHEME_END)) return std::string(site);
    return std::string(FTP_SCHEME) + std::string(site);
}

bool IsFtpSiteAcceptable(std::string_view site, bool userLogon, std::string_view user) {
    if (site.empty()) return false;
    if (userLogon && user.empty()) return false;
    if (Contains(site, "///") || Contains(site, "/:")) return false;
    std::string_view rest = site;
    if (const std::size_t scheme = site.find(SCHEME_END); scheme != std::string_view::npos) {
        rest = site.substr(scheme + SCHEME_END.size());
        if (rest.empty()) return false;
    }
    return !Contains(rest, ":/") && !Contains(rest, "//");
}

}  // namespace kx
