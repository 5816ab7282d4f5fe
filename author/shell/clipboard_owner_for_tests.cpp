// Another program on the desktop that takes the clipboard, for the GUI tests: "silent" never
// answers what it is asked (a program that hangs while it holds the clipboard); "html TEXT"
// offers TEXT as HTML; "text TEXT" offers TEXT as UTF-8 text, as a browser or an editor does
// what the author copied in it; "stalling" says it offers HTML, then never gives it. It prints
// "owned" once it holds the clipboard and runs until it loses it or is ended.
// "drop X Y TEXT" drags TEXT (UTF-8) from another program and drops it at the screen's point X, Y
// by the desktop's drag and drop protocol (XDND), as a browser or an editor does: it prints
// "owned" once it holds the drag's selection, then "dropped" once the window there took the
// drop, or "refused" when it did not, and ends.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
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

/// A server time for the selection's owner: that of a change to a property of window.
Time ServerTime(Display* display, Window window) {
    XSelectInput(display, window, PropertyChangeMask);
    const Atom stamp = XInternAtom(display, "KX_TIME_STAMP", False);
    XChangeProperty(display, window, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
    XEvent event;
    XWindowEvent(display, window, PropertyChangeMask, &event);
    return event.xproperty.time;
}

/// The window at the screen's point x, y that takes drops (it has XdndAware), None when none.
Window DropTargetAt(Display* display, int x, int y) {
    const Window root = DefaultRootWindow(display);
    const Atom aware = XInternAtom(display, "XdndAware", False);
    Window at = root;
    for (;;) {
        int childX = 0, childY = 0;
        Window child = None;
        if (!XTranslateCoordinates(display, root, at, x, y, &childX, &childY, &child) || child == None) return None;
        Atom type = None;
        int format = 0;
        unsigned long count = 0, left = 0;
        unsigned char* data = nullptr;
        XGetWindowProperty(display, child, aware, 0, 1, False, AnyPropertyType, &type, &format, &count, &left, &data);
        if (data != nullptr) XFree(data);
        if (type != None) return child;
        at = child;
    }
}

/// Sends an XDND message of kind from source to target with its data after the source.
void SendDnd(Display* display, Window target, Window source, const char* kind, long l1, long l2, long l3, long l4) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = XInternAtom(display, kind, False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(source);
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

/// Drags contents from window and drops it at x, y: 0 once the target took it.
int Drop(Display* display, Window window, int x, int y, const std::string& contents) {
    const Atom selection = XInternAtom(display, "XdndSelection", False);
    const Atom format = XInternAtom(display, "UTF8_STRING", False);
    const Time time = ServerTime(display, window);
    XSetSelectionOwner(display, selection, window, time);
    if (XGetSelectionOwner(display, selection) != window) return 1;
    std::puts("owned");
    std::fflush(stdout);
    const Window target = DropTargetAt(display, x, y);
    if (target == None) {
        std::puts("refused");
        return 1;
    }
    const long version = 5;
    SendDnd(display, target, window, "XdndEnter", version << 24, static_cast<long>(format), None, None);
    SendDnd(display, target, window, "XdndPosition", 0, (static_cast<long>(x) << 16) | y, static_cast<long>(time),
            static_cast<long>(XInternAtom(display, "XdndActionCopy", False)));
    bool dropSent = false;
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        if (event.type == SelectionRequest) {
            Answer(display, event.xselectionrequest, format, contents);
            continue;
        }
        if (event.type != ClientMessage) continue;
        const Atom kind = event.xclient.message_type;
        if (kind == XInternAtom(display, "XdndStatus", False) && !dropSent) {
            if ((event.xclient.data.l[1] & 1) == 0) {
                SendDnd(display, target, window, "XdndLeave", 0, 0, 0, 0);
                std::puts("refused");
                return 1;
            }
            SendDnd(display, target, window, "XdndDrop", 0, static_cast<long>(time), 0, 0);
            dropSent = true;
        } else if (kind == XInternAtom(display, "XdndFinished", False)) {
            const bool taken = (event.xclient.data.l[1] & 1) != 0;
            std::puts(taken ? "dropped" : "refused");
            std::fflush(stdout);
            return taken ? 0 : 1;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "drop") == 0) {
        Display* display = XOpenDisplay(nullptr);
        if (display == nullptr) return 1;
        const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
        return Drop(display, window, std::atoi(argv[2]), std::atoi(argv[3]), argv[4]);
    }
    const bool silent = argc >= 2 && std::strcmp(argv[1], "silent") == 0;
    const bool stalling = argc >= 2 && std::strcmp(argv[1], "stalling") == 0;
    const bool offersHtml = argc >= 3 && std::strcmp(argv[1], "html") == 0;
    const bool offersText = argc >= 3 && std::strcmp(argv[1], "text") == 0;
    if (!silent && !stalling && !offersHtml && !offersText) {
        std::fprintf(stderr, "usage: %s silent | stalling | html TEXT | text TEXT | drop X Y TEXT\n", argv[0]);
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
