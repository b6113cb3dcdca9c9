#pragma once
#include "app/app_state.h"

// Copies the solid's vertices and loads the seven textures from the working directory.
void initScene(AppState& state);
// The whole start-up sequence up to the event loop; with a cut file left on the command line
// after GLUT's options, starts with that cut. 1 for a bad command line or cut file.
int startQuorlin(int* argc, char** argv);
