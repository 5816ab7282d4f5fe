/*
 * Passes each manifest request on to the C exports of the library, ending string views with a null
 * on the way in and turning fixed character buffers into std::string on the way out. Query results
 * don't come back as return values: the library calls SendToWindow, nested inside the query, and
 * that hands each node to the window the query named. The constructor installs this sender and the
 * destructor takes it away, so an instance must live for as long as queries run.
 */
#include "shared_manifest_library.h"

#include <string>

#include "kxslomio.h"
#include "node_message_sink.h"
#include "private_message_target.h"

namespace kx::sb {
namespace {

/// The library's synchronous send-message call: a node message carries a node-data array,
/// which becomes the array the window reads; the message that ends a series carries a count.
intptr_t SendToWindow(KXSLI_HWND window, unsigned int message, uintptr_t wParam, intptr_t lParam) {
    if (window == nullptr) return 0;
    // A void pointer is cast back without adjustment, so callers must pass an address that was
    // converted from PrivateMessageTarget*, not from another base of the same window object.
    auto* target = static_cast<PrivateMessageTarget*>(window);
    // Tested before the cast below, because a series end carries a number in lParam: a count of 12
    // would otherwise be read as a structure at address 12.
    if (wParam == KXSLI_SERIES_END || lParam == 0) return target->OnPrivateMessage(message, wParam, lParam);
    const auto* data = reinterpret_cast<const KXSLI_NodeData*>(lParam);
    // Lives on this stack frame, so the receiver must copy whatever it keeps before it returns.
    NodeDataArray node;
    // A null item becomes an empty string instead of being skipped, so later items keep their
    // index: "a", null, "b" gives three entries.
    for (int i = 0; i < data->nCount; ++i) node.emplace_back(data->ppszItems[i] != nullptr ? data->ppszItems[i] : "");
    return target->OnPrivateMessage(message, wParam, reinterpret_cast<std::intptr_t>(&node));
}

// A string_view need not end with a null. The temporary made here lasts until the end of the
// calling expression, which keeps its c_str() valid throughout the library call.
std::string Text(std::string_view text) { return std::string(text); }

}  // namespace

SharedManifestLibrary::SharedManifestLibrary() { KXSLI_SetMessageSender(SendToWindow); }
SharedManifestLibrary::~SharedManifestLibrary() { KXSLI_SetMessageSender(nullptr); }

int SharedManifestLibrary::Load(std::string_view path, int kind) { return KXSLI_Load(Text(path).c_str(), kind); }
int SharedManifestLibrary::Remove(int kind) { return KXSLI_Remove(kind); }
int SharedManifestLibrary::GetLastError() { return KXSLI_GetLastError(); }

std::string SharedManifestLibrary::GetErrorReport() {
    char report[KXSLI_REPORT_SIZE] = {};
    KXSLI_GetErrorReport(report);
    report[KXSLI_REPORT_SIZE - 1] = '\0';
    return report;
}

int SharedManifestLibrary::GetAllItem(std::string_view rootName, void* window, unsigned message) {
    return KXSLI_GetAllItem(Text(rootName).c_str(), window, message);
}

int SharedManifestLibrary::GetResources(std::string_view elementName, void* window, unsigned message) {
    return KXSLI_GetResources(Text(elementName).c_str(), window, message);
}

int SharedManifestLibrary::FindCloneInfo(std::uintptr_t handle, void* window, unsigned message) {
    return KXSLI_FindCloneInfo(handle, window, message);
}

int SharedManifestLibrary::GetResource(std::string_view elementName, std::string_view attributeName,
                                       std::string_view attributeValue, void* window, unsigned message) {
    return KXSLI_GetResource(Text(elementName).c_str(), Text(attributeName).c_str(), Text(attributeValue).c_str(),
                             window, message);
}

int SharedManifestLibrary::Find(std::string_view path) { return KXSLI_Find(Text(path).c_str()); }

int SharedManifestLibrary::Receive(int index, std::string& value, std::string& position) {
    // The library's buffers at their full size; it cuts longer texts on a character boundary.
    std::string valueBuffer(KXSLI_VALUE_SIZE, '\0');
    std::string positionBuffer(KXSLI_VALUE_SIZE, '\0');
    const int result = KXSLI_Receive(index, valueBuffer.data(), positionBuffer.data());
    // Going through c_str() ends the text at its first null; assigning the buffer itself would
    // give a string of KXSLI_VALUE_SIZE characters, padding included. Both outputs are overwritten
    // whatever the result is.
    value = valueBuffer.c_str();
    position = positionBuffer.c_str();
    return result;
}

}  // namespace kx::sb
