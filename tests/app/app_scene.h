#pragma once
// An application state and an engine, driven through the input handlers as the callbacks do.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/input.h"
#include "app/status_line.h"
#include "render/camera.h"
#include "tests/common/started_state.h"
#include "tests/engine/draw_helpers.h"

struct AppScene {
    StartedAppState state;
    CutEngine engine;
    AppScene() { state.lastTick = 1000; }
    void press(MouseButton button, int x, int y) { handleMouse(state, engine, button, MouseState::down, x, y); }
    void release(MouseButton button, int x, int y) { handleMouse(state, engine, button, MouseState::up, x, y); }
    void click(MouseButton button, int x, int y) {
        handleMotion(state, engine, x, y);
        press(button, x, y);
        release(button, x, y);
    }
    void key(unsigned char k) { handleKey(state, engine, k, 0); }
    // What the status line says now.
    std::string said() const { return statusTextAt(state, engine, state.lastTick); }
    // Feeds a net point as a drag sample with the button held, as a mouse over it would.
    int32_t feed(Point2d p) {
        state.drawing = 1;
        state.pickedPoint = p;
        return feedStrokePoint(state, engine);
    }
};

// The finished stroke 0-1 bowed into face 0.
inline void drawEdge01(CutEngine& engine) {
    ASSERT_EQ(drawStroke(engine, {{0, 0}, {0.5, 0.2}, {1, 0}}), 1);
}

// The window pixel over world point p, through the program's camera.
inline void pixelOf(const AppState& s, Vec3d p, int& px, int& py) {
    const Point2d w = windowPointOf(s.windowWidth, s.windowHeight, p);
    px = static_cast<int>(std::lround(w.x));
    py = static_cast<int>(std::lround(w.y));
}

// The pixel over p moved `share` of the way from the window's middle (below 1: towards it).
inline void pixelOfScaled(const AppState& s, Vec3d p, double share, int& px, int& py) {
    const Point2d q = projectToPlane(p);
    pixelOf(s, {share * q.x, share * q.y, 0.0}, px, py);
}
