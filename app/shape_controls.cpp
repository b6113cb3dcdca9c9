/*
 * Changes the solid's proportions, either at once or by a timed morph that stepShapeMorph advances
 * from the current time. Each change goes through showShape, which rebuilds the solid, its rotated
 * vertices under the current orientation and the piece's solid. stretchShape and stepShapePreset
 * also describe the new shape on the status line, and takeShapeOption reads a starting shape from
 * the command line.
 */
#include "app/shape_controls.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/status_line.h"
#include "render/piece.h"

namespace {

bool sameProportions(const double a[3], const double b[3]) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

// Eased from 0 to 1: the solid starts and stops gently.
double ease(double t) { return t * t * (3.0 - 2.0 * t); }

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", v);
    return text;
}

const char* presetName(const double proportions[3]) {
    for (const ShapePreset& p : kShapePresets)
        if (sameProportions(p.proportions, proportions)) return p.name;
    return nullptr;
}

}  // namespace

void showShape(AppState& state, const double proportions[3]) {
    state.solid = shapedSolid(proportions[0], proportions[1], proportions[2]);
    for (int32_t v = 0; v < kSolidVertexCount; ++v) {
        state.solidVertices[v] = state.solid.vertices[v];
        state.rotatedVertices[v] = quatRotate(state.orientation, state.solidVertices[v]);
    }
    setPieceSolid(state.solid);
}

void morphToShape(AppState& state, const double proportions[3], uint32_t nowMs) {
    ShapeMorph& m = state.shapeMorph;
    for (int32_t k = 0; k < 3; ++k) {
        m.from[k] = state.solid.proportions[k];
        m.to[k] = proportions[k];
    }
    m.startedAt = nowMs;
    m.running = 1;
    stepShapeMorph(state, nowMs);
}

void stepShapeMorph(AppState& state, uint32_t nowMs) {
    ShapeMorph& m = state.shapeMorph;
    if (!m.running) return;
    const double t = std::min(1.0, double(nowMs - m.startedAt) / kShapeMorphMs);
    if (t >= 1.0) {
        m.running = 0;
        // The last step shows the target exactly, not an interpolated value.
        showShape(state, m.to);
        return;
    }
    // Proportions change by equal factors per step, so halving and doubling look alike.
    double now[3];
    // Halfway from 1 to 4, ease(0.5) = 0.5 and 1 * (4 / 1)^0.5 = 2, the geometric middle rather
    // than the arithmetic 2.5.
    for (int32_t k = 0; k < 3; ++k) now[k] = m.from[k] * std::pow(m.to[k] / m.from[k], ease(t));
    showShape(state, now);
}

void stretchShape(AppState& state, int32_t k, bool grow, uint32_t nowMs) {
    double p[3];
    // During a morph the step builds on the shape being morphed to, so repeated keys are not lost
    // to an unfinished morph.
    const double* from = state.shapeMorph.running ? state.shapeMorph.to : state.solid.proportions;
    for (int32_t i = 0; i < 3; ++i) p[i] = from[i];
    p[k] = grow ? p[k] * kShapeStep : p[k] / kShapeStep;
    keepShapeReadable(p, k);
    // Small steps show at once; the morph is for the named shapes' longer ways.
    state.shapeMorph.running = 0;
    showShape(state, p);
    showStatus(state, shapeDescription(p), nowMs);
}

void stepShapePreset(AppState& state, int32_t step, uint32_t nowMs) {
    // Wraps both ways; from preset 0, a step of -1 goes to the last preset.
    state.shapePreset = (state.shapePreset + step + kShapePresetCount) % kShapePresetCount;
    const double* p = kShapePresets[state.shapePreset].proportions;
    morphToShape(state, p, nowMs);
    showStatus(state, shapeDescription(p), nowMs);
}

std::string shapeDescription(const double proportions[3]) {
    std::string text = "Shape " + number(proportions[0]) + ":" + number(proportions[1]) + ":" + number(proportions[2]);
    if (const char* name = presetName(proportions)) text += std::string(" (") + name + ")";
    double angles[3];
    faceAngles(shapedSolid(proportions[0], proportions[1], proportions[2]), angles);
    text += ", face angles " + number(angles[0]) + ", " + number(angles[1]) + ", " + number(angles[2]) + " degrees";
    return text;
}

bool takeShapeOption(int* argc, char** argv, double proportions[3], bool& given) {
    given = false;
    // A later --shape overrides an earlier one, since each is parsed into the same proportions.
    for (int i = 1; i < *argc; ++i) {
        if (std::strcmp(argv[i], "--shape") != 0) continue;
        std::string why = "needs three numbers A:B:C, such as 1:1:2";
        if (i + 1 >= *argc || !parseShape(argv[i + 1], proportions, why)) {
            std::fprintf(stderr, "quorlin: --shape %s\n", why.c_str());
            return false;
        }
        given = true;
        // Shifting down by two removes the option and its value, and the copy includes argv[argc],
        // the terminating null; --i then examines the argument moved into this slot.
        for (int k = i; k + 2 <= *argc; ++k) argv[k] = argv[k + 2];
        *argc -= 2;
        --i;
    }
    return true;
}
