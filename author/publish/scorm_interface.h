// The SCORM interface put into a plain HTML page: a script line that loads the run-time page
// and a form with a send button, a close button and the two hidden SCORM fields.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kx {

/// Results of InsertScormInterface and ComposeScormInterface.
inline constexpr int SCORM_INSERTED = 0;
inline constexpr int SCORM_ALREADY_ADDED = 1;  ///< the page carries the interface already
inline constexpr int SCORM_KXAUTHOR_PAGE = 2;  ///< a page this program wrote
inline constexpr int SCORM_INSERT_FAILED = -1;

/// The head line of the browser (0 Internet Explorer, 1 Netscape; anything else counts as 0)
/// with its CR LF.
[[nodiscard]] std::string ScormHeadLine(int browser);
/// The body block of the browser: caption goes into the send button as typed, projectType into
/// the hidden field ID_KXA_STANDARD_TYPE.
[[nodiscard]] std::string ScormBodyBlock(int browser, std::string_view caption, int projectType);

/// A page with the interface put in, or why not.
struct ScormComposition {
    int result = SCORM_INSERT_FAILED;
    std::string text;  ///< the new page when result is SCORM_INSERTED
};

/// The page text with the interface: the head line before the first "</head>" (else
/// "</HEAD>"), the body block after the first "</body>" (else "</BODY>") and the line break
/// (CR, CR LF) right after it. The text ends at its first NUL. A page without both closing
/// tags, or whose closing body tag comes before its closing head tag, fails.
[[nodiscard]] ScormComposition ComposeScormInterface(std::string_view page, std::string_view caption,
                                                     int projectType, int browser);

/// The backup of a page before the interface is put in: its path with the extension ".htb".
[[nodiscard]] std::string ScormBackupPath(std::string_view path);

/// Puts the interface into the page file of the path text (CP932). The file is left as it was
/// on every result but SCORM_INSERTED and is replaced whole through a temporary file, so a
/// failure never leaves half a page. With bBackup the old page is first copied to its ".htb"
/// backup, just before the page is replaced (a page that already has the interface never
/// replaces the backup of its plain form); a backup made for a write that then failed is
/// removed unless it replaced an older one.
[[nodiscard]] int InsertScormInterface(std::string_view path, std::string_view caption, bool bBackup,
                                       int projectType, int browser);

/// The bytes of the file of the path text up to its first NUL; nothing when it cannot be read
/// whole.
[[nodiscard]] std::optional<std::string> ReadPageText(std::string_view path);

}  // namespace kx
