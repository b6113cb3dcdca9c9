#pragma once
// Drives the real quorlin binary like a person: starts it in a fresh working directory, finds
// its window, moves and clicks the mouse and types keys through xdotool, and captures the
// window's picture through ImageMagick.
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/common/test_files.h"
#include "tests/e2e/e2e_geometry.h"

// What only a hang outlasts.
constexpr int kHangMs = 120000;

struct Rgb {
    int r, g, b;
};

// A captured window picture, RGB rows top first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

Rgb pixelAt(const Picture& picture, Pixel p);
bool insidePicture(const Picture& picture, Pixel p);
// True when the colour is not the program's background, 0.9 grey.
bool offBackground(Rgb c);
// Share of the box's pixels that are off the background.
double offBackgroundShare(const Picture& picture, Box box);
// Pixels off the background outside all the boxes named.
int offBackgroundOutside(const Picture& picture, const std::vector<Box>& excluded);
// Mean of the three channels over the box.
double meanBrightness(const Picture& picture, Box box);
// Largest channel difference between two pictures within `radius` pixels of p.
int largestChangeNear(const Picture& a, const Picture& b, Pixel p, int radius);
// Pixels whose largest channel difference between the two pictures exceeds `threshold`.
int changedPixels(const Picture& a, const Picture& b, int threshold);
// Mean absolute channel difference over the box.
double meanChange(const Picture& a, const Picture& b, Box box);

// One run of the program.
struct ProgramRun {
    pid_t pid = -1;
    bool ended = false;  // it ended on its own; endStatus tells how
    bool closed = false; // the test closed its window, so its end was asked for
    int endStatus = 0;
    std::string dir;     // its working directory, holding the images, its output and dumps
    std::string window;  // X window id
    View view;           // window size and what the tests did to the solid
};

// Starts the program in a fresh directory and waits for its window; false with a message.
// `prepare`, when given, may change the directory's files before the program starts.
bool startProgram(ProgramRun& run, std::string& error,
                  const std::function<void(const std::string& dir)>& prepare = nullptr);
// Closes the window as a window manager does when a person clicks its close box, and waits for
// the program to end by itself, so that its exit handlers (the leak checker) run. True when it
// ended with status 0 in time.
bool closeProgramWindow(ProgramRun& run, int timeoutMs);
// The program's resident memory now, and the most it has held, in KiB (0 when unknown).
long residentKiB(const ProgramRun& run);
long peakResidentKiB(const ProgramRun& run);
// Ends the program by its pid; keeps the directory when `keepFiles`, else removes it.
// Returns what went wrong with the program itself (it died early, a sanitizer spoke), or "".
std::string stopProgram(ProgramRun& run, bool keepFiles);
bool programAlive(ProgramRun& run);
std::string programOutput(const ProgramRun& run);
std::string programErrors(const ProgramRun& run);
// Sanitizer reports in the text, or "": errors, and the leaks ownLeaks keeps.
std::string sanitizerReports(const std::string& text);
// The leak reports whose allocation passes through the program's own code. The GL driver and
// the X libraries leave blocks at exit, often from modules already unloaded; those are theirs.
std::string ownLeaks(const std::string& text);

// Moves the window out of the screen's top left corner, where test helpers open their own.
void moveWindowAside(ProgramRun& run);
// Where the window lies on the screen, in root window pixels (all -1 when unknown).
Box windowOnScreen(const ProgramRun& run);
// The whole screen.
Box screenBox();
// Waits until a window manager has announced itself on the root window.
bool windowManagerReady(int timeoutMs);
// Resizes the window (and moves it aside again).
void setWindowSize(ProgramRun& run, int width, int height);
// Resizes the window and waits until the program draws at the new size.
bool resizeWindow(ProgramRun& run, int width, int height);

Picture capture(const ProgramRun& run);

// What the program is given to show something, counted from the start of a wait: the wait
// fails only once the program has drawn `frames` more frames and its clock has moved on by `ms`
// milliseconds. A loaded machine draws fewer frames a second and so gets longer; an animation
// steps at most 100 ms of its clock per frame. The program reports its frames when started
// with QUORLIN_COUNT_FRAMES, which startProgram sets.
struct Patience {
    int64_t frames;
    int64_t ms;
};
// For what an input changes at once, in the next frame.
constexpr Patience kAtOnce{10, 500};

// The program's count of frames drawn and the tick of its last frame, as its window reports them.
struct FrameMark {
    int64_t frames = -1;  // -1: not known (no window, or no frame drawn yet)
    int64_t ms = 0;
};
FrameMark frameMark(const ProgramRun& run);

// Waits until `ready` holds, looked at only on what the program shows after it has handled
// every input sent before the call (two frames later). False once the patience has run out,
// or when the program has ended or drawn nothing for a minute (a hang).
bool waitOnProgram(const ProgramRun& run, const std::function<bool()>& ready, Patience patience);
// The same on pictures of the window; `picture` is the last capture.
bool waitForPicture(const ProgramRun& run, const std::function<bool(const Picture&)>& ready, Patience patience,
                    Picture& picture);
// Waits for a frame at the view's size, drawn (the background shows in its top left corner).
bool waitForFrame(const ProgramRun& run, Picture& picture);
// Lets the program draw at least that many frames over at least that much of its clock.
bool letProgramRun(const ProgramRun& run, Patience patience);
// Polls a condition until it holds or the time runs out; for moments the program draws no
// frames (starting, ending).
bool waitFor(const std::function<bool()>& ready, int timeoutMs);

// Mouse buttons as xdotool numbers them.
enum class PointerButton { left = 1, right = 3 };

void moveMouse(const ProgramRun& run, Pixel p);
// The pointer positions a drag along the path passes through, after its first point.
std::vector<Pixel> dragSteps(const std::vector<Pixel>& path);
// The turn a right drag along the path gives the solid, step by step as the program sees it.
Quat turnOfDrag(const std::vector<Pixel>& path, int windowHeight);
// Presses at the first point (if `press`), moves along the path in small steps, releases at
// the end (if `release`).
void dragAlong(const ProgramRun& run, PointerButton button, const std::vector<Pixel>& path, bool press = true,
               bool release = true);
void clickAt(const ProgramRun& run, PointerButton button, Pixel p);
void releaseButton(const ProgramRun& run, PointerButton button);
// Types one key (an xdotool key name) into the focused window.
void typeKey(const ProgramRun& run, const std::string& key);

// Runs a tool; false when it cannot start, fails or outlives the timeout (which only a hang
// reaches: a tool stopped half way would lose input). Its standard output goes to `out`.
bool runTool(const std::vector<std::string>& args, std::string* out = nullptr, int timeoutMs = kHangMs);

// Lines of the text, without their newlines.
std::vector<std::string> splitLines(const std::string& text);
// How often the line occurs exactly in the text.
int countLines(const std::string& text, const std::string& line);

// A test that starts the program before and stops it after, failing on a crash or a
// sanitizer report.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    ProgramRun run;
    // The first frame the test looks at: drawn after the program's first idle cycle, since the
    // very first frame comes before it and still shows the recut and reset buttons' start flags.
    Picture start;
};
