#include "app/callbacks.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <thread>

#include "app/input.h"
#include "app/overlay.h"
#include "app/shape_controls.h"
#include "app/status_line.h"
#include "app/window_picture.h"
#include "platform/frame_counter.h"
#include "platform/platform.h"
#include "platform/x_display.h"
#include "render/camera.h"
#include "render/frame.h"
#include "spread/development.h"

namespace {

// The w key asks for a picture of the window; the next frame writes it before its swap.
std::string windowPictureAsked;

// What the last frame drew from, beyond the frame's own clock and pulse: a change made outside
// the callbacks (the page changes cuts and buttons directly) shows in the next frame too.
struct DrawnFrom {
    uint32_t tick = 0;
    uint64_t developmentStamp = 0;
    size_t strokes = 0, strokePoints = 0;
    ScreenButton buttons[kButtonCount];
    int32_t faceTexture = 0, thickLines = 0, helpShown = 0, width = 0, height = 0;
    Quatd orientation;
};

bool sameButtons(const ScreenButton* a, const ScreenButton* b) {
    for (int32_t k = 0; k < kButtonCount; ++k)
        if (a[k].x0 != b[k].x0 || a[k].y0 != b[k].y0 || a[k].x1 != b[k].x1 || a[k].y1 != b[k].y1 ||
            a[k].enabled != b[k].enabled || a[k].visible != b[k].visible || a[k].hover != b[k].hover)
            return false;
    return true;
}

DrawnFrom drawnFrom(uint32_t tick) {
    DrawnFrom d;
    d.tick = tick;
    d.developmentStamp = currentDevelopment(cutEngine).stamp;
    d.strokes = cutEngine.strokes.size();
    d.strokePoints = cutEngine.currentStroke.points.size();
    std::copy(appState.buttons, appState.buttons + kButtonCount, d.buttons);
    d.faceTexture = appState.faceTextureIndex;
    d.thickLines = appState.thickLines;
    d.helpShown = appState.helpShown;
    d.width = appState.windowWidth;
    d.height = appState.windowHeight;
    d.orientation = appState.orientation;
    return d;
}

bool sameScene(const DrawnFrom& a, const DrawnFrom& b) {
    return a.developmentStamp == b.developmentStamp && a.strokes == b.strokes && a.strokePoints == b.strokePoints &&
           sameButtons(a.buttons, b.buttons) && a.faceTexture == b.faceTexture && a.thickLines == b.thickLines &&
           a.helpShown == b.helpShown && a.width == b.width && a.height == b.height &&
           a.orientation.x == b.orientation.x && a.orientation.y == b.orientation.y &&
           a.orientation.z == b.orientation.z && a.orientation.w == b.orientation.w;
}

DrawnFrom lastFrame;
bool frameAsked = true;  // by input, since the last frame

// Whether a frame now would show what the last one shows: nothing asked for one or changed what
// it draws, the frame itself is still (paused or held, nothing pulsing) and the status line
// says the same.
bool frameWouldRepeat(uint32_t now) {
    return !frameAsked && windowPictureAsked.empty() && sameScene(drawnFrom(now), lastFrame) &&
           frameStill(appState, cutEngine) &&
           statusTextAt(appState, cutEngine, lastFrame.tick) == statusTextAt(appState, cutEngine, now);
}

void askFrame() {
    frameAsked = true;
    glutPostRedisplay();
}

}  // namespace

void onDisplay() {
    uint32_t now = static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME));
    stepShapeMorph(appState, now);
    updateMarkers(appState, cutEngine, now);
    drawFrame(appState, cutEngine, now);
    drawOverlay(appState, cutEngine, now);
    if (!windowPictureAsked.empty()) {
        writeWindowPicture(appState, windowPictureAsked);
        windowPictureAsked.clear();
    }
    glutSwapBuffers();
    lastFrame = drawnFrom(now);
    frameAsked = false;
    countFrame(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void onIdle() {
    updateButtonFlags(appState, cutEngine);
    const uint32_t now = static_cast<uint32_t>(glutGet(GLUT_ELAPSED_TIME));
    if (!frameWouldRepeat(now)) {
        glutPostRedisplay();
        return;
    }
    // The picture on the screen is the frame that would be drawn: it counts as shown, and the
    // clock's tick moves on as a drawn frame moves it (paused or held, the clock stays).
    appState.lastTick = now;
    countFrame(now);
    restWhileStill();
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
