/*
 * Prepares input for the builder's tests and reads their results back. WriteExportedPage turns one
 * page description into real files plus a structure CSV, and WriteZip and ZipEntries write and
 * read whole archives through libzip. Paths pass through NativePath before a stream or libzip
 * opens them, and archives that cannot be opened or written raise std::runtime_error.
 */
#include "builder_test_support.h"

#include <zip.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "document/structure_info.h"
#include "path/path_codec.h"
#include "structure/structure_file.h"

namespace kx::test {

std::string BuilderFixturePath(std::string_view name) {
    return std::string(KX_BUILDER_TESTDATA) + "/" + std::string(name);
}

// Each file's content names its list and itself, such as "support a.gif" or "media a.gif", so a
// test can tell from the bytes which file was copied.
std::string WriteExportedPage(const testing::ScratchFolder& folder, const ExportedPage& page) {
    CStructureInfo info;
    info.SetPageFileName(page.fileName);
    info.SetTitle(page.title);
    info.SetMasteryScore(page.masteryScore);
    info.SetMaxTimeAllowed(page.maxTimeAllowed);
    for (const auto& [file, second] : page.supportFiles) {
        info.AddSupportFile(file, second);
        folder.MakeFile(file, "support " + file);
        if (!second.empty()) folder.MakeFile(second, "second " + second);
    }
    for (const auto& [file, second] : page.mediaFiles) {
        info.AddMediaFile(file, second);
        folder.MakeFile(file, "media " + file);
        if (!second.empty()) folder.MakeFile(second, "second " + second);
    }
    const std::string pagePath = folder.MakeFile(page.fileName, "<html>" + page.fileName + "</html>");
    // The CSV lies beside the page under the same base name: "page1.htm" gives "page1.csv".
    const std::string csv = GetFolderPart(pagePath) + GetFileName(page.fileName, true) + ".csv";
    // The unnamed stream is destroyed at the end of this statement, so the CSV is flushed and
    // closed before the path is returned.
    std::ofstream(NativePath(csv), std::ios::binary) << StructureCsvText(info);
    return pagePath;
}

std::vector<std::string> BuilderFixture::BoxTexts() const {
    std::vector<std::string> texts;
    for (const RecordingBuilderHost::Box& box : host.boxes) texts.push_back(box.text);
    return texts;
}

std::map<std::string, std::string> ZipEntries(std::string_view path) {
    int error = 0;
    zip_t* archive = zip_open(NativePath(path).c_str(), ZIP_RDONLY, &error);
    if (archive == nullptr) throw std::runtime_error("cannot open zip");
    std::map<std::string, std::string> entries;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        // The raw flag returns names byte for byte, without libzip converting their character set.
        zip_stat_index(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW, &stat);
        std::string data(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (file != nullptr) {
            zip_fread(file, data.data(), data.size());
            zip_fclose(file);
        }
        entries[stat.name] = data;
    }
    // Closes the archive without writing; stat.name belongs to the archive, so the names are
    // copied into the map before this.
    zip_discard(archive);
    return entries;
}

void WriteZip(std::string_view path, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* archive = zip_open(NativePath(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) throw std::runtime_error("cannot create zip");
    for (const auto& [name, data] : entries) {
        // libzip reads the buffer only in zip_close and then releases it with free, because the
        // last argument below is 1; hence a malloc copy. The extra byte keeps the request above
        // zero for empty contents.
        char* copy = static_cast<char*>(malloc(data.size() + 1));
        std::copy(data.begin(), data.end(), copy);
        zip_source_t* source = zip_source_buffer(archive, copy, data.size(), 1);
        // A name such as "img/" becomes a folder entry, which takes no source, so the source is
        // freed here together with its copy.
        if (name.ends_with('/')) {
            zip_source_free(source);
            zip_dir_add(archive, name.c_str(), 0);
        } else {
            zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
        }
    }
    if (zip_close(archive) != 0) throw std::runtime_error("cannot write zip");
}

// Binary mode keeps line ends as they are; a file that cannot be opened gives an empty string.
std::string ReadFileText(std::string_view path) {
    std::ifstream file(NativePath(path), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace kx::test
