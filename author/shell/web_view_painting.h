// How the embedded browser paints its pages.
#pragma once

class wxWebView;

namespace kx {

/// Makes browser paint its pages without hardware acceleration: in the browser's own memory,
/// from which the pane is drawn again whenever a menu, tooltip or window that covered part of it
/// goes away. An accelerated page is drawn by the graphics driver only when the page itself
/// changes, and the uncovered part kept what covered it until then. False when the browser is
/// not WebKitGTK's or has no such setting. Called before the browser's first page.
bool PaintWithoutAcceleration(wxWebView& browser);

}  // namespace kx
