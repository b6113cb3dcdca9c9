#pragma once
#include "app/app_state.h"

// Copies the solid's vertices and loads the seven textures from the working directory.
void initScene(AppState& state);
// Viewport, projection and camera for a window of this size; a zero height keeps the last
// usable aspect ratio.
void setViewAndCamera(int width, int height, double farPlane);
// The whole start-up sequence up to the event loop.
void startQuorlin(int* argc, char** argv);
