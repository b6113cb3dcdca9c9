#pragma once
#include "app/app_state.h"

// Rewrites every button's hover flag and, when the ray under the mouse hits the solid, sets
// pickedPoint to the net point hit. Returns the face hit, or -1.
int32_t pickAtMouse(AppState& state);
