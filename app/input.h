#pragma once
// What the mouse, the keys and the idle cycle do to the application state and the engine.
// The GLUT callbacks are thin wrappers around these, so tests can drive them directly.
#include <ctime>
#include <string>

#include "app/app_state.h"
#include "engine/cut_engine.h"

// GLUT's values, repeated here so the logic needs no GLUT header.
enum class MouseButton { left = 0, right = 2 };
enum class MouseState { down = 0, up = 1 };
constexpr unsigned char kEscapeKey = 27;
constexpr unsigned char kCtrlZKey = 26;
enum class SpecialKey {
    f1 = 1,
    f11 = 11,
    left = 100,
    up = 101,
    right = 102,
    down = 103,
    home = 106
};

// A drag across the window's height turns the solid by this many radians.
constexpr double kRotationPerWindowHeight = 2.4;

// The pace's speed steps: 2^-2 = 1/4x to 2^2 = 4x.
constexpr int32_t kSlowestSpeedStep = -2;
constexpr int32_t kFastestSpeedStep = 2;

// Recut and reset button flags from the engine's state.
void updateButtonFlags(AppState& state, const CutEngine& engine);
void handleMotion(AppState& state, CutEngine& engine, int x, int y);
void handleMouse(AppState& state, CutEngine& engine, MouseButton button, MouseState buttonState, int x, int y);
// now: the calendar time used to name a dump file.
void handleKey(AppState& state, CutEngine& engine, unsigned char key, std::time_t now);
// GLUT's special keys (function keys, arrows, Home).
void handleSpecialKey(AppState& state, SpecialKey key);
// "Speed 2x", "Speed 1/4x (the slowest)", ...
std::string speedText(int32_t speedStep);

// addStrokePoint(pickedPoint), with the status line saying what the capture did with it;
// returns addStrokePoint's result.
int32_t feedStrokePoint(AppState& state, CutEngine& engine);
// finishStroke, with the status line saying what the capture did; returns finishStroke's
// result.
int32_t finishStrokeAndSay(AppState& state, CutEngine& engine);
