/*
 * Drives the real program as a child process under an X server for end-to-end tests. It makes a
 * scratch working folder, starts the binary with its output sent to files, and finds its window
 * through the process id that the window's frame property carries. At the end it stops the program
 * and sifts its standard error for sanitizer reports. Tests act through xdotool moves, drags,
 * clicks and keys, and look at captures of the window parsed from PPM output, comparing pixels
 * with the grey background or with another capture. A ProgramRun holds the shared state: pid,
 * window id, folder, view and end status. startProgram comes before every other call and
 * stopProgram comes last.
 */
#include "tests/e2e/e2e_harness.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "texture/picture_files.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

// 0.9 grey, as the frame buffer stores it, and how far a pixel may stray and still count.
constexpr double kBackgroundLevel = 0.9 * 255.0;
constexpr double kBackgroundTolerance = 8.0;

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int msSince(Clock::time_point start) {
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

std::string describeWaitStatus(int status) {
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "exited with status " + std::to_string(WEXITSTATUS(status));
}

// Reads the child's output until it closes it or the deadline passes.
void drainPipe(int fd, std::string& out, Clock::time_point deadline) {
    char buffer[65536];
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // The time left is worked out afresh on each pass, and poll is given at least 1 ms, so a
        // nearly spent deadline does not become a zero timeout that returns at once.
        int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        // A timeout or an interrupted poll only loops back to the deadline check.
        if (poll(&p, 1, std::max(left, 1)) <= 0) continue;
        ssize_t n = read(fd, buffer, sizeof buffer);
        // read returns 0 once every holder of the write end has closed it, which happens when the
        // child exits. An error also ends the drain.
        if (n <= 0) return;
        out.append(buffer, static_cast<size_t>(n));
    }
}

// Waits for the child until the deadline, then kills it.
bool reapChild(pid_t child, Clock::time_point deadline) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child still runs, so this polls every 2 ms.
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (Clock::now() >= deadline) {
            // Past the deadline the child is killed and reaped with a blocking wait, so no zombie
            // is left, and the run counts as failed.
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        sleepMs(2);
    }
    // Only a normal exit with status 0 counts as success; death by a signal does not.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Skips blanks and comments of a PPM header and reads one number.
bool readPpmNumber(const std::string& data, size_t& at, int& value) {
    while (at < data.size() && (std::isspace(static_cast<unsigned char>(data[at])) || data[at] == '#')) {
        // A '#' starts a comment that runs to the end of its line; the newline after it is then
        // skipped as a blank.
        if (data[at] == '#')
            while (at < data.size() && data[at] != '\n') ++at;
        else
            ++at;
    }
    // Fails at the end of the data or on any non-digit, such as a sign.
    if (at >= data.size() || !std::isdigit(static_cast<unsigned char>(data[at]))) return false;
    value = 0;
    while (at < data.size() && std::isdigit(static_cast<unsigned char>(data[at]))) value = value * 10 + (data[at++] - '0');
    return true;
}

Picture parsePpm(const std::string& data) {
    Picture picture;
    // Parsing starts after the two-byte magic number.
    size_t at = 2;
    int width = 0, height = 0, maxValue = 0;
    // Any fault in the header returns an empty Picture with width 0, which capture and its callers
    // treat as no picture.
    if (data.compare(0, 2, "P6") != 0 || !readPpmNumber(data, at, width) || !readPpmNumber(data, at, height) ||
        !readPpmNumber(data, at, maxValue) || maxValue <= 0 || maxValue > 65535)
        return picture;
    ++at;  // the one blank after the header
    // Samples above 255 take two bytes each, most significant byte first.
    size_t bytesPerSample = maxValue > 255 ? 2 : 1;
    size_t samples = static_cast<size_t>(width) * height * 3;
    if (data.size() < at + samples * bytesPerSample) return picture;
    picture.rgb.resize(samples);
    for (size_t i = 0; i < samples; ++i) {
        const auto* s = reinterpret_cast<const unsigned char*>(data.data() + at + i * bytesPerSample);
        int value = bytesPerSample == 2 ? (s[0] << 8 | s[1]) : s[0];
        // Each sample is scaled to 0..255. For example, 1000 with a maxValue of 65535 becomes
        // lround(3.89) = 4.
        picture.rgb[i] = static_cast<uint8_t>(std::lround(value * 255.0 / maxValue));
    }
    // The size is set only after every sample has been read, so any early return leaves width 0.
    picture.width = width;
    picture.height = height;
    return picture;
}

