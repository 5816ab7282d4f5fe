// The import of pages exported by the authoring program: the structure files, the manifest and
// the copy of every file into the work folder.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "document/doc_messages.h"
#include "kxsb_app.h"
#include "kxsb_constants.h"
#include "kxsb_doc.h"
#include "manifest_writer.h"
#include "import_sources.h"
#include "path/path_codec.h"
#include "structure/structure_file.h"

namespace kx {
namespace {

/// text with the characters that would change the manifest's XML written as references. The
/// values come from files outside the builder (titles, file names).
std::string XmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (IsCp932LeadByte(static_cast<unsigned char>(c)) && i + 1 < text.size()) {
            out += c;
            out += text[++i];  // a trail byte is never markup
            continue;
        }
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string Numbered(const char* format, int n) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, format, n);
    return buffer;
}

/// The manifest reference of a file of page i: "s<i>/<file name>".
std::string PageReference(int i, std::string_view path) {
    return XmlText(Numbered("s%d", i) + "/" + GetFileName(path, false));
}

/// The message naming the files that were left out as links (or as no regular files).
std::string LinkedFilesText(const std::vector<std::string>& paths) {
    std::string list;
    for (const std::string& path : paths) list += path + "\n";
    std::string text = MSG_KXSB_LINKED_FILES_SKIPPED;
    text.replace(text.find("%s"), 2, list);
    return text;
}

/// The first files of the pairs of a flat pair list.
std::vector<std::string> FirstFiles(const std::vector<std::string>& pairs) {
    std::vector<std::string> firsts;
    for (std::size_t k = 0; k < pairs.size(); k += 2) firsts.push_back(pairs[k]);
    return firsts;
}

}  // namespace

int CKXSBuilderDoc::ImportPages(std::string_view title, std::string_view lomPath,
                                const std::vector<std::string>& pagePaths) {
    std::vector<std::string> structurePaths;
    for (const std::string& page : pagePaths) {
        structurePaths.push_back(CKXSBuilderApp::ChangeExtension(page, ".csv"));
    }
    if (!ImportHtmlFiles(title, lomPath, structurePaths)) return 0;
    m_pApp->m_bImported = 1;
    return 1;
}

int CKXSBuilderDoc::ImportHtmlFiles(std::string_view title, std::string_view lomPath,
                                    const std::vector<std::string>& structurePaths) {
    BuilderHost& host = m_pApp->Host();
    const int n = static_cast<int>(structurePaths.size());
    m_pages.assign(structurePaths.size(), ImportedPage{});
    m_pageFilesLeftOut.assign(structurePaths.size(), false);
    m_strLomPath = lomPath;
    // Every file is opened now and copied later from that descriptor: what was looked at is
    // what travels, whatever becomes of its path meanwhile.
    ImportSources sources;
    std::vector<std::string> skipped;
    for (int i = 0; i < n; ++i) {
        const std::string& path = structurePaths[static_cast<std::size_t>(i)];
        std::vector<std::string> lines;
        if (!ReadStructureLines(path, lines)) {
            host.ShowMessage(path + MSG_KXSB_STRUCTURE_READ_FAILED, BuilderIcon::Warning);
            return 0;
        }
        const std::string folder = CKXSBuilderApp::GetFolder(path);
        ImportedPage& page = m_pages[static_cast<std::size_t>(i)];
        if (!ParseStructureLines(lines, folder, page)) {
            host.ShowMessage(path + "\n\n" + MSG_KXSB_NOT_STRUCTURE_FILE, BuilderIcon::Warning);
            return 0;
        }
        // Only regular files inside the page's folder travel: links are left out and named.
        if (sources.OpenInside(page.strPagePath, folder) == ImportSources::Outcome::Refused) {
            host.ShowMessage(LinkedFilesText({page.strPagePath}), BuilderIcon::Warning);
            return 0;
        }
        const bool namesPageFiles = !page.pageFiles.empty();
        for (std::string& file : sources.OpenPageFiles(page, folder)) skipped.push_back(std::move(file));
        m_pageFilesLeftOut[static_cast<std::size_t>(i)] = namesPageFiles && page.pageFiles.empty();
    }
    if (!m_strLomPath.empty()) static_cast<void>(sources.OpenChosen(m_strLomPath));
    if (!skipped.empty()) host.ShowMessage(LinkedFilesText(skipped), BuilderIcon::Warning);

    // The package is built in a folder of its own: the open one stays whole until it is done.
    const std::string building = SideFolderText(".import");
    const auto discard = [&building] {
        std::error_code ec;
        std::filesystem::remove_all(NativePath(building), ec);
    };
    if (building.empty() || !GenerateManifest(title, n, building)) {
        discard();
        host.ShowMessage(MSG_KXSB_MANIFEST_WRITE_FAILED, BuilderIcon::Warning);
        return 0;
    }
    if (!CopyResources(n, building, sources)) {
        discard();
        host.ShowMessage(MSG_KXSB_COPY_FAILED, BuilderIcon::Warning);
        return 0;
    }
    // The new document takes the place of the open one only after its question: a Yes saves
    // the open package from its work folder, which the import has not touched.
    if (!AskToSaveChanges()) {
        discard();
        return 0;
    }
    if (!ReplaceWorkFolder(building)) {
        host.ShowMessage(MSG_KXSB_COPY_FAILED, BuilderIcon::Warning);
        return 0;
    }
    m_pApp->SetPendingManifest(m_pApp->WorkFolderText() + std::string(KXSB_MANIFEST_FILE));
    CloseContents();
    m_pApp->SetPendingManifest("");
    host.ShowMessage(MSG_KXSB_IMPORT_DONE, BuilderIcon::Information);
    return 1;
}

