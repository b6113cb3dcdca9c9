#pragma once
// Linking quorlin_gl_test_main gives a test binary its own main() and a current GL context
// (a freeglut window under the X server named by DISPLAY) before any test runs.
int glTestWindow();
