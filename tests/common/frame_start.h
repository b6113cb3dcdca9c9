#pragma once
// The GL state a frame starts from, as the program's start-up and reshape callback leave it, for
// tests and benchmarks that draw frames in a window of their own.
#include <GL/freeglut.h>
#include <GL/gl.h>

#include "render/camera.h"

// The viewport and camera for a width x height window, the light grey clear colour, depth test
// and back faces culled.
inline void startFrameState(int width, int height, double farPlane = kStartFarPlane) {
    glViewport(0, 0, width, height);
    glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    setViewAndCamera(width, height, farPlane);
}

// The window brought to this size and set up as the reshape callback sets it.
inline void sizeWindow(int width, int height) {
    glutReshapeWindow(width, height);
    for (int k = 0; k < 50 && (glutGet(GLUT_WINDOW_WIDTH) != width || glutGet(GLUT_WINDOW_HEIGHT) != height); ++k)
        glutMainLoopEvent();
    glViewport(0, 0, width, height);
    setViewAndCamera(width, height, kReshapeFarPlane);
}
