// The text search: which texts of which items are searched, the match rule, the lines of the
// find list with the data of the jump to their item, and the message to the main window.
#include "checks/text_search.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "checks/check_test_support.h"
#include "checks/error_list.h"
#include "checks/find_texts.h"
#include "document/kx_message_ids.h"
#include "text/hex_dump.h"

namespace kx {
namespace {

using testing::U8;
using CallKind = RecordingDocumentHost::CallKind;

/// A material with one item of every kind, in this order, every text holding only "x":
/// Root, Unit, Question, Comment, Sentence, Answer (three candidates), Image, Animation, Hint,
/// Line, Horizon, Sound, Html, Link, Control, KxaFile.
struct SearchMaterial : testing::CheckMaterial {
    ItemPosition unit, question, comment, sentence, answer, image, animation, hint, sound, html,
        link, control;

    SearchMaterial() {
        root->Name = "x";
        unit = Add(ITEM_UNIT, 1, "x");
        question = Add(ITEM_QUESTION, 2, "x");
        comment = Add(ITEM_COMMENT, 3);
        sentence = Add(ITEM_SENTENCE, 3);
        answer = AddAnswer(3, ANSWER_CHOICE, {"x", "x", "x"});
        image = AddImage(3, "x.gif");
        animation = Add(ITEM_ANIMATION, 3);
        hint = Add(ITEM_HINT, 3);
        Add(ITEM_LINE, 3);
        Add(ITEM_HORIZON, 3);
        sound = Add(ITEM_SOUND, 3);
        html = Add(ITEM_HTML, 3);
        link = Add(ITEM_LINK, 3);
        control = Add(ITEM_CONTROL, 3);
        Add(ITEM_KXAFILE, 3);
        SetComment(comment, "x");
        SetSentence(sentence, "x");
        EditRecord(hint->RecordIndex, &CKXAuthorDoc::GetHintRecord, &CKXAuthorDoc::SetHintRecord,
                   [](HintRecord& r) { r.Text = "x"; });
        EditHtml([](HtmlRecord& r) { r.Text = "x"; r.Path = "x.htm"; });
        EditLink([](LinkRecord& r) { r.Text = "x"; r.Url = "http://x/"; });
    }

    void SetComment(ItemPosition p, const std::string& text) {
        EditRecord(p->RecordIndex, &CKXAuthorDoc::GetCommentRecord,
                   &CKXAuthorDoc::SetCommentRecord, [&](CommentRecord& r) { r.Text = text; });
    }
    void SetSentence(ItemPosition p, const std::string& text) {
        EditRecord(p->RecordIndex, &CKXAuthorDoc::GetSentenceRecord,
                   &CKXAuthorDoc::SetSentenceRecord, [&](SentenceRecord& r) { r.Text = text; });
    }
    template <class F>
    void EditHtml(F change) {
        EditRecord(html->RecordIndex, &CKXAuthorDoc::GetHtmlRecord, &CKXAuthorDoc::SetHtmlRecord,
                   change);
    }
    template <class F>
    void EditLink(F change) {
        EditRecord(link->RecordIndex, &CKXAuthorDoc::GetLinkRecord, &CKXAuthorDoc::SetLinkRecord,
                   change);
    }

