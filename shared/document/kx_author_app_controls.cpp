// The controls offered to the author: the control list read from the control catalogues, and
// the choice of the enabled controls.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "document/kx_author_app.h"
#include "document/kx_message_ids.h"
#include "path/path_codec.h"
#include "text/cp932.h"

namespace kx {
namespace {

/// The catalogue at file: its controls, and one error-list line per skipped line. A missing
/// or unreadable file gives nothing.
std::vector<CatalogueControl> ReadCatalogueFile(const std::filesystem::path& file, std::deque<ReportEntry>& report) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    std::ostringstream text;
    // An empty file leaves the stream empty, so the parser then gets empty text.
    text << in.rdbuf();
    ControlCatalogue catalogue = ParseControlCatalogue(text.str());
    static const std::string format = Cp932Literal(u8"コントロール カタログ %s の %d 行目を読み飛ばしました: %s");
    for (const CatalogueProblem& problem : catalogue.Problems) {
        char line[512];
        std::snprintf(line, sizeof line, format.c_str(), PathText(file).c_str(), problem.Line, problem.Reason.c_str());
        ReportEntry entry;
        entry.Kind = ITEM_ROOT;
        entry.Text = CutCp932(line, 255);
        report.push_back(entry);
    }
    // A member of a local is not moved implicitly on return; without the move the whole vector
    // would be copied.
    return std::move(catalogue.Controls);
}

}  // namespace

std::filesystem::path CKXAuthorApp::UserControlCataloguePath() {
    // Drops the last component of the profile path, so the user's catalogue lies beside the
    // KXAuthor profile and not inside it.
    return std::filesystem::path(UserProfilePath("KXAuthor")).parent_path() / std::string(CONTROL_CATALOGUE_FILE);
}

// Rereads both catalogues on each call and replaces what out held. bOnlyEnabled filters out alone.
// Skipped catalogue lines do not fail the load: they go to the error report, and the result is
// true either way.
bool CKXAuthorApp::LoadControlList(std::deque<ControlListEntry>& out, bool bOnlyEnabled) {
    m_host.SetWaitCursor(true);
    std::deque<ReportEntry> problems;
    std::vector<CatalogueControl> catalogue =
        ReadCatalogueFile(NativePath(m_strProgramFolder) / std::string(CONTROL_CATALOGUE_FILE), problems);
    // Both reads append to the same problems, so the report lists the program catalogue's lines
    // before the user's.
    MergeCatalogue(catalogue, ReadCatalogueFile(UserControlCataloguePath(), problems));
    // Kept unfiltered, so that FindCatalogueControl also searches the controls that are not
    // enabled.
    m_controlCatalogue = std::move(catalogue);

    out.clear();
    for (const CatalogueControl& control : m_controlCatalogue) {
        if (!bOnlyEnabled || IsEnabledControl(control.Name)) out.push_back({control.Clsid, control.Name});
    }
    m_host.SetWaitCursor(false);
    // Without problems, an earlier error report stays as it was.
    if (!problems.empty()) {
        m_errorReport = std::move(problems);
        m_host.SendToFrame(WM_KX_SHOW_ERROR_REPORT, 0, REPORT_MODE_SHOW);
    }
    return true;
}

const CatalogueControl* CKXAuthorApp::FindCatalogueControl(const ControlClassId& clsid) const {
    // The kx:: is needed: inside the class the member of the same name hides the free function.
    return kx::FindCatalogueControl(m_controlCatalogue, clsid);
}

void CKXAuthorApp::SetEnabledControls(const std::vector<std::string>& names) {
    m_enabledControls = names;
    // Two names are stored as Count = 2, C0 and C1.
    WriteProfileIntValue("Enable Control", "Count", static_cast<int>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        WriteProfileStringValue("Enable Control", "C" + std::to_string(i), names[i]);
    }
    // Rebuilds the offered list at once, which also rereads the catalogue files.
    LoadControlList(m_controlList, true);
}

}  // namespace kx
