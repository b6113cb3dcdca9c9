// Emscripten's GLUT has no freeglut header; the calls Quorlin uses are all in GLUT proper.
#pragma once
#include <GL/glut.h>
