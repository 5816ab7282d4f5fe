// The reader of LOM metadata files: finds elements by a slash path below the root element and
// hands their texts, position strings and attributes to the caller one hit at a time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "xml_dom_reader.h"

namespace kx {

/// Path searches over one LOM file. Hits of successive searches accumulate until the caller
/// empties them with index -1; a failed search answers -1 with the module error set.
class CLomReader final : public CXmlDomReader {
public:
    using CXmlDomReader::CXmlDomReader;

    /// Finds the elements at `path` (CP932, components separated by "/", written without the
    /// root element); returns the number of hits held, or -1.
    int Find(std::string_view path) override;
    /// Index -1 empties the hit texts, positions and level counters (1); a hit index copies the
    /// hit's text and position string (1); any other index is a module error (0).
    int Receive(int index, std::string* value, std::string* position) override;
    /// Index -1 empties the attribute lists; otherwise the value of the hit's first attribute
    /// named `name` (ASCII case ignored) replaces *value, which stays as it was when there is
    /// none. 1.
    int Attribute(int index, std::string_view name, std::optional<std::string>* value) override;

private:
    int MatchChildren(const xmlNode* node, std::size_t k, const std::vector<std::string>& components);
    void CountMatch(std::size_t level);
    [[nodiscard]] std::string PositionString(std::size_t level) const;
};

}  // namespace kx
