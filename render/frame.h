#pragma once
// One complete frame: the spread behind, the strokes, rings and translucent solid, the buttons.
#include <cstdint>

#include "engine/cut_engine.h"
#include "render/scene.h"

// Largest advance of the animation clock in one frame, in milliseconds.
constexpr uint32_t kClockStepCap = 100;

// A real step of dt milliseconds as the pace runs it: none while paused, scaled by
// 2^speedStep otherwise, the fractions carried to the next step; dt itself at speed 1.
uint32_t pacedStep(Pace& pace, uint32_t dt);

// The clock moved from previousClock to clock; with `copies` copies in the spread, stops it
// at the first moment on the way where every copy has landed.
int64_t holdAtLanding(int64_t previousClock, int64_t clock, int32_t copies);

// Advances animClock by the time since the previous frame (capped, then paced), the tick count
// taken in wrap-around millisecond arithmetic; returns the step taken.
uint32_t advanceClock(FrameScene& scene, uint32_t nowTick);

// Whether a frame drawn now would show what the last one showed, as far as the frame itself
// goes: the animation clock cannot move (paused, or held on a landing) and no ring pulses.
bool frameStill(const FrameScene& scene, const CutEngine& engine);

// Draws everything but the buffer swap. nowTick is the millisecond tick count.
void drawFrame(FrameScene& scene, const CutEngine& engine, uint32_t nowTick);

// The translucent solid with these four vertex positions.
void drawSolid(const Vec3d vertices[kSolidVertexCount]);
// The first `count` buttons that are visible, each with its texture.
void drawButtons(const ScreenButton* buttons, const Velmar::Texture* textures, int32_t count);