int CKXSBuilderDoc::MakeItemIdentifiers(int n, std::vector<std::string>& out) {
    for (int i = 1; i <= n; ++i) out.push_back(Numbered("S1%05d", i));
    return n;
}

int CKXSBuilderDoc::GenerateManifest(std::string_view title, int n, const std::string& folder) {
    BuilderHost& host = m_pApp->Host();
    BuilderWaitCursor wait(host);
    std::error_code ec;
    std::filesystem::remove_all(NativePath(folder), ec);
    if (ec || !std::filesystem::create_directories(NativePath(folder), ec)) return 0;
    const std::string outputPath = folder + std::string(KXSB_MANIFEST_FILE);

    CManifestWriter writer(m_pApp->ProgramFolder());
    if (!writer.LoadTemplate(outputPath)) {
        // Without its template the manifest would hold blank lines only: no package.
        host.ShowMessage(PathText(m_pApp->ProgramFolder() / std::string(KXSB_MANIFEST_TEMPLATE)) +
                             "\n\n" + MSG_FILE_CANNOT_OPEN, BuilderIcon::Warning);
        return 0;
    }
    std::vector<std::string> items;
    MakeItemIdentifiers(n, items);
    const std::vector<ImportedPage>& pages = m_pages;
    // A page whose page files were all left out keeps no empty page asset to depend on.
    const auto hasPageAsset = [this](int i) {
        const auto at = static_cast<std::size_t>(i - 1);
        return at >= m_pageFilesLeftOut.size() || !m_pageFilesLeftOut[at];
    };
    try {
        writer.WriteXmlHeader();
        writer.WriteManifestStart({"KexomindAuthorManifest"});
        writer.WriteBlankLines(1);
        writer.WriteOrganizationsStart({"B0"});
        writer.WriteOrganizationStart({"B0", XmlText(title)});
        for (int i = 0; i < n; ++i) {
            const ImportedPage& page = pages[static_cast<std::size_t>(i)];
            if (i == 0) writer.WriteBlankLines(1);
            const std::string prerequisites = i == 0 ? std::string() : "<![CDATA[" + items[static_cast<std::size_t>(i - 1)] + "]]>";
            writer.WriteItemStart({items[static_cast<std::size_t>(i)], "R_" + items[static_cast<std::size_t>(i)], "true",
                                   XmlText(page.strTitle), "aicc_script", prerequisites,
                                   XmlText(page.strMaxTimeAllowed), "continue,no message",
                                   XmlText(page.strMasteryScore)});
            writer.WriteItemEnd();
            writer.WriteBlankLines(1);
        }
        if (!m_strLomPath.empty()) writer.WriteMetadataBlock({XmlText(GetFileName(m_strLomPath, false))});
        writer.WriteOrganizationEnd();
        writer.WriteOrganizationsEnd();
        writer.WriteBlankLines(1);
        writer.WriteResourcesStart();

        int asset = 0;
        for (int i = 1; i <= n; ++i) {
            const ImportedPage& page = pages[static_cast<std::size_t>(i - 1)];
            if (i == 1) writer.WriteBlankLines(1);
            const std::string href = PageReference(i, page.strPagePath);
            writer.WriteResourceStart({"R_" + items[static_cast<std::size_t>(i - 1)], "webcontent", "sco", "", href});
            writer.WriteResourceFile({href});
            if (hasPageAsset(i)) writer.WriteResourceDependency({Numbered("R_D%d", i)});
            for (std::size_t k = 0; k < page.assetFiles.size(); k += 2) {
                writer.WriteResourceDependency({Numbered("R_A%d", ++asset)});
            }
            writer.WriteResourceEnd();
            writer.WriteBlankLines(1);
        }
        for (int i = 1; i <= n; ++i) {
            if (!hasPageAsset(i)) continue;
            writer.WriteResourceStart({Numbered("R_D%d", i), "webcontent", "asset", "", ""});
            for (const std::string& file : FirstFiles(pages[static_cast<std::size_t>(i - 1)].pageFiles)) {
                writer.WriteResourceFile({PageReference(i, file)});
            }
            writer.WriteResourceEnd();
            writer.WriteBlankLines(1);
        }
        asset = 0;
        for (int i = 1; i <= n; ++i) {
            for (const std::string& file : FirstFiles(pages[static_cast<std::size_t>(i - 1)].assetFiles)) {
                writer.WriteResourceStart({Numbered("R_A%d", ++asset), "webcontent", "asset", "", ""});
                writer.WriteResourceFile({PageReference(i, file)});
                writer.WriteResourceEnd();
                writer.WriteBlankLines(1);
            }
        }
        writer.WriteResourcesEnd();
        writer.WriteManifestEnd();
        writer.Close();
    } catch (const ManifestFileError&) {
        host.ShowMessage(outputPath + "\n\n" + MSG_FILE_SAVE_FAILED, BuilderIcon::Warning);
        return 0;
    }
    return 1;
}

