/*
 * Asks the clipboard's owner for its formats, or for its data in one format, through GTK's
 * asynchronous requests. The answer function travels as a heap copy in the callback's user data
 * and is run and freed there. The waiting functions are built on the asking ones: they let events
 * run until the answer or the time bound, and tell a silent owner from one that refused.
 */
#include "shell/clipboard_questions.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "gui/busy_wait.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

using FormatsAnswer = std::function<void(const std::vector<wxDataFormat>&)>;
using DataAnswer = std::function<void(std::optional<std::string>)>;

void FormatsReceived(GtkClipboard* /*clipboard*/, GdkAtom* atoms, gint count, gpointer data) {
    // Takes over the copy that AskClipboardFormats made with new; GTK calls back once for each
    // request, so it is freed once.
    const std::unique_ptr<FormatsAnswer> answer(static_cast<FormatsAnswer*>(data));
    std::vector<wxDataFormat> formats;
    // A failed request brings null atoms and so an empty list, which WaitForClipboardFormats
    // reports as Refused.
    for (int i = 0; atoms != nullptr && i < count; ++i) formats.emplace_back(atoms[i]);
    (*answer)(formats);
}

void DataReceived(GtkClipboard* /*clipboard*/, GtkSelectionData* selection, gpointer data) {
    const std::unique_ptr<DataAnswer> answer(static_cast<DataAnswer*>(data));
    std::optional<std::string> received;
    // A refusal or an owner that gave up answers with no data (length -1).
    if (selection != nullptr && gtk_selection_data_get_length(selection) >= 0) {
        // Length 0 still yields a string, an empty one, because the owner did answer. The copy
        // goes by length, so zero bytes inside the data are kept.
        const guchar* begin = gtk_selection_data_get_data(selection);
        received.emplace(begin != nullptr ? reinterpret_cast<const char*>(begin) : "",
                         begin != nullptr ? static_cast<std::size_t>(gtk_selection_data_get_length(selection)) : 0);
    }
    (*answer)(std::move(received));
}

/// What one waited-for question has come to; shared by the wait and the toolkit's answer,
/// which may come after the wait has given up.
template <typename Answer>
struct Pending {
    // A flag of its own is needed because an empty format list or an empty optional is itself a
    // possible answer.
    bool answered = false;
    Answer answer{};
};

/// Asks through ask, whose answer fills a Pending, and waits for it at most bound.
template <typename Answer>
std::optional<Answer> WaitForAnswer(const std::function<void(std::function<void(Answer)>)>& ask,
                                    std::chrono::milliseconds bound) {
    const auto pending = std::make_shared<Pending<Answer>>();
    ask([pending](Answer answer) {
        pending->answer = std::move(answer);
        pending->answered = true;
    });
    const auto end = std::chrono::steady_clock::now() + bound;
    // The answer is delivered by GTK's event loop, so merely sleeping here would run out the bound
    // without ever seeing it.
    CommandWait(WaitLets::Painting).Until([&] {
        return pending->answered || std::chrono::steady_clock::now() >= end;
    });
    // The flag decides, not the clock: an answer that arrives just as the bound runs out still
    // counts.
    if (!pending->answered) return std::nullopt;
    return std::move(pending->answer);
}

}  // namespace

// CLIPBOARD is the selection of explicit copy and paste, unlike PRIMARY, which follows the mouse.
// GTK owns the returned object, so callers must not free it.
void* ToolkitClipboard() { return gtk_clipboard_get(gdk_atom_intern("CLIPBOARD", FALSE)); }

void AskClipboardFormats(FormatsAnswer answer) {
    void* clipboard = ToolkitClipboard();
    if (clipboard == nullptr) {
        // Answering at once lets a waiting caller finish with Refused instead of sitting out its
        // bound.
        answer({});
        return;
    }
    gtk_clipboard_request_targets(GTK_CLIPBOARD(clipboard), &FormatsReceived, new FormatsAnswer(std::move(answer)));
}

void AskClipboardData(const wxDataFormat& format, DataAnswer answer) {
    void* clipboard = ToolkitClipboard();
    if (clipboard == nullptr) {
        answer(std::nullopt);
        return;
    }
    gtk_clipboard_request_contents(GTK_CLIPBOARD(clipboard), format.GetFormatId(), &DataReceived,
                                   new DataAnswer(std::move(answer)));
}

OwnerReply WaitForClipboardFormats(std::vector<wxDataFormat>& formats, std::chrono::milliseconds bound) {
    using Formats = std::vector<wxDataFormat>;
    const std::optional<Formats> answer = WaitForAnswer<Formats>(
        [](std::function<void(Formats)> answered) {
            // The offered list lives only while FormatsReceived runs; passing it by value to
            // answered makes the copy that outlives it.
            AskClipboardFormats([answered](const Formats& offered) { answered(offered); });
        },
        bound);
    if (!answer) return OwnerReply::Silent;
    // The caller's list is replaced on a refusal too, by an empty one; only silence leaves it as
    // it was.
    formats = *answer;
    return formats.empty() ? OwnerReply::Refused : OwnerReply::Answered;
}

OwnerReply WaitForClipboardData(const wxDataFormat& format, std::string& bytes, std::chrono::milliseconds bound) {
    using Data = std::optional<std::string>;
    // Two optionals are nested here: the outer one is empty when the bound ran out, the inner one
    // when the owner refused. Unless the owner answered, bytes stays untouched.
    const std::optional<Data> answer = WaitForAnswer<Data>(
        [&format](std::function<void(Data)> answered) { AskClipboardData(format, std::move(answered)); }, bound);
    if (!answer) return OwnerReply::Silent;
    if (!*answer) return OwnerReply::Refused;
    bytes = std::move(**answer);
    return OwnerReply::Answered;
}

std::vector<wxDataFormat> ClipboardPictureFormats() {
    const wxBitmapDataObject picture;
    // Set asks for the formats a bitmap object can take in. The vector gets its size first because
    // GetAllFormats writes into an array the caller provides.
    std::vector<wxDataFormat> formats(picture.GetFormatCount(wxDataObject::Set));
    if (!formats.empty()) picture.GetAllFormats(formats.data(), wxDataObject::Set);
    return formats;
}

std::optional<wxDataFormat> FirstOffered(const std::vector<wxDataFormat>& formats,
                                         const std::vector<wxDataFormat>& wanted) {
    // The order of wanted sets the preference: with text and HTML offered in that order and HTML
    // wanted before text, the result is HTML.
    for (const wxDataFormat& format : wanted) {
        if (std::find(formats.begin(), formats.end(), format) != formats.end()) return format;
    }
    return std::nullopt;
}

}  // namespace kx
