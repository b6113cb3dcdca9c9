#include "app/input.h"

#include "app/dump.h"
#include "app/picking.h"

namespace {

// Radians of turn per pixel of drag, for a window of this height.
constexpr double rotationPerWindowHeight = 2.4;

void rotateByDrag(AppState& state) {
    int32_t dx = state.mouseX - state.anchorX;
    int32_t dy = state.mouseY - state.anchorY;
    state.anchorX = state.mouseX;
    state.anchorY = state.mouseY;
    if (state.windowHeight <= 0) return;
    double scale = rotationPerWindowHeight / state.windowHeight;
    Quatd qa = quatFromAxisAngle({0.0, 1.0, 0.0}, scale * dx);
    Quatd qb = quatFromAxisAngle({1.0, 0.0, 0.0}, scale * dy);
    state.orientation = quatMultiply(quatMultiply(qa, qb), state.orientation);
    for (int i = 0; i < 4; ++i)
        state.rotatedVertices[i] = quatRotate(state.orientation, state.solidVertices[i]);
}

void resetCut(AppState& state, CutEngine& engine) {
    engine.resetEngine();
    state.dumpRegion = 0;
}

void stepFaceTexture(AppState& state, int32_t step) {
    int32_t count = state.faceTextureCount;
    state.faceTextureIndex = (state.faceTextureIndex + count + step) % count;
}

void leftPress(AppState& state, CutEngine& engine) {
    state.drawing = 1;
    if (pickAtMouse(state) >= 0) engine.addStrokePoint(state.pickedPoint);
    if (state.buttons[RecutButton].hover) engine.currentStroke.clearStroke();
    if (state.buttons[ResetButton].hover) resetCut(state, engine);
    if (state.buttons[TextureButton].hover) stepFaceTexture(state, 1);
}

void leftRelease(AppState& state, CutEngine& engine) {
    state.drawing = 0;
    if (!engine.regions.empty()) return;
    engine.finishStroke();
    if (engine.buildDevelopment() != 0) state.animClock = 0;
}

void rightPress(AppState& state, int x, int y) {
    state.anchorX = x;
    state.anchorY = y;
    state.rotating = 1;
    if (state.buttons[TextureButton].hover) stepFaceTexture(state, -1);
}

}  // namespace

void updateButtonFlags(AppState& state, const CutEngine& engine) {
    bool drawingStroke = !engine.currentStroke.points.empty();
    state.buttons[RecutButton].visible = engine.regions.empty() ? 1 : 0;
    state.buttons[RecutButton].enabled = drawingStroke ? 1 : 0;
    state.buttons[ResetButton].enabled = (!engine.strokes.empty() || drawingStroke) ? 1 : 0;
}

void handleMotion(AppState& state, CutEngine& engine, int x, int y) {
    state.mouseX = x;
    state.mouseY = y;
    int32_t face = pickAtMouse(state);
    if (state.rotating) rotateByDrag(state);
    if (state.drawing && face >= 0) engine.addStrokePoint(state.pickedPoint);
}

void handleMouse(AppState& state, CutEngine& engine, int button, int buttonState, int x, int y) {
    state.mouseX = x;
    state.mouseY = y;
    if (button == LeftButton && buttonState == ButtonDown)
        leftPress(state, engine);
    else if (button == LeftButton && buttonState == ButtonUp)
        leftRelease(state, engine);
    else if (button == RightButton && buttonState == ButtonDown)
        rightPress(state, x, y);
    else if (button == RightButton && buttonState == ButtonUp)
        state.rotating = 0;
}

void handleKey(AppState& state, CutEngine& engine, unsigned char key, std::time_t now) {
    switch (key) {
        case escapeKey: engine.currentStroke.clearStroke(); break;
        case 'r': resetCut(state, engine); break;
        case 'n': state.dumpRegion += 1; break;
        case 'd': dumpSelectedRegion(state, engine, now); break;
        default: break;
    }
}
