#pragma once
// Taking back finished strokes: the shell remembers the finished strokes after every change
// and can go back to the cut as it was before the last one.
#include <string>

#include "app/app_state.h"
#include "engine/cut_engine.h"

// After any input that may have changed the finished strokes: remembers the new cut (a reset
// forgets them all).
void recordCutChange(AppState& state, const CutEngine& engine);

// For a cut that arrived whole (a file, the gallery, a link): forgets the history before it and
// remembers the cut after each of its lines, as if they had been drawn one by one.
void recordArrivedCut(AppState& state, const CutEngine& engine);

// The finished strokes as they were before the last line was drawn: that line goes, and when it
// ran into another stroke, the two parts of the stroke it split are one stroke again.
CutSnapshot withoutLastLine(const CutSnapshot& cut);

// Drops the stroke being drawn if there is one, else goes back to the finished strokes as
// they were before the last change, removing a development. Returns what to say.
std::string undoLastStroke(AppState& state, CutEngine& engine);