int CKXSBuilderDoc::CheckSourcesExist(const std::vector<std::string>& paths, const ImportSources& sources) {
    std::string missing;
    int count = 0;
    for (const std::string& path : paths) {
        if (!sources.IsMissing(path)) continue;
        missing += path + "\n";
        ++count;
    }
    if (count == 0) return 1;
    std::string text = MSG_KXSB_FILES_MISSING;
    text.replace(text.find("%d"), 2, std::to_string(count));
    text.replace(text.find("%s"), 2, missing);
    m_pApp->Host().ShowMessage(text, BuilderIcon::Information);
    return 0;
}

int CKXSBuilderDoc::CopyResources(int n, const std::string& folder, const ImportSources& sources) {
    std::vector<std::string> paths;
    std::vector<std::string> subFolders;  // the target sub-folder of each path
    auto add = [&](const std::string& path, const std::string& subFolder) {
        paths.push_back(path);
        subFolders.push_back(subFolder);
    };
    for (int i = 1; i <= n; ++i) {
        const ImportedPage& page = m_pages[static_cast<std::size_t>(i - 1)];
        const std::string pageFolder = Numbered("s%d/", i);
        add(page.strPagePath, pageFolder);
        if (!page.strExtraFile.empty()) add(page.strExtraFile, pageFolder);
        for (const std::vector<std::string>* list : {&page.pageFiles, &page.assetFiles}) {
            for (std::size_t k = 0; k < list->size(); ++k) {
                // The second file of a pair travels only when it is named.
                if (k % 2 == 0 || !(*list)[k].empty()) add((*list)[k], pageFolder);
            }
        }
    }
    if (!m_strLomPath.empty()) add(m_strLomPath, "");
    if (!CheckSourcesExist(paths, sources)) return 0;

    // The replace question names the file where it will lie once the import is done.
    const std::string workFolder = m_pApp->WorkFolderText();
    BuilderHost& host = m_pApp->Host();
    BuilderProgress progress(host, MSG_KXSB_COPYING, static_cast<int>(paths.size()));
    for (std::size_t k = 0; k < paths.size(); ++k) {
        if (!progress.Step(static_cast<int>(k), paths[k])) return 0;  // cancelled
        // Every file lands flat in its page folder, whatever folder it came from: a file of the
        // same name copied before is replaced only when the user says so.
        const std::string name = GetFileName(paths[k], false);
        if (name.empty() || name == "." || name == "..") return 0;
        const std::filesystem::path target = NativePath(folder + subFolders[k]) / NativePath(name);
        std::error_code ec;
        if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
            const ReplaceAnswer answer = host.AskReplaceFile(workFolder + subFolders[k] + name, paths[k]);
            if (answer == ReplaceAnswer::Cancel) return 0;
            if (answer == ReplaceAnswer::No) continue;
        }
        std::filesystem::create_directories(target.parent_path(), ec);
        if (!sources.CopyTo(paths[k], target)) return 0;
    }
    progress.Step(static_cast<int>(paths.size()), "");
    return 1;
}

}  // namespace kx
