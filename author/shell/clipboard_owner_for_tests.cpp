// Another program on the desktop that takes the clipboard, for the GUI tests: "silent" never
// answers what it is asked (a program that hangs while it holds the clipboard); "html TEXT"
// offers TEXT as HTML; "text TEXT" offers TEXT as UTF-8 text, as a browser or an editor does
// what the author copied in it; "stalling" says it offers HTML, then never gives it. It prints
// "owned" once it holds the clipboard and runs until it loses it or is ended.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

/// Answers one request for the clipboard: its formats (TARGETS and format), or its contents in
/// format, or a refusal.
void Answer(Display* display, const XSelectionRequestEvent& request, Atom format, const std::string& contents) {
    const Atom targets = XInternAtom(display, "TARGETS", False);
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = display;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    reply.property = request.property != None ? request.property : request.target;
    if (request.target == targets) {
        const Atom offered[] = {targets, format};
        XChangeProperty(display, request.requestor, reply.property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(offered), 2);
    } else if (request.target == format) {
        XChangeProperty(display, request.requestor, reply.property, format, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(contents.data()), static_cast<int>(contents.size()));
    } else {
        reply.property = None;
    }
    XSendEvent(display, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
    XFlush(display);
}

}  // namespace

int main(int argc, char** argv) {
    const bool silent = argc >= 2 && std::strcmp(argv[1], "silent") == 0;
    const bool stalling = argc >= 2 && std::strcmp(argv[1], "stalling") == 0;
    const bool offersHtml = argc >= 3 && std::strcmp(argv[1], "html") == 0;
    const bool offersText = argc >= 3 && std::strcmp(argv[1], "text") == 0;
    if (!silent && !stalling && !offersHtml && !offersText) {
        std::fprintf(stderr, "usage: %s silent | stalling | html TEXT | text TEXT\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 1;
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    if (XGetSelectionOwner(display, clipboard) != window) return 1;
    std::puts("owned");
    std::fflush(stdout);
    const Atom format = XInternAtom(display, offersText ? "UTF8_STRING" : "text/html", False);
    const std::string contents = offersHtml || offersText ? argv[2] : "";
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionClear) return 0;
        if (event.type != SelectionRequest || silent) continue;
        if (stalling && event.xselectionrequest.target != XInternAtom(display, "TARGETS", False)) continue;
        Answer(display, event.xselectionrequest, format, contents);
    }
}
