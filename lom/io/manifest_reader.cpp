/*
 * Sends the nodes of a manifest to a window, one message per node. GetAllItem walks the whole
 * document and links each node for which the window answers with a handle to that node's walk
 * number. FindCloneInfo later turns such a handle back into the node by walking again and
 * counting, so both walks must number nodes alike. It sends the node as a series, as do
 * GetResources and GetResource for the elements they match. A refused message ends the work with
 * the module error.
 */
#include "manifest_reader.h"

#include "text/cp932.h"

namespace kx {
namespace {

/// The walk of a manifest in walk-number order: the root is 0, then every node in document
/// order, parent before children.
template <typename Visit>
bool ForEachBelow(const xmlNode* node, int* number, Visit&& visit) {
    for (const xmlNode* child = XmlFirstChild(node); child != nullptr; child = child->next) {
        // Counted before the visit, so the first child of the root is 1. The order must stay that
        // of Walk, or stored links would point to other nodes.
        ++*number;
        if (!visit(child, *number)) return false;
        if (!ForEachBelow(child, number, visit)) return false;
    }
    return true;
}

/// A child at which a clone series stops: the first sub-item of the element.
bool IsSubItemName(const std::string& name) {
    // Letter case counts here, unlike in the comparison with "metadata" below.
    return name == "organizations" || name == "organization" || name == "item";
}

}  // namespace

// The text slot is filled even when no text is wanted, so attribute pairs start at index 2 in each
// array.
NodeDataArray MakeCloneNodeArray(const xmlNode* node, bool withText) {
    NodeDataArray array;
    array.push_back(ToCp932(XmlNodeName(node)));
    array.push_back(withText ? ToCp932(XmlNodeText(node)) : std::string());
    for (const auto& [name, value] : XmlNodeAttributes(node)) {
        array.push_back(ToCp932(name));
        array.push_back(ToCp932(value));
    }
    return array;
}

NodeDataArray MakeWalkNodeArray(const xmlNode* node) {
    return MakeCloneNodeArray(node, true);
}

int CManifestReader::Fail() {
    m_pApp.SetModuleError();
    return 0;
}

int CManifestReader::GetAllItem(std::string_view rootName, void* window, unsigned message) {
    // Starts an empty link list, so handles from an earlier walk are forgotten even if this one
    // fails.
    m_pLinkTree.emplace();
    const xmlNode* root = m_pDoc.RootElement();
    if (root == nullptr || !XmlNamesEqualNoCase(XmlNodeName(root), ToUtf8(rootName))) return Fail();
    const Target target{window, message};
    const std::intptr_t answer = m_sink.SendNodeData(window, message, 0, MakeWalkNodeArray(root));
    // The window's answer has three meanings in this walk: -1 stops it, 0 goes on without a link,
    // and anything else is the handle to remember.
    if (answer == -1) return Fail();
    if (answer != 0) m_pLinkTree->push_back({static_cast<std::uintptr_t>(answer), 0});
    m_nWalkIndex = 1;
    return Walk(root, 0, target) ? 1 : Fail();
}

bool CManifestReader::Walk(const xmlNode* node, std::uintptr_t depth, const Target& target) {
    for (const xmlNode* child = XmlFirstChild(node); child != nullptr; child = child->next) {
        const std::intptr_t answer =
            m_sink.SendNodeData(target.window, target.message, depth + 1, MakeWalkNodeArray(child));
        if (answer == -1) return false;
        if (answer != 0) m_pLinkTree->push_back({static_cast<std::uintptr_t>(answer), m_nWalkIndex});
        // Raised for unlinked nodes too. With children a and b of the root and x below a, the
        // numbers are a 1, x 2, b 3.
        ++m_nWalkIndex;
        if (!Walk(child, depth + 1, target)) return false;
    }
    return true;
}

int CManifestReader::FindCloneInfo(std::uintptr_t handle, void* window, unsigned message) {
    // Without a link list there is nothing to look up; this counts as success and sends nothing.
    if (!m_pLinkTree) return 1;
    return FindLinkItem(handle, Target{window, message}) ? 1 : Fail();
}

bool CManifestReader::FindLinkItem(std::uintptr_t handle, const Target& target) {
    for (const ManifestLinkItem& item : *m_pLinkTree) {
        if (item.handle != handle) continue;
        if (item.index < 0) return true;
        // The first link with the handle wins, so a window that gives one handle to two nodes gets
        // the earlier one.
        return SendNodeByIndex(item.index, target);
    }
    return true;
}

bool CManifestReader::SendNodeByIndex(int index, const Target& target) {
    const xmlNode* root = m_pDoc.RootElement();
    if (root == nullptr) return false;
    if (index == 0) return SendCloneInfo(root, target);
    // Stays true if no node has the number. Returning false from the visitor just ends the walk
    // once the node is found, so the outcome is carried here.
    bool sent = true;
    int number = 0;
    ForEachBelow(root, &number, [&](const xmlNode* node, int n) {
        if (n != index) return true;
        sent = SendCloneInfo(node, target);
        return false;
    });
    return sent;
}

// Sends the element as number 0, then its children from 1 on, then those of its first metadata
// child with the numbering continued, and last the count. Any non-zero answer stops the series,
// whereas the full walk takes such an answer as a handle.
bool CManifestReader::SendCloneInfo(const xmlNode* element, const Target& target) {
    if (m_sink.SendNodeData(target.window, target.message, 0, MakeCloneNodeArray(element, false)) != 0) {
        return false;
    }
    int number = 0;
    if (!SendChildren(element, &number, target)) return false;
    for (const xmlNode* child = XmlFirstChild(element); child != nullptr; child = child->next) {
        if (XmlNamesEqualNoCase(XmlNodeName(child), "metadata")) {
            if (!SendChildren(child, &number, target)) return false;
            break;
        }
    }
    // One more than the last number, because the element itself was 0: an element with one child
    // ends with 2.
    return m_sink.SendSeriesEnd(target.window, target.message, static_cast<std::uint16_t>(number + 1)) == 0;
}

bool CManifestReader::SendChildren(const xmlNode* parent, int* number, const Target& target) {
    for (const xmlNode* child = XmlFirstChild(parent); child != nullptr; child = child->next) {
        // Ends the loop instead of skipping, so children after the first sub-item are not sent
        // either.
        if (IsSubItemName(XmlNodeName(child))) break;
        ++*number;
        if (m_sink.SendNodeData(target.window, target.message, static_cast<std::uintptr_t>(*number),
                                MakeCloneNodeArray(child, true)) != 0) {
            return false;
        }
    }
    return true;
}

int CManifestReader::GetResources(std::string_view elementName, void* window, unsigned message) {
    return SendMatching(elementName, nullptr, Target{window, message});
}

int CManifestReader::GetResource(std::string_view elementName, std::string_view attributeName,
                                 std::string_view attributeValue, void* window, unsigned message) {
    const AttributeFilter filter{ToUtf8(attributeName), ToUtf8(attributeValue)};
    return SendMatching(elementName, &filter, Target{window, message});
}

int CManifestReader::SendMatching(std::string_view elementName, const AttributeFilter* filter,
                                  const Target& target) {
    const xmlNode* root = m_pDoc.RootElement();
    if (root == nullptr) return Fail();
    const std::string name = ToUtf8(elementName);
    // Element names must match exactly, or be "*" for all elements, while attribute names and
    // values are compared without regard to case.
    auto matches = [&](const xmlNode* node) {
        if (node->type != XML_ELEMENT_NODE || (name != "*" && XmlNodeName(node) != name)) return false;
        if (filter == nullptr) return true;
        for (const auto& [attrName, attrValue] : XmlNodeAttributes(node)) {
            if (XmlNamesEqualNoCase(attrName, filter->name) && XmlNamesEqualNoCase(attrValue, filter->value)) {
                return true;
            }
        }
        return false;
    };
    // ForEachBelow starts with the children, so the root needs its own test.
    if (matches(root) && !SendCloneInfo(root, target)) return Fail();
    int number = 0;
    const bool sent = ForEachBelow(root, &number, [&](const xmlNode* node, int) {
        // A node that does not match lets the walk go on; a series that fails ends it.
        return !matches(node) || SendCloneInfo(node, target);
    });
    return sent ? 1 : Fail();
}

int CManifestReader::ReleaseLinkTree() {
    // From here until the next GetAllItem, FindCloneInfo answers 1 and sends nothing.
    m_pLinkTree.reset();
    return 1;
}

}  // namespace kx
