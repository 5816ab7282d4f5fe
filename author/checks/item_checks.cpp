// The input checks of single items: the material's own settings (Root), questions, and the
// figure, movie and sound items. Each tests its rules in a fixed order and adds one line per
// failing rule.
#include <string>

#include "checks/check_texts.h"
#include "checks/report_line.h"
#include "document/kx_author_doc.h"
#include "pagegen/page_text.h"

namespace kx {
namespace {

/// The rules test a medium's file unless it is marked as present on the learner's computer
/// and the local-file check is switched off.
bool IsFileToBeTested(const CKXAuthorApp& app, std::int32_t fileIsLocal) {
    // A file marked as local is still tested while the local-file check is on; both conditions
    // must hold for it to be skipped.
    return !(fileIsLocal == 1 && app.m_bLocalFileCheck == 0);
}

/// The file and size rules that figures and movies share.
template <class MediaRecord>
void CheckMediaFileAndSize(const CKXAuthorApp& app, const MediaRecord& record,
                           ItemReportLines& lines, const std::string& lineFormat,
                           const std::string& badFileMessage) {
    // The rules do not exclude each other: a missing file with a given size of 0 x 0 adds three
    // lines.
    if (IsFileToBeTested(app, record.FileIsLocal) && !CKXAuthorApp::FileExists(record.Path)) {
        lines.Add(lineFormat, {badFileMessage});
    }
    // A width or height of 0 is accepted as long as no size is given.
    if (record.Size.SizeGiven == 1 && record.Size.WidthPx == 0) {
        lines.Add(lineFormat, {MSG_CHECK_NO_WIDTH});
    }
    if (record.Size.SizeGiven == 1 && record.Size.HeightPx == 0) {
        lines.Add(lineFormat, {MSG_CHECK_NO_HEIGHT});
    }
}

}  // namespace

// Most settings come from the node's own record, but TotalScore and RepeatControl are read from
// record 0. The order of the tests is the order of the lines in the report, so moving a test
// changes what the user sees.
void CKXAuthorDoc::CheckRootItem(ItemPosition node, int item, int bP2P, int bDb) {
    RootRecord root;
    GetRootRecord(node->RecordIndex, root);
    RootRecord root0;
    GetRootRecord(0, root0);
    // Lines about the material always point at Root record 0.
    ItemReportLines lines(m_pApp->m_errorReport, ITEM_ROOT, 0, item, m_items.size());

    if (TrimTrailingSpace(node->Name).empty()) {
        lines.Add(CHECK_LINE_ROOT, {MSG_CHECK_NO_MATERIAL_NAME});
    }
    // Minutes and seconds must both be 0: a limit of 0 minutes 30 seconds is valid.
    if (root.TimeLimitEnabled == 1 && root.TimeLimitMinutes == 0 && root.TimeLimitSeconds == 0) {
        lines.Add(CHECK_LINE_ROOT, {MSG_CHECK_NO_TIME_LIMIT});
    }
    if (root.BackgroundImageEnabled == 1 && !CKXAuthorApp::FileExists(root.BackgroundImage)) {
        lines.Add(CHECK_LINE_ROOT, {MSG_CHECK_BAD_BACKGROUND_IMAGE});
    }
    if (root.PageEffectEnabled == 1 && root.PageEffectSeconds == 0) {
        lines.Add(CHECK_LINE_ROOT, {MSG_CHECK_NO_PAGE_EFFECT_TIME});
    }

    const int questions = CountItemsOfKind(ITEM_QUESTION);
    // Without questions the score rules do not apply, and the division below would be by zero.
    if (questions > 0) {
        if (root.BorderScore1 < root.BorderScore2) {
            lines.Add(CHECK_LINE_ROOT, {MSG_CHECK_BORDER_SCORES_REVERSED});
        }
        if (root.AutoScore == 1) {
            // Integer division is 0 when the total is smaller than the number of questions: 20 /
            // 30 gives 0 and a line, 30 / 30 gives 1 and none. The line therefore names the number
            // of questions as the minimum.
            if (root0.TotalScore / questions == 0) {
                lines.Add(CHECK_LINE_ROOT_AT_LEAST,
                          {MSG_CHECK_TOTAL_SCORE_TOO_SMALL, std::to_string(questions)});
            }
        } else {
            constexpr int kScoreTotalLimit = 9999;
            const int total = GetScoreTotal();
            // A total of exactly 9999 passes.
            if (total > kScoreTotalLimit) {
                lines.Add(CHECK_LINE_ROOT_AT_MOST,
                          {MSG_CHECK_TOTAL_SCORE_TOO_LARGE, std::to_string(kScoreTotalLimit)});
            }
            // Every question scored outside the page may leave the total at 0.
            if (!bDb && total == 0 && questions != CountOpenScoreAnswers2()) {
                // Added directly instead of through lines, because this format has its position
                // built in and takes the kind's name first.
                AddReportLine(
                    m_pApp->m_errorReport, ITEM_ROOT, 0,
                    FormatReportText(CHECK_LINE_ZERO_SCORE_TOTAL,
                                     {ITEM_KIND_NAMES[ITEM_ROOT], std::to_string(m_items.size())}));
            }
        }
    }

    if (bP2P && root.NextMaterialEnabled == 1) {
        if (TrimSpace(root.NextMaterial).empty()) {
            lines.Add(CHECK_LINE_ROOT, {MSG_CHECK_NO_NEXT_MATERIAL});
        }
        // Not an else branch: a blank entry goes through this test as well.
        if (!m_pApp->IsSharedPath(root.NextMaterial, true)) {
            lines.Add(CHECK_LINE_ROOT, {MSG_CHECK_LOCAL_NEXT_MATERIAL});
        }
    }
    if (bP2P && TrimTrailingSpace(root.MaterialId).empty()) {
        lines.Add(CHECK_LINE_ROOT, {MSG_CHECK_NO_MATERIAL_ID});
    }
    // In a P2P check any control other than REPEAT_NONE is refused, whatever the border scores
    // are.
    if (bP2P && root0.RepeatControl != REPEAT_NONE) {
        lines.Add(CHECK_LINE_ROOT, {MSG_CHECK_P2P_REPEAT_CONTROL});
    }
    // The prefix is not trimmed, unlike the material id above, so a single blank counts as
    // entered.
    if (bP2P && root.UseUserNamePrefix == 1 && root.UserNamePrefix.empty()) {
        lines.Add(CHECK_LINE_ROOT, {MSG_CHECK_NO_USER_PREFIX});
    }
    if (bDb && root0.RepeatControl != REPEAT_NONE) {
        lines.Add(CHECK_LINE_ROOT, {MSG_CHECK_DB_REPEAT_CONTROL});
    }
    constexpr std::int32_t kProjectTypeStandard = 2;
    if (bDb && root.ProjectType == kProjectTypeStandard) {
        lines.Add(CHECK_LINE_ROOT, {MSG_CHECK_DB_STANDARD_SCORM});
    }
}

// A database check returns before any rule, so it never adds a question line.
void CKXAuthorDoc::CheckQuestionItem(ItemPosition node, int item, int, int bDb) {
    if (bDb) return;
    QuestionRecord question;
    GetQuestionRecord(node->RecordIndex, question);
    RootRecord root0;
    GetRootRecord(0, root0);
    const int scoreUnit = GetQuestionScoreUnit(node);
    ItemReportLines lines(m_pApp->m_errorReport, ITEM_QUESTION, node->RecordIndex, item,
                          m_items.size());

    // A line appears only if the question has to carry the score itself. Automatic scoring,
    // scoring by answer, a set link answer flag or an ANSWER_SUBMIT answer each make a score of 0
    // acceptable.
    if (GetLinkAnswerFlag(node) == 0 && root0.AutoScore != 1 && question.Score == 0 &&
        scoreUnit == 0 && GetQuestionAnswerKind(node) != ANSWER_SUBMIT) {
        lines.Add(CHECK_LINE_QUESTION, {MSG_CHECK_NO_QUESTION_SCORE});
    }
    // Here the score itself does not matter: scoring by answer conflicts with repeat control even
    // when points are set.
    if (root0.AutoScore != 1 && scoreUnit == 1 && root0.RepeatControl != REPEAT_NONE) {
        lines.Add(CHECK_LINE_QUESTION, {MSG_CHECK_REPEAT_WITH_ANSWER_SCORES});
    }
}

void CKXAuthorDoc::CheckImageItem(ItemPosition node, int item, int, int) {
    ImageRecord image;
    GetImageRecord(node->RecordIndex, image);
    ItemReportLines lines(m_pApp->m_errorReport, ITEM_IMAGE, node->RecordIndex, item,
                          m_items.size());
    CheckMediaFileAndSize(*m_pApp, image, lines, CHECK_LINE_IMAGE, MSG_CHECK_BAD_IMAGE_FILE);

    // A click answer's areas are measured on the figure's own size; only the pixel fields count.
    if (image.Size.SizeGiven == 1 && image.ClickAnswer == 1 &&
        CKXAuthorApp::FileExists(image.Path)) {
        // The file is known to exist here, so a missing one adds the path line but not this one as
        // well. One differing side is enough: a 640 x 480 file entered as 640 x 400 is reported.
        const PixelSize size = GetMediaFileSize(image.Path);
        if (size.Width != image.Size.WidthPx || size.Height != image.Size.HeightPx) {
            lines.Add(CHECK_LINE_IMAGE, {MSG_CHECK_CLICK_IMAGE_RESIZED});
        }
    }
}

// Movies have no rules beyond the shared ones, so at most three lines arise per item.
void CKXAuthorDoc::CheckAnimationItem(ItemPosition node, int item, int, int) {
    AnimationRecord movie;
    GetAnimationRecord(node->RecordIndex, movie);
    ItemReportLines lines(m_pApp->m_errorReport, ITEM_ANIMATION, node->RecordIndex, item,
                          m_items.size());
    CheckMediaFileAndSize(*m_pApp, movie, lines, CHECK_LINE_ANIMATION, MSG_CHECK_BAD_MOVIE_FILE);
}

void CKXAuthorDoc::CheckSoundItem(ItemPosition node, int item, int, int) {
    SoundRecord sound;
    GetSoundRecord(node->RecordIndex, sound);
    ItemReportLines lines(m_pApp->m_errorReport, ITEM_SOUND, node->RecordIndex, item,
                          m_items.size());
    // Decided once for both files: the local mark of the sound also exempts its picture.
    const bool testFile = IsFileToBeTested(*m_pApp, sound.FileIsLocal);

    if (testFile && !CKXAuthorApp::FileExists(sound.Path)) {
        lines.Add(CHECK_LINE_SOUND, {MSG_CHECK_BAD_SOUND_FILE});
    }
    // Only Internet Explorer pages show a picture for a sound.
    if (sound.Display == SOUND_DISPLAY_IMAGE && testFile &&
        m_pApp->m_nTargetBrowser == BROWSER_IE && !CKXAuthorApp::FileExists(sound.ImagePath)) {
        lines.Add(CHECK_LINE_SOUND, {MSG_CHECK_BAD_SOUND_IMAGE});
    }
    // With nothing displayed and no automatic start, the learner would have no control to play the
    // sound with. This is tested whether or not the file exists.
    if (sound.Display == SOUND_DISPLAY_NONE && sound.AutoPlay == 0) {
        lines.Add(CHECK_LINE_SOUND, {MSG_CHECK_SILENT_SOUND});
    }
}

}  // namespace kx
