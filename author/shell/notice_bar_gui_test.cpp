// The notice bar in the running program under a virtual display with a window manager: it takes
// no access key of the window's own labels, its height is bounded whatever it tells while its
// whole text can still be read, and the main window makes room for the whole warning that the
// recovery copy cannot be kept at its first size. Each case runs the program once, in a process
// of its own.
#include <gtest/gtest.h>

#include <wx/infobar.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "constants/kx_constants.h"
#include "document/kx_author_doc.h"
#include "gui/event_pump.h"
#include "gui/fake_input_test_support.h"
#include "shell/left_view.h"
#include "shell/main_frame.h"
#include "shell/notice_bar.h"
#include "shell/shell_gui_test_support.h"
#include "shell/window_manager_test_support.h"
#include "shell/wx_text.h"

#include <gtk/gtk.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using testing::FluentTypist;
using testing::ObservedApp;
using testing::ProgramRun;
using testing::WaitUntil;
using testing::WITH_ALT;

/// The notice bar of window, shown; null when none shows.
wxInfoBar* ShownBar(wxWindow& window) {
    for (wxWindow* child : window.GetChildren()) {
        if (auto* bar = dynamic_cast<wxInfoBar*>(child); bar != nullptr && bar->IsShown()) return bar;
    }
    return nullptr;
}

/// The toolkit's label within widget.
GtkWidget* LabelWithin(GtkWidget* widget) {
    if (GTK_IS_LABEL(widget)) return widget;
    if (!GTK_IS_CONTAINER(widget)) return nullptr;
    GList* const children = gtk_container_get_children(GTK_CONTAINER(widget));
    GtkWidget* label = nullptr;
    for (GList* cell = children; cell != nullptr && label == nullptr; cell = cell->next) label = LabelWithin(GTK_WIDGET(cell->data));
    g_list_free(children);
    return label;
}

/// The labels of the buttons within widget that have an access key.
void AccessKeysWithin(GtkWidget* widget, std::vector<std::string>& keys) {
    // A stock button ("gtk-close") shows its stock label with the stock's access key.
    if (GTK_IS_BUTTON(widget) && gtk_button_get_use_underline(GTK_BUTTON(widget))) {
        const gchar* label = gtk_button_get_label(GTK_BUTTON(widget));
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        const bool stock = gtk_button_get_use_stock(GTK_BUTTON(widget));
        G_GNUC_END_IGNORE_DEPRECATIONS
        if (label != nullptr && (stock || std::string(label).find('_') != std::string::npos)) keys.push_back(label);
    }
    if (!GTK_IS_CONTAINER(widget)) return;
    gtk_container_forall(GTK_CONTAINER(widget), [](GtkWidget* child, gpointer data) {
        AccessKeysWithin(child, *static_cast<std::vector<std::string>*>(data));
    }, &keys);
}

/// How the bar shows its text: its height, the height its text needs, and the height of the text
/// on the screen at once (less than needed: the rest scrolls into view, or is cut off).
struct BarHeights {
    int bar = 0;
    int needed = 0;
    int seen = 0;
};
BarHeights HeightsOf(wxInfoBar& bar) {
    BarHeights heights;
    heights.bar = bar.GetSize().GetHeight();
    GtkWidget* const label = LabelWithin(gtk_info_bar_get_content_area(GTK_INFO_BAR(bar.GetHandle())));
    if (label == nullptr) return heights;
    GtkAllocation place{};
    gtk_widget_get_allocation(label, &place);
    gint least = 0;
    gtk_widget_get_preferred_height_for_width(label, place.width, &least, &heights.needed);
    // What of the label shows: its part within the bar's own place on the screen.
    gint x = 0, y = 0;
    gtk_widget_translate_coordinates(label, bar.GetHandle(), 0, 0, &x, &y);
    GtkWidget* const viewport = gtk_widget_get_ancestor(label, GTK_TYPE_VIEWPORT);
    if (viewport != nullptr) {
        GtkAllocation shown{};
        gtk_widget_get_allocation(viewport, &shown);
        heights.seen = std::min(place.height, shown.height);
    } else {
        heights.seen = std::min(place.height, heights.bar - y);
    }
    return heights;
}

