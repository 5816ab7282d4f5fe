// The exports of libKXSLomIO.so: each forwards to the library's one application object.
#include "kxslomio.h"

#include <optional>
#include <string>
#include <vector>

#include "kxs_lom_io_app.h"
#include "lom_metadata.h"

namespace {

/// Node messages to the caller's window through the sender it installed.
class CallerWindowSink final : public kx::NodeMessageSink {
public:
    // Null until the caller installs a sender. Messages are then answered 0, which the manifest
    // reader takes as "go on, no handle".
    KXSLI_SendMessageProc send = nullptr;

    // The item pointers refer to the strings inside `node` and to a local array, so a receiver
    // that wants to keep them must copy the text before it returns.
    std::intptr_t SendNodeData(void* window, unsigned message, std::uintptr_t wParam,
                               const kx::NodeDataArray& node) override {
        if (send == nullptr) return 0;
        std::vector<const char*> items;
        items.reserve(node.size());
        for (const std::string& item : node) items.push_back(item.c_str());
        const KXSLI_NodeData data{static_cast<int>(items.size()), items.data()};
        return send(window, message, wParam, reinterpret_cast<intptr_t>(&data));
    }

    std::intptr_t SendSeriesEnd(void* window, unsigned message, std::uint16_t count) override {
        if (send == nullptr) return 0;
        // KXSLI_SERIES_END in wParam tells the receiver that lParam holds a count here and not a
        // KXSLI_NodeData pointer.
        return send(window, message, KXSLI_SERIES_END, static_cast<intptr_t>(count));
    }
};

// Built on first use. App() calls this while constructing its own object, so the sink is complete
// before the app refers to it and is destroyed after the app at exit.
CallerWindowSink& Sink() {
    static CallerWindowSink sink;
    return sink;
}

kx::CKXSLomIOApp& App() {
    static kx::CKXSLomIOApp app(Sink());
    return app;
}

// Building a string_view from a null char pointer is undefined, so a null argument becomes an
// empty text.
std::string_view Text(const char* text) {
    return text ? std::string_view(text) : std::string_view();
}

/// Runs the work of one export. No exception leaves the library: one (out of memory) becomes
/// the module error and the export's failure result.
template <typename Work>
int Guarded(int failed, Work&& work) noexcept {
    try {
        return work();
    } catch (...) {
        // `failed` is chosen by each export, because the failure value differs: Find needs -1,
        // since 0 is a valid number of hits.
        App().SetModuleError();
        return failed;
    }
}

/// Copies text into a caller's buffer of `size` bytes (cut on a character boundary).
void CopyOut(char* buffer, std::size_t size, const std::string& text) {
    // A null buffer means the caller does not want this text, and the copy is skipped.
    if (buffer != nullptr) kx::CopyToFixedField(buffer, size, text);
}

}  // namespace

extern "C" {

int KXSLI_Load(const char* pszPath, int nKind) {
    return Guarded(0, [&] {
        return App().Load(Text(pszPath), nKind);
    });
}

int KXSLI_Find(const char* pszPath) {
    return Guarded(-1, [&] {
        return App().Find(Text(pszPath));
    });
}

// Both buffers must hold KXSLI_VALUE_SIZE bytes or be null.
int KXSLI_Receive(int nIndex, char* pszValue, char* pszPosition) {
    return Guarded(0, [&] {
        std::string value;
        std::string position;
        const int result = App().Receive(nIndex, &value, &position);
        // A result of 1 does not prove that a hit was read: index -1 also answers 1 after emptying
        // the lists. Copying then would overwrite the caller's buffers with empty strings.
        if (result == 1 && nIndex >= 0 && App().Reader(KXSLI_KIND_LOM) != nullptr) {
            CopyOut(pszValue, KXSLI_VALUE_SIZE, value);
            CopyOut(pszPosition, KXSLI_VALUE_SIZE, position);
        }
        return result;
    });
}

int KXSLI_Attribute(int nIndex, const char* pszName, char* pszValue) {
    return Guarded(0, [&] {
        // The optional tells an absent attribute from one with an empty value. When it is absent
        // the caller's buffer keeps its old content.
        std::optional<std::string> value;
        const int result = App().Attribute(nIndex, Text(pszName), &value);
        if (value) CopyOut(pszValue, KXSLI_VALUE_SIZE, *value);
        return result;
    });
}

// Answers 1 whatever the arguments are, and leaves the loaded documents and the error state alone.
int KXSLI_Update(int, int, int) {
    return 1;
}

int KXSLI_Save(int) {
    return 1;
}

int KXSLI_Remove(int nKind) {
    return Guarded(0, [&] {
        return App().Remove(nKind);
    });
}

// Reading the code does not clear it, so repeated calls agree until a load resets it or another
// failure replaces it.
int KXSLI_GetLastError(void) {
    return App().m_nLastError;
}

int KXSLI_GetLastErrorEx(void) {
    return App().m_nLastErrorEx;
}

// The buffer must hold KXSLI_REPORT_SIZE bytes, including the terminating zero.
int KXSLI_GetErrorReport(char* pszReport) {
    CopyOut(pszReport, KXSLI_REPORT_SIZE, App().m_strErrorReport);
    return 1;
}

int KXSLI_GetErrorReportEx(char* pszReport) {
    CopyOut(pszReport, KXSLI_REPORT_SIZE, App().m_strErrorReportEx);
    return 1;
}

int KXSLI_GetAllItem(const char* pszRootName, KXSLI_HWND hWnd, unsigned int uMsg) {
    return Guarded(0, [&] {
        return App().GetAllItem(Text(pszRootName), hWnd, uMsg);
    });
}

// hTreeItem is the non-zero value which the sender returned for a node during KXSLI_GetAllItem.
int KXSLI_FindCloneInfo(uintptr_t hTreeItem, KXSLI_HWND hWnd, unsigned int uMsg) {
    return Guarded(0, [&] {
        return App().FindCloneInfo(hTreeItem, hWnd, uMsg);
    });
}

int KXSLI_GetResources(const char* pszElementName, KXSLI_HWND hWnd, unsigned int uMsg) {
    return Guarded(0, [&] {
        return App().GetResources(Text(pszElementName), hWnd, uMsg);
    });
}

int KXSLI_GetResource(const char* pszElementName, const char* pszAttributeName,
                      const char* pszAttributeValue, KXSLI_HWND hWnd, unsigned int uMsg) {
    return Guarded(0, [&] {
        return App().GetResource(Text(pszElementName), Text(pszAttributeName), Text(pszAttributeValue), hWnd,
                                 uMsg);
    });
}

// One sender serves all exports, so a new one replaces the last, and null takes it out again.
int KXSLI_SetMessageSender(KXSLI_SendMessageProc pfnSend) {
    Sink().send = pfnSend;
    return 1;
}

}  // extern "C"
