#include "app/callbacks.h"

#include <GL/freeglut.h>

#include <ctime>
#include <thread>

#include "app/frame_counter.h"
#include "app/input.h"
#include "app/overlay.h"
#include "app/status_line.h"
#include "app/window_picture.h"
#include "engine/cut_engine.h"
#include "render/camera.h"
#include "render/frame.h"

namespace {

// The w key asks for a picture of the window; the next frame writes it before its swap.
std::string windowPictureAsked;

}  // namespace

void onDisplay() {
    uint32_t now = static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME));
    updateMarkers(appState, cutEngine, now);
    drawFrame(appState, cutEngine, now);
    drawOverlay(appState, cutEngine, now);
    if (!windowPictureAsked.empty()) {
        writeWindowPicture(appState, windowPictureAsked);
        windowPictureAsked.clear();
    }
    glutSwapBuffers();
    countFrame(now);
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
    setViewAndCamera(width, height, kReshapeFarPlane);
}

void onMotion(int x, int y) { handleMotion(appState, cutEngine, x, y); }

void onMouse(int button, int state, int x, int y) {
    handleMouse(appState, cutEngine, static_cast<MouseButton>(button), static_cast<MouseState>(state), x, y);
}

namespace {

// Follows the full-screen flag that the keys toggle; leaving full screen puts the window back
// where and as large as it was (without a window manager, freeglut alone would not).
void applyFullScreen() {
    static int32_t applied = 0;
    static int windowPlace[4] = {100, 50, 640, 480};
    if (appState.fullScreen == applied) return;
    applied = appState.fullScreen;
    if (applied) {
        windowPlace[0] = glutGet(GLUT_WINDOW_X);
        windowPlace[1] = glutGet(GLUT_WINDOW_Y);
        windowPlace[2] = glutGet(GLUT_WINDOW_WIDTH);
        windowPlace[3] = glutGet(GLUT_WINDOW_HEIGHT);
        glutFullScreen();
    } else {
        glutLeaveFullScreen();
        glutPositionWindow(windowPlace[0], windowPlace[1]);
        glutReshapeWindow(windowPlace[2], windowPlace[3]);
    }
}

}  // namespace

void onKeyboard(unsigned char key, int, int) {
    if (key == 'w') windowPictureAsked = windowPictureName(std::time(nullptr));
    handleKey(appState, cutEngine, key, std::time(nullptr));
    applyFullScreen();
}

void onSpecial(int key, int, int) {
    handleSpecialKey(appState, static_cast<SpecialKey>(key));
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