// A notice shows over the comment's form (its text group labelled 解説(&C)), the keys are moved to
// the vertical writing box, and Alt+C typed with letters on at once: the keys go to the text, as
// the label says, and the letters in. (The bar's 「閉じる (C)」 took Alt+C: the first did nothing or
// moved the keys elsewhere, and the letters after it were lost.)
TEST(NoticeBar, TheNoticeTakesNoAccessKeyFromTheWindowsOwnLabels) {
    testing::ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    const fs::path document = run.documents / "comment.kxa";
    testing::WriteDocumentWithNodes(document, {{ITEM_COMMENT, 1, ""}}, [](CKXAuthorDoc& doc) {
        CommentRecord comment;
        doc.GetCommentRecord(0, comment);
        comment.Text = "Start";
        doc.SetCommentRecord(0, comment);
    });
    testing::DialogScript dialogs;
    std::string text = "(no text box)", notice;
    std::vector<std::string> barKeys;
    bool ready = false;
    const int status = run.Start({document.string()}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        ready = testing::TreeTakesKeysAt(frame, 1);
        if (!ready) return;
        wxWindow* const form = frame.GetFormView();
        auto* box = dynamic_cast<wxTextCtrl*>(form->FindWindow(1005));
        wxWindow* const vertical = form->FindWindow(1344);
        if (box == nullptr || vertical == nullptr) {
            ready = false;
            return;
        }
        NoticeBarFor(&frame)->TellCharsReplaced(U"\u00E9", WxLiteral(u8"解説"), WxLiteral(u8"解説1"));
        WaitUntil([&] {
            notice = testing::NoticeShownIn(frame);
            return !notice.empty();
        });
        if (wxInfoBar* bar = ShownBar(frame)) {
            AccessKeysWithin(bar->GetHandle(), barKeys);
        }
        vertical->SetFocus();
        RunEventsFor(300);
        {
            FluentTypist typist({WITH_ALT | 'c', testing::KEY_END, 'x', 'y'}, 30);
            WaitUntil([&] { return typist.Done() && box->GetValue().EndsWith("xy"); }, std::chrono::seconds(10));
        }
        testing::Settle(frame);
        text = box->GetValue().utf8_string();
        app.GetDocument()->SetModifiedFlag(false);
    });
    EXPECT_EQ(status, 0);
    ASSERT_TRUE(ready) << "the comment's form never had the keys";
    EXPECT_NE(notice.find("(U+00E9)"), std::string::npos) << notice;
    EXPECT_EQ(barKeys, std::vector<std::string>{});
    EXPECT_EQ(text, "Startxy");
    EXPECT_EQ(dialogs.others, std::vector<std::string>{});
}

// Many characters the program cannot keep, told at once in the main window: the bar stays within
// a few lines, the tree and the form keep the rest of the window, and the text needed beyond the
// bar scrolls within it rather than being cut. Then the warning that the recovery copy cannot be
// kept, with its reason, at the window's first size: the bar shows all of it, its last line above
// the status bar. The bar comes below the panes: the tree and the form keep their tops. (The bar
// grew without bound, a third of the window; the warning's reason line was cut in half.)
TEST(NoticeBar, ABarIsBoundedAndShowsItsWholeText) {
    testing::ScopedWindowManager windowManager;
    ASSERT_TRUE(windowManager.Running());
    ProgramRun run;
    testing::MakeProgramFolder(run.program);
    BarHeights many, warning;
    int window = 0, charHeight = 0, statusTop = 0, barBottom = 0;
    int treeTopBefore = 0, treeTopAfter = -1, panesBottom = 0, barTop = -1;
    const int status = run.Start({}, [&](ObservedApp& app) {
        CMainFrame& frame = *app.GetMainFrame();
        window = frame.GetClientSize().GetHeight();
        charHeight = frame.GetCharHeight();
        treeTopBefore = frame.GetLeftView()->GetScreenRect().GetTop();
        std::u32string chars;
        for (char32_t c = 0xAC00; c < 0xAC00 + 300; ++c) chars += c;
        NoticeBarFor(&frame)->TellCharsReplaced(chars);
        RunEventsFor(500);
        if (wxInfoBar* bar = ShownBar(frame)) {
            many = HeightsOf(*bar);
            barTop = bar->GetScreenRect().GetTop();
        }
        // The panes (the tree's splitter) give the bar their bottom.
        treeTopAfter = frame.GetLeftView()->GetScreenRect().GetTop();
        for (const wxWindow* pane = frame.GetLeftView(); pane != nullptr && pane != &frame; pane = pane->GetParent()) {
            if (pane->GetParent() == &frame) panesBottom = pane->GetScreenRect().GetBottom();
        }

        TellNotice(&frame,
                   WxLiteral(u8"教材の回復用のコピーを残せません。このままプログラムが異常終了したり、"
                             u8"強制終了されたりすると、保存していない変更は失われます。"
                             u8"変更はこまめに保存してください。\n\n回復用のコピーの保存先: "
                             u8"/home/author/.local/share/KXAuthor/Recovery\n理由: 許可がありません"),
                   wxICON_WARNING);
        RunEventsFor(500);
        if (wxInfoBar* bar = ShownBar(frame)) {
            warning = HeightsOf(*bar);
            barBottom = bar->GetScreenRect().GetBottom();
        }
        if (wxStatusBar* statusBar = frame.GetStatusBar()) statusTop = statusBar->GetScreenRect().GetTop();
    });
    EXPECT_EQ(status, 0);
    EXPECT_GT(many.needed, 6 * charHeight);
    EXPECT_LE(many.bar, 7 * charHeight) << "of a window " << window << " high";
    EXPECT_GT(many.seen, 3 * charHeight);
    EXPECT_GE(warning.seen, warning.needed) << "the warning is cut";
    EXPECT_GT(warning.needed, 2 * charHeight);
    EXPECT_LT(barBottom, statusTop);
    EXPECT_EQ(treeTopAfter, treeTopBefore) << "the bar pushed the tree down";
    EXPECT_GT(barTop, panesBottom) << "the bar is not below the panes";
}

}  // namespace
}  // namespace kx

int main(int argc, char** argv) { return kx::testing::RunEachCaseInItsOwnProcess(argc, argv); }
