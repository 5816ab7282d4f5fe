#include "shell/clipboard_questions.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "gui/busy_wait.h"
#include "gui/gtk_calls.h"

namespace kx {
namespace {

using FormatsAnswer = std::function<void(const std::vector<wxDataFormat>&)>;
using DataAnswer = std::function<void(std::optional<std::string>)>;

void FormatsReceived(void* /*clipboard*/, void** atoms, int count, void* data) {
    const std::unique_ptr<FormatsAnswer> answer(static_cast<FormatsAnswer*>(data));
    std::vector<wxDataFormat> formats;
    for (int i = 0; atoms != nullptr && i < count; ++i) formats.emplace_back(static_cast<GdkAtom>(atoms[i]));
    (*answer)(formats);
}

void DataReceived(void* /*clipboard*/, void* selection, void* data) {
    const std::unique_ptr<DataAnswer> answer(static_cast<DataAnswer*>(data));
    using Length = int (*)(void*);
    using Bytes = const unsigned char* (*)(void*);
    const auto length = ToolkitFunction<Length>("gtk_selection_data_get_length");
    const auto bytes = ToolkitFunction<Bytes>("gtk_selection_data_get_data");
    std::optional<std::string> received;
    // A refusal or an owner that gave up answers with no data (length -1).
    if (selection != nullptr && length != nullptr && bytes != nullptr && length(selection) >= 0) {
        const unsigned char* begin = bytes(selection);
        received.emplace(begin != nullptr ? reinterpret_cast<const char*>(begin) : "",
                         begin != nullptr ? static_cast<std::size_t>(length(selection)) : 0);
    }
    (*answer)(std::move(received));
}

/// What one waited-for question has come to; shared by the wait and the toolkit's answer,
/// which may come after the wait has given up.
template <typename Answer>
struct Pending {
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
    CommandWait(WaitLets::Painting).Until([&] {
        return pending->answered || std::chrono::steady_clock::now() >= end;
    });
    if (!pending->answered) return std::nullopt;
    return std::move(pending->answer);
}

}  // namespace

void* ToolkitClipboard() {
    using Intern = void* (*)(const char*, int);
    using ClipboardOf = void* (*)(void*);
    const auto intern = ToolkitFunction<Intern>("gdk_atom_intern");
    const auto clipboardOf = ToolkitFunction<ClipboardOf>("gtk_clipboard_get");
    return intern != nullptr && clipboardOf != nullptr ? clipboardOf(intern("CLIPBOARD", 0)) : nullptr;
}

void AskClipboardFormats(FormatsAnswer answer) {
    using Request = void (*)(void*, void (*)(void*, void**, int, void*), void*);
    const auto request = ToolkitFunction<Request>("gtk_clipboard_request_targets");
    void* clipboard = ToolkitClipboard();
    if (request == nullptr || clipboard == nullptr) {
        answer({});
        return;
    }
    request(clipboard, &FormatsReceived, new FormatsAnswer(std::move(answer)));
}

void AskClipboardData(const wxDataFormat& format, DataAnswer answer) {
    using Request = void (*)(void*, void*, void (*)(void*, void*, void*), void*);
    const auto request = ToolkitFunction<Request>("gtk_clipboard_request_contents");
    void* clipboard = ToolkitClipboard();
    if (request == nullptr || clipboard == nullptr) {
        answer(std::nullopt);
        return;
    }
    request(clipboard, static_cast<void*>(format.GetFormatId()), &DataReceived, new DataAnswer(std::move(answer)));
}

OwnerReply WaitForClipboardFormats(std::vector<wxDataFormat>& formats, std::chrono::milliseconds bound) {
    using Formats = std::vector<wxDataFormat>;
    const std::optional<Formats> answer = WaitForAnswer<Formats>(
        [](std::function<void(Formats)> answered) {
            AskClipboardFormats([answered](const Formats& offered) { answered(offered); });
        },
        bound);
    if (!answer) return OwnerReply::Silent;
    formats = *answer;
    return formats.empty() ? OwnerReply::Refused : OwnerReply::Answered;
}

OwnerReply WaitForClipboardData(const wxDataFormat& format, std::string& bytes, std::chrono::milliseconds bound) {
    using Data = std::optional<std::string>;
    const std::optional<Data> answer = WaitForAnswer<Data>(
        [&format](std::function<void(Data)> answered) { AskClipboardData(format, std::move(answered)); }, bound);
    if (!answer) return OwnerReply::Silent;
    if (!*answer) return OwnerReply::Refused;
    bytes = std::move(**answer);
    return OwnerReply::Answered;
}

std::vector<wxDataFormat> ClipboardPictureFormats() {
    const wxBitmapDataObject picture;
    std::vector<wxDataFormat> formats(picture.GetFormatCount(wxDataObject::Set));
    if (!formats.empty()) picture.GetAllFormats(formats.data(), wxDataObject::Set);
    return formats;
}

std::optional<wxDataFormat> FirstOffered(const std::vector<wxDataFormat>& formats,
                                         const std::vector<wxDataFormat>& wanted) {
    for (const wxDataFormat& format : wanted) {
        if (std::find(formats.begin(), formats.end(), format) != formats.end()) return format;
    }
    return std::nullopt;
}

}  // namespace kx
