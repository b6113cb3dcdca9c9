#pragma once
#include "app/app_state.h"

// Camera constants of the picking ray: half of the 20 degree field of view (pi as 3.141592),
// the eye on +z at this distance, and a ray parameter that any real hit beats.
constexpr double pickHalfFieldOfView = 0.17453288888888888;
constexpr double pickEyeDistance = 12.0;
constexpr double pickNoHit = 100000.0;

// Rewrites every button's hover flag and, when the ray under the mouse hits the solid, sets
// pickedPoint to the net point hit. Returns the face hit, or -1.
int32_t pickAtMouse(AppState& state);

// The point of the plane z = 0 under window pixel (x, y); false for a window without height.
bool planePointAt(const AppState& state, int32_t x, int32_t y, double& px, double& py);
