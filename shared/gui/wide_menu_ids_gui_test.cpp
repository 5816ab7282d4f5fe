// The menus' wide command ids pass the toolkit's check; every other failed check still reaches
// the handler that was there before.
#include <gtest/gtest.h>

#include <wx/debug.h>
#include <wx/menu.h>

#include <string>
#include <vector>

#include "gui/gui_test_support.h"
#include "gui/wide_menu_ids.h"

namespace kx {
namespace {

std::vector<std::string>& Reached() {
    static std::vector<std::string> messages;
    return messages;
}

void RecordFailedCheck(const wxString&, int, const wxString&, const wxString&, const wxString& msg) {
    Reached().push_back(msg.utf8_string());
}

TEST(WideMenuIds, MenusTakeTheProgramsIdsAndOtherChecksGoOn) {
    wxSetAssertHandler(RecordFailedCheck);
    wxMenu menu;
    menu.Append(57600, "before");
    ASSERT_EQ(Reached().size(), 1U) << "the toolkit no longer checks menu ids";

    AcceptWideMenuIds();
    AcceptWideMenuIds();  // a second call must not hand checks to itself
    menu.Append(57601, "after");
    menu.Append(0x8000, "lowest wide id");
    EXPECT_EQ(Reached().size(), 1U);

    wxFAIL_MSG("another check");
    ASSERT_EQ(Reached().size(), 2U);
    EXPECT_EQ(Reached().back(), "another check");
    wxSetAssertHandler(nullptr);
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunCasesInPlainApp(argc, argv); }
