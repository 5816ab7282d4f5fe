/*
 * Checks the remembered find texts and the fixed wording of the find dialogs. The history cases
 * store a list directly in a profile held in memory, run RememberFindText through the application,
 * and compare the raw entries and count as well as what ReadFindHistory returns, so a stray entry
 * shows up even where the reader would pass over it.
 */
#include "shell/find_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/kx_author_app.h"
#include "document/recording_document_host.h"
#include "profile/memory_profile.h"
#include "shell/find_dialog_texts.h"
#include "text/cp932.h"

namespace kx {
namespace {

using Texts = std::vector<std::string>;

/// An application over settings in memory with the remembered texts stored as given.
struct App {
    // app is initialised from profile and host, and members are built in the order they are
    // declared, so both must stand before it.
    MemoryProfile profile;
    RecordingDocumentHost host;
    CKXAuthorApp app{profile, host};

    // Entries beyond the given list are not removed, so a shorter list stored over a longer one
    // would leave old entries for Stored to find.
    void Store(const Texts& newestFirst) {
        profile.WriteInt("Find Report", "Count", static_cast<int>(newestFirst.size()));
        for (std::size_t k = 0; k < newestFirst.size(); ++k) {
            profile.WriteString("Find Report", "K" + std::to_string(k), newestFirst[k]);
        }
    }
    /// Every stored "K%d" from K0 up to the first one missing, whatever "Count" says.
    Texts Stored() const {
        Texts texts;
        for (int k = 0; profile.HasValue("Find Report", "K" + std::to_string(k)); ++k) {
            texts.push_back(profile.GetString("Find Report", "K" + std::to_string(k), ""));
        }
        return texts;
    }
    // The default of -1 marks a count that was never written, since no list size can equal it.
    int Count() const { return profile.GetInt("Find Report", "Count", -1); }
};

// Counts down so that the newest comes first: Numbered(16, 1) is t16 to t1.
Texts Numbered(int first, int last) {
    Texts texts;
    for (int i = first; i >= last; --i) texts.push_back("t" + std::to_string(i));
    return texts;
}

TEST(FindHistory, RemembersTheNewestFirstWithoutDuplicates) {
    const std::string kanji = Cp932Literal(u8"関数");
    struct Case {
        const char* name;
        Texts before;
        std::string searched;
        Texts after;
    };
    Texts sixteen = Numbered(16, 1);
    Texts seventeen = Numbered(17, 2);  // t1, the oldest, dropped
    Texts fromOldest = sixteen;         // t1 moves up from the bottom
    fromOldest.insert(fromOldest.begin(), "t1");
    fromOldest.pop_back();
    const Case cases[] = {
        {"clean profile", {}, "abc", {"abc"}},
        {"third newest moves up", {"c", "b", "a", "z"}, "a", {"a", "c", "b", "z"}},
        {"newest stays", {"c", "b"}, "c", {"c", "b"}},
        {"case differs: new", {"abc"}, "ABC", {"ABC", "abc"}},
        {"Japanese text", {"abc"}, kanji, {kanji, "abc"}},
        {"seventeenth drops the oldest", sixteen, "t17", seventeen},
        {"oldest of sixteen moves up", sixteen, "t1", fromOldest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        App a;
        a.Store(c.before);
        RememberFindText(a.app, c.searched);
        EXPECT_EQ(a.Stored(), c.after);
        EXPECT_EQ(a.Count(), static_cast<int>(c.after.size()));
        EXPECT_EQ(ReadFindHistory(a.app), c.after);
    }
}

TEST(FindHistory, AStoredCountOutsideItsRangeIsBounded) {
    App a;
    a.Store(Numbered(16, 1));
    a.profile.WriteInt("Find Report", "Count", 40);
    EXPECT_EQ(ReadFindHistory(a.app).size(), 16u);
    a.profile.WriteInt("Find Report", "Count", -2);
    EXPECT_TRUE(ReadFindHistory(a.app).empty());
    // With the count at -2 the list reads as empty, so x is new and the count becomes 1. K1 to K15
    // still hold their old texts, so the list is checked through ReadFindHistory and not Stored.
    RememberFindText(a.app, "x");
    EXPECT_EQ(a.Count(), 1);
    EXPECT_EQ(ReadFindHistory(a.app), Texts{"x"});
}

TEST(FindDialogTexts, CaptionsAndLabelsByteForByte) {
    EXPECT_EQ(FindReportCaption(Cp932Literal(u8"関数")),
              Cp932Literal(u8"\"関数\"の検索結果 - Kexomind Author"));
    // Spelled out as bytes, so this check does not depend on the conversion in Cp932Literal.
    EXPECT_EQ(FIND_STRING_CAPTION, "\x95\xb6\x8e\x9a\x97\xf1\x82\xcc\x8c\x9f\x8d\xf5");  // 文字列の検索
    EXPECT_EQ(FIND_STRING_LABEL, Cp932Literal(u8"検索文字列(&N):"));
    EXPECT_EQ(FIND_STRING_TIP, Cp932Literal(u8"この位置に検索する文字列を入力してください。"));
}

}  // namespace
}  // namespace kx
