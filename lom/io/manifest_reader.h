// The reader of IMS manifests: sends the manifest's nodes to the caller's window one message
// per node, and maps the caller's tree items back to nodes through the link table.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "xml_dom_reader.h"

namespace kx {

/// One node that the caller's window linked to a handle of its own during the walk.
struct ManifestLinkItem {
    std::uintptr_t handle = 0;
    int index = 0;  // the node's walk number
};

/// Walks and queries over one manifest. Every operation answers 1 on success and 0 on failure
/// with the module error set; what the window received before a failure stays received.
class CManifestReader final : public CXmlDomReader {
public:
    using CXmlDomReader::CXmlDomReader;

    /// Sends every node of the manifest (walk-node arrays, wParam the depth) after checking
    /// the root element's name (ASCII case ignored), and links the nodes the window answers
    /// with a handle. Builds a new link table.
    int GetAllItem(std::string_view rootName, void* window, unsigned message) override;
    /// Sends the clone series of the node linked to `handle`; nothing when no walk has run or
    /// the handle is not linked.
    int FindCloneInfo(std::uintptr_t handle, void* window, unsigned message) override;
    /// Sends one clone series for every element of that name (exact; "*" for all), in document
    /// order.
    int GetResources(std::string_view elementName, void* window, unsigned message) override;
    /// As GetResources, for the elements that have an attribute of that name and value (both
    /// compared with ASCII case ignored).
    int GetResource(std::string_view elementName, std::string_view attributeName,
                    std::string_view attributeValue, void* window, unsigned message) override;
    /// Forgets the link table. 1.
    int ReleaseLinkTree() override;

    [[nodiscard]] const std::optional<std::vector<ManifestLinkItem>>& LinkTree() const { return m_pLinkTree; }

private:
    struct Target {
        void* window;
        unsigned message;
    };

    struct AttributeFilter {
        std::string name;   // UTF-8
        std::string value;  // UTF-8
    };

    int SendMatching(std::string_view elementName, const AttributeFilter* filter, const Target& target);
    bool Walk(const xmlNode* node, std::uintptr_t depth, const Target& target);
    bool FindLinkItem(std::uintptr_t handle, const Target& target);
    bool SendNodeByIndex(int index, const Target& target);
    bool SendCloneInfo(const xmlNode* element, const Target& target);
    /// Sends the children of `parent` up to the first sub-item, numbered on from `*number`.
    bool SendChildren(const xmlNode* parent, int* number, const Target& target);
    int Fail();

    std::optional<std::vector<ManifestLinkItem>> m_pLinkTree;
    int m_nWalkIndex = 0;
};

/// The walk-node array of a node: name, text, attribute pairs (CP932).
[[nodiscard]] NodeDataArray MakeWalkNodeArray(const xmlNode* node);
/// The clone-node array of a node: as the walk-node array, with an empty text unless withText.
[[nodiscard]] NodeDataArray MakeCloneNodeArray(const xmlNode* node, bool withText);

}  // namespace kx
