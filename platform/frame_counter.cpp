#include "platform/frame_counter.h"

#include <GL/glx.h>
#include <X11/Xatom.h>
#include <unistd.h>

#include <cstdlib>

void countFrame(uint32_t nowMs) {
    static const bool asked = std::getenv("QUORLIN_COUNT_FRAMES") != nullptr;
    if (!asked) return;
    Display* display = glXGetCurrentDisplay();
    const GLXDrawable window = glXGetCurrentDrawable();
    if (display == nullptr || window == 0) return;
    static const Atom property = XInternAtom(display, "QUORLIN_FRAME", False);
    static long frames = 0;
    // Sent on the connection that drew the frame, so the server has the frame before the count.
    long values[3] = {++frames, static_cast<long>(nowMs), static_cast<long>(getpid())};
    XChangeProperty(display, window, property, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(values), 3);
    XFlush(display);
}
