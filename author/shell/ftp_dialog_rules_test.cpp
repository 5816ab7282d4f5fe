// The FTP dialogs' rules without windows: the filter pairs, the target chosen from the name box
// and the site addresses the site dialog accepts.
#include "shell/ftp_dialog_rules.h"

#include <gtest/gtest.h>

#include "publish/ftp_save_texts.h"
#include "text/cp932.h"

namespace kx {
namespace {

TEST(FtpDialogRules, FilterIsReadAsPairsAndAnUnfinishedPairIsDropped) {
    // This is the filter constant from the publish code, not a sample, so changing its entries
    // means changing the lists below.
    const FtpFileFilter browse = ParseFtpFilter(FTP_BROWSE_FILTER);
    EXPECT_EQ(browse.names, (std::vector<std::string>{Cp932Literal(u8"HTML ファイル (*.htm*)"),
                                                      Cp932Literal(u8"アクティブ サーバー ページ ファイル (*.asp)"),
                                                      Cp932Literal(u8"すべてのファイル (*.*)")}));
    EXPECT_EQ(browse.patterns, (std::vector<std::string>{"*.htm*", "*.asp", "*.*"}));

    const FtpFileFilter cut = ParseFtpFilter("A|*.a|B|*.b");  // the last pattern lacks its '|'
    EXPECT_EQ(cut.names, std::vector<std::string>{"A"});
    EXPECT_EQ(cut.patterns, std::vector<std::string>{"*.a"});
    EXPECT_TRUE(ParseFtpFilter("").names.empty());
    // One bar ends a name but no pattern, so the loop stops at its second search, where the empty
    // text above stops at the first.
    EXPECT_TRUE(ParseFtpFilter("A|").names.empty());
}

TEST(FtpDialogRules, ChoiceFromTheNameBox) {
    struct Case {
        const char* folder;
        const char* text;
        const char* url;
        const char* name;
    };
    const Case cases[] = {
        {"ftp://h/dir/", "page.htm", "ftp://h/dir/page.htm", "page.htm"},
        {"ftp://h/dir", "page", "ftp://h/dir/page.htm", "page.htm"},  // '/' added; the page is stored as named
        {"ftp://h/", "page.asp", "ftp://h/page.asp", "page.asp"},
        {"ftp://h/a.b/", "page", "ftp://h/a.b/page.htm", "page.htm"},  // a dot in a folder is not the name's
        {"ftp://h/dir/", "FTP://other/x/y.htm", "FTP://other/x/y.htm", ""},
        {"ftp://h/dir/", "ftp://other/x/y", "ftp://other/x/y.htm", ""},
        {"ftp://h.example.jp/", "page", "ftp://h.example.jp/page.htm", "page.htm"},
        {"ftp://h/dir/", "ftp://h/a.b/deny", "ftp://h/a.b/deny.htm", ""},
    };
    for (const Case& c : cases) {
        // Three rows type "page", so the trace alone does not tell them apart; the compared
        // address does.
        SCOPED_TRACE(c.text);
        // The extension is passed without its dot, so each row that gains ".htm" also relies on
        // WithLeadingDot. "page.asp" keeps its own extension, since any dot in the last component
        // is enough.
        const FtpBrowseChoice choice = MakeFtpBrowseChoice(c.folder, c.text, "htm");
        EXPECT_EQ(choice.url, c.url);
        EXPECT_EQ(choice.name, c.name);
    }
    EXPECT_EQ(WithLeadingDot("htm"), ".htm");
    // An extension that already has its dot must not gain a second one.
    EXPECT_EQ(WithLeadingDot(".htm"), ".htm");
    EXPECT_TRUE(IsFtpWildcard("*.asp"));
    EXPECT_TRUE(IsFtpWildcard("a?.htm"));
    EXPECT_FALSE(IsFtpWildcard("a.htm"));
}

TEST(FtpDialogRules, SiteAddressesTheDialogAccepts) {
    // accepted is the verdict on the normalised text, not on typed.
    struct Case {
        const char* typed;
        const char* normalised;
        bool userLogon;
        const char* user;
        bool accepted;
    };
    const Case cases[] = {
        {"ftp://host/", "ftp://host/", false, "", true},
        {"ftp://host/dir", "ftp://host/dir", false, "", true},
        {"host", "ftp://host", false, "", true},
        {"", "ftp://", false, "", false},
        {"ftp://", "ftp://", false, "", false},
        {"ftp://host//dir", "ftp://host//dir", false, "", false},
        {"host//dir", "ftp://host//dir", false, "", false},
        {"ftp:///host", "ftp:///host", false, "", false},
        {"ftp://host///", "ftp://host///", false, "", false},
        {"ftp://host/:x", "ftp://host/:x", false, "", false},
        {"ftp://host:/x", "ftp://host:/x", false, "", false},
        {"ftp://host/", "ftp://host/", true, "", false},  // the user logon needs a user
        {"ftp://host/", "ftp://host/", true, "author", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(NormalisedFtpSite(c.typed), c.normalised);
        EXPECT_EQ(IsFtpSiteAcceptable(NormalisedFtpSite(c.typed), c.userLogon, c.user), c.accepted);
    }
    // Before leaving the box: the text as typed.
    EXPECT_FALSE(IsFtpSiteAcceptable("", false, ""));
    EXPECT_FALSE(IsFtpSiteAcceptable("host//dir", false, ""));
    // A bare host passes before its scheme is added, so a caller cannot take acceptance as proof
    // that the text is a complete address.
    EXPECT_TRUE(IsFtpSiteAcceptable("host", false, ""));
}

}  // namespace
}  // namespace kx
