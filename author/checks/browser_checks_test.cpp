// The check of a change of target browser.
#include "checks/browser_change.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "checks/check_test_support.h"
#include "document/kx_message_ids.h"

namespace kx {
namespace {

using testing::CheckMaterial;
using testing::U8;
using Lines = std::vector<std::string>;
using CallKind = RecordingDocumentHost::CallKind;

TEST(TargetBrowserCheck, NetscapeRefusesTheMatchingAnswerAndTheControl) {
    CheckMaterial m;
    // The Root and two questions with their three children take positions 0 to 8. The matching
    // answer is thus at position 8, page 9, and the three items added next bring the total to 12.
    for (const std::int32_t form : {ANSWER_COMBOBOX, ANSWER_MATCHING}) {
        m.AddQuestion();
        m.Add(ITEM_COMMENT, 2);
        m.Add(ITEM_SENTENCE, 2);
        m.AddAnswer(2, form);
    }
    m.Add(ITEM_LINE, 2);
    m.Add(ITEM_HINT, 2);
    const ItemPosition control = m.Add(ITEM_CONTROL, 2);
    m.doc.m_items.front().Name = "";  // an output check's line, gone after the browser check
    m.Check();

    m.app.m_nTargetBrowser = BROWSER_NETSCAPE;
    EXPECT_FALSE(m.doc.IsTargetBrowserOk());
    EXPECT_EQ(m.Lines(),
              (Lines{U8(u8"解答(ページ: 9/12): ターゲット ブラウザ 'Netscape' の解答形式に 'マッチング' は適用できません。"),
                     U8(u8"コントロール(ページ: 12/12): ターゲット ブラウザ 'Netscape' の教材項目に 'コントロール' は挿入できません。")}));
    EXPECT_EQ(m.app.m_errorReport[0].Kind, ITEM_ANSWER);
    // The entry must carry the index of the item's record, which is separate from its page number
    // in the text.
    EXPECT_EQ(m.app.m_errorReport[0].RecordIndex, m.At(8)->RecordIndex);
    EXPECT_EQ(m.app.m_errorReport[1].Kind, ITEM_CONTROL);
    EXPECT_EQ(m.app.m_errorReport[1].RecordIndex, control->RecordIndex);

    const auto sends = m.host.CallsOf(CallKind::SendToFrame);
    ASSERT_EQ(sends.size(), 2u);  // the output check, then the browser check
    EXPECT_EQ(sends[1].message, WM_KX_SHOW_ERROR_REPORT);
    EXPECT_EQ(sends[1].wParam, reinterpret_cast<std::uintptr_t>(&m.doc));
    EXPECT_EQ(sends[1].lParam, REPORT_MODE_SHOW);

    // Internet Explorer takes every answer form and the control.
    m.app.m_nTargetBrowser = BROWSER_IE;
    // A second run on the same material also shows that the two Netscape lines are cleared first.
    EXPECT_TRUE(m.doc.IsTargetBrowserOk());
    EXPECT_TRUE(m.Lines().empty());
}

TEST(TargetBrowserCheck, AnswerFormsOfEachBrowser) {
    struct Case {
        std::int32_t form;
        bool netscape;  // Internet Explorer takes every form
    };
    const Case cases[] = {
        {ANSWER_COMBOBOX, true},       {ANSWER_CHOICE, true},        {ANSWER_FREE_INPUT, true},
        {ANSWER_HYPERLINK, false},     {ANSWER_CLICK, false},        {ANSWER_NUMERIC_RANGE, true},
        {ANSWER_ORDER_CHOICE, false},  {ANSWER_MATCHING, false},     {ANSWER_SUBMIT, true},
    };
    // Each form gets a material of its own and is checked under both browsers, so a refusal can
    // come from the browser alone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        CheckMaterial m;
        m.AddQuestionWithAnswer(c.form);
        m.app.m_nTargetBrowser = BROWSER_IE;
        EXPECT_TRUE(m.doc.IsTargetBrowserOk());
        m.app.m_nTargetBrowser = BROWSER_NETSCAPE;
        EXPECT_EQ(m.doc.IsTargetBrowserOk(), c.netscape);
        if (!c.netscape) {
            // The form name is converted to UTF-8 to match the encoding of the expected text
            // around it.
            EXPECT_EQ(m.Lines(), Lines{U8(u8"解答(ページ: 3/3): ターゲット ブラウザ 'Netscape' の解答形式に '") +
                                       ToUtf8(ANSWER_FORM_NAMES[c.form]) + U8(u8"' は適用できません。")});
        }
    }
}

TEST(TargetBrowserCheck, OnlyAnswersAndControlsAreLookedAt) {
    CheckMaterial m;
    const ItemPosition sound = m.Add(ITEM_SOUND, 1);
    // The browser table has entries for answers and controls alone, so the settings of a sound are
    // never read here.
    m.EditSound(sound, [](SoundRecord& r) { r.Display = SOUND_DISPLAY_IMAGE; });  // no file at all
    m.Add(ITEM_ANIMATION, 1);
    m.app.m_nTargetBrowser = BROWSER_NETSCAPE;
    EXPECT_TRUE(m.doc.IsTargetBrowserOk());
}

TEST(TargetBrowserCheck, ChangeOfTheRootFormsBrowser) {
    CheckMaterial m;
    m.AddQuestionWithAnswer(ANSWER_CLICK, {"1"});
    m.app.m_nTargetBrowser = BROWSER_IE;

    // The candidate is compared with the Root record's browser, which is Internet Explorer in this
    // material, and the function returns before the error list is touched.
    EXPECT_EQ(TestBrowserChange(m.doc, BROWSER_IE), BrowserChange::Unchanged);
    EXPECT_EQ(m.host.CountOf(CallKind::SendToFrame), 0u);  // no check ran

    // The click answer is among the forms Netscape does not take, and it alone accounts for the
    // single line expected below.
    EXPECT_EQ(TestBrowserChange(m.doc, BROWSER_NETSCAPE), BrowserChange::Refused);
    EXPECT_EQ(m.app.m_nTargetBrowser, BROWSER_IE);  // put back
    EXPECT_EQ(m.Lines().size(), 1u);

    // Choice is supported by both browsers, so changing the form removes the one obstacle and the
    // same change of browser now passes.
    m.EditAnswer(m.At(2), [](AnswerRecord& a) { a.AnswerKind = ANSWER_CHOICE; });
    EXPECT_EQ(TestBrowserChange(m.doc, BROWSER_NETSCAPE), BrowserChange::Allowed);
    EXPECT_EQ(m.app.m_nTargetBrowser, BROWSER_IE);  // the form sets it in its browser change
    EXPECT_TRUE(m.Lines().empty());

    // Back to Internet Explorer from a Netscape material always passes.
    m.EditRoot([](RootRecord& r) { r.TargetBrowser = BROWSER_NETSCAPE; });
    // Set along with the Root because the two are separate: the Root's value decides whether there
    // is a change, the application's value is what must be restored afterwards.
    m.app.m_nTargetBrowser = BROWSER_NETSCAPE;
    m.EditAnswer(m.At(2), [](AnswerRecord& a) { a.AnswerKind = ANSWER_MATCHING; });
    // Matching would be refused under Netscape, so this result proves that the check ran with the
    // candidate and not with the browser in force before the call.
    EXPECT_EQ(TestBrowserChange(m.doc, BROWSER_IE), BrowserChange::Allowed);
    EXPECT_EQ(m.app.m_nTargetBrowser, BROWSER_NETSCAPE);
}

}  // namespace
}  // namespace kx
