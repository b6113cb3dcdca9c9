#include "app/callbacks.h"

#include <GL/freeglut.h>

#include <ctime>
#include <thread>

#include "app/input.h"
#include "app/overlay.h"
#include "app/status_line.h"
#include "app/startup.h"
#include "engine/cut_engine.h"
#include "render/frame.h"

void onDisplay() {
    uint32_t now = static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME));
    updateMarkers(appState, cutEngine, now);
    drawFrame(appState, cutEngine, now);
    drawOverlay(appState, cutEngine, now);
    glutSwapBuffers();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void onIdle() {
    updateButtonFlags(appState, cutEngine);
    glutPostRedisplay();
}

void onReshape(int width, int height) {
    appState.windowWidth = width;
    appState.windowHeight = height;
    glViewport(0, 0, width, height);
    setViewAndCamera(width, height, 20.0);
}

void onMotion(int x, int y) { handleMotion(appState, cutEngine, x, y); }

void onMouse(int button, int state, int x, int y) {
    handleMouse(appState, cutEngine, button, state, x, y);
}

namespace {

// Follows the full-screen flag that the keys toggle.
void applyFullScreen() {
    static int32_t applied = 0;
    if (appState.fullScreen == applied) return;
    applied = appState.fullScreen;
    glutFullScreenToggle();
}

}  // namespace

void onKeyboard(unsigned char key, int, int) {
    handleKey(appState, cutEngine, key, std::time(nullptr));
    applyFullScreen();
}

void onSpecial(int key, int, int) {
    handleSpecialKey(appState, key);
    applyFullScreen();
}

void registerCallbacks() {
    glutDisplayFunc(onDisplay);
    glutIdleFunc(onIdle);
    glutMotionFunc(onMotion);
    glutPassiveMotionFunc(onMotion);
    glutMouseFunc(onMouse);
    glutKeyboardFunc(onKeyboard);
    glutSpecialFunc(onSpecial);
    glutReshapeFunc(onReshape);
}
