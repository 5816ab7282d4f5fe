// The Root item's writer: the settings of the whole material at the top of the page.
#include <cstdio>
#include <string>
#include <vector>

#include "document/kx_author_doc.h"
#include "pagegen/html_template_writer.h"
#include "pagegen/item_writer_support.h"

namespace kx {
namespace {

constexpr std::int32_t PAGE_SCRIPT_VERSION = 31004;

}  // namespace

// Gathers the Root record and the output flags into one MaterialSettingsInfo and hands it to the
// writer at the end; 0 means written, 1 failed. It also updates m_bShowResults and, for SCORM
// output, m_structureInfo.
int CKXAuthorDoc::WriteRootItem(CHtmlTemplateWriter* writer, ItemPosition node) {
    RootRecord root;
    GetRootRecord(node->RecordIndex, root);
    const bool hasQuestions = m_nPageQuestionCount > 0;  // counted when the page began
    const bool p2p = m_bOutP2P != 0;
    // The limit is stored as total minutes: 90 minutes and 5 seconds become 1, 30 and 5, written
    // as 01:30:05.
    const int hours = root.TimeLimitMinutes / 60;
    const int minutes = root.TimeLimitMinutes % 60;

    MaterialSettingsInfo info;
    info.TitleFormat = FormatOf(*this, root.Font);
    info.TitleLineBreak = root.LineBreakAfter == 1 ? 1 : 0;
    info.TitleAlign = root.Align;
    // A page without questions has nothing to score, so its borders are 0 whatever the record
    // holds.
    info.BorderScore1Text = EncodedNumber(hasQuestions ? root.BorderScore1 : 0);
    info.BorderScore2Text = EncodedNumber(hasQuestions ? root.BorderScore2 : 0);
    if (root.TimeLimitEnabled == 1) {
        char time[40];
        std::snprintf(time, sizeof time, "%02d:%02d:%02d", hours, minutes, root.TimeLimitSeconds);
        info.TimeLimitText = CHtmlTemplateWriter::EncodeCharCodes(time, true);
    }
    // Stored statuses go out one higher; without questions all three are 1.
    info.StatusText1 = EncodedNumber(hasQuestions ? root.StatusAboveBorder1 + 1 : 1);
    info.StatusText2 = EncodedNumber(hasQuestions ? root.StatusBetweenBorders + 1 : 1);
    info.StatusText3 = EncodedNumber(hasQuestions ? root.StatusBelowBorder2 + 1 : 1);
    info.ShowResults = hasQuestions && root.ShowResults == 1 ? 1 : 0;
    // A page without questions leaves the member at its earlier value.
    if (hasQuestions) m_bShowResults = info.ShowResults;
    info.ScormStatus = root.ScormEnabled == 1 && m_bOutPreview == 0 && !p2p ? 1 : 0;
    info.PerfectScoreText = std::to_string(GetScoreTotal());
    info.ScriptVersion = PAGE_SCRIPT_VERSION;
    std::uint32_t color = root.BackgroundColorEnabled == 1 ? root.BackgroundColor
                                                           : m_pApp->Host().GetSystemWindowColor();
    if (m_pApp->m_bWebSafeColors != 0) color = ToWebSafeColor(color);
    info.BackgroundColor = static_cast<std::int32_t>(color);
    if (root.BackgroundImageEnabled == 1) {
        info.BackgroundImageName = CKXAuthorApp::GetFileName(root.BackgroundImage, false);
    }
    if (p2p) {
        if (root.NextMaterialEnabled == 1) info.NextMaterial = root.NextMaterial.str();
        std::vector<std::string> settings;
        m_pApp->GetP2PSettings(settings, false);
        // Guarantees that indexes 0, 1 and 4 exist below, however many settings were returned;
        // absent ones become empty texts.
        settings.resize(5);
        info.DbComputer = settings[0];
        info.DbUser = settings[1];
        // The database password stays out of the page: a page file is no place for a secret.
        info.DbEngineText = settings[4];
        info.MaterialId = root.MaterialId.str();
        info.AllowRerun = root.AllowRerun;
        if (root.UseUserNamePrefix == 1) info.UserNamePrefix = root.UserNamePrefix.str();
    }
    info.CreationTimeText = std::to_string(root.CreationTime);
    info.SaveAnswerDetails = m_bOutPreview != 0 ? 0 : root.SaveAnswerDetails;
    info.RepeatControl = root.RepeatControl;
    // The record's project type counts only while ScormStatus is 1, so previews and P2P pages get
    // -1.
    info.ProjectType = info.ScormStatus == 1 ? root.ProjectType : -1;

    // Uses the record's own border, even without questions.
    if (m_bScormOutput == 1) {
        m_structureInfo.SetMasteryScore(std::to_string(root.BorderScore1));
        if (root.TimeLimitEnabled == 1) {
            char time[48];
            // This format has four hour digits and hundredths: 90 minutes and 5 seconds give
            // 0001:30:05.00.
            std::snprintf(time, sizeof time, "%04d:%02d:%02d.00", hours, minutes,
                          root.TimeLimitSeconds);
            m_structureInfo.SetMaxTimeAllowed(time);
        }
    }
    return writer->WriteMaterialSettings(info) ? 0 : 1;
}

}  // namespace kx
