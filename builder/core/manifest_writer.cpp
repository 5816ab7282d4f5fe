#include "manifest_writer.h"

#include "archive/archive.h"
#include "kxsb_constants.h"
#include "path/path_codec.h"

namespace kx {
namespace {

/// Marks a line that an empty optional value drops.
constexpr std::string_view LINE_EMPTY = "__KXSB_LINE_EMPTY__";

/// How an optional placeholder takes its value: with a non-empty prefix, prefix + the quoted
/// value, or nothing for an empty value; with an empty prefix, the value, or the line dropped.
struct Optional {
    std::string_view placeholder;
    std::string_view prefix;
};

struct SectionPlaceholders {
    std::vector<std::string_view> names;
    std::vector<Optional> optional;
};

const SectionPlaceholders& PlaceholdersOf(ManifestSection section) {
    static const std::array<SectionPlaceholders, MANIFEST_SECTION_COUNT> table = [] {
        std::array<SectionPlaceholders, MANIFEST_SECTION_COUNT> t{};
        auto at = [&t](ManifestSection s) -> SectionPlaceholders& { return t[static_cast<std::size_t>(s)]; };
        at(ManifestSection::MANIFEST_START).names = {"%IDENTIFIER"};
        at(ManifestSection::METADATA_BLOCK).names = {"%LOCATION"};
        at(ManifestSection::ORGANIZATIONS_START).names = {"%DEFAULT"};
        at(ManifestSection::ORGANIZATION_START).names = {"%IDENTIFIER", "%TITLE"};
        at(ManifestSection::ITEM_START) = {
            {"%IDENTIFIER", "%REFIDENTIFIER", "%ISVISIBLE", "%TITLE", "%TYPE", "%PREREQUISITES",
             "%MAXTIMEALLOWED", "%TIMELIMITACTION", "%MASTERYSCORE"},
            {{"%REFIDENTIFIER", " identifierref="}, {"%ISVISIBLE", " isvisible="},
             {"%PREREQUISITES", ""}, {"%MAXTIMEALLOWED", ""}, {"%MASTERYSCORE", ""}}};
        at(ManifestSection::RESOURCE_START) = {
            {"%IDENTIFIER", "%TYPE", "%SCORMTYPE", "%BASE", "%HREF"},
            {{"%BASE", " xml:base="}, {"%HREF", " href="}}};
        at(ManifestSection::RESOURCE_FILE).names = {"%FILE"};
        at(ManifestSection::RESOURCE_DEPENDENCY).names = {"%REFIDENTIFIER"};
        return t;
    }();
    return table[static_cast<std::size_t>(section)];
}

/// The text that replaces placeholder with value in the section.
std::string InsertionText(const SectionPlaceholders& section, std::string_view placeholder,
                          std::string_view value) {
    for (const Optional& option : section.optional) {
        if (option.placeholder != placeholder) continue;
        if (option.prefix.empty()) return std::string(value.empty() ? LINE_EMPTY : value);
        if (value.empty()) return {};
        return std::string(option.prefix) + "\"" + std::string(value) + "\"";
    }
    return std::string(value);
}

/// The line with every placeholder replaced by its text in one pass from the left: the text put
/// in is never searched again, so a value that holds a placeholder's name stays as it is. Where
/// two names start at one place the longer one is taken.
std::string ReplacePlaceholders(std::string_view line, const std::vector<std::string_view>& names,
                                const std::vector<std::string>& texts) {
    std::string out;
    out.reserve(line.size());
    for (std::size_t pos = 0; pos < line.size();) {
        std::size_t match = names.size();
        for (std::size_t k = 0; k < names.size(); ++k) {
            if (line.substr(pos).starts_with(names[k]) &&
                (match == names.size() || names[k].size() > names[match].size())) {
                match = k;
            }
        }
        if (match == names.size()) {
            out += line[pos++];
            continue;
        }
        out += texts[match];
        pos += names[match].size();
    }
    return out;
}

}  // namespace

CManifestWriter::CManifestWriter(std::filesystem::path templateFolder)
    : m_templateFolder(std::move(templateFolder)) {}

CManifestWriter::~CManifestWriter() = default;  // an unclosed output is discarded

bool CManifestWriter::LoadTemplate(std::string_view outputPath) {
    m_strOutputPath = outputPath;
    m_bOpen = false;
    for (TextList& lines : m_sections) lines.clear();
    CTemplateTextFile file;
    if (!file.OpenNativeForRead(m_templateFolder / std::string(KXSB_MANIFEST_TEMPLATE))) return false;
    for (std::size_t i = 0; i < MANIFEST_SECTION_COUNT; ++i) {
        static_cast<void>(file.ReadSection(MANIFEST_SECTION_NAMES[i], m_sections[i]));
    }
    return true;
}

void CManifestWriter::LoadTemplateText(std::string_view outputPath, std::string templateText) {
    m_strOutputPath = outputPath;
    m_bOpen = false;
    CTemplateTextFile file;
    file.OpenBytes(std::move(templateText));
    for (std::size_t i = 0; i < MANIFEST_SECTION_COUNT; ++i) {
        m_sections[i].clear();
        static_cast<void>(file.ReadSection(MANIFEST_SECTION_NAMES[i], m_sections[i]));
    }
}

int CManifestWriter::WriteXmlHeader() {
    if (m_bOpen || m_strOutputPath.empty()) {
        throw ManifestFileError(ManifestFileError::Cause::AccessDenied, m_strOutputPath);
    }
    try {
        m_file = std::make_unique<Archive>(Archive::CreateForWriting(NativePath(m_strOutputPath)));
    } catch (const ArchiveError&) {
        throw ManifestFileError(ManifestFileError::Cause::BadPath, m_strOutputPath);
    }
    m_bOpen = true;
    WriteSection(ManifestSection::XML_HEADER, {});
    return 1;
}

std::string CManifestWriter::ExpandSection(ManifestSection section, Values values) const {
    const SectionPlaceholders& placeholders = PlaceholdersOf(section);
    std::string joined;
    std::vector<std::string> texts;
    auto value = values.begin();
    for (std::string_view name : placeholders.names) texts.push_back(InsertionText(placeholders, name, *value++));
    for (const std::string& templateLine : Section(section)) {
        joined += ReplacePlaceholders(templateLine, placeholders.names, texts);
        joined += "\r\n";
    }
    // A value may hold line ends: each resulting line is kept or dropped on its own.
    std::string out;
    for (std::size_t start = 0; start < joined.size();) {
        std::size_t end = joined.find("\r\n", start);
        if (end == std::string::npos) end = joined.size();
        const std::string_view piece = std::string_view(joined).substr(start, end - start);
        if (piece.find(LINE_EMPTY) == std::string_view::npos) {
            out += piece;
            out += "\r\n";
        }
        start = end + 2;
    }
    return out;
}

int CManifestWriter::WriteSection(ManifestSection section, Values values) {
    if (values.size() != PlaceholdersOf(section).names.size()) return 0;
    Write(ExpandSection(section, values));
    return 1;
}

int CManifestWriter::WriteBlankLines(int n) {
    for (int i = 0; i < n; ++i) Write("\r\n");
    return 1;
}

void CManifestWriter::Close() {
    if (!m_bOpen) return;
    m_bOpen = false;
    std::unique_ptr<Archive> file = std::move(m_file);
    try {
        file->Close();
    } catch (const ArchiveError&) {
        throw ManifestFileError(ManifestFileError::Cause::WriteFailed, m_strOutputPath);
    }
}

void CManifestWriter::Write(std::string_view bytes) {
    if (!m_bOpen) {
        // Writing before the output is open: the class library's file refuses it.
        throw ManifestFileError(ManifestFileError::Cause::AccessDenied, m_strOutputPath);
    }
    try {
        m_file->WriteBytes(bytes.data(), bytes.size());
    } catch (const ArchiveError&) {
        throw ManifestFileError(ManifestFileError::Cause::WriteFailed, m_strOutputPath);
    }
}

}  // namespace kx
