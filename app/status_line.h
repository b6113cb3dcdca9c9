#pragma once
// The status line: one line of text at the bottom of the window that says for a few seconds
// why an action was refused, what a key did or which file was written, and for as long as a
// stroke waits, that it waits. Nothing shows while nothing is said.
#include <cstdint>
#include <string>

#include "app/app_state.h"
#include "engine/cut_engine.h"

// How long a message stays, in milliseconds: long enough to read a line of a dozen words
// aloud to a class after noticing it.
constexpr uint32_t kStatusShowMs = 6000;

// Texts the shell says; one place, so tests and the help read the same words.
namespace say {
inline const char* const kStartAtCorner = "A line starts at a corner: press on one of the rings.";
inline const char* const kCutComplete =
    "The cut is complete: u takes back the last line, r starts again.";
inline const char* const kWouldCrossItself = "Refused: the line would cross itself.";
inline const char* const kWouldCloseLoop = "Refused: the line would close a loop.";
inline const char* const kAlongEdge = "Refused: a line cannot run along an edge of the solid.";
inline const char* const kAtCorner = "The line has reached a corner: release the button to end it.";
inline const char* const kBranchLimit = "Line dropped: a cut may branch at most twice.";
inline const char* const kBranchMade = "Branch point made where the lines meet (dot).";
inline const char* const kCannotMeetThere =
    "Refused: lines can meet only inside a face, away from its edges and corners.";
inline const char* const kLastLegRefused = "Line dropped: its last step to the corner was refused.";
inline const char* const kWaitingAtStart = "A line waits at the red dot: drag on to another corner.";
inline const char* const kWaitingEnd = "A line waits at the red dot: a press goes on, Escape drops it.";
inline const char* const kPaused = "Paused: space goes on.";
inline const char* const kRunning = "Running.";
inline const char* const kHoldOn = "Holding on the landed tiling: h lets it go on.";
inline const char* const kHoldOff = "The tiling goes on: h holds it once landed.";
inline const char* const kThickOn = "Thick lines: on.";
inline const char* const kThickOff = "Thick lines: off.";
}  // namespace say

// Shows text from nowMs (the frame clock's milliseconds) for kStatusShowMs.
void showStatus(AppState& state, const std::string& text, unsigned nowMs);

// True while a stroke has points but the left button is up: the next press continues it.
bool strokeWaiting(const AppState& state, const CutEngine& engine);

// What the status line says at nowMs: the latest message while it lasts, else the waiting
// stroke's notice, else "".
std::string statusTextAt(const AppState& state, const CutEngine& engine, unsigned nowMs);

// Sets this frame's markers: the waiting end while a stroke waits; the branch points while
// something is said or in thick-line mode.
void updateMarkers(AppState& state, const CutEngine& engine, unsigned nowMs);

// The words for what the capture did with a point or a release: why it refused, or that a
// branch was made; nullptr where there is nothing to say.
const char* captureWords(CaptureResult result);

// True for the words of a refused point or release.
bool isRefusalText(const std::string& text);

// Says captureWords(result) from nowMs; a stroke that started or was stored takes away a
// refusal still shown, so nothing contradicts it.
void sayCaptureOutcome(AppState& state, CaptureResult result, unsigned nowMs);
