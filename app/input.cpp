/*
 * Turns mouse, key and special-key events into changes of the shared AppState and the CutEngine.
 * Each mouse position is stored first. pickAtMouse then refreshes the button hover flags and
 * pickedPoint, which the press, drag and stroke-feeding code read. A left press either feeds a
 * stroke point, runs hovered buttons or, off the solid, starts a drag that turns the solid; the
 * release finishes the stroke and tries to build the development. Every mouse button event and
 * ordinary key press ends with recordCutChange, and feedStrokePoint and finishStrokeAndSay put
 * capture outcomes on the status line.
 */
#include "app/input.h"

#include <algorithm>
#include <cmath>

#include "app/cut_files.h"
#include "app/dump.h"
#include "app/export_command.h"
#include "app/picking.h"
#include "app/shape_controls.h"
#include "app/status_line.h"
#include "app/undo.h"
#include "engine/solid.h"
#include "render/camera.h"
#include "spread/development.h"

namespace {

// One arrow key press turns the solid by this angle (15 degrees).
constexpr double kArrowTurn = kPi / 12.0;

// Recomputes the four rotated vertices from the unrotated solid vertices and the current
// orientation, so turns never build up error in the vertices themselves; picking and nearACorner
// read rotatedVertices.
void placeVertices(AppState& state) {
    for (int i = 0; i < 4; ++i)
        state.rotatedVertices[i] = quatRotate(state.orientation, state.solidVertices[i]);
}

// A turn in screen axes after the rotation so far: yaw about +y, then pitch about +x.
void turnSolid(AppState& state, double yaw, double pitch) {
    Quatd qa = quatFromAxisAngle({0.0, 1.0, 0.0}, yaw);
    Quatd qb = quatFromAxisAngle({1.0, 0.0, 0.0}, pitch);
    state.orientation = quatMultiply(quatMultiply(qa, qb), state.orientation);
    // placeVertices must follow each orientation change, or picking would test stale vertex
    // positions.
    placeVertices(state);
}

// Turns by the mouse movement since the last call: the anchor moves to the mouse each time, so
// each motion event adds only its own increment. In a window 600 pixels high, a 60-pixel move
// right gives 2.4 / 600 * 60 = 0.24 radians of yaw.
void rotateByDrag(AppState& state) {
    int32_t dx = state.mouseX - state.anchorX;
    int32_t dy = state.mouseY - state.anchorY;
    state.anchorX = state.mouseX;
    state.anchorY = state.mouseY;
    // The anchor is already updated, so a window with no height drops the movement instead of
    // dividing by zero.
    if (state.windowHeight <= 0) return;
    double scale = kRotationPerWindowHeight / state.windowHeight;
    turnSolid(state, scale * dx, scale * dy);
}

void homeView(AppState& state) {
    state.orientation = {0, 0, 0, 1};
    placeVertices(state);
}

// Clears the engine and sets the dump region back to 0, the value the n key advances from.
void resetCut(AppState& state, CutEngine& engine) {
    engine.resetEngine();
    state.dumpRegion = 0;
}

// Wraps in both directions; adding count keeps the sum nonnegative for a step of -1. With 3
// textures at index 0, a step of -1 gives (0 + 3 - 1) % 3 = 2.
void stepFaceTexture(AppState& state, int32_t step) {
    int32_t count = state.faceTextureCount;
    state.faceTextureIndex = (state.faceTextureIndex + count + step) % count;
}

// Presses this close to a corner's image on the screen (plane units, about a ring and a half)
// are meant for the corner even when they just miss the solid.
constexpr double kCornerReach = 0.35;

// A mouse position that misses the plane counts as not near. Otherwise the plane point is compared
// with the projection of each rotated vertex, so the test follows the solid's current orientation.
bool nearACorner(const AppState& state) {
    double px = 0.0, py = 0.0;
    if (!planePointAt(state.windowWidth, state.windowHeight, state.mouseX, state.mouseY, px, py))
        return false;
    for (const Vec3d& v : state.rotatedVertices) {
        const Point2d image = projectToPlane(v);
        if (std::hypot(image.x - px, image.y - py) < kCornerReach) return true;
    }
    return false;
}

// Reads the hover flags that pickAtMouse has just set, for at most the first three buttons.
bool anyButtonHovered(const AppState& state) {
    for (int32_t b = 0; b < state.buttonCount && b < 3; ++b)
        if (state.buttons[b].hover) return true;
    return false;
}

// pickAtMouse runs before the button tests, so the hover flags below describe this very press. A
// press that misses the solid but is near a corner or on a button leaves drawing set, so a drag
// that then reaches the solid feeds its points.
void leftPress(AppState& state, CutEngine& engine) {
    state.drawing = 1;
    // A new drag starts with no ended stroke, so feedStrokePoint may report a refused start again.
    state.strokeEndedInDrag = 0;
    int32_t face = pickAtMouse(state);
    if (face < 0 && !anyButtonHovered(state) && !nearACorner(state)) {
        // Off the solid and off the buttons a left drag turns the solid, as on a touch screen.
        state.drawing = 0;
        state.leftRotating = 1;
        // rotating makes handleMotion turn the solid; leftRotating lets the left release stop only
        // a rotation this button began.
        state.rotating = 1;
        state.anchorX = state.mouseX;
        state.anchorY = state.mouseY;
        return;
    }
    if (face >= 0) feedStrokePoint(state, engine);
    if (state.buttons[buttonSlot(ButtonIndex::recut)].hover) engine.currentStroke.clearStroke();
    if (state.buttons[buttonSlot(ButtonIndex::reset)].hover) resetCut(state, engine);
    if (state.buttons[buttonSlot(ButtonIndex::texture)].hover) stepFaceTexture(state, 1);
}

void leftRelease(AppState& state, CutEngine& engine) {
    state.drawing = 0;
    // A rotation started by the right button stays on; only one started by the left press ends
    // here.
    if (state.leftRotating) {
        state.leftRotating = 0;
        state.rotating = 0;
    }
    // Once the development exists, a release neither finishes a stroke nor rebuilds it. Otherwise
    // the stroke is finished and reported, and a nonzero result from buildDevelopment sets
    // animClock back to 0.
    if (isDeveloped(engine)) return;
    finishStrokeAndSay(state, engine);
    if (buildDevelopment(engine) != 0) state.animClock = 0;
}

// Anchors at the press position, so the first motion turns by its distance from there; on the
// texture button the right button steps the texture backwards.
void rightPress(AppState& state, int x, int y) {
    state.anchorX = x;
    state.anchorY = y;
    state.rotating = 1;
    if (state.buttons[buttonSlot(ButtonIndex::texture)].hover) stepFaceTexture(state, -1);
}

void dumpAndSay(AppState& state, const CutEngine& engine, std::time_t now) {
    std::string name;
    int32_t written = dumpSelectedRegion(state, engine, now, &name);
    // An empty name leaves the status line as it is; otherwise a nonzero result from
    // dumpSelectedRegion reports the file as written.
    if (name.empty()) return;
    showStatus(state, written ? "Wrote " + name : "Could not write " + name + " (the console says why).",
               state.lastTick);
}

void togglePause(AppState& state) {
    state.pace.paused = !state.pace.paused;
    showStatus(state, state.pace.paused ? say::kPaused : say::kRunning, state.lastTick);
}

void changeSpeed(AppState& state, int32_t step) {
    // Keeps the step between -2 (1/4x) and 2 (4x), and zeroes the pace's carry on every request,
    // even when the clamp leaves the step unchanged.
    state.pace.speedStep = std::clamp(state.pace.speedStep + step, kSlowestSpeedStep, kFastestSpeedStep);
    state.pace.carry = 0.0;
    showStatus(state, speedText(state.pace.speedStep), state.lastTick);
}

void toggleHold(AppState& state) {
    state.pace.hold = !state.pace.hold;
    showStatus(state, state.pace.hold ? say::kHoldOn : say::kHoldOff, state.lastTick);
}

void toggleThickLines(AppState& state) {
    state.thickLines = !state.thickLines;
    showStatus(state, state.thickLines ? say::kThickOn : say::kThickOff, state.lastTick);
}

}  // namespace

