#include "app/callbacks.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "app/frame_counter.h"
#include "app/input.h"
#include "app/overlay.h"
#include "app/status_line.h"
#include "app/window_picture.h"
#include "app/x_display.h"
#include "engine/cut_engine.h"
#include "render/camera.h"
#include "render/frame.h"

namespace {

// The w key asks for a picture of the window; the next frame writes it before its swap.
std::string windowPictureAsked;

// The tick of the last frame drawn, and whether anything asked for a frame since.
uint32_t lastFrameTick = 0;
bool frameAsked = true;

// How long the idle callback rests while nothing would change: input is still seen within it.
constexpr int kStillRestMs = 8;

bool sameButtons(const ScreenButton* a, const ScreenButton* b) {
    for (int32_t k = 0; k < kButtonCount; ++k)
        if (a[k].enabled != b[k].enabled || a[k].visible != b[k].visible || a[k].hover != b[k].hover) return false;
    return true;
}

// Whether a frame now would show what the last one shows: nothing asked for one, the frame
// itself is still (paused or held, nothing pulsing) and the status line says the same.
bool frameWouldRepeat(uint32_t now) {
    return !frameAsked && windowPictureAsked.empty() && frameStill(appState, cutEngine) &&
           statusTextAt(appState, cutEngine, lastFrameTick) == statusTextAt(appState, cutEngine, now);
}

void askFrame() {
    frameAsked = true;
    glutPostRedisplay();
}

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
    lastFrameTick = now;
    frameAsked = false;
    countFrame(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void onIdle() {
    ScreenButton before[kButtonCount];
    std::copy(appState.buttons, appState.buttons + kButtonCount, before);
    updateButtonFlags(appState, cutEngine);
    if (!sameButtons(before, appState.buttons)) frameAsked = true;
    const uint32_t now = static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME));
    if (!frameWouldRepeat(now)) {
        glutPostRedisplay();
        return;
    }
    // The picture on the screen is the frame that would be drawn: it counts as shown, and the
    // clock's tick moves on as a drawn frame moves it (paused or held, the clock stays).
    appState.lastTick = now;
    countFrame(now);
#ifndef __EMSCRIPTEN__
    // The page's idle callback comes back on a timer of its own; a desktop one at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(kStillRestMs));
#endif
}

void onReshape(int width, int height) {
    appState.windowWidth = width;
    appState.windowHeight = height;
    glViewport(0, 0, width, height);
    setViewAndCamera(width, height, kReshapeFarPlane);
    askFrame();
}

void onMotion(int x, int y) {
    handleMotion(appState, cutEngine, x, y);
    askFrame();
}

void onMouse(int button, int state, int x, int y) {
    if (state == GLUT_DOWN) appState.startHint = 0;
    handleMouse(appState, cutEngine, static_cast<MouseButton>(button), static_cast<MouseState>(state), x, y);
    askFrame();
}

namespace {

// Full screen by hand, where no window manager would do it: the window at the screen's top
// left corner and as large as the screen.
void coverScreen() {
    glutPositionWindow(0, 0);
    glutReshapeWindow(glutGet(GLUT_SCREEN_WIDTH), glutGet(GLUT_SCREEN_HEIGHT));
}

// Follows the full-screen flag that the keys toggle. A window manager (the page's browser
// too) is asked; without one, the window is placed by hand, and put back where and as large as
// it was.
void applyFullScreen() {
    static int32_t applied = 0;
    static bool managed = false;
    static int windowPlace[4] = {100, 50, 640, 480};
    if (appState.fullScreen == applied) return;
    applied = appState.fullScreen;
    if (applied) {
        managed = windowManagerRuns();
        windowPlace[0] = glutGet(GLUT_WINDOW_X);
        windowPlace[1] = glutGet(GLUT_WINDOW_Y);
        windowPlace[2] = glutGet(GLUT_WINDOW_WIDTH);
        windowPlace[3] = glutGet(GLUT_WINDOW_HEIGHT);
        if (managed)
            glutFullScreen();
        else
            coverScreen();
    } else if (managed) {
        // The manager puts the window back where it was; placed by hand as well, it would creep
        // by the manager's frame each time.
        glutLeaveFullScreen();
        glutReshapeWindow(windowPlace[2], windowPlace[3]);
    } else {
        glutPositionWindow(windowPlace[0], windowPlace[1]);
        glutReshapeWindow(windowPlace[2], windowPlace[3]);
    }
}

}  // namespace

void onKeyboard(unsigned char key, int, int) {
    appState.startHint = 0;
    if (key == 'w') windowPictureAsked = windowPictureName(std::time(nullptr));
    handleKey(appState, cutEngine, key, std::time(nullptr));
    applyFullScreen();
    askFrame();
}

void onSpecial(int key, int, int) {
    appState.startHint = 0;
    handleSpecialKey(appState, static_cast<SpecialKey>(key));
    applyFullScreen();
    askFrame();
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
