/*
 * Asks the author the questions that come before an output and stops at the first refusal, so
 * later steps neither run nor show anything.
 */
#include "publish/output_gate.h"

#include "checks/output_checks.h"
#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "publish/publish_texts.h"

namespace kx {
namespace {

constexpr int SUMMARY_WEB = 1;
constexpr int SUMMARY_P2P = 2;

}  // namespace

bool ConfirmScormOutput(CKXAuthorDoc& doc) {
    RootRecord root;
    doc.GetRootRecord(0, root);
    if (root.ScormEnabled != 0) return doc.CheckScormScoreTotal(true) && doc.CheckScormAnswerDetails(true);
    return doc.m_pApp->Host().Ask(MSG_SCORM_OFF, MessageIcon::Question, AskButtons::YesNo) != AskAnswer::No;
}

bool PassesOutputGate(CKXAuthorDoc& doc, bool bP2P) {
    if (doc.CountItemsOfKind(ITEM_QUESTION) < 1 &&
        doc.m_pApp->Host().Ask(MSG_NO_QUESTIONS, MessageIcon::Question, AskButtons::YesNo) ==
            AskAnswer::No) {
        return false;
    }
    if (!doc.CheckOldDocument(true) || !doc.CheckTempImageFiles()) return false;
    if (!PassesOutputChecks(doc, bP2P, false)) return false;
    // Comes last because a Yes here also clears the script-update flag, which must stay set when
    // an earlier step stops the output.
    return doc.ShowMaterialSummary(bP2P ? SUMMARY_P2P : SUMMARY_WEB);
}

}  // namespace kx
