/*
 * Builds the two texts that the author confirms before an output and runs that confirmation for
 * the document. ShowMaterialSummary and ShowBatchSettingsSummary collect the texts through
 * MakeMaterialSummary and MakeBatchSummary, then pass them to the output dialogs; without dialogs
 * the answer counts as a refusal. Both share the script-update flag, which lives in the
 * application object and in the profile: a single material clears it only after a Yes, a batch
 * before asking. The small helpers turn record values into the words and numbers of one line each.
 */
#include "publish/material_summary.h"

#include <cstdio>
#include <string_view>

#include "checks/report_line.h"
#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "publish/publish_texts.h"

namespace kx {
namespace {

constexpr int KIND_WEB = 1;
constexpr int KIND_P2P = 2;
constexpr int KIND_DB = 3;
constexpr int KIND_BATCH = 4;
// Batch modes are a scale apart from the kinds above: FTP is mode 0 but belongs to kind 1. A mode
// that is neither of these two is measured against My Documents.
constexpr int BATCH_FTP = 0;
constexpr int BATCH_P2P = 2;

// The format brings the label, the unit and the line end, so callers pass the bare value and join
// the lines without separators.
std::string Line(std::string_view format, std::string_view value) {
    return FormatReportText(format, {value});
}
std::string Number(int value) { return std::to_string(value); }
std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }
// Only exactly 1 counts as yes; other nonzero values read as no.
const std::string& YesNo(int flag) { return flag == 1 ? SUMMARY_YES : SUMMARY_NO; }

// An index outside the table falls back to entry 0, so an unexpected stored value still gives a
// readable line. The result refers into the table and is not a copy.
template <std::size_t N>
const std::string& Entry(const std::string (&table)[N], int index) {
    return table[index >= 0 && static_cast<std::size_t>(index) < N ? index : 0];
}

std::string TimeLimitText(const RootRecord& root) {
    if (root.TimeLimitEnabled != 1) return SUMMARY_NO_TIME_LIMIT;
    char text[48];
    // The limit is stored as minutes plus seconds, and the hours are worked out here: 90 minutes
    // and 5 seconds give "01:30:05".
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", root.TimeLimitMinutes / 60,
                  root.TimeLimitMinutes % 60, root.TimeLimitSeconds);
    return text;
}

std::string ScoreTotalText(const CKXAuthorDoc& doc, int kind) {
    if (kind == KIND_DB) return SUMMARY_NONE;
    const int total = doc.GetScoreTotal();
    const int open = doc.CountOpenScoreAnswers();
    // Answers whose points are still open are counted beside the total, as in "80点(2?)" for 80
    // points with two open.
    if (open > 0) return FormatReportText(SUMMARY_POINTS_OPEN, {Number(total), Number(open)});
    return FormatReportText(SUMMARY_POINTS, {Number(total)});
}

std::string RepeatText(const RootRecord& root, int kind) {
    if (kind != KIND_WEB) return SUMMARY_NONE;
    switch (root.RepeatControl) {
        case 0: return SUMMARY_NO;
        case 1: return SUMMARY_REPEAT_FROM_START;
        // Takes 2 and also values outside the known range.
        default: return SUMMARY_REPEAT_WRONG_ONLY;
    }
}

const std::string& WebSafeText(const CKXAuthorApp& app) {
    return app.m_bWebSafeColors != 0 ? SUMMARY_ENABLED : SUMMARY_DISABLED;
}

}  // namespace

OutputConfirmation MakeMaterialSummary(CKXAuthorDoc& doc, int kind) {
    const CKXAuthorApp& app = *doc.m_pApp;
    RootRecord root;
    // The first item is the root of the material. A document without items falls back to record 0
    // and an empty name.
    doc.GetRootRecord(doc.m_items.empty() ? 0 : doc.m_items.front().RecordIndex, root);
    const std::string name = doc.m_items.empty() ? std::string() : doc.m_items.front().Name.str();
    const int questions = doc.CountItemsOfKind(ITEM_QUESTION);
    const int comments = doc.CountFlaggedAnswers();
    const auto& captions = doc.m_materialStrings;

    std::string material;
    material += Line(SUMMARY_NAME, name);
    material += Line(SUMMARY_QUESTIONS, Number(questions));
    material += Line(SUMMARY_COMMENTS, Number(comments));
    material += Line(SUMMARY_SCORE_TOTAL, ScoreTotalText(doc, kind));
    material += Line(SUMMARY_BORDER1, Number(root.BorderScore1));
    material += Line(SUMMARY_BORDER2, Number(root.BorderScore2));
    material += Line(SUMMARY_TIME_LIMIT, TimeLimitText(root));
    // A P2P summary shows no SCORM form even when SCORM is switched on in the root record.
    const bool scormForm = kind != KIND_P2P && root.ScormEnabled == 1;
    material += Line(SUMMARY_SCORM,
                     scormForm ? Entry(PROJECT_TYPE_NAMES, root.ProjectType) : SUMMARY_NONE);
    if (kind == KIND_P2P) {
        material += Line(SUMMARY_DB_ENGINE, Entry(DB_ENGINE_NAMES, doc.m_pApp->GetP2PDBEngine()));
    } else {
        material += Line(SUMMARY_BROWSER, Entry(BROWSER_CODES, app.GetTargetBrowser()));
    }

    std::string settings;
    settings += Line(SUMMARY_SHOW_RESULTS, YesNo(root.ShowResults));
    settings += Line(SUMMARY_SHOW_RIGHT_WRONG, YesNo(root.ShowRightWrong));
    settings += Line(SUMMARY_SAVE_DETAILS, YesNo(root.SaveAnswerDetails));
    settings += Line(SUMMARY_REPEAT, RepeatText(root, kind));
    settings += Line(SUMMARY_WEB_SAFE, WebSafeText(app));
    // An answer comment is enough for the button; showing right and wrong calls for it only when
    // there is a question to score.
    const bool scoreButton = comments > 0 || (root.ShowRightWrong == 1 && questions > 0);
    settings += Line(SUMMARY_SCORE_BUTTON, scoreButton ? Quoted(captions[4]) : SUMMARY_NONE);
    // Caption 2 is for a material with questions, whose end button sends the answers; caption 5 is
    // for one without.
    settings += Line(SUMMARY_END_BUTTON, Quoted(captions[questions > 0 ? 2 : 5]));
    const bool abortButton = root.ScormEnabled == 1 && questions > 0;
    settings += Line(SUMMARY_ABORT_BUTTON, abortButton ? Quoted(captions[3]) : SUMMARY_NONE);

    return {.kind = kind, .outputCount = 0, .materialText = material, .settingsText = settings};
}

