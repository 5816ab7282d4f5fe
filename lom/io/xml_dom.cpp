/*
 * Turns the bytes of an XML file into a libxml2 tree and reads names, texts and attributes out of
 * it as UTF-8 strings. LoadFile reads the whole file and hands it to LoadMemory, which parses with
 * external resources refused, then either keeps the tree, pruned of white-space-only text, or
 * fills in the error. The free functions below take nodes of that tree without owning them, so a
 * node must not be used after the next load has replaced the document. Entity references stay in
 * the tree as nodes, and the text functions resolve them on demand.
 */
#include "xml_dom.h"

#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <mutex>

#include "path/regular_file.h"

namespace kx {
namespace {

constexpr std::string_view kXmlWhiteSpace = " \t\r\n";

/// Once per process: the parser's globals, and the names of Shift_JIS read as code page 932,
/// the form that files written on the old system really hold.
void InitialiseParser() {
    // Callers in other threads wait until the first one has finished, so no parse begins before
    // the aliases exist.
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        for (const char* name : {"SHIFT_JIS", "SHIFT-JIS", "SJIS", "X-SJIS", "MS_KANJI", "CSSHIFTJIS"}) {
            // A document declaring encoding="Shift_JIS" is thereby decoded with the CP932
            // converter, which also covers the vendor characters that strict Shift_JIS lacks.
            xmlAddEncodingAlias("CP932", name);
        }
    });
}

