#pragma once
#include "app/app_state.h"

// Copies the solid's vertices and loads the seven textures from the working directory.
void initScene(AppState& state);
// The whole start-up sequence up to the event loop; with a cut file on the command line, starts
// with that cut. 1, with one line on standard error, for a bad command line or cut file or
// when no display can be opened.
int startQuorlin(int* argc, char** argv);
