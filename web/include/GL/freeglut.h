// Emscripten's GLUT has no freeglut header: this one adds the few freeglut calls the program
// uses, implemented by the page's compatibility layer (web/gl_compat.cpp).
#pragma once
#include <GL/glut.h>

#ifdef __cplusplus
extern "C" {
#endif
void glutLeaveFullScreen(void);
#ifdef __cplusplus
}
#endif
