/*
 * Sends both kinds of load through one step that turns the parse result into 1, or into 0 with the
 * error recorded, and collects search hits as CP932 texts and attributes.
 */
#include "xml_dom_reader.h"

#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {

int CXmlDomReader::LoadFile(std::string_view pathText) {
    return FinishLoad(m_pDoc.LoadFile(NativePath(pathText).string()));
}

int CXmlDomReader::LoadMemory(std::string_view bytes) {
    return FinishLoad(m_pDoc.LoadMemory(bytes));
}

int CXmlDomReader::FinishLoad(bool parsed) {
    if (parsed) return 1;
    m_pApp.SetParseError(m_pDoc.ParseError());
    m_pDoc.Close();
    return 0;
}

int CXmlDomReader::Close() {
    m_pDoc.Close();
    return 1;
}

int CXmlDomReader::AddHit(const xmlNode* node, int hitIndex) {
    m_strNodeText = ToCp932(XmlNodeText(node));
    m_hitTexts.push_back(m_strNodeText);
    m_strNodeName = ToCp932(XmlNodeName(node));
    // A hit at index 100 or above still keeps its text and counts; just its attributes are
    // dropped.
    if (hitIndex >= 0 && hitIndex < kAttributeLists) {
        CAttributeArray& list = m_hitAttributes[static_cast<std::size_t>(hitIndex)];
        for (auto& [name, value] : XmlNodeAttributes(node)) {
            list.emplace_back(std::move(name), ToCp932(value));
        }
    }
    return HitCount();
}

}  // namespace kx
