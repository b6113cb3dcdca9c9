#pragma once
// One complete frame: the spread behind, the strokes, rings and translucent solid, the buttons.
#include <cstdint>

#include "app/app_state.h"
#include "engine/cut_engine.h"

// Largest advance of the animation clock in one frame, in milliseconds.
constexpr uint32_t clockStepCap = 100;

// Advances animClock by the time since the previous frame (capped), in wrap-around
// millisecond arithmetic; returns the step taken.
uint32_t advanceClock(AppState& state, uint32_t nowTick);

// Draws everything but the buffer swap. nowTick is the millisecond tick count.
void drawFrame(AppState& state, const CutEngine& engine, uint32_t nowTick);

void drawSolid(const AppState& state);
void drawButtons(const AppState& state);
