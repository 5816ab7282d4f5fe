// The builder's split forms of the manifest reader's node-data arrays: one element, and one
// "resource" element with its files and dependencies.
#pragma once

#include <array>
#include <string>

namespace kx {

/// One element of a node-data array series: its name, text and up to 32 attributes (CP932).
struct NodeRecord {
    static constexpr int MAX_ATTRIBUTES = 32;

    std::string strName;
    int nAttributes = 0;
    std::array<std::string, MAX_ATTRIBUTES> strAttrNames{};
    std::array<std::string, MAX_ATTRIBUTES> strAttrValues{};
    std::string strText;
};

/// One "resource" element: its five attributes, the "href" of each "file" child and the
/// "identifierref" of each "dependency" child, at most 128 each (CP932).
struct ResourceRecord {
    static constexpr int MAX_ENTRIES = 128;

    std::string strIdentifier;
    std::string strType;
    std::string strHref;
    std::string strScormType;
    std::string strBase;
    int nFiles = 0;
    std::array<std::string, MAX_ENTRIES> strFiles{};
    int nDependencies = 0;
    std::array<std::string, MAX_ENTRIES> strDependencies{};
};

}  // namespace kx
