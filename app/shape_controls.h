#pragma once
// Changing the solid's shape: the command line's --shape, keys that stretch one proportion or
// morph through named shapes, and the morph itself, stepped once a frame.
#include <cstdint>
#include <string>

#include "app/app_state.h"

struct ShapePreset {
    const char* name;
    double proportions[3];
};

// The named shapes the preset keys go through, in order.
inline const ShapePreset kShapePresets[] = {
    {"regular", {1.0, 1.0, 1.0}},
    {"tall", {1.0, 1.0, 2.2}},
    {"flat", {1.4, 1.0, 0.3}},
    {"sliver", {0.5, 3.0, 0.7}},
};
constexpr int32_t kShapePresetCount = 4;
// One key press changes a proportion by this factor; a morph lasts this long.
constexpr double kShapeStep = 1.1;
constexpr uint32_t kShapeMorphMs = 900;

// Shows the solid of these proportions at once: vertices, the turned vertices, the copies.
void showShape(AppState& state, const double proportions[3]);
// Starts a smooth change to these proportions from the shape shown at nowMs.
void morphToShape(AppState& state, const double proportions[3], uint32_t nowMs);
// Moves a running morph on to nowMs.
void stepShapeMorph(AppState& state, uint32_t nowMs);

// Key actions: proportion k (0 to 2) larger (grow) or smaller, through the readable range; the
// next or previous named shape.
void stretchShape(AppState& state, int32_t k, bool grow, uint32_t nowMs);
void stepShapePreset(AppState& state, int32_t step, uint32_t nowMs);

// "Shape 1:1:2.2 (tall), face angles 48.4, 65.8, 65.8 degrees": the status line's words.
std::string shapeDescription(const double proportions[3]);

// Takes "--shape A:B:C" out of the command line (argc, argv shortened); false, with one line
// on standard error naming the option, for a bad value.
bool takeShapeOption(int* argc, char** argv, double proportions[3], bool& given);
