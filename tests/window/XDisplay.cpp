/*
 * Acts as the window manager over its own Xlib connection, open for the object's lifetime, and
 * flushes each request because Xlib would otherwise leave it in its output buffer.
 */
#include "tests/window/XDisplay.h"

#include <X11/Xlib.h>

namespace XTest {

namespace {
::Display* xd(void* d) { return static_cast<::Display*>(d); }
}  // namespace

WindowManager::WindowManager(const Xvfb& x) : display(XOpenDisplay(x.display.c_str())) {}

WindowManager::~WindowManager() {
    if (display) XCloseDisplay(xd(display));
}

void WindowManager::Close(uint64_t window) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = static_cast<::Window>(window);
    e.xclient.message_type = XInternAtom(xd(display), "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(xd(display), "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers to the client that created the window, whatever
    // events it selected.
    XSendEvent(xd(display), static_cast<::Window>(window), False, NoEventMask, &e);
    XFlush(xd(display));
}

void WindowManager::Focus(uint64_t window) {
    // Window 0 becomes None: keystrokes are then discarded until a new focus is set.
    XSetInputFocus(xd(display), window ? static_cast<::Window>(window) : None, RevertToNone, CurrentTime);
    XFlush(xd(display));
}

}  // namespace XTest
