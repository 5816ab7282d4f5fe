// The common base of the LOM reader and the manifest reader: one parsed document, the load
// with its parse-error report, and the hit lists that path searches fill.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lom_io_errors.h"
#include "node_message_sink.h"
#include "xml_dom.h"

namespace kx {

/// The attributes of one hit: (name in UTF-8, value in CP932), in the parser's order.
using CAttributeArray = std::vector<std::pair<std::string, std::string>>;

/// A reader of one XML file. Every failure is recorded in the library's error state; the
/// operations a kind of reader does not serve answer as the base does (0 or 1, no effect).
class CXmlDomReader {
public:
    /// Number of hit indexes that keep attribute lists.
    static constexpr int kAttributeLists = 100;

    CXmlDomReader(LomIoErrorState& app, NodeMessageSink& sink) : m_pApp(app), m_sink(sink) {}
    virtual ~CXmlDomReader() = default;
    CXmlDomReader(const CXmlDomReader&) = delete;
    CXmlDomReader& operator=(const CXmlDomReader&) = delete;

    virtual int Find(std::string_view /*path*/) { return 0; }
    virtual int Receive(int /*index*/, std::string* /*value*/, std::string* /*position*/) { return 1; }
    virtual int Attribute(int /*index*/, std::string_view /*name*/, std::optional<std::string>* /*value*/) {
        return 1;
    }
    virtual int GetAllItem(std::string_view /*rootName*/, void* /*window*/, unsigned /*message*/) {
        return 1;
    }
    virtual int FindCloneInfo(std::uintptr_t /*handle*/, void* /*window*/, unsigned /*message*/) {
        return 1;
    }
    virtual int GetResources(std::string_view /*elementName*/, void* /*window*/, unsigned /*message*/) {
        return 1;
    }
    virtual int GetResource(std::string_view /*elementName*/, std::string_view /*attributeName*/,
                            std::string_view /*attributeValue*/, void* /*window*/, unsigned /*message*/) {
        return 1;
    }
    virtual int ReleaseLinkTree() { return 1; }

    /// Loads the file at a path text (CP932, stored or native form): 1, or 0 with the error set
    /// and no document held.
    int Load(std::string_view pathText) { return LoadFile(pathText); }
    int LoadFile(std::string_view pathText);
    /// Parses bytes already in memory, with the same results as LoadFile.
    int LoadMemory(std::string_view bytes);
    /// Releases the document. 1.
    int Close();

    /// Records one hit under `hitIndex`: its text, and its attributes when the index has an
    /// attribute list. Returns the number of hits held.
    int AddHit(const xmlNode* node, int hitIndex);

    [[nodiscard]] bool HasDocument() const { return m_pDoc.IsLoaded(); }
    [[nodiscard]] int HitCount() const { return static_cast<int>(m_hitTexts.size()); }

protected:
    int FinishLoad(bool parsed);

    LomIoErrorState& m_pApp;
    NodeMessageSink& m_sink;
    XmlDomDocument m_pDoc;
    std::vector<std::string> m_hitTexts;          // CP932
    std::vector<std::uint16_t> m_levelCounters;
    std::vector<std::string> m_hitPositions;
    std::string m_strNodeName;                    // CP932
    std::string m_strNodeText;                    // CP932
    std::array<CAttributeArray, kAttributeLists> m_hitAttributes;
};

}  // namespace kx
