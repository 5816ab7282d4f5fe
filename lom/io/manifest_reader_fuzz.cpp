// Fuzz target: any bytes read as a manifest and as a LOM file either load or are refused with
// a parse error; a loaded file survives every walk, query and lookup, and each clone series
// ends with the count of the messages it sent.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "kxs_lom_io_app.h"

namespace {

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

/// A window that links every third node and checks each series' end against what it got.
class CheckingSink final : public kx::NodeMessageSink {
public:
    std::intptr_t SendNodeData(void*, unsigned, std::uintptr_t wParam, const kx::NodeDataArray& node) override {
        Require(node.size() >= 2 && node.size() % 2 == 0);
        ++sent_;
        if (wParam == 0) inSeries_ = 1;
        else if (inSeries_ > 0) ++inSeries_;
        return (sent_ % 3 == 0) ? static_cast<std::intptr_t>(0x10000 + sent_) : 0;
    }
    std::intptr_t SendSeriesEnd(void*, unsigned, std::uint16_t count) override {
        Require(count == static_cast<std::uint16_t>(inSeries_));
        inSeries_ = 0;
        return 0;
    }
    int sent_ = 0;

private:
    int inSeries_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CheckingSink sink;
    kx::CKXSLomIOApp app(sink);

    if (app.LoadMemory(bytes, KXSLI_KIND_MANIFEST) == 1) {
        Require(app.m_nLastError == 0);
        app.GetAllItem("manifest", nullptr, 0);
        for (int handle = 0; handle < sink.sent_ && handle < 64; ++handle) {
            app.FindCloneInfo(static_cast<std::uintptr_t>(0x10000 + handle), nullptr, 0);
        }
        app.GetResources("resource", nullptr, 0);
        app.GetResources("*", nullptr, 0);
        app.GetResource("resource", "identifier", "R_S100001", nullptr, 0);
    } else {
        Require(app.m_nLastError == KXSLI_ERROR_NOT_XML || app.m_nLastError == KXSLI_ERROR_XML_SYNTAX);
        Require(!app.m_strErrorReport.empty());
    }
    Require(app.Remove(KXSLI_KIND_MANIFEST) == 1);

    if (app.LoadMemory(bytes, KXSLI_KIND_LOM) == 1) {
        for (const char* path : {"general/title", "general/catalogentry/catalog", "lifecycle/contribute/centity/vcard",
                                 "manifest", "metadata/lom/general/title"}) {
            const int n = app.Find(path);
            for (int i = 0; i < n; ++i) {
                std::string value;
                std::string position;
                Require(app.Receive(i, &value, &position) == 1);
                std::optional<std::string> lang;
                app.Attribute(i, "xml:lang", &lang);
            }
            Require(app.Receive(n < 0 ? 0 : n, nullptr, nullptr) == 0);
        }
        app.Receive(-1, nullptr, nullptr);
        app.Attribute(-1, "", nullptr);
    }
    app.Remove(KXSLI_KIND_LOM);
    return 0;
}