Box clipped(const Picture& picture, Box box) {
    // A box wholly outside the picture clips to x0 > x1 or y0 > y1, and the loops over it then run
    // zero times.
    return {std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, picture.width - 1),
            std::min(box.y1, picture.height - 1)};
}

bool inBox(Box box, int x, int y) { return x >= box.x0 && x <= box.x1 && y >= box.y0 && y <= box.y1; }

int channelDifference(Rgb a, Rgb b) {
    // Two pixels differ by their worst channel: (10,200,30) against (12,190,30) gives 10.
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

// Calls f(x, y) for every pixel of the box that lies in the picture; returns their number.
template <typename F>
int forEachPixel(const Picture& picture, Box box, F f) {
    // Only pixels inside the picture are visited and counted, so a box that misses the picture
    // returns 0.
    Box b = clipped(picture, box);
    int count = 0;
    for (int y = b.y0; y <= b.y1; ++y)
        for (int x = b.x0; x <= b.x1; ++x, ++count) f(x, y);
    return count;
}

Box wholePicture(const Picture& picture) { return {0, 0, picture.width - 1, picture.height - 1}; }

std::string xdotoolNumber(int value) { return std::to_string(value); }

// The coordinates are taken relative to the window given by its id.
void appendMove(std::vector<std::string>& args, const ProgramRun& run, Pixel p) {
    // "--": coordinates left of or above the window are negative.
    args.insert(args.end(), {"mousemove", "--window", run.window, "--", xdotoolNumber(p.x), xdotoolNumber(p.y)});
}

}  // namespace

Rgb pixelAt(const Picture& picture, Pixel p) {
    // Points just off the picture read its edge.
    int x = std::clamp(p.x, 0, picture.width - 1), y = std::clamp(p.y, 0, picture.height - 1);
    // Pixels are stored row by row, three bytes each. Pixel (2,1) in a picture 640 wide starts at
    // byte (640 + 2) * 3 = 1926. The picture must not be empty.
    size_t i = (static_cast<size_t>(y) * picture.width + x) * 3;
    return {picture.rgb[i], picture.rgb[i + 1], picture.rgb[i + 2]};
}

bool insidePicture(const Picture& picture, Pixel p) {
    return p.x >= 0 && p.y >= 0 && p.x < picture.width && p.y < picture.height;
}

bool offBackground(Rgb c) {
    // 0.9 * 255 is 229.5, so a channel of 238 (8.5 away) is off the background and one of 237 is
    // not.
    return std::max({std::abs(c.r - kBackgroundLevel), std::abs(c.g - kBackgroundLevel), std::abs(c.b - kBackgroundLevel)}) >
           kBackgroundTolerance;
}

double offBackgroundShare(const Picture& picture, Box box) {
    int off = 0;
    int all = forEachPixel(picture, box, [&](int x, int y) { off += offBackground(pixelAt(picture, {x, y})); });
    // This is the share of the box's in-picture pixels that are off the background; a box that
    // misses the picture gives 0.
    return all > 0 ? static_cast<double>(off) / all : 0.0;
}

// The excluded boxes are inclusive and may reach past the picture. A pixel inside any of them is
// skipped.
int offBackgroundOutside(const Picture& picture, const std::vector<Box>& excluded) {
    int off = 0;
    forEachPixel(picture, wholePicture(picture), [&](int x, int y) {
        for (const Box& b : excluded)
            if (inBox(b, x, y)) return;
        off += offBackground(pixelAt(picture, {x, y}));
    });
    return off;
}

double meanBrightness(const Picture& picture, Box box) {
    double sum = 0.0;
    int all = forEachPixel(picture, box, [&](int x, int y) {
        Rgb c = pixelAt(picture, {x, y});
        sum += (c.r + c.g + c.b) / 3.0;
    });
    return all > 0 ? sum / all : 0.0;
}

