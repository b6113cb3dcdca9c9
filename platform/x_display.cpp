/*
 * Opens an X connection of its own to test a display before GLUT starts, and uses the current GL
 * connection to ask whether a window manager is alive. The tested connection sits in a file-wide
 * pointer until releaseCheckedDisplay, and each new test first closes the previous one.
 */
#include "platform/x_display.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdlib>

namespace {
Display* checkedDisplay = nullptr;
}  // namespace

void releaseCheckedDisplay() {
    if (checkedDisplay) XCloseDisplay(checkedDisplay);
    checkedDisplay = nullptr;
}

// An empty name falls back to DISPLAY, and a missing or empty value fails before any connection is
// tried. Once opened, the connection is kept even when GLX is missing, replacing the earlier one.
std::string displayProblem(const std::string& name) {
    const char* chosen = name.empty() ? std::getenv("DISPLAY") : name.c_str();
    if (chosen == nullptr || *chosen == '\0') return "Quorlin needs a display, and DISPLAY is not set.";
    Display* display = XOpenDisplay(chosen);
    if (display == nullptr)
        return "Quorlin needs a display, and the display " + std::string(chosen) + " cannot be opened.";
    int errorBase = 0, eventBase = 0;
    const bool drawsOpenGl = glXQueryExtension(display, &errorBase, &eventBase);
    releaseCheckedDisplay();
    checkedDisplay = display;
    if (!drawsOpenGl) return "Quorlin needs OpenGL, and the display " + std::string(chosen) + " offers none (no GLX).";
    return "";
}

namespace {

// The window that a property of `owner` names, or 0.
Window windowProperty(Display* display, Window owner, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    Window named = 0;
    // Only one 32-bit item of type WINDOW counts. Any other shape, or a failed read, gives 0, and
    // the returned buffer is freed either way.
    if (XGetWindowProperty(display, owner, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                           &data) == Success &&
        type == XA_WINDOW && format == 32 && count == 1)
        named = *reinterpret_cast<Window*>(data);
    if (data) XFree(data);
    return named;
}

int ignoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

// The manager counts as alive only when the window named on the root names itself again in its own
// property.
bool windowManagerRuns() {
    Display* display = glXGetCurrentDisplay();
    if (display == nullptr) return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window child = windowProperty(display, DefaultRootWindow(display), check);
    if (child == 0) return false;
    // A manager that died leaves its root property behind, naming a window that is gone: asking
    // that window is an error to be ignored, not the end of the program.
    XSync(display, False);
    auto previous = XSetErrorHandler(ignoreError);
    const bool alive = windowProperty(display, child, check) == child;
    XSync(display, False);
    XSetErrorHandler(previous);
    return alive;
}
