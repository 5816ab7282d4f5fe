// The state of the LOM and manifest reader library: one reader per file kind and the error
// state of the last failing call. The library's exports forward to one such object.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lom_io_errors.h"
#include "node_message_sink.h"
#include "xml_dom_reader.h"

namespace kx {

/// One reader slot per kind (KXSLI_KIND_LOM, KXSLI_KIND_MANIFEST) and the error state. Calls
/// of a kind with an empty slot change nothing and answer as their export documents (0 or 1);
/// a kind other than 0 and 1 is refused with the module error.
class CKXSLomIOApp : public LomIoErrorState {
public:
    /// The node messages of the manifest reader go to `sink`.
    explicit CKXSLomIOApp(NodeMessageSink& sink) : m_sink(&sink) {}

    /// Sends later node messages to `sink` (the readers already loaded keep theirs).
    void SetMessageSink(NodeMessageSink& sink) { m_sink = &sink; }

    /// Resets the error state, puts a new reader of that kind in its slot (replacing any) and
    /// loads the file: 1, or 0 with the error state set.
    int Load(std::string_view pathText, int kind);
    /// As Load, from bytes in memory.
    int LoadMemory(std::string_view bytes, int kind);
    /// Releases the reader of that kind: 1, or 0 when the slot is empty.
    int Remove(int kind);

    int Find(std::string_view path);
    int Receive(int index, std::string* value, std::string* position);
    int Attribute(int index, std::string_view name, std::optional<std::string>* value);
    int GetAllItem(std::string_view rootName, void* window, unsigned message);
    int FindCloneInfo(std::uintptr_t handle, void* window, unsigned message);
    int GetResources(std::string_view elementName, void* window, unsigned message);
    int GetResource(std::string_view elementName, std::string_view attributeName,
                    std::string_view attributeValue, void* window, unsigned message);

    [[nodiscard]] CXmlDomReader* Reader(int kind) const;

    std::array<std::unique_ptr<CXmlDomReader>, 2> m_pReader;

private:
    CXmlDomReader* NewReader(int kind);

    NodeMessageSink* m_sink;
};

}  // namespace kx