// Scans the square of side 2*radius + 1 around p, clipped to a. Pixels that b lacks are skipped,
// so pictures of different sizes are compared only where both have the pixel.
int largestChangeNear(const Picture& a, const Picture& b, Pixel p, int radius) {
    int largest = 0;
    forEachPixel(a, {p.x - radius, p.y - radius, p.x + radius, p.y + radius}, [&](int x, int y) {
        if (insidePicture(b, {x, y})) largest = std::max(largest, channelDifference(pixelAt(a, {x, y}), pixelAt(b, {x, y})));
    });
    return largest;
}

int changedPixels(const Picture& a, const Picture& b, int threshold) {
    int changed = 0;
    forEachPixel(a, wholePicture(a), [&](int x, int y) {
        // A pixel counts only when its worst channel gap exceeds the threshold; a gap equal to it
        // does not count.
        if (insidePicture(b, {x, y})) changed += channelDifference(pixelAt(a, {x, y}), pixelAt(b, {x, y})) > threshold;
    });
    return changed;
}

double meanChange(const Picture& a, const Picture& b, Box box) {
    double sum = 0.0;
    int all = forEachPixel(a, box, [&](int x, int y) {
        // Pixels missing from b add nothing to the sum but still count in the divisor that
        // forEachPixel returns, which lowers the mean.
        if (!insidePicture(b, {x, y})) return;
        Rgb p = pixelAt(a, {x, y}), q = pixelAt(b, {x, y});
        sum += (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b)) / 3.0;
    });
    return all > 0 ? sum / all : 0.0;
}

