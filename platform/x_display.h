#pragma once
// What the program asks of the X server itself, beside GLUT: whether a display can be opened at
// all (so that a missing one is told in one line, not by the toolkit's abort), and whether a
// window manager runs (without one, full screen is placed by hand). In the page the browser is
// both: a display is always there, and it places full screen itself.
#include <string>

// "" when the display `name` (or DISPLAY's, when `name` is empty) can be opened and draws with
// OpenGL; else the one line that says why the program cannot start. The checked connection
// stays open until releaseCheckedDisplay: an X server whose last client leaves resets itself, and
// a connection made during that reset (GLUT's, right after the check) fails.
std::string displayProblem(const std::string& name);
void releaseCheckedDisplay();

// True when a window manager that follows the desktop conventions (_NET_SUPPORTING_WM_CHECK)
// looks after the current GL window's screen.
bool windowManagerRuns();
