// Choosing pages: only pages with their structure file are taken, and the import dialog's list
// keeps its order, refuses a second page of the same name and sorts by name or number.
#include "page_selection.h"

#include <gtest/gtest.h>

#include "builder_test_support.h"
#include "kxsb_constants.h"
#include "text/cp932.h"

namespace kx {
namespace {

using testing::ScratchFolder;
using Paths = std::vector<std::string>;

TEST(PageSelection, OnlyPagesWithTheirStructureFileAreTaken) {
    ScratchFolder folder;
    const std::string a = folder.MakeFile("a.html", "<html/>");
    folder.MakeFile("a.csv", "KXSB,");
    const std::string b = folder.MakeFile("b.htm", "<html/>");
    const HtmlFileSelection selection = ClassifyHtmlFiles({a, b});
    EXPECT_EQ(selection.accepted, Paths{folder.Text() + "a.htm"});  // a chosen .html is taken as .htm
    EXPECT_EQ(selection.missing, Paths{folder.Text() + "b.htm"});
    EXPECT_EQ(ToUtf8(MissingStructureFilesText(selection, true)),
              ToUtf8(b) + "\n\n" +
                  reinterpret_cast<const char*>(
                      u8"2個選択しましたが1個のファイルに構成情報ファイル(.csv)が存在しません。\n"
                      u8"Kexomind Author Version 2.60 以上で SCORM 対応教材を出力してください。\n\n"
                      u8"残りの Kexomind Author 教材 HTML ファイルの取り込みを継続しますか?"));
    EXPECT_FALSE(MissingStructureFilesText(ClassifyHtmlFiles({b}), false).ends_with(MSG_KXSB_CONTINUE_IMPORT));
}

TEST(HtmlImportListTest, AddKeepsOrderAndRefusesNamesAlreadyListed) {
    HtmlImportList list;
    list.Load({"/x/p1.htm", "/x/p2.htm"});
    int added = 0;
    // Nothing selected: the new pages go to the end and the last of them is selected.
    EXPECT_EQ(list.Add({"/y/P1.HTM", "/y/q.htm", "/z/q.htm"}, &added), 2);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(list.Paths(), (Paths{"/x/p1.htm", "/x/p2.htm", "/y/q.htm"}));
    EXPECT_EQ(list.Selection(), 2);
    // The next pages follow the ones added before.
    list.Add({"/y/r.htm"});
    list.Add({"/y/s.htm", "/y/t.htm"});
    EXPECT_EQ(list.Paths(), (Paths{"/x/p1.htm", "/x/p2.htm", "/y/q.htm", "/y/r.htm", "/y/s.htm", "/y/t.htm"}));
    EXPECT_EQ(list.Selection(), 5);
    // A row chosen by the user: the pages go below it, in their order.
    list.Select(0);
    list.Add({"/y/u.htm", "/y/v.htm"});
    list.Add({"/y/w.htm"});
    EXPECT_EQ(list.Names(), (Paths{"p1.htm", "u.htm", "v.htm", "w.htm", "p2.htm", "q.htm", "r.htm", "s.htm", "t.htm"}));
    EXPECT_EQ(list.Selection(), 3);
    // Nothing added: the selection stays.
    EXPECT_EQ(list.Add({"/z/P2.htm"}, &added), 1);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(list.Selection(), 3);
}

TEST(HtmlImportListTest, TwoByteNamesDifferingInATrailByteCaseAreDifferentPages) {
    // "ア" (83 41) and "ヂ" (83 61) differ only in a trail byte that looks like a letter's case.
    HtmlImportList list;
    list.Load({"/x/" + Cp932Literal(u8"ヂ.htm")});
    int added = 0;
    EXPECT_EQ(list.Add({"/y/" + Cp932Literal(u8"ア.htm"), "/y/" + Cp932Literal(u8"ヂ.HTM")}, &added), 1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(list.Names(), (Paths{Cp932Literal(u8"ヂ.htm"), Cp932Literal(u8"ア.htm")}));
}

TEST(HtmlImportListTest, MovesAndRemovalFollowTheSelection) {
    HtmlImportList list;
    list.Load({"/a.htm", "/b.htm", "/c.htm"});
    EXPECT_FALSE(list.CanMoveUp());
    EXPECT_FALSE(list.CanMoveDown());
    list.Select(0);
    EXPECT_FALSE(list.CanMoveUp());
    list.MoveDown();
    list.MoveDown();
    EXPECT_EQ(list.Paths(), (Paths{"/b.htm", "/c.htm", "/a.htm"}));
    EXPECT_EQ(list.Selection(), 2);
    EXPECT_FALSE(list.CanMoveDown());
    list.MoveUp();
    EXPECT_EQ(list.Paths(), (Paths{"/b.htm", "/a.htm", "/c.htm"}));
    list.RemoveSelected();  // the row at the same place is selected
    EXPECT_EQ(list.Paths(), (Paths{"/b.htm", "/c.htm"}));
    EXPECT_EQ(list.Selection(), 1);
    list.RemoveSelected();  // the last row went: the new last row
    EXPECT_EQ(list.Selection(), 0);
    list.RemoveSelected();
    EXPECT_EQ(list.Selection(), -1);
    EXPECT_TRUE(list.Paths().empty());
}

TEST(HtmlImportListTest, SortingIsFirstDescendingThenReversed) {
    HtmlImportList list;
    list.Load({"/p1.htm", "/p10.htm", "/p9.htm"});
    list.Select(0);
    list.Sort(true);
    EXPECT_EQ(list.Names(), (Paths{"p10.htm", "p9.htm", "p1.htm"}));
    EXPECT_EQ(list.Selection(), 2);  // still on p1
    list.Sort(true);
    EXPECT_EQ(list.Names(), (Paths{"p1.htm", "p9.htm", "p10.htm"}));
    list.Sort(false);  // by name, descending again
    EXPECT_EQ(list.Names(), (Paths{"p9.htm", "p10.htm", "p1.htm"}));
    list.Load({"/B.htm", "/a.htm"});
    list.Sort(false);
    list.Sort(false);
    EXPECT_EQ(list.Names(), (Paths{"a.htm", "B.htm"}));
    EXPECT_EQ(HtmlImportList::NumberInName("chapter-07b12.htm"), 7u);
    EXPECT_EQ(HtmlImportList::NumberInName("none.htm"), 0u);
}

}  // namespace
}  // namespace kx