bool runTool(const std::vector<std::string>& args, std::string* out, int timeoutMs) {
    int pipeFds[2] = {-1, -1};
    // A pipe is made only when the output is wanted; otherwise the child writes to the harness's
    // own standard output.
    if (out && pipe(pipeFds) != 0) return false;
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        if (out) {
            // The child's standard output becomes the pipe's write end, and the child keeps no
            // other copy of either end.
            dup2(pipeFds[1], STDOUT_FILENO);
            close(pipeFds[0]);
            close(pipeFds[1]);
        }
        std::vector<char*> argv;
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        // execvp searches PATH, so args[0] may be a bare tool name. It returns only on failure,
        // and exit code 127 then marks the failed start.
        execvp(argv[0], argv.data());
        _exit(127);
    }
    // One deadline covers both reading the output and waiting for the exit.
    Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    if (out) {
        // The parent closes its own write end before reading, so the pipe reports end of file once
        // the child is gone.
        close(pipeFds[1]);
        out->clear();
        drainPipe(pipeFds[0], *out, deadline);
        close(pipeFds[0]);
    }
    return reapChild(child, deadline);
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops each newline, and a final newline adds no empty last line.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int countLines(const std::string& text, const std::string& line) {
    std::vector<std::string> lines = splitLines(text);
    // Only whole lines that match exactly are counted.
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

bool programAlive(ProgramRun& run) {
    if (run.pid <= 0 || run.ended) return false;
    // The first call that sees the end reaps the child and keeps its status in endStatus. Later
    // calls return through run.ended, since a pid can be waited on only once.
    if (waitpid(run.pid, &run.endStatus, WNOHANG) == 0) return true;
    run.ended = true;
    return false;
}

std::string programOutput(const ProgramRun& run) { return readTextFile(run.dir + "/stdout.txt"); }
std::string programErrors(const ProgramRun& run) { return readTextFile(run.dir + "/stderr.txt"); }

// Keeps the address sanitizer's error lines and the "runtime error:" lines of the
// undefined-behaviour checker, then appends the leak blocks that ownLeaks keeps.
std::string sanitizerReports(const std::string& text) {
    std::string reports;
    for (const std::string& line : splitLines(text))
        if (line.find("ERROR: AddressSanitizer") != std::string::npos || line.find("runtime error:") != std::string::npos)
            reports += line + "\n";
    return reports + ownLeaks(text);
}

// A block starts at a line containing "leak of " and ends at a blank line or at the next such
// line. It is kept only when a line after its first names the source folder or the binary, so
// stacks that lie wholly in other libraries are dropped.
std::string ownLeaks(const std::string& text) {
    std::string reports, block;
    bool ours = false;
    auto flush = [&] {
        if (ours) reports += block;
        block.clear();
        ours = false;
    };
    for (const std::string& line : splitLines(text)) {
        if (line.find("leak of ") != std::string::npos) {
            flush();
            block = line + "\n";
        } else if (!block.empty() && line.empty()) {
            flush();
        } else if (!block.empty()) {
            block += line + "\n";
            ours = ours || line.find(QUORLIN_SOURCE_DIR) != std::string::npos ||
                   line.find(QUORLIN_BINARY) != std::string::npos;
        }
    }
    // A block still open at the end of the text is judged as well.
    flush();
    return reports;
}

namespace {

// No frame for this long: the program hangs.
constexpr int kStalledMs = 60000;

// The harness's own connection to the X server, open for the whole test program: the server
// resets when its last client leaves, and a program that starts during a reset cannot connect.
Display* harnessDisplay() {
    static Display* display = nullptr;
    if (display != nullptr) return display;
    // Windows may vanish while they are looked at; such errors only mean "gone".
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // Tries for up to 30 s while the server starts or resets. If it never connects, display stays
    // null and the next call tries again.
    waitFor([] { return (display = XOpenDisplay(nullptr)) != nullptr; }, 30000);
    return display;
}

// The id is the decimal text that windowOfProcessUnder stores, and an empty id gives window 0.
Window windowOf(const std::string& id) { return id.empty() ? 0 : static_cast<Window>(std::stoul(id)); }

// The values of the window's QUORLIN_FRAME property: frames, tick, process id.
std::vector<long> frameProperty(Display* display, Window window) {
    // The atom is looked up once and kept for the harness's one display.
    static const Atom property = XInternAtom(display, "QUORLIN_FRAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<long> values;
    // At most three CARDINAL values are asked for. Format 32 data comes back as an array of C
    // long, whatever the size of long.
    if (XGetWindowProperty(display, window, property, 0, 3, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr && format == 32)
        values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    // Xlib's buffer is freed even when the type or format did not match.
    if (data != nullptr) XFree(data);
    return values;
}

// The viewable window titled Quorlin whose frame count the process reports, or "".
// The program's window among `parent`'s children, or, under a window manager that puts each
// window in a frame of its own, among their children.
std::string windowOfProcessUnder(Display* display, Window parent, pid_t pid, int depth) {
    Window root = 0, up = 0, *children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &up, &children, &count)) return "";
    std::string found;
    for (unsigned int i = 0; i < count && found.empty(); ++i) {
        std::vector<long> values = frameProperty(display, children[i]);
        XWindowAttributes attributes{};
        char* name = nullptr;
        // A child counts only when its property holds three values with this pid last, it is
        // viewable, and its name equals the program's title exactly.
        if (values.size() == 3 && values[2] == pid && XGetWindowAttributes(display, children[i], &attributes) &&
            attributes.map_state == IsViewable && XFetchName(display, children[i], &name) && name != nullptr &&
            std::string(name) == "Quorlin")
            found = std::to_string(children[i]);
        if (name != nullptr) XFree(name);
    }
    // The next level down is searched only when no direct child matched. Depth 1 from the root
    // reaches windows placed inside a window manager's frames.
    for (unsigned int i = 0; i < count && found.empty() && depth > 0; ++i)
        found = windowOfProcessUnder(display, children[i], pid, depth - 1);
    if (children != nullptr) XFree(children);
    return found;
}

std::string windowOfProcess(pid_t pid) {
    Display* display = harnessDisplay();
    // Starts at the root with one level of descent.
    return display == nullptr ? "" : windowOfProcessUnder(display, DefaultRootWindow(display), pid, 1);
}

// Whether the program has ended, without reaping it.
bool programEnded(const ProgramRun& run) {
    if (run.ended || run.pid <= 0) return true;
    siginfo_t info{};
    // WNOWAIT leaves the child waitable, so programAlive can still reap it and read its status. A
    // child that has not ended leaves si_pid at 0 in the zeroed info.
    return waitid(P_PID, static_cast<id_t>(run.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == run.pid;
}

enum class WaitEnd { ready, patienceSpent, stopped };

// Looks at `ready` on what the program shows once it has drawn two frames after the call, until
// it holds or the patience is spent. The frame mark is read before each look, so the look after
// it shows a frame at least that late.
WaitEnd waitOnFrames(const ProgramRun& run, const std::function<bool()>& ready, Patience patience) {
    // The mark is read first, so "two frames after the call" is counted from here.
    const FrameMark begin = frameMark(run);
    FrameMark seen = begin;
    Clock::time_point progress = Clock::now();
    while (true) {
        const FrameMark now = frameMark(run);
        // progress moves with each new frame count, so the stall timer measures the time since the
        // last frame, not since the call.
        if (now.frames != seen.frames) {
            seen = now;
            progress = Clock::now();
        }
        // If no mark could be read at the start (negative frames), ready is never tried, and only
        // an end or a stall ends the wait.
        if (begin.frames >= 0 && now.frames >= begin.frames + 2) {
            if (ready()) return WaitEnd::ready;
            // Patience is spent only when both the frame count and the program's own ms tick have
            // advanced by at least its amounts. ready is tried before this check, so a look on the
            // last frame still counts.
            if (now.frames >= begin.frames + patience.frames && now.ms - begin.ms >= patience.ms)
                return WaitEnd::patienceSpent;
        }
        if (programEnded(run)) {
            std::printf("the program ended while the test waited on it\n");
            return WaitEnd::stopped;
        }
        // Stalling is judged against wall-clock time since the last new frame, not against the
        // program's tick.
        if (msSince(progress) > kStalledMs) {
            std::printf("the program drew no frame for %d s\n", kStalledMs / 1000);
            return WaitEnd::stopped;
        }
        sleepMs(2);
    }
}

bool makeWorkingDirectory(ProgramRun& run, std::string& error) {
    run.dir = makeScratchFolder("quorlin-e2e");
    if (run.dir.empty()) {
        error = "cannot make a scratch directory";
        return false;
    }
    // The picture files are taken from the folder that holds the binary and copied into the run
    // folder, where the program is started. Files that do not exist are skipped.
    fs::path images = fs::path(QUORLIN_BINARY).parent_path();
    std::error_code ec;
    auto copyPicture = [&](const char* file) {
        if (fs::exists(images / file)) fs::copy_file(images / file, fs::path(run.dir) / file, ec);
    };
    for (const char* file : kFacePictureFiles) copyPicture(file);
    for (const char* file : kButtonPictureFiles) copyPicture(file);
    return true;
}

// Redirects the output of the program and starts it; never returns in the child.
pid_t launch(const std::string& dir) {
    pid_t child = fork();
    // The parent gets the child's pid, or -1 when fork failed.
    if (child != 0) return child;
    // Exit code 126 marks a failure in the child's set-up, apart from 127 for a failed exec. Both
    // show later as an early end with that status.
    if (chdir(dir.c_str()) != 0) _exit(126);
    int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0) _exit(126);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    // The leak checker reports at exit but leaves the exit status alone: the harness judges the
    // report (ownLeaks), since the GL driver's own leaks are not the program's.
    const char* lsan = std::getenv("LSAN_OPTIONS");
    // exitcode=0 is appended to any LSAN_OPTIONS already set, joined by ':', so "verbosity=1"
    // becomes "verbosity=1:exitcode=0".
    setenv("LSAN_OPTIONS", ((lsan && *lsan ? std::string(lsan) + ":" : std::string()) + "exitcode=0").c_str(), 1);
    // The frame-count variable is set for the program; the waits read its window's frame property.
    setenv("QUORLIN_COUNT_FRAMES", "1", 1);
    execl(QUORLIN_BINARY, QUORLIN_BINARY, static_cast<char*>(nullptr));
    _exit(127);
}

// Starts the program once and waits for its window, or for its end. The window counts once it
// is visible and has a frame drawn: events sent before that are lost.
bool launchAndFindWindow(ProgramRun& run) {
    // Clears the state left by an earlier launch, so old window ids and end flags do not leak into
    // this one.
    run.ended = false;
    run.window.clear();
    run.pid = launch(run.dir);
    if (run.pid < 0) return false;
    return waitFor(
        [&] {
            // An ended program also ends the wait, with no window found; the caller tells the two
            // cases apart through programAlive.
            if (!programAlive(run)) return true;
            run.window = windowOfProcess(run.pid);
            return !run.window.empty();
        },
        kHangMs);
}

}  // namespace

bool startProgram(ProgramRun& run, std::string& error,
                  const std::function<void(const std::string& dir)>& prepare) {
    // The folder is made first, so prepare can put files into it before the launch.
    if (!makeWorkingDirectory(run, error)) return false;
    if (prepare) prepare(run.dir);
    run.closed = false;
    // The geometry starts again from View's defaults of 640 x 480, unturned.
    run.view = View{};
    if (harnessDisplay() == nullptr) {
        error = "cannot connect to the X server";
        return false;
    }
    const bool found = launchAndFindWindow(run);
    if (run.pid < 0) {
        error = "cannot start " + std::string(QUORLIN_BINARY);
        return false;
    }
    // This is checked even when a window was found, so an early end is reported with its status
    // and standard error.
    if (!programAlive(run)) {
        error = "the program ended at start: " + describeWaitStatus(run.endStatus) + "\n" + programErrors(run);
        return false;
    }
    if (!found) error = "no visible window titled Quorlin appeared";
    return found;
}

std::string stopProgram(ProgramRun& run, bool keepFiles) {
    std::string problems;
    // A live program gets SIGTERM and then 5 s before reapChild kills it. How it ends is not
    // judged here.
    if (programAlive(run)) {
        kill(run.pid, SIGTERM);
        reapChild(run.pid, Clock::now() + std::chrono::seconds(5));
    } else if (run.ended && !(run.closed && WIFEXITED(run.endStatus) && WEXITSTATUS(run.endStatus) == 0)) {
        problems = std::string(run.closed ? "the program ended badly when its window was closed: "
                                          : "the program ended by itself: ") +
                   describeWaitStatus(run.endStatus) + "\n";
    }
    // The pid is cleared, so later calls see no program.
    run.pid = -1;
    std::string errors = programErrors(run);
    problems += sanitizerReports(errors);
    if (!problems.empty() && !errors.empty()) problems += "standard error of the program:\n" + errors;
    // The folder is kept when asked for or when problems were found, so its output files and last
    // capture can be looked at.
    if (keepFiles || !problems.empty())
        std::printf("files of the run kept in %s\n", run.dir.c_str());
    else if (!run.dir.empty())
        fs::remove_all(run.dir);
    return problems;
}

bool closeProgramWindow(ProgramRun& run, int timeoutMs) {
    Display* display = harnessDisplay();
    if (display == nullptr || run.window.empty()) return false;
    XEvent event{};
    // A WM_DELETE_WINDOW client message, of the kind a window manager sends for its close control.
    event.xclient.type = ClientMessage;
    event.xclient.window = windowOf(run.window);
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
    XFlush(display);
    // closed is set before the wait, so stopProgram judges any later end as the result of a close.
    run.closed = true;
    waitFor([&] { return !programAlive(run); }, timeoutMs);
    // True only when the program exited with status 0 within the timeout.
    return run.ended && WIFEXITED(run.endStatus) && WEXITSTATUS(run.endStatus) == 0;
}

namespace {

long statusFieldKiB(const ProgramRun& run, const std::string& field) {
    std::istringstream in(readTextFile("/proc/" + std::to_string(run.pid) + "/status"));
    for (std::string line; std::getline(in, line);) {
        // Finds the line that starts with "field:" and reads the number after it, so "VmRSS:
        // 12345 kB" gives 12345. A missing process or field gives 0.
        if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    }
    return 0;
}

}  // namespace

long residentKiB(const ProgramRun& run) { return statusFieldKiB(run, "VmRSS"); }
long peakResidentKiB(const ProgramRun& run) { return statusFieldKiB(run, "VmHWM"); }

namespace {

// Gives the window the view's size in the screen's bottom right corner, as a window manager
// would, and waits until the server has it so.
void placeWindow(const ProgramRun& run) {
    Display* display = harnessDisplay();
    if (display == nullptr || run.window.empty()) return;
    const int width = run.view.width, height = run.view.height;
    // Bottom right with an 8-pixel margin, clamped at 0 when the window is larger than the screen.
    // A 640 x 480 window on a 1920 x 1080 screen goes to (1272, 592).
    const int x = std::max(0, DisplayWidth(display, DefaultScreen(display)) - width - 8);
    const int y = std::max(0, DisplayHeight(display, DefaultScreen(display)) - height - 8);
    const Window window = windowOf(run.window);
    XMoveResizeWindow(display, window, x, y, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(display);
    waitFor(
        [&] {
            XWindowAttributes a{};
            // A window that can no longer be read also ends the wait.
            return !XGetWindowAttributes(display, window, &a) ||
                   (a.x == x && a.y == y && a.width == width && a.height == height);
        },
        kHangMs);
}

}  // namespace

void moveWindowAside(ProgramRun& run) { placeWindow(run); }

Box windowOnScreen(const ProgramRun& run) {
    Display* display = harnessDisplay();
    const Window window = windowOf(run.window);
    XWindowAttributes a{};
    Window child = 0;
    int x = 0, y = 0;
    // The window's top left corner is translated into root coordinates. Any failure gives the box
    // of -1s.
    if (display == nullptr || window == 0 || !XGetWindowAttributes(display, window, &a) ||
        !XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child))
        return {-1, -1, -1, -1};
    return {x, y, x + a.width - 1, y + a.height - 1};
}

Box screenBox() {
    Display* display = harnessDisplay();
    if (display == nullptr) return {-1, -1, -1, -1};
    return {0, 0, DisplayWidth(display, DefaultScreen(display)) - 1, DisplayHeight(display, DefaultScreen(display)) - 1};
}

bool windowManagerReady(int timeoutMs) {
    Display* display = harnessDisplay();
    if (display == nullptr) return false;
    // A window manager that follows the extended hints sets this property on the root window to
    // one window id; the wait lasts until it is there.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    return waitFor(
        [&] {
            Atom type = None;
            int format = 0;
            unsigned long count = 0, after = 0;
            unsigned char* data = nullptr;
            const bool set = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                                &type, &format, &count, &after, &data) == Success &&
                             data != nullptr && count == 1;
            if (data != nullptr) XFree(data);
            return set;
        },
        timeoutMs);
}

