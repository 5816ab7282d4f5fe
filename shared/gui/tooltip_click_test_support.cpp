#include "gui/tooltip_click_test_support.h"


#include <wx/app.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "gui/fake_input_test_support.h"
#include "gui/gtk_calls.h"

namespace kx::testing {
namespace {

/// The rectangle of the tooltip shown with text; empty when none is.
wxRect ShownTip(const std::string& text) {
    const std::vector<std::string> texts = ShownToolkitToolTipTexts();
    const std::vector<std::vector<int>> rects = ShownToolkitToolTipRects();
    if (std::find(texts.begin(), texts.end(), text) == texts.end() || rects.empty()) return {};
    const std::vector<int>& r = rects.front();
    return {r[0], r[1], r[2], r[3]};
}

}  // namespace

ToolTipClick ClickBesideToolTip(wxPoint rest, const std::string& text, const wxRect& target) {
    ToolTipClick click;
    wxUIActionSimulator mouse;
    mouse.MouseMove(rest - wxSize(2, 0));
    wxYield();
    mouse.MouseMove(rest);
    // The toolkit shows a tooltip after the pointer rested; a loaded machine may take long.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    wxRect tip;
    while (tip.IsEmpty() && std::chrono::steady_clock::now() < until) {
        wxYield();
        wxMilliSleep(20);
        tip = ShownTip(text);
    }
    click.tipShown = !tip.IsEmpty();
    if (!click.tipShown) return click;
    // Settled where the toolkit leaves it once shown.
    for (int i = 0; i < 5; ++i) {
        wxYield();
        wxMilliSleep(20);
    }
    tip = ShownTip(text);
    const wxRect covered = tip.Intersect(target);
    click.tipOverTarget = !covered.IsEmpty();
    click.at = click.tipOverTarget ? wxPoint(covered.x + covered.width / 2, covered.y + covered.height / 2)
                                   : wxPoint(target.x + target.width / 2, target.y + target.height / 2);
    if (!FakeClickAt(click.at)) click.tipShown = false;
    return click;
}

}  // namespace kx::testing