/// Refuses every external resource the parser might ask for (DTDs, external entities).
xmlParserInputPtr RefuseExternalResource(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

/// Installs the refusing loader for the time of one parse and puts the previous one back.
class ExternalResourceBlock {
public:
    // libxml2 holds the loader in a global, not in the parser context, so the previous one has to
    // be remembered here and restored by the destructor on every way out of the scope.
    ExternalResourceBlock() : previous_(xmlGetExternalEntityLoader()) {
        xmlSetExternalEntityLoader(RefuseExternalResource);
    }
    ~ExternalResourceBlock() { xmlSetExternalEntityLoader(previous_); }
    // A copy would restore the loader a second time, possibly in the middle of another parse.
    ExternalResourceBlock(const ExternalResourceBlock&) = delete;
    ExternalResourceBlock& operator=(const ExternalResourceBlock&) = delete;

private:
    xmlExternalEntityLoader previous_;
};

/// The first fatal error of a parse (else the last error), caught instead of printed.
struct ErrorCapture {
    bool haveFatal = false;
    bool haveAny = false;
    int code = 0;
    int line = 0;
    std::string message;

    static void OnError(void* userData, xmlErrorPtr error) {
        // The parser passes its own context as user data by default; LoadMemory puts the capture
        // into that context's _private field.
        auto* ctxt = static_cast<xmlParserCtxtPtr>(userData);
        auto* self = static_cast<ErrorCapture*>(ctxt->_private);
        // Once a fatal error is held, later ones are ignored, since they are mostly consequences
        // of it. Until then each error overwrites the one before.
        if (self == nullptr || error == nullptr || self->haveFatal) return;
        if (error->level < XML_ERR_ERROR) return;
        self->haveAny = true;
        self->haveFatal = error->level == XML_ERR_FATAL;
        self->code = error->code;
        self->line = error->line;
        self->message = error->message ? error->message : "";
        // libxml2 ends its messages with a line break, which would spoil a one-line report.
        while (!self->message.empty() && kXmlWhiteSpace.find(self->message.back()) != std::string::npos) {
            self->message.pop_back();
        }
    }
};

bool IsWhiteSpaceOnly(const xmlChar* content) {
    // Missing content counts as white space, and so does an empty string, for which the loop does
    // not run.
    if (content == nullptr) return true;
    for (const xmlChar* p = content; *p; ++p) {
        if (kXmlWhiteSpace.find(static_cast<char>(*p)) == std::string_view::npos) return false;
    }
    return true;
}

/// The next node of a document-order walk below `top` (entity references are leaves).
xmlNode* NextInTree(xmlNode* node, const xmlNode* top) {
    // Goes to the first child, else the next sibling, else climbs until an ancestor has one. In
    // r(a(b), c) the node after b is c, found through a. Reaching `top` ends the walk without a
    // look at its siblings.
    if (xmlNode* child = XmlFirstChild(node)) return child;
    while (node != nullptr && node != top) {
        if (node->next != nullptr) return node->next;
        node = node->parent;
    }
    return nullptr;
}

/// Removes the text nodes that hold white space only, unless xml:space="preserve" is in force.
void DropWhiteSpaceTextNodes(xmlNode* root) {
    xmlNode* node = root;
    while (node != nullptr) {
        // Taken before the node may be freed, because its links are gone afterwards.
        xmlNode* next = NextInTree(node, root);
        // CDATA sections are of another type and stay even when blank. The preserve query also
        // looks at the ancestors, so xml:space on an outer element protects the text further down.
        if (node->type == XML_TEXT_NODE && IsWhiteSpaceOnly(node->content) &&
            xmlNodeGetSpacePreserve(node->parent) != 1) {
            // The node is a leaf, so the walk's next node never lies inside it.
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        }
        node = next;
    }
}

std::string FromXmlChars(const xmlChar* text) {
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

/// Appends the text of the node's descendants; stops after `budget` nodes so that nested
/// entity references cannot make the work grow without bound.
void AppendDescendantText(const xmlNode* node, std::string& out, long& budget) {
    // The budget is passed by reference and shared by all levels of the recursion, so it limits
    // the whole call and not each branch. When it runs out, the text gathered so far is what the
    // caller gets. Comments use up budget but add no text.
    for (const xmlNode* child = node->children; child != nullptr; child = child->next) {
        if (--budget < 0) return;
        switch (child->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            if (child->content) out += reinterpret_cast<const char*>(child->content);
            break;
        case XML_ELEMENT_NODE:
            AppendDescendantText(child, out, budget);
            break;
        case XML_ENTITY_REF_NODE: {
            const xmlEntity* entity = xmlGetDocEntity(child->doc, child->name);
            if (entity != nullptr && entity->etype == XML_INTERNAL_GENERAL_ENTITY) {
                // xmlEntity begins with the same fields as xmlNode, including the child list,
                // which makes the cast usable for walking the entity's parsed content.
                AppendDescendantText(reinterpret_cast<const xmlNode*>(entity), out, budget);
            }
            break;
        }
        default:
            break;
        }
    }
}

std::string TrimXmlWhiteSpace(std::string text) {
    const std::size_t first = text.find_first_not_of(kXmlWhiteSpace);
    if (first == std::string::npos) return {};
    // Cannot fail here, as at least one other character was found. For "  ab " first is 2 and last
    // is 3, which gives a length of 2.
    const std::size_t last = text.find_last_not_of(kXmlWhiteSpace);
    return text.substr(first, last - first + 1);
}

}  // namespace

bool XmlDomDocument::LoadFile(const std::string& nativePath) {
    // The old document goes first, so a failed load leaves none behind.
    doc_.reset();
    error_ = {};
    // The file is looked at through the descriptor it is read from: a pipe put in its place is
    // refused, never waited for.
    const auto close = [](std::FILE* file) { std::fclose(file); };
    std::unique_ptr<std::FILE, decltype(close)> in(OpenRegularFileStream(nativePath), close);
    if (!in) {
        error_.code = XmlParseError::kUnreadable;
        error_.reason = "The file cannot be opened: " + nativePath;
        return false;
    }
    std::string bytes;
    char buffer[64 * 1024];
    // A read of 0 bytes means either the end of the file or an error; the ferror check after the
    // loop tells them apart, so that a partly read file is not parsed.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, in.get())) > 0;) bytes.append(buffer, n);
    if (std::ferror(in.get()) != 0) {
        error_.code = XmlParseError::kUnreadable;
        error_.reason = "The file cannot be read: " + nativePath;
        return false;
    }
    return LoadMemory(bytes);
}

bool XmlDomDocument::LoadMemory(std::string_view bytes) {
    InitialiseParser();
    doc_.reset();
    error_ = {};
    // The parser takes the length as an int; this check keeps the cast below from overflowing.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        error_.code = XmlParseError::kUnreadable;
        error_.reason = "The file is too large.";
        return false;
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (ctxt == nullptr) {
        error_.code = XML_ERR_NO_MEMORY;
        error_.reason = "Out of memory.";
        return false;
    }
    ErrorCapture capture;
    // Must be in place before the parse, because OnError finds the capture only through this
    // field.
    ctxt->_private = &capture;
    ctxt->sax->serror = &ErrorCapture::OnError;
    xmlDoc* doc = nullptr;
    {
        ExternalResourceBlock block;
        // No XML_PARSE_NOENT (entities are not substituted, so external ones are never read),
        // no DTD loading or validation, no network.
        doc = xmlCtxtReadMemory(ctxt, bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    }
    // Read before the context is freed. The tree is not freed with the context, so from here on
    // this function has to keep it or free it.
    const bool wellFormed = ctxt->wellFormed != 0;
    ctxt->_private = nullptr;
    xmlFreeParserCtxt(ctxt);
    // A tree alone is not enough: the parser can return one without a root element. Only when all
    // three conditions hold does doc_ take ownership.
    if (doc != nullptr && wellFormed && xmlDocGetRootElement(doc) != nullptr) {
        doc_.reset(doc);
        DropWhiteSpaceTextNodes(xmlDocGetRootElement(doc));
        return true;
    }
    if (doc != nullptr) xmlFreeDoc(doc);
    error_.code = capture.haveAny ? capture.code : XML_ERR_DOCUMENT_EMPTY;
    error_.line = capture.haveAny ? capture.line : 1;
    error_.reason = capture.haveAny ? capture.message : "Start tag expected, '<' not found";
    error_.noTopLevelElement = error_.code == XML_ERR_DOCUMENT_EMPTY;
    return false;
}

xmlNode* XmlDomDocument::RootElement() const {
    return doc_ ? xmlDocGetRootElement(doc_.get()) : nullptr;
}

std::string XmlNodeName(const xmlNode* node) {
    if (node == nullptr) return {};
    switch (node->type) {
    case XML_TEXT_NODE:
        return "#text";
    case XML_CDATA_SECTION_NODE:
        return "#cdata-section";
    case XML_COMMENT_NODE:
        return "#comment";
    case XML_DOCUMENT_NODE:
        return "#document";
    case XML_ELEMENT_NODE:
    case XML_ATTRIBUTE_NODE:
        // Uses the prefix as written in the document, not the namespace address, so an element is
        // named "adlcp:location" only if the file chose that prefix.
        if (node->ns != nullptr && node->ns->prefix != nullptr) {
            return FromXmlChars(node->ns->prefix) + ":" + FromXmlChars(node->name);
        }
        return FromXmlChars(node->name);
    default:
        return FromXmlChars(node->name);
    }
}

// Only the ends are trimmed; the texts of neighbouring elements are joined without a separator, so
// <a><b>x</b><c>y</c></a> gives "xy". Types not listed, such as attributes, give an empty string.
std::string XmlNodeText(const xmlNode* node) {
    if (node == nullptr) return {};
    switch (node->type) {
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
    case XML_COMMENT_NODE:
    case XML_PI_NODE:
        return TrimXmlWhiteSpace(FromXmlChars(node->content));
    case XML_ELEMENT_NODE: {
        std::string text;
        long budget = 1000000;
        AppendDescendantText(node, text, budget);
        return TrimXmlWhiteSpace(std::move(text));
    }
    case XML_ENTITY_REF_NODE: {
        std::string text;
        long budget = 1000000;
        const xmlEntity* entity = xmlGetDocEntity(node->doc, node->name);
        if (entity != nullptr && entity->etype == XML_INTERNAL_GENERAL_ENTITY) {
            AppendDescendantText(reinterpret_cast<const xmlNode*>(entity), text, budget);
        }
        return TrimXmlWhiteSpace(std::move(text));
    }
    default:
        return {};
    }
}

std::vector<std::pair<std::string, std::string>> XmlNodeAttributes(const xmlNode* node) {
    std::vector<std::pair<std::string, std::string>> attributes;
    if (node == nullptr || node->type != XML_ELEMENT_NODE) return attributes;
    for (const xmlAttr* attr = node->properties; attr != nullptr; attr = attr->next) {
        // The last argument asks for entity references to be replaced by their content. The
        // returned string belongs to the caller and is null for an empty value, which FromXmlChars
        // turns into "".
        xmlChar* value = xmlNodeListGetString(node->doc, attr->children, 1);
        attributes.emplace_back(XmlNodeName(reinterpret_cast<const xmlNode*>(attr)), FromXmlChars(value));
        xmlFree(value);
    }
    // libxml2 keeps namespace declarations apart from the attributes, so they come last wherever
    // they were written: <a xmlns="u" id="1"> gives id, then xmlns.
    for (const xmlNs* ns = node->nsDef; ns != nullptr; ns = ns->next) {
        std::string name = ns->prefix ? "xmlns:" + FromXmlChars(ns->prefix) : std::string("xmlns");
        attributes.emplace_back(std::move(name), FromXmlChars(ns->href));
    }
    return attributes;
}

// NextInTree relies on this to stay inside the document: the children of an entity reference have
// the entity as parent, so climbing from them would not lead back.
xmlNode* XmlFirstChild(const xmlNode* node) {
    if (node == nullptr) return nullptr;
    switch (node->type) {
    case XML_ELEMENT_NODE:
    case XML_DOCUMENT_NODE:
        return node->children;
    default:
        return nullptr;  // text has no children; an entity reference's belong to its entity
    }
}

bool XmlNamesEqualNoCase(std::string_view a, std::string_view b) {
    // With equal lengths assured, one index serves both strings.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        // Folds A to Z only, independent of the locale. "R_A1" equals "r_a1", while the bytes of a
        // non-ASCII UTF-8 letter must match exactly.
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace kx