void setWindowSize(ProgramRun& run, int width, int height) {
    run.view.width = width;
    run.view.height = height;
    placeWindow(run);
}

bool resizeWindow(ProgramRun& run, int width, int height) {
    setWindowSize(run, width, height);
    Picture picture;
    // waitForFrame compares the capture's size with the new view, so a frame from before the
    // resize does not count.
    return waitForFrame(run, picture);
}

Picture capture(const ProgramRun& run) {
    std::string data;
    Clock::time_point started = Clock::now();
    // The import tool writes the window as an 8-bit PPM on its standard output, which runTool
    // collects.
    if (!runTool({"/usr/bin/import", "-silent", "-window", run.window, "-depth", "8", "ppm:-"}, &data)) {
        std::printf("capturing window %s failed after %d ms\n", run.window.c_str(), msSince(started));
        return {};
    }
    Picture picture = parsePpm(data);
    // The last capture stays on disk, to look at when a test fails.
    if (picture.width > 0) std::ofstream(run.dir + "/last-capture.ppm", std::ios::binary) << data;
    return picture;
}

bool waitFor(const std::function<bool()>& ready, int timeoutMs) {
    Clock::time_point start = Clock::now();
    while (true) {
        // ready is tried at least once, even with a timeout of 0, and then every 20 ms. The wait
        // can overrun by one sleep and one call.
        if (ready()) return true;
        if (msSince(start) > timeoutMs) return false;
        sleepMs(20);
    }
}

