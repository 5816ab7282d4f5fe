// The XML parser of the LOM and manifest readers (libxml2), set up the way the readers rely on:
// no network, no DTD loading, no external entities, "Shift_JIS" read as code page 932, and
// whitespace-only text nodes dropped as the readers' original parser did by default.
#pragma once

#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx {

/// Why a load failed. Texts are UTF-8 as the parser gives them.
struct XmlParseError {
    /// The parser's error code (libxml2 xmlParserErrors), or XmlParseError::kUnreadable.
    int code = 0;
    /// True when the text has no top-level element at all (empty, or not XML).
    bool noTopLevelElement = false;
    /// Line of the error, counted from 1 (0 when the file could not be read).
    int line = 0;
    std::string reason;

    static constexpr int kUnreadable = -1;
};

/// A parsed XML document. A failed load holds no document and tells why.
class XmlDomDocument {
public:
    /// Reads and parses the file at a native path.
    [[nodiscard]] bool LoadFile(const std::string& nativePath);
    /// Parses bytes already in memory.
    [[nodiscard]] bool LoadMemory(std::string_view bytes);
    void Close() { doc_.reset(); }

    [[nodiscard]] bool IsLoaded() const { return doc_ != nullptr; }
    [[nodiscard]] const XmlParseError& ParseError() const { return error_; }
    /// The root element, null when there is no document.
    [[nodiscard]] xmlNode* RootElement() const;

private:
    struct DocFree {
        void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
    };
    std::unique_ptr<xmlDoc, DocFree> doc_;
    XmlParseError error_;
};

/// The node's name as the readers use it: the tag with its prefix for elements and attributes,
/// "#text", "#comment", "#cdata-section", the target of a processing instruction, the name of
/// an entity reference.
[[nodiscard]] std::string XmlNodeName(const xmlNode* node);
/// The node's text: the text of the node and of all its descendants (comments and processing
/// instructions inside an element left out), joined, without leading and trailing white space.
[[nodiscard]] std::string XmlNodeText(const xmlNode* node);
/// The attributes of an element in document order (name, text); namespace declarations follow
/// as "xmlns" / "xmlns:prefix" attributes. Empty for other nodes.
[[nodiscard]] std::vector<std::pair<std::string, std::string>> XmlNodeAttributes(const xmlNode* node);
/// The first child in document order, null when there is none. An entity reference is a leaf.
[[nodiscard]] xmlNode* XmlFirstChild(const xmlNode* node);

/// Names compared as the readers compare them: ASCII letters without regard to case, every
/// other byte as it is.
[[nodiscard]] bool XmlNamesEqualNoCase(std::string_view a, std::string_view b);

}  // namespace kx
