/*
 * Searches a LOM document by path and keeps what it finds for later calls. Find splits the path
 * and MatchChildren descends one component per level, counting matches on the way; the elements
 * that match the last component become hits. Receive and Attribute then read a hit by its index.
 * Hits and counters survive from search to search, so a caller who wants a fresh result must empty
 * both with index -1.
 */
#include "lom_reader.h"

#include <cstdio>

#include "text/cp932.h"

namespace kx {
namespace {

/// The components of a slash path; empty components stay.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> components;
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        // After the last slash the length is huge and substr cuts it to the end of the text.
        // "a//b" gives "a", "" and "b", and an empty path gives one empty component, so the result
        // has at least one entry.
        components.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return components;
}

}  // namespace

int CLomReader::Find(std::string_view path) {
    const xmlNode* root = m_pDoc.RootElement();
    if (root == nullptr) {
        m_pApp.SetModuleError();
        return -1;
    }
    const std::vector<std::string> components = SplitPath(ToUtf8(path));
    if (XmlNamesEqualNoCase(XmlNodeName(root), components.front())) {
        // A path naming the root element finds the root itself; the rest of the path is unused.
        m_hitPositions.emplace_back();
        return AddHit(root, HitCount());
    }
    if (MatchChildren(root, 0, components) < 0) {
        m_pApp.SetModuleError();
        return -1;
    }
    return HitCount();
}

// `k` is the component that the children of `node` are compared with. The result is the total of
// hits held, not the number found here, or -1.
int CLomReader::MatchChildren(const xmlNode* node, std::size_t k, const std::vector<std::string>& components) {
    const bool last = k + 1 == components.size();
    for (const xmlNode* child = XmlFirstChild(node); child != nullptr; child = child->next) {
        if (!XmlNamesEqualNoCase(XmlNodeName(child), components[k])) continue;
        CountMatch(k);
        if (!last) {
            if (MatchChildren(child, k + 1, components) < 0) return -1;
            // With nothing found below the first match, its siblings are not searched.
            if (HitCount() == 0) break;
        } else {
            // Stored before AddHit so that a hit's position gets the same index as its text.
            m_hitPositions.push_back(PositionString(k));
            if (AddHit(child, HitCount()) < 0) return -1;
        }
    }
    return HitCount();
}

// Deeper counters restart under each new match: after 1,1,1 a second match at level 1 gives 1,2,0,
// and the next one below it 1,2,1.
void CLomReader::CountMatch(std::size_t level) {
    if (m_levelCounters.size() < level + 1) m_levelCounters.resize(level + 1, 0);
    ++m_levelCounters[level];
    for (std::size_t deeper = level + 1; deeper < m_levelCounters.size(); ++deeper) {
        m_levelCounters[deeper] = 0;
    }
}

std::string CLomReader::PositionString(std::size_t level) const {
    std::string position;
    for (std::size_t i = 0; i <= level && i < m_levelCounters.size(); ++i) {
        char field[8];
        std::snprintf(field, sizeof field, "%04d", static_cast<int>(m_levelCounters[i]));
        position += field;
    }
    return position;
}

int CLomReader::Receive(int index, std::string* value, std::string* position) {
    if (index == -1) {
        m_hitTexts.clear();
        // If the counters stayed, the next search would go on from them and its first position
        // could begin with 0002.
        m_levelCounters.clear();
        m_hitPositions.clear();
        return 1;
    }
    if (index < 0 || index >= HitCount()) {
        m_pApp.SetModuleError();
        return 0;
    }
    const auto i = static_cast<std::size_t>(index);
    if (value != nullptr) *value = m_hitTexts[i];
    if (position != nullptr) *position = i < m_hitPositions.size() ? m_hitPositions[i] : std::string();
    return 1;
}

int CLomReader::Attribute(int index, std::string_view name, std::optional<std::string>* value) {
    if (index == -1) {
        // Separate from the emptying in Receive: each call leaves the other's lists filled.
        for (CAttributeArray& list : m_hitAttributes) list.clear();
        return 1;
    }
    // Unlike Receive, an index out of range is no error here, and *value stays untouched.
    if (index < 0 || index >= kAttributeLists) return 1;
    const std::string wanted = ToUtf8(name);
    for (const auto& [attrName, attrValue] : m_hitAttributes[static_cast<std::size_t>(index)]) {
        if (XmlNamesEqualNoCase(attrName, wanted)) {
            if (value != nullptr) *value = attrValue;
            break;
        }
    }
    return 1;
}

}  // namespace kx