FrameMark frameMark(const ProgramRun& run) {
    FrameMark mark;
    Display* display = harnessDisplay();
    if (display == nullptr || run.window.empty()) return mark;
    std::vector<long> values = frameProperty(display, windowOf(run.window));
    // frames and ms come from the first two values; without the property the mark keeps its
    // defaults.
    if (values.size() == 3) {
        mark.frames = values[0];
        mark.ms = values[1];
    }
    return mark;
}

bool waitOnProgram(const ProgramRun& run, const std::function<bool()>& ready, Patience patience) {
    return waitOnFrames(run, ready, patience) == WaitEnd::ready;
}

bool waitForPicture(const ProgramRun& run, const std::function<bool(const Picture&)>& ready, Patience patience,
                    Picture& picture) {
    return waitOnProgram(
        run,
        [&] {
            // The capture is taken inside the look, so it shows a frame at least as late as the
            // mark read before it. picture keeps the last capture, whether it matched or not.
            picture = capture(run);
            return picture.width > 0 && ready(picture);
        },
        patience);
}

bool letProgramRun(const ProgramRun& run, Patience patience) {
    // The condition never holds, so this is true only when the patience ran out with the program
    // still drawing. An end or a stall gives false.
    return waitOnFrames(run, [] { return false; }, patience) == WaitEnd::patienceSpent;
}