int32_t feedStrokePoint(AppState& state, CutEngine& engine) {
    CaptureResult result = engine.captureStrokePoint(state.pickedPoint);
    // Once a stroke ended in this drag, the rest of the drag starts nothing: saying that a
    // line starts at a corner would contradict the stroke just made.
    const bool startRefused = result.outcome == CaptureOutcome::startNotAtCorner ||
                              result.outcome == CaptureOutcome::cutIsComplete;
    if (!(startRefused && state.strokeEndedInDrag)) sayCaptureOutcome(state, result, state.lastTick);
    // Any stroke-ending outcome marks the drag, so later refused starts in the same drag stay
    // silent until leftPress clears the flag.
    if (strokeEnded(result.outcome)) state.strokeEndedInDrag = 1;
    return result.code;
}

int32_t finishStrokeAndSay(AppState& state, CutEngine& engine) {
    CaptureResult result = engine.captureRelease();
    sayCaptureOutcome(state, result, state.lastTick);
    return result.code;
}

// Negative steps become fractions by shifting by the step's size: -2 gives "Speed 1/4x (the
// slowest)", and 1 gives "Speed 2x".
std::string speedText(int32_t speedStep) {
    std::string factor = speedStep >= 0 ? std::to_string(1 << speedStep)
                                        : "1/" + std::to_string(1 << -speedStep);
    std::string text = "Speed " + factor + "x";
    if (speedStep == kSlowestSpeedStep) text += " (the slowest)";
    if (speedStep == kFastestSpeedStep) text += " (the fastest)";
    return text;
}

