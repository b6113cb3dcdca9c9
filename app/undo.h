#pragma once
// Taking back finished strokes: the shell remembers the finished strokes after every change
// and can go back to the cut as it was before the last one.
#include <string>

#include "app/app_state.h"
#include "engine/cut_engine.h"

// After any input that may have changed the finished strokes: remembers the new cut (a reset
// forgets them all).
void recordCutChange(AppState& state, const CutEngine& engine);

// Drops the stroke being drawn if there is one, else goes back to the finished strokes as
// they were before the last change, removing a development. Returns what to say.
std::string undoLastStroke(AppState& state, CutEngine& engine);