bool waitForFrame(const ProgramRun& run, Picture& picture) {
    const View& view = run.view;
    return waitForPicture(
        run,
        [&](const Picture& p) {
            // Nothing the program draws reaches the top left corner: the buttons stay right of
            // it, the spread and the solid below it.
            return p.width == view.width && p.height == view.height && !offBackground(pixelAt(p, {1, 1}));
        },
        kAtOnce, picture);
}

void moveMouse(const ProgramRun& run, Pixel p) {
    std::vector<std::string> args{"xdotool"};
    appendMove(args, run, p);
    runTool(args);
}

std::vector<Pixel> dragSteps(const std::vector<Pixel>& path) {
    // Small steps, so that the program sees a stream of motion events.
    constexpr double stepPixels = 5.0;
    std::vector<Pixel> steps;
    for (size_t i = 1; i < path.size(); ++i) {
        Pixel a = path[i - 1], b = path[i];
        // Each leg is cut into ceil(length / 5) steps, at least one. A 12-pixel leg gets 3 steps,
        // at about 4, 8 and 12 pixels. The start point of the path is not among them.
        int n = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y) / stepPixels)));
        for (int s = 1; s <= n; ++s) steps.push_back(along(a, b, static_cast<double>(s) / n));
    }
    return steps;
}