// Recut is shown only before a development exists and works only while the current stroke has
// points; reset works once any stroke is finished or begun.
void updateButtonFlags(AppState& state, const CutEngine& engine) {
    bool drawingStroke = !engine.currentStroke.points.empty();
    state.buttons[buttonSlot(ButtonIndex::recut)].visible = !isDeveloped(engine) ? 1 : 0;
    state.buttons[buttonSlot(ButtonIndex::recut)].enabled = drawingStroke ? 1 : 0;
    state.buttons[buttonSlot(ButtonIndex::reset)].enabled = (!engine.strokes.empty() || drawingStroke) ? 1 : 0;
}

void handleMotion(AppState& state, CutEngine& engine, int x, int y) {
    state.mouseX = x;
    state.mouseY = y;
    // Picking runs on every motion to keep hover flags and pickedPoint current; feedStrokePoint
    // reads pickedPoint, so it must come after. Moving off the solid while drawing feeds nothing.
    int32_t face = pickAtMouse(state);
    if (state.rotating) rotateByDrag(state);
    if (state.drawing && face >= 0) {
        feedStrokePoint(state, engine);
        recordCutChange(state, engine);
    }
}

void handleMouse(AppState& state, CutEngine& engine, MouseButton button, MouseState buttonState, int x, int y) {
    // The position is stored before dispatch, so leftPress picks at the press point.
    state.mouseX = x;
    state.mouseY = y;
    if (button == MouseButton::left && buttonState == MouseState::down)
        leftPress(state, engine);
    else if (button == MouseButton::left && buttonState == MouseState::up)
        leftRelease(state, engine);
    else if (button == MouseButton::right && buttonState == MouseState::down)
        rightPress(state, x, y);
    else if (button == MouseButton::right && buttonState == MouseState::up)
        state.rotating = 0;
    // Every button event, including one that changes nothing, is passed to recordCutChange.
    recordCutChange(state, engine);
}

void handleKey(AppState& state, CutEngine& engine, unsigned char key, std::time_t now) {
    switch (key) {
        case kEscapeKey: engine.currentStroke.clearStroke(); break;
        case 'r': resetCut(state, engine); break;
        // Each n press moves the dump on to the next region; r sets it back to 0.
        case 'n': state.dumpRegion += 1; break;
        case 'd': dumpAndSay(state, engine, now); break;
        case 'u':
        // The status text for an undo comes from undoLastStroke.
        case kCtrlZKey: showStatus(state, undoLastStroke(state, engine), state.lastTick); break;
        case ' ': togglePause(state); break;
        case '-': changeSpeed(state, -1); break;
        case '+':
        case '=': changeSpeed(state, 1); break;
        case 'h': toggleHold(state); break;
        case '?': state.helpShown = !state.helpShown; break;
        case 'f': state.fullScreen = !state.fullScreen; break;
        case '0': homeView(state); break;
        case 't': toggleThickLines(state); break;
        case 's': saveCurrentCut(state, engine, now); break;
        case 'g': stepGallery(state, engine, 1); break;
        case 'G': stepGallery(state, engine, -1); break;
        case 'e': exportCurrentDevelopment(state, engine, now); break;
        case 'a':
        case 'b':
        // key - 'a' maps a, b and c to proportions 0, 1 and 2; lower case shrinks that proportion,
        // and the upper-case cases below grow it.
        case 'c': stretchShape(state, key - 'a', false, state.lastTick); break;
        case 'A':
        case 'B':
        case 'C': stretchShape(state, key - 'A', true, state.lastTick); break;
        case 'p': stepShapePreset(state, 1, state.lastTick); break;
        case 'P': stepShapePreset(state, -1, state.lastTick); break;
        case 'v': state.markHalfTurns = !state.markHalfTurns; break;
        default: break;
    }
    // Key presses that change nothing still reach recordCutChange.
    recordCutChange(state, engine);
}

// Special keys change only the view and the display flags, so no recordCutChange follows. Each
// arrow turns by kArrowTurn; left and up turn by a negative angle.
void handleSpecialKey(AppState& state, SpecialKey key) {
    switch (key) {
        case SpecialKey::f1: state.helpShown = !state.helpShown; break;
        case SpecialKey::f11: state.fullScreen = !state.fullScreen; break;
        case SpecialKey::home: homeView(state); break;
        case SpecialKey::left: turnSolid(state, -kArrowTurn, 0.0); break;
        case SpecialKey::right: turnSolid(state, kArrowTurn, 0.0); break;
        case SpecialKey::up: turnSolid(state, 0.0, -kArrowTurn); break;
        case SpecialKey::down: turnSolid(state, 0.0, kArrowTurn); break;
        default: break;
    }
}
