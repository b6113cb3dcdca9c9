#pragma once
// Text over the frame: the status line at the bottom, the help, and until the first action
// the start hint. Draws nothing at all, not even a state change, while none is shown.
#include "app/app_state.h"
#include "engine/cut_engine.h"

void drawOverlay(const AppState& state, const CutEngine& engine, unsigned nowMs);
