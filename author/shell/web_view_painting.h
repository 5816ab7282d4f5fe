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

/// Makes the browsers the program makes from now on start their web processes painting without
/// hardware acceleration, as PaintWithoutAcceleration then asks of each: a web process that
/// started accelerated and is told so afterwards ends by a crash at its first page, which showed
/// as the preview's browser process ending at every start-up. A value the environment already
/// gives WEBKIT_DISABLE_COMPOSITING_MODE is kept. Called as the program's application object is made,
/// before the toolkit starts any thread, and again before the first browser is made.
void StartBrowsersWithoutAcceleration();

}  // namespace kx