    /// Searches for text (UTF-8) and returns the find list's lines as UTF-8.
    std::vector<std::string> Find(const char8_t* text) {
        FindTextInMaterial(doc, Cp932Literal(text));
        std::vector<std::string> out;
        for (const ReportEntry& e : app.m_findReport) out.push_back(ToUtf8(e.Text));
        return out;
    }
};

TEST(TextSearch, FindTextsHoldTheirCp932Bytes) {
    EXPECT_EQ(HexDump(FIND_LINE_ANSWER_GROUP),
              "89 F0 93 9A 28 83 79 81 5B 83 57 3A 20 25 64 2F 25 64 29 3A 20 83 4F 83 8B 81 5B "
              "83 76 25 64 82 CC 89 F0 93 9A 8C F3 95 E2 95 B6 8E 9A 97 F1 28 25 64 29");
    EXPECT_EQ(HexDump(FIND_LINE_LINK),
              "83 6E 83 43 83 70 81 5B 83 8A 83 93 83 4E 28 83 79 81 5B 83 57 3A 20 25 64 2F 25 "
              "64 29 3A 20 25 73");
    EXPECT_EQ(HexDump(FIND_LABEL_HTML), "48 54 4D 4C 20 82 CC 93 E0 97 65");
}

// Each searched text gives its own line, with the item's kind and record index for the jump;
// paths, addresses and texts outside the candidate count give none.
TEST(TextSearch, EachSearchedTextGivesOneLineAndOthersNone) {
    struct Case {
        const char* what;
        std::function<void(SearchMaterial&)> put;  ///< puts "NEEDLE" into one field
        const char8_t* line;                        ///< nullptr: no line
        int kind;
    };
    const std::string needle = "NEEDLE";
    const Case cases[] = {
        {"material name", [&](SearchMaterial& m) { m.root->Name = "a" + needle; },
         u8"教材(ページ: 1/16): 教材名", ITEM_ROOT},
        {"unit name", [&](SearchMaterial& m) { m.unit->Name = needle; },
         u8"インデント(ページ: 2/16): インデント名", ITEM_UNIT},
        {"question name", [&](SearchMaterial& m) { m.question->Name = needle + "b"; },
         u8"問題(ページ: 3/16): 問題名", ITEM_QUESTION},
        {"comment", [&](SearchMaterial& m) { m.SetComment(m.comment, needle); },
         u8"解説(ページ: 4/16): 解説文", ITEM_COMMENT},
        {"sentence", [&](SearchMaterial& m) { m.SetSentence(m.sentence, needle); },
         u8"問題文(ページ: 5/16): 問題文", ITEM_SENTENCE},
        {"candidate 3",
         [&](SearchMaterial& m) {
             m.EditAnswer(m.answer, [&](AnswerRecord& r) { r.CandidateText[2][0] = needle; });
         },
         u8"解答(ページ: 6/16): 解答候補文字列(3)", ITEM_ANSWER},
        {"candidate comment 1",
         [&](SearchMaterial& m) {
             m.EditAnswer(m.answer, [&](AnswerRecord& r) { r.CommentHtml[0] = needle; });
         },
         u8"解答(ページ: 6/16): 解答コメント(1)", ITEM_ANSWER},
        {"hint",
         [&](SearchMaterial& m) {
             m.EditRecord(m.hint->RecordIndex, &CKXAuthorDoc::GetHintRecord,
                          &CKXAuthorDoc::SetHintRecord, [&](HintRecord& r) { r.Text = needle; });
         },
         u8"ヒント(ページ: 9/16): ヒント文", ITEM_HINT},
        {"html text", [&](SearchMaterial& m) { m.EditHtml([&](HtmlRecord& r) { r.Text = needle; }); },
         u8"HTML(ページ: 13/16): HTML の内容", ITEM_HTML},
        {"link text", [&](SearchMaterial& m) { m.EditLink([&](LinkRecord& r) { r.Text = needle; }); },
         u8"ハイパーリンク(ページ: 14/16): リンク名", ITEM_LINK},
        // Texts that are never searched.
        {"html file", [&](SearchMaterial& m) { m.EditHtml([&](HtmlRecord& r) { r.Path = needle; }); },
         nullptr, 0},
        {"link address",
         [&](SearchMaterial& m) { m.EditLink([&](LinkRecord& r) { r.Url = needle; }); }, nullptr, 0},
        {"image file", [&](SearchMaterial& m) { m.EditImage(m.image, [&](ImageRecord& r) { r.Path = needle; }); },
         nullptr, 0},
        {"movie file",
         [&](SearchMaterial& m) {
             m.EditAnimation(m.animation, [&](AnimationRecord& r) { r.Path = needle; });
         },
         nullptr, 0},
        {"sound file", [&](SearchMaterial& m) { m.EditSound(m.sound, [&](SoundRecord& r) { r.Path = needle; }); },
         nullptr, 0},
        {"image and control names",
         [&](SearchMaterial& m) { m.image->Name = needle; m.control->Name = needle; }, nullptr, 0},
        {"answer link and connective",
         [&](SearchMaterial& m) {
             m.EditAnswer(m.answer, [&](AnswerRecord& r) {
                 r.LinkName = needle;
                 r.LinkUrl = needle;
                 r.OrderConnective = needle;
             });
         },
         nullptr, 0},
        {"candidate beyond the count",
         [&](SearchMaterial& m) {
             m.EditAnswer(m.answer, [&](AnswerRecord& r) {
                 r.CandidateText[3][0] = needle;
                 r.CommentHtml[3] = needle;
             });
         },
         nullptr, 0},
        {"group text of an answer that is no matching",
         [&](SearchMaterial& m) {
             m.EditAnswer(m.answer, [&](AnswerRecord& r) {
                 r.GroupCount = 3;
                 r.CandidateText[0][1] = needle;
             });
         },
         nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SearchMaterial m;
        c.put(m);
        const std::vector<std::string> lines = m.Find(u8"NEEDLE");
        if (c.line == nullptr) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines, std::vector<std::string>{U8(c.line)});
        const ReportEntry& entry = m.app.m_findReport.front();
        EXPECT_EQ(entry.Kind, c.kind);
        EXPECT_EQ(entry.RecordIndex, 0);  // one item of each kind
        EXPECT_EQ(entry.Reserved, 0);
    }
}

// Bytes are compared exactly, and a match starts only where a character starts.
TEST(TextSearch, MatchRule) {
    struct Case {
        const char8_t* text;
        const char8_t* part;
        bool found;
    };
    const Case cases[] = {
        {u8"SUBMITTED", u8"MIT", true},   // inside a longer word
        {u8"submitted", u8"MIT", false},  // small letters
        {u8"ＭＩＴ", u8"MIT", false},       // full width
        {u8"ＭＩＴ", u8"ＭＩＴ", true},
        {u8"カタカナ", u8"かたかな", false},  // katakana is not hiragana
        {u8"半角ｶﾅ", u8"カナ", false},       // nor half-width katakana
        {u8"ソース", u8"\\", false},       // "ソ" is 83 5C: its second byte is the backslash
        {u8"表示", u8"\\", false},         // "表" is 95 5C
        {u8"ソ\\", u8"\\", true},          // a backslash of its own after it
        {u8"アイ", u8"A", false},          // "ア" is 83 41: its second byte is "A"
        {u8"ーー", u8"[", false},          // "ー" is 81 5B
        {u8"ソース", u8"ソ", true},
        {u8"教材の名前", u8"の名", true},
        {u8"ab", u8"abc", false},          // longer than the text
        {u8"", u8"a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ToUtf8(Cp932Literal(c.text)) + " / " + ToUtf8(Cp932Literal(c.part)));
        EXPECT_EQ(ContainsCp932Text(Cp932Literal(c.text), Cp932Literal(c.part)), c.found);
    }
    // A two-byte character whose first byte trails the previous character does not start a match:
    // "ソ" "ア" is 83 5C 83 41, and 5C 83 would only be found across a character boundary.
    EXPECT_FALSE(ContainsCp932Text(Cp932Literal(u8"ソア"), "\x5C\x83"));
    // The text counts up to its first zero byte.
    EXPECT_FALSE(ContainsCp932Text(std::string("ab\0cd", 5), "cd"));
}

TEST(TextSearch, BackslashAgainstKatakanaSoGivesNoLine) {
    SearchMaterial m;
    m.SetComment(m.comment, Cp932Literal(u8"ソフト"));
    EXPECT_TRUE(m.Find(u8"\\").empty());
    EXPECT_EQ(m.Find(u8"ソフ"), std::vector<std::string>{U8(u8"解説(ページ: 4/16): 解説文")});
}

// The lines follow the tree, and inside an answer the candidates, the groups and the comments.
TEST(TextSearch, SeveralHitsInTreeOrderOneLinePerText) {
    SearchMaterial m;
    m.question->Name = "Q KEY";
    m.SetSentence(m.sentence, "KEY and KEY again");  // twice in one text: one line
    m.EditAnswer(m.answer, [](AnswerRecord& r) {
        r.CandidateText[0][0] = "KEY1";
        r.CandidateText[1][0] = "2KEY";
    });
    EXPECT_EQ(m.Find(u8"KEY"), (std::vector<std::string>{
                                   U8(u8"問題(ページ: 3/16): 問題名"),
                                   U8(u8"問題文(ページ: 5/16): 問題文"),
                                   U8(u8"解答(ページ: 6/16): 解答候補文字列(1)"),
                                   U8(u8"解答(ページ: 6/16): 解答候補文字列(2)"),
                               }));
}

TEST(TextSearch, MatchingAnswerSearchesItsGroupsGroupByGroup) {
    SearchMaterial m;
    m.EditAnswer(m.answer, [](AnswerRecord& r) {
        r.AnswerKind = ANSWER_MATCHING;
        r.GroupCount = 3;
        r.CandidateText[1][1] = "KEY";  // group 2, candidate 2
    });
    EXPECT_EQ(m.Find(u8"KEY"),
              std::vector<std::string>{U8(u8"解答(ページ: 6/16): グループ2の解答候補文字列(2)")});

    // Every text holds it: candidates, then group 2 and group 3 with all candidates, then the
    // comments.
    m.EditAnswer(m.answer, [](AnswerRecord& r) {
        for (int k = 0; k < 3; ++k) {
            for (int g = 0; g < 3; ++g) r.CandidateText[k][g] = "KEY";
            r.CommentHtml[k] = "KEY";
        }
        r.CandidateCount = 2;
    });
    EXPECT_EQ(m.Find(u8"KEY"), (std::vector<std::string>{
                                   U8(u8"解答(ページ: 6/16): 解答候補文字列(1)"),
                                   U8(u8"解答(ページ: 6/16): 解答候補文字列(2)"),
                                   U8(u8"解答(ページ: 6/16): グループ2の解答候補文字列(1)"),
                                   U8(u8"解答(ページ: 6/16): グループ2の解答候補文字列(2)"),
                                   U8(u8"解答(ページ: 6/16): グループ3の解答候補文字列(1)"),
                                   U8(u8"解答(ページ: 6/16): グループ3の解答候補文字列(2)"),
                                   U8(u8"解答(ページ: 6/16): 解答コメント(1)"),
                                   U8(u8"解答(ページ: 6/16): 解答コメント(2)"),
                               }));

    // Counts of a damaged record beyond the slots are read within them.
    m.EditAnswer(m.answer, [](AnswerRecord& r) {
        r.CandidateCount = 99;
        r.GroupCount = 99;
    });
    EXPECT_EQ(m.Find(u8"KEY").size(), 3u + 3u * 2u + 3u);
}

TEST(TextSearch, PositionsCountItemsThatAreNotSearched) {
    testing::CheckMaterial m;
    m.Add(ITEM_UNIT, 1, "u");
    m.AddImage(2, "KEY.gif");
    const ItemPosition comment = m.Add(ITEM_COMMENT, 2);
    m.EditRecord(comment->RecordIndex, &CKXAuthorDoc::GetCommentRecord,
                 &CKXAuthorDoc::SetCommentRecord, [](CommentRecord& r) { r.Text = "KEY"; });
    FindTextInMaterial(m.doc, "KEY");
    ASSERT_EQ(m.app.m_findReport.size(), 1u);
    EXPECT_EQ(ToUtf8(m.app.m_findReport[0].Text), U8(u8"解説(ページ: 4/4): 解説文"));
}

// The find text is kept, the list refilled at each search, the main window told by a sent
// message; a line's kind and record index lead the jump to its item.
TEST(TextSearch, ListMessageAndJump) {
    SearchMaterial m;
    const ItemPosition second = m.Add(ITEM_COMMENT, 3);
    m.SetComment(second, "KEY");

    m.doc.SetModifiedFlag(false);
    m.Find(u8"KEY");
    EXPECT_EQ(m.app.GetFindText(), "KEY");
    ASSERT_EQ(m.app.m_findReport.size(), 1u);
    EXPECT_EQ(m.app.m_findReport[0].Kind, ITEM_COMMENT);
    EXPECT_EQ(m.app.m_findReport[0].RecordIndex, 1);
    const auto sends = m.host.CallsOf(CallKind::SendToFrame);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0].message, WM_KX_SHOW_FIND_REPORT);
    EXPECT_EQ(sends[0].wParam, reinterpret_cast<std::uintptr_t>(&m.doc));
    EXPECT_EQ(sends[0].lParam, REPORT_MODE_SHOW);

    m.host.calls.clear();
    EXPECT_EQ(JumpToReportLine(&m.doc, m.app.m_findReport, 0), ReportJump::Selected);
    const auto selects = m.host.CallsOf(CallKind::SendToFrame);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].message, WM_KX_SELECT_ITEM);
    EXPECT_EQ(selects[0].wParam, 16u);  // the added comment is the 17th item

    // A search without a hit empties the list and still tells the main window, which then
    // shows the not-found box with the find text.
    m.host.calls.clear();
    EXPECT_TRUE(m.Find(u8"absent").empty());
    EXPECT_EQ(m.app.GetFindText(), "absent");
    ASSERT_EQ(m.host.CountOf(CallKind::SendToFrame), 1u);
    EXPECT_EQ(m.host.calls.back().message, WM_KX_SHOW_FIND_REPORT);
    // The material is unchanged.
    EXPECT_FALSE(m.doc.IsModified());
}

}  // namespace
}  // namespace kx
