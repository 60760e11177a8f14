// Closes a window on the X display as a window manager's close button does: the window is sent
// WM_DELETE_WINDOW and left to close itself. For the flood benchmark (bench/flood), which runs
// the programs on a virtual display of their own that has no window manager.
//
//   closewindow TEXT    the first window whose title holds TEXT; status 1 when there is none

#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

// The first window at or below window whose title holds text, or 0.
Window findWindow(Display *display, Window window, const char *text)
{
    char *name = nullptr;
    if (XFetchName(display, window, &name) && name) {
        const bool holds = std::strstr(name, text) != nullptr;
        XFree(name);
        if (holds)
            return window;
    }
    Window root = 0;
    Window parent = 0;
    Window *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, window, &root, &parent, &children, &count))
        return 0;
    Window found = 0;
    for (unsigned int i = 0; i < count && !found; ++i)
        found = findWindow(display, children[i], text);
    if (children)
        XFree(children);
    return found;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: closewindow TEXT\n");
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "closewindow: no X display\n");
        return 1;
    }
    const Window window = findWindow(display, DefaultRootWindow(display), argv[1]);
    if (!window) {
        std::fprintf(stderr, "closewindow: no window titled \"%s\"\n", argv[1]);
        XCloseDisplay(display);
        return 1;
    }
    XEvent close {};
    close.xclient.type = ClientMessage;
    close.xclient.window = window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display, window, False, NoEventMask, &close) != 0;
    XCloseDisplay(display); // flushes the request
    return sent ? 0 : 1;
}
