#pragma once
// What the mouse, the keys and the idle cycle do to the application state and the engine.
// The GLUT callbacks are thin wrappers around these, so tests can drive them directly.
#include <ctime>

#include "app/app_state.h"
#include "engine/cut_engine.h"

// GLUT's values, repeated here so the logic needs no GLUT header.
enum MouseButton { LeftButton = 0, RightButton = 2 };
enum MouseState { ButtonDown = 0, ButtonUp = 1 };
constexpr unsigned char escapeKey = 27;

// Recut and reset button flags from the engine's state.
void updateButtonFlags(AppState& state, const CutEngine& engine);
void handleMotion(AppState& state, CutEngine& engine, int x, int y);
void handleMouse(AppState& state, CutEngine& engine, int button, int buttonState, int x, int y);
// now: the calendar time used to name a dump file.
void handleKey(AppState& state, CutEngine& engine, unsigned char key, std::time_t now);
