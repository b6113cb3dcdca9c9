// What the page's script asks of the running program (only the page's build compiles this): the
// buttons laid out to fit a narrow canvas, the cut as a file's text and as a link, and a cut
// opened from a link or a file of the device.
#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/app_state.h"
#include "app/cut_files.h"
#include "app/status_line.h"
#include "app/undo.h"
#include "engine/cut_file.h"
#include "render/camera.h"

namespace {

// Room kept between the buttons and the canvas's sides, in plane units.
constexpr double kButtonMargin = 0.05;

// Half the width of the plane z = 0 that the camera shows in a width x height canvas.
double visibleHalfWidth(int32_t width, int32_t height) {
    const double halfHeight = kEyeDistance * std::tan(kFieldOfViewDegrees / 2.0 * kPi / 180.0);
    return halfHeight * width / height;
}

// The starting row of buttons when it fits the canvas; in a narrower one the same row shrunk
// about its top left corner and moved to the left side, so that all of it stays on screen.
void fitButtons(AppState& state) {
    if (state.windowWidth <= 0 || state.windowHeight <= 0) return;
    double left = kStartButtons[0].x0, right = kStartButtons[0].x1;
    for (const ScreenButton& b : kStartButtons) {
        left = std::min(left, b.x0);
        right = std::max(right, b.x1);
    }
    const double half = visibleHalfWidth(state.windowWidth, state.windowHeight);
    const double room = 2.0 * (half - kButtonMargin);
    const bool fits = left >= -half + kButtonMargin && right <= half - kButtonMargin;
    const double scale = fits ? 1.0 : std::min(1.0, room / (right - left));
    const double shift = fits ? 0.0 : -half + kButtonMargin - left * scale;
    for (int32_t i = 0; i < kButtonCount; ++i) {
        const ScreenButton& start = kStartButtons[i];
        ScreenButton& b = state.buttons[i];
        b.x0 = start.x0 * scale + shift;
        b.x1 = start.x1 * scale + shift;
        b.y1 = start.y1;
        b.y0 = start.y1 - (start.y1 - start.y0) * scale;
    }
}

std::string& answer() {
    static std::string text;
    return text;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void pageFitButtons() { fitButtons(appState); }

// The buttons' boxes in window pixels, top left origin, as JSON: [[left, top, right, bottom,
// shown], ...] in the order recut, reset, texture.
EMSCRIPTEN_KEEPALIVE const char* pageButtonBoxes() {
    std::string& text = answer();
    text = "[";
    for (int32_t i = 0; i < kButtonCount; ++i) {
        const ScreenButton& b = appState.buttons[i];
        const Point2d topLeft = windowPointOf(appState.windowWidth, appState.windowHeight, {b.x0, b.y1, 0.0});
        const Point2d bottomRight = windowPointOf(appState.windowWidth, appState.windowHeight, {b.x1, b.y0, 0.0});
        text += (i ? ",[" : "[") + std::to_string(topLeft.x) + "," + std::to_string(topLeft.y) + "," +
                std::to_string(bottomRight.x) + "," + std::to_string(bottomRight.y) + "," +
                std::to_string(b.visible && b.enabled) + "]";
    }
    text += "]";
    return text.c_str();
}

// The finished strokes as the s key saves them.
EMSCRIPTEN_KEEPALIVE const char* pageCutText() {
    answer() = cutFileText(cutEngine, appState.solid.proportions);
    return answer().c_str();
}

// The finished strokes as the part of a link that carries them; "" for no stroke.
EMSCRIPTEN_KEEPALIVE const char* pageCutLink() {
    answer() = cutEngine.strokes.empty() ? std::string() : cutLinkText(cutEngine, appState.solid.proportions);
    return answer().c_str();
}

// Shows the cut file at `path` (written there by the page) as the current cut; `shownName`
// names it on the status line. 1 when it was loaded; otherwise the status line says why.
EMSCRIPTEN_KEEPALIVE int pageOpenCutFile(const char* path, const char* shownName) {
    if (!showCutFile(appState, cutEngine, path, appState.lastTick)) return 0;
    recordCutChange(appState, cutEngine);
    showStatus(appState, std::string("Opened ") + shownName, appState.lastTick);
    return 1;
}

// The cut file's text for the part of a link after "#cut="; "" with the status line saying
// why for a link that carries no cut.
EMSCRIPTEN_KEEPALIVE const char* pageCutTextOfLink(const char* link) {
    std::string problem;
    if (!cutTextOfLink(link, answer(), problem)) {
        answer().clear();
        showStatus(appState, "Not loaded: " + problem, appState.lastTick);
    }
    return answer().c_str();
}

}  // extern "C"
