// The writer of "imsmanifest.xml": fills the sections of the manifest template
// "KXSBManifest.xml" with the caller's values.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "pagegen/template_text_file.h"

namespace kx {

class Archive;

/// The sections of the manifest template, in storage order.
enum class ManifestSection : std::size_t {
    XML_HEADER, MANIFEST_START, MANIFEST_END, METADATA_BLOCK, ORGANIZATIONS_START,
    ORGANIZATIONS_END, ORGANIZATION_START, ORGANIZATION_END, ITEM_START, ITEM_END,
    RESOURCES_START, RESOURCES_END, RESOURCE_START, RESOURCE_FILE, RESOURCE_DEPENDENCY,
    RESOURCE_END, COUNT
};
inline constexpr std::size_t MANIFEST_SECTION_COUNT = static_cast<std::size_t>(ManifestSection::COUNT);

/// A file error of the manifest output, with the class library's cause.
class ManifestFileError : public std::runtime_error {
public:
    enum class Cause { AccessDenied, BadPath, WriteFailed };
    ManifestFileError(Cause cause, const std::string& what) : std::runtime_error(what), cause_(cause) {}
    [[nodiscard]] Cause cause() const { return cause_; }

private:
    Cause cause_;
};

/// Writes one manifest from the template: LoadTemplate, WriteXmlHeader (which opens the output),
/// the section writers in the caller's order, Close. The output goes to a temporary file beside
/// the target that Close renames over it, so an unfinished manifest never replaces a file.
/// File errors throw ManifestFileError; a wrong number of values writes nothing and returns 0.
/// Texts are CP932 and copied unchanged; lines end with CR LF.
class CManifestWriter {
public:
    using Values = std::initializer_list<std::string_view>;

    /// A writer that reads the template from templateFolder.
    explicit CManifestWriter(std::filesystem::path templateFolder);
    ~CManifestWriter();
    CManifestWriter(const CManifestWriter&) = delete;
    CManifestWriter& operator=(const CManifestWriter&) = delete;

    /// Stores the output path, clears the open flag and reads the sections of the template;
    /// false when the template cannot be read (the sections stay empty).
    [[nodiscard]] bool LoadTemplate(std::string_view outputPath);
    /// Reads the sections from template text instead of the template file.
    void LoadTemplateText(std::string_view outputPath, std::string templateText);

    /// Opens the output (AccessDenied when it is open already or no path is set, BadPath when it
    /// cannot be created) and writes XML_HEADER. 1.
    int WriteXmlHeader();
    int WriteManifestStart(Values values) { return WriteSection(ManifestSection::MANIFEST_START, values); }
    int WriteManifestEnd() { return WriteSection(ManifestSection::MANIFEST_END, {}); }
    int WriteMetadataBlock(Values values) { return WriteSection(ManifestSection::METADATA_BLOCK, values); }
    int WriteOrganizationsStart(Values values) { return WriteSection(ManifestSection::ORGANIZATIONS_START, values); }
    int WriteOrganizationsEnd() { return WriteSection(ManifestSection::ORGANIZATIONS_END, {}); }
    int WriteOrganizationStart(Values values) { return WriteSection(ManifestSection::ORGANIZATION_START, values); }
    int WriteOrganizationEnd() { return WriteSection(ManifestSection::ORGANIZATION_END, {}); }
    int WriteItemStart(Values values) { return WriteSection(ManifestSection::ITEM_START, values); }
    int WriteItemEnd() { return WriteSection(ManifestSection::ITEM_END, {}); }
    int WriteResourcesStart() { return WriteSection(ManifestSection::RESOURCES_START, {}); }
    int WriteResourcesEnd() { return WriteSection(ManifestSection::RESOURCES_END, {}); }
    int WriteResourceStart(Values values) { return WriteSection(ManifestSection::RESOURCE_START, values); }
    int WriteResourceFile(Values values) { return WriteSection(ManifestSection::RESOURCE_FILE, values); }
    int WriteResourceDependency(Values values) { return WriteSection(ManifestSection::RESOURCE_DEPENDENCY, values); }
    int WriteResourceEnd() { return WriteSection(ManifestSection::RESOURCE_END, {}); }
    /// Writes "\r\n" n times. 1.
    int WriteBlankLines(int n);
    /// Commits the output (renames it over the target) when it is open.
    void Close();

    /// Writes one section with its values in placeholder order; 0 (nothing written) when the
    /// number of values is not the section's number of placeholders.
    int WriteSection(ManifestSection section, Values values);

    /// The text of one section with these values, as it is written (for tests).
    [[nodiscard]] std::string ExpandSection(ManifestSection section, Values values) const;
    [[nodiscard]] const TextList& Section(ManifestSection section) const {
        return m_sections[static_cast<std::size_t>(section)];
    }
    [[nodiscard]] bool IsOpen() const { return m_bOpen; }

private:
    void Write(std::string_view bytes);

    std::filesystem::path m_templateFolder;
    std::string m_strOutputPath;
    std::unique_ptr<Archive> m_file;
    bool m_bOpen = false;
    std::array<TextList, MANIFEST_SECTION_COUNT> m_sections;
};

/// The section names as they stand in the template's tags, by storage order.
inline constexpr std::array<std::string_view, MANIFEST_SECTION_COUNT> MANIFEST_SECTION_NAMES = {
    "XML_HEADER", "MANIFEST_START", "MANIFEST_END", "METADATA_BLOCK", "ORGANIZATIONS_START",
    "ORGANIZATIONS_END", "ORGANIZATION_START", "ORGANIZATION_END", "ITEM_START", "ITEM_END",
    "RESOURCES_START", "RESOURCES_END", "RESOURCE_START", "RESOURCE_FILE",
    "RESOURCE_DEPENDENCY", "RESOURCE_END"};

}  // namespace kx