OutputConfirmation MakeBatchSummary(CKXAuthorDoc& doc, int mode,
                                    const std::vector<std::string>& outputs) {
    CKXAuthorApp& app = *doc.m_pApp;
    std::string base;
    if (mode == BATCH_FTP) {
        std::vector<std::string> ftp;
        app.GetFtpSettings(ftp, false);
        base = ftp.empty() ? std::string() : ftp[0];
        if (!base.empty() && !base.ends_with('/')) base += '/';
    } else if (mode == BATCH_P2P) {
        base = app.GetP2PDefaultFolder();
    } else {
        app.GetMyDocumentsFolder(base);
    }
    // The other bases are used as they come, without an added separator. Cutting "/srv/p2p" off
    // "/srv/p2p/c.htm" leaves "/c.htm", so "." alone completes "./c.htm".
    const std::string prefix = mode == BATCH_FTP ? "./" : ".";

    std::string list;
    for (const std::string& path : outputs) {
        const bool shortened = path.find(base) != std::string::npos;
        list += (shortened ? prefix + path.substr(base.size()) : path) + "\r\n";
    }
    std::string settings;
    if (mode == BATCH_P2P) {
        settings += Line(SUMMARY_DB_ENGINE, Entry(DB_ENGINE_NAMES, app.GetP2PDBEngine()));
    }
    settings += Line(SUMMARY_WEB_SAFE, WebSafeText(app));
    return {.kind = KIND_BATCH,
            .outputCount = static_cast<int>(outputs.size()),
            .materialText = list,
            .settingsText = settings};
}

// ---- The document's summary operations ------------------------------------------------------

bool CKXAuthorDoc::ShowMaterialSummary(int kind) {
    const OutputConfirmation summary = MakeMaterialSummary(*this, kind);
    // A missing dialog or a No returns before the flag is touched, so it is still set at the next
    // attempt.
    if (m_pOutputDialogs == nullptr || !m_pOutputDialogs->ConfirmOutput(summary)) return false;
    ClearScriptUpdateFlag();
    return true;
}

bool CKXAuthorDoc::ShowBatchSettingsSummary(int mode, const std::vector<std::string>& /*sources*/,
                                            const std::vector<std::string>& outputs) {
    const OutputConfirmation summary = MakeBatchSummary(*this, mode, outputs);
    ClearScriptUpdateFlag();  // a batch summary clears the flag whatever the answer
    return m_pOutputDialogs != nullptr && m_pOutputDialogs->ConfirmOutput(summary);
}

// Resets the stored value and the one in memory together; a flag that is already 0 causes no
// profile write.
void CKXAuthorDoc::ClearScriptUpdateFlag() {
    if (m_pApp->m_bScriptUpdate == 0) return;
    m_pApp->WriteProfileIntValue("Update Flag", CKXAuthorApp::SCRIPT_UPDATE_ENTRY, 0);
    m_pApp->m_bScriptUpdate = 0;
}

std::string OutputConfirmCaption(int kind, int outputCount) {
    // Kinds count from 1 and the names from 0, so kind 4 uses index 3. The output count enters the
    // caption only for that kind.
    const int index = kind >= 1 && kind <= KIND_BATCH ? kind - 1 : 0;
    if (index == KIND_BATCH - 1) {
        return FormatReportText(OUTPUT_CONFIRM_BATCH_CAPTION,
                                {OUTPUT_KIND_NAMES[index], Number(outputCount)});
    }
    return FormatReportText(OUTPUT_CONFIRM_CAPTION, {OUTPUT_KIND_NAMES[index]});
}

}  // namespace kx
