#pragma once
// What the mouse, the keys and the idle cycle do to the application state and the engine.
// The GLUT callbacks are thin wrappers around these, so tests can drive them directly.
#include <ctime>
#include <string>

#include "app/app_state.h"
#include "engine/cut_engine.h"

// GLUT's values, repeated here so the logic needs no GLUT header.
enum MouseButton { LeftButton = 0, RightButton = 2 };
enum MouseState { ButtonDown = 0, ButtonUp = 1 };
constexpr unsigned char escapeKey = 27;
constexpr unsigned char ctrlZKey = 26;
enum SpecialKey {
    SpecialF1 = 1,
    SpecialF11 = 11,
    SpecialLeft = 100,
    SpecialUp = 101,
    SpecialRight = 102,
    SpecialDown = 103,
    SpecialHome = 106
};

// The pace's speed steps: 2^-2 = 1/4x to 2^2 = 4x.
constexpr int32_t kSlowestSpeedStep = -2;
constexpr int32_t kFastestSpeedStep = 2;

// Recut and reset button flags from the engine's state.
void updateButtonFlags(AppState& state, const CutEngine& engine);
void handleMotion(AppState& state, CutEngine& engine, int x, int y);
void handleMouse(AppState& state, CutEngine& engine, int button, int buttonState, int x, int y);
// now: the calendar time used to name a dump file.
void handleKey(AppState& state, CutEngine& engine, unsigned char key, std::time_t now);
// GLUT's special keys (function keys, arrows, Home).
void handleSpecialKey(AppState& state, int key);
// "Speed 2x", "Speed 1/4x (the slowest)", ...
std::string speedText(int32_t speedStep);

// addStrokePoint(pickedPoint), saying on the status line why a point was refused or that a
// branch was made; returns addStrokePoint's result.
int32_t feedStrokePoint(AppState& state, CutEngine& engine);
// finishStroke, saying why a stroke of more than its start point did not end; returns
// finishStroke's result.
int32_t finishStrokeAndSay(AppState& state, CutEngine& engine);