Quat turnOfDrag(const std::vector<Pixel>& path, int windowHeight) {
    Quat turn{0, 0, 0, 1};
    Pixel anchor = path.front();
    for (Pixel p : dragSteps(path)) {
        // Composes dragTurn over the same steps that dragAlong sends, each relative to the step
        // before, with the newest turn on the left.
        turn = quatMultiply(dragTurn(p.x - anchor.x, p.y - anchor.y, windowHeight), turn);
        anchor = p;
    }
    return turn;
}

void dragAlong(const ProgramRun& run, PointerButton button, const std::vector<Pixel>& path, bool press, bool release) {
    std::vector<std::string> args{"xdotool"};
    appendMove(args, run, path.front());
    // The pauses are part of the one xdotool command, so the whole drag runs as a single process.
    // With press or release off, a drag can be split across calls.
    args.insert(args.end(), {"sleep", "0.02"});
    if (press) args.insert(args.end(), {"mousedown", xdotoolNumber(static_cast<int>(button)), "sleep", "0.02"});
    for (Pixel p : dragSteps(path)) {
        appendMove(args, run, p);
        args.insert(args.end(), {"sleep", "0.004"});
    }
    if (release) args.insert(args.end(), {"sleep", "0.02", "mouseup", xdotoolNumber(static_cast<int>(button))});
    runTool(args);
}

void releaseButton(const ProgramRun&, PointerButton button) { runTool({"xdotool", "mouseup", xdotoolNumber(static_cast<int>(button))}); }

void clickAt(const ProgramRun& run, PointerButton button, Pixel p) {
    std::vector<std::string> args{"xdotool"};
    appendMove(args, run, p);
    args.insert(args.end(), {"sleep", "0.03", "mousedown", xdotoolNumber(static_cast<int>(button)), "sleep", "0.03", "mouseup",
                             xdotoolNumber(static_cast<int>(button))});
    runTool(args);
}

void typeKey(const ProgramRun& run, const std::string& key) {
    // windowfocus --sync waits until the window has the focus before the key is sent, because keys
    // go to the focused window.
    runTool({"xdotool", "windowfocus", "--sync", run.window, "key", key});
}

void ProgramTest::SetUp() {
    std::string error;
    // Each test starts a fresh program. The window is then placed at the view's 640 x 480, and the
    // first frame of that size becomes the start picture.
    ASSERT_TRUE(startProgram(run, error)) << error;
    moveWindowAside(run);
    ASSERT_TRUE(waitForFrame(run, start)) << "no frame of 640 x 480 with the grey background appeared";
}

void ProgramTest::TearDown() {
    // HasFailure keeps the run's files when the test has failed.
    std::string problems = stopProgram(run, HasFailure());
    EXPECT_EQ(problems, "") << "the program misbehaved";
}
