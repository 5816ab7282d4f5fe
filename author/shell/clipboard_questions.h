// Questions to the program that holds the clipboard, asked without waiting for it: the toolkit
// sends each on its own, so that one to an owner that never answers (a hung program) holds up
// none asked after it, and gives up on it after 30 s by itself. The paste command waits for its
// answers at most a bound.
#pragma once

#include <wx/dataobj.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kx {

/// The toolkit's clipboard (the CLIPBOARD selection); null without a display.
[[nodiscard]] void* ToolkitClipboard();

/// Asks the clipboard's owner which formats it offers; answer is called once, later, with them
/// (none when there is no owner, it refused, or it never answered).
void AskClipboardFormats(std::function<void(const std::vector<wxDataFormat>&)> answer);

/// Asks the clipboard's owner for its data in format; answer is called once, later, with the
/// bytes (nullopt when there is no owner, it refused, or it never answered).
void AskClipboardData(const wxDataFormat& format, std::function<void(std::optional<std::string>)> answer);

/// How the clipboard's owner took a question that was waited for.
enum class OwnerReply {
    Answered,
    /// It answered that it has nothing of the kind (or there is no owner).
    Refused,
    /// It gave no answer within the bound.
    Silent,
};

/// How long a command waits for the clipboard's owner to answer one question.
inline constexpr std::chrono::milliseconds CLIPBOARD_ANSWER_BOUND{2000};

/// Asks for the formats the clipboard's owner offers and waits for the answer at most bound,
/// letting nothing else run but the painting of the windows (a command's wait).
[[nodiscard]] OwnerReply WaitForClipboardFormats(std::vector<wxDataFormat>& formats,
                                                 std::chrono::milliseconds bound = CLIPBOARD_ANSWER_BOUND);

/// Asks for the clipboard's data in format and waits for the answer as WaitForClipboardFormats.
[[nodiscard]] OwnerReply WaitForClipboardData(const wxDataFormat& format, std::string& bytes,
                                              std::chrono::milliseconds bound = CLIPBOARD_ANSWER_BOUND);

/// The formats a picture is taken from the clipboard in (those of wxBitmapDataObject).
[[nodiscard]] std::vector<wxDataFormat> ClipboardPictureFormats();

/// The first of wanted that formats holds; nullopt when it holds none of them.
[[nodiscard]] std::optional<wxDataFormat> FirstOffered(const std::vector<wxDataFormat>& formats,
                                                       const std::vector<wxDataFormat>& wanted);

}  // namespace kx
