// The program run long and roughly, under the sanitizers. A minute of seeded random mouse and
// key input (drags everywhere, strokes between vertices, rotations, button clicks, resets, small
// and large windows, the keys r n d Escape and others) with links planted under the names of
// dumps to come; then its memory watched over several animation cycles; then a start among
// broken and oversized pictures. Each run ends by closing the window, so the leak checker runs.
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <thread>

#include "tests/e2e/e2e_harness.h"

namespace {

// QUORLIN_STRESS_SEED picks another seed, to explore or to replay a failure.
unsigned stressSeed() {
    const char* seed = std::getenv("QUORLIN_STRESS_SEED");
    return seed && *seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 20240611u;
}
constexpr int kStressSeconds = 60;
constexpr int kCloseTimeoutMs = 30000;  // the leak checker takes a while at exit

const char* const kCanaryText = "not to be overwritten\n";

// Symbolic links to `target` under the names every dump of region 0 would take in the coming
// `seconds`: a dump must refuse them and leave the target as it was.
void plantLinksUnderDumpNames(const std::string& dir, const std::string& target, int seconds) {
    const std::time_t now = std::time(nullptr);
    for (int s = 0; s < seconds; ++s) {
        const std::time_t at = now + s;
        std::tm t{};
        localtime_r(&at, &t);
        char name[64];
        std::strftime(name, sizeof name, "delauneydbg000_%Y%m%d_%H%M%S.txt", &t);
        symlink(target.c_str(), (dir + "/" + name).c_str());
    }
}

int countLinesStartingWith(const std::string& text, const std::string& start) {
    std::vector<std::string> lines = splitLines(text);
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(start, 0) == 0; }));
}

// What is wrong with a dump file, or "": a count, then that many points with 40 decimals.
std::string dumpProblem(const std::string& path) {
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return "not a regular file";
    std::vector<std::string> lines = splitLines(readTextFile(path));
    if (lines.empty() || !std::regex_match(lines[0], std::regex(R"(\d+)"))) return "no count";
    if (static_cast<int>(lines.size()) != std::stoi(lines[0]) + 1) return "count and lines differ";
    for (size_t i = 1; i < lines.size(); ++i)
        if (!std::regex_match(lines[i], std::regex(R"(-?\d+\.\d{40}\t-?\d+\.\d{40})"))) return "line " + lines[i];
    return "";
}

class Stress : public ProgramTest {
protected:
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    double uniformReal(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); }
    bool chance(double p) { return uniformReal(0.0, 1.0) < p; }

    Pixel anywhere(int margin) {
        return {uniform(-margin, run.view.width - 1 + margin), uniform(-margin, run.view.height - 1 + margin)};
    }

    V3 onFace(int face) {
        double a = uniformReal(0.02, 1.0), b = uniformReal(0.02, 1.0), c = uniformReal(0.02, 1.0);
        double sum = a + b + c;
        return facePoint(run.view, face, a / sum, b / sum, c / sum);
    }

    int randomFrontFace() {
        std::vector<int> front;
        for (int f = 0; f < 4; ++f)
            if (faceTowardEye(run.view, f)) front.push_back(f);
        return front.empty() ? -1 : front[uniform(0, static_cast<int>(front.size()) - 1)];
    }

    // A stroke from near a vertex over points of faces toward the eye, often ending near a vertex.
    void strokeAttempt() {
        int face = randomFrontFace();
        if (face < 0) return randomDrag();
        V3 first = onFace(face);
        std::vector<V3> path{nearVertex(run.view, faceVertex(face, uniform(0, 2)), first), first};
        for (int extra = uniform(0, 2); extra > 0; --extra) {
            int next = randomFrontFace();
            path.push_back(onFace(next));
            face = next;
        }
        if (chance(0.7)) path.push_back(nearVertex(run.view, faceVertex(face, uniform(0, 2)), path.back()));
        dragAlong(run, PointerButton::left, projectPath(run.view, path), true, !chance(0.1));
    }

    // A whole cut, as drawThreeStrokeCut does it but on whatever faces turn to the eye: two
    // strokes in one face (shallow enough not to cross), one into a neighbouring face.
    void plannedCut() {
        int face = randomFrontFace();
        if (face < 0) return;
        if (chance(0.5)) typeKey(run, "r");
        int a = faceVertex(face, 0), b = faceVertex(face, 1), c = faceVertex(face, 2), d = 6 - a - b - c;
        std::vector<std::vector<V3>> strokes{strokeInFace(run.view, face, a, b, uniformReal(0.1, 0.3)),
                                             strokeInFace(run.view, face, b, c, uniformReal(0.1, 0.3))};
        for (int from : {a, b, c}) {
            int other = frontFaceWith(run.view, from, d);
            if (other < 0) continue;
            strokes.push_back(strokeInFace(run.view, other, from, d, uniformReal(0.1, 0.6)));
            break;
        }
        for (const std::vector<V3>& stroke : strokes) dragAlong(run, PointerButton::left, projectPath(run.view, stroke));
    }

    void randomDrag() {
        std::vector<Pixel> path{anywhere(0)};
        for (int n = uniform(1, 4); n > 0; --n) path.push_back(anywhere(40));
        dragAlong(run, PointerButton::left, path, true, true);
    }

    void rotation() {
        Pixel from = {uniform(0, run.view.width - 1), uniform(0, run.view.height - 1)};
        Pixel to = {std::clamp(from.x + uniform(-200, 200), 0, run.view.width - 1),
                    std::clamp(from.y + uniform(-200, 200), 0, run.view.height - 1)};
        std::vector<Pixel> path{from, to};
        dragAlong(run, PointerButton::right, path);
        run.view.orientation = quatMultiply(turnOfDrag(path, run.view.height), run.view.orientation);
    }

    // Turning while the left button draws.
    void rotationWhileDrawing() {
        int face = randomFrontFace();
        Pixel at = face < 0 ? anywhere(0) : project(run.view, nearVertex(run.view, faceVertex(face, 0), onFace(face)));
        dragAlong(run, PointerButton::left, {at}, true, false);
        rotation();
        releaseButton(run, PointerButton::left);
    }

    void buttonClick() {
        ButtonIndex button = static_cast<ButtonIndex>(uniform(0, 2));
        clickAt(run, chance(0.7) ? PointerButton::left : PointerButton::right, buttonCentre(run.view, button));
    }

    void key() {
        static const char* const keys[] = {"r", "n", "d", "Escape", "R", "x", "space"};
        typeKey(run, keys[uniform(0, 6)]);
    }

    // Mostly sizes a person works with, now and then a window shrunk to almost nothing or
    // filling the screen.
    void resize() {
        if (chance(0.15))
            setWindowSize(run, uniform(1, 40), uniform(1, 30));
        else if (chance(0.3))
            resizeWindow(run, uniform(1000, 1270), uniform(760, 1010));
        else
            resizeWindow(run, uniform(320, 1000), uniform(240, 760));
    }

    void randomAction() {
        int pick = uniform(0, 99);
        if (pick < 8)
            plannedCut();
        else if (pick < 35)
            strokeAttempt();
        else if (pick < 50)
            randomDrag();
        else if (pick < 62)
            rotation();
        else if (pick < 65)
            rotationWhileDrawing();
        else if (pick < 78)
            buttonClick();
        else if (pick < 95)
            key();
        else
            resize();
    }

    // Every dump written is whole; none wrote through a planted link, each refusal said so once.
    // Returns the numbers of dumps written and refused.
    std::pair<int, int> inspectDumps(const std::string& canary) {
        int dumps = 0;
        for (const auto& entry : std::filesystem::directory_iterator(run.dir)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("delauneydbg", 0) != 0 || entry.is_symlink()) continue;
            ++dumps;
            EXPECT_EQ(dumpProblem(entry.path().string()), "") << name;
        }
        EXPECT_EQ(readTextFile(canary), kCanaryText) << "a dump wrote through a planted link";
        const int refused = countLinesStartingWith(programErrors(run), "quorlin: could not write ");
        std::printf("%d dumps written, %d refused at a planted link\n", dumps, refused);
        return {dumps, refused};
    }

    std::string plantCanary() {
        const std::string canary = run.dir + "/canary.txt";
        std::ofstream(canary) << kCanaryText;
        return canary;
    }

    std::mt19937 rng{stressSeed()};
};

TEST_F(Stress, RandomInputLeavesTheProgramAnswering) {
    SCOPED_TRACE("seed " + std::to_string(stressSeed()));
    const std::string canary = plantCanary();
    plantLinksUnderDumpNames(run.dir, canary, kStressSeconds + 60);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(kStressSeconds);
    int actions = 0;
    while (std::chrono::steady_clock::now() < end && programAlive(run)) {
        randomAction();
        ++actions;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(programAlive(run)) << "the program died after " << actions << " actions";
    std::vector<std::string> lines = splitLines(programOutput(run));
    auto errors = std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("error: ", 0) == 0; });
    std::printf("%d random actions; the console shows %d developments and %d error lines\n", actions,
                static_cast<int>(std::count(lines.begin(), lines.end(), "offset")), static_cast<int>(errors));

    // Back to a known state: no button held (a stroke attempt may end without its release, and
    // X drops a press of a button already down, so the last stroke would begin where that one
    // did), the first size, no cut, the start view (a left drag that began off the solid turned
    // it without the test following).
    releaseButton(run, PointerButton::left);
    releaseButton(run, PointerButton::right);
    ASSERT_TRUE(resizeWindow(run, 640, 480));
    typeKey(run, "Escape");
    typeKey(run, "r");
    typeKey(run, "0");
    run.view.orientation = Quat{0, 0, 0, 1};
    Box reset = buttonBox(run.view, ButtonIndex::reset);
    double disabledReset = meanBrightness(start, reset);
    Picture p;
    ASSERT_TRUE(waitForPicture(
        run, [&](const Picture& q) { return std::abs(meanBrightness(q, reset) - disabledReset) < 3.0; }, kAtOnce, p))
        << "the reset button does not show the empty cut";

    // It still turns ...
    Picture before = p;
    std::vector<Pixel> drag{{200, 440}, {300, 440}};
    dragAlong(run, PointerButton::right, drag);
    run.view.orientation = quatMultiply(turnOfDrag(drag, run.view.height), run.view.orientation);
    EXPECT_TRUE(waitForPicture(run, [&](const Picture& q) { return changedPixels(before, q, 30) > 200; }, kAtOnce, p))
        << "the picture does not follow a right drag any more";

    // ... and still draws a stroke between two vertices of a face toward the eye.
    int face = randomFrontFace();
    ASSERT_GE(face, 0);
    before = capture(run);
    std::vector<Pixel> path =
        projectPath(run.view, strokeInFace(run.view, face, faceVertex(face, 0), faceVertex(face, 1), 0.3));
    dragAlong(run, PointerButton::left, path);
    Pixel leg = along(path[0], path[1], 0.5);
    EXPECT_TRUE(waitForPicture(run, [&](const Picture& q) { return largestChangeNear(before, q, leg, 1) > 25; }, kAtOnce, p))
        << "a final stroke does not show";
    EXPECT_TRUE(programAlive(run));
    EXPECT_TRUE(closeProgramWindow(run, kCloseTimeoutMs)) << "closing the window did not end the program well";
    inspectDumps(canary);
}

// Built once and left running at the fastest pace, the spread must not take more memory after
// its first cycle. The slowest cycle of 30 copies is 47 s at normal speed, 11.8 s at the fastest.
// AddressSanitizer keeps freed blocks aside for a while (256 MB by default); held small, what
// the program itself keeps is what the resident memory shows.
class StressMemory : public Stress {
protected:
    void SetUp() override {
        const char* asan = std::getenv("ASAN_OPTIONS");
        setenv("ASAN_OPTIONS", ((asan && *asan ? std::string(asan) + ":" : std::string()) + "quarantine_size_mb=8").c_str(), 1);
        Stress::SetUp();
    }
};

TEST_F(StressMemory, FlatOverAnimationCycles) {
    for (int attempt = 0; attempt < 12 && countLines(programOutput(run), "offset") == 0; ++attempt) {
        plannedCut();
        waitOnProgram(run, [&] { return countLines(programOutput(run), "offset") > 0; }, kAtOnce);
    }
    ASSERT_GT(countLines(programOutput(run), "offset"), 0) << "no development to watch";
    typeKey(run, "equal");  // faster, twice: four times normal speed
    typeKey(run, "equal");
    constexpr int cycleMs = 11781, cycles = 4, sampleMs = 1000;
    std::vector<long> samples;
    for (int t = 0; t <= cycles * cycleMs; t += sampleMs) {
        samples.push_back(residentKiB(run));
        // A second of the program's clock, and frames enough for it at four times the speed.
        ASSERT_TRUE(letProgramRun(run, {sampleMs * 4 / 400, sampleMs}));
    }
    ASSERT_TRUE(programAlive(run));
    const size_t perCycle = cycleMs / sampleMs;
    const long firstCycle = *std::max_element(samples.begin(), samples.begin() + perCycle + 1);
    const long later = *std::max_element(samples.begin() + perCycle + 1, samples.end());
    std::printf("resident memory: %ld KiB at the start, %ld KiB at most in the first cycle, %ld KiB at most "
                "in the %d after\n", samples.front(), firstCycle, later, cycles - 1);
    EXPECT_LE(later, firstCycle + 2048) << "memory grew after the first animation cycle";

    // Dumps of regions 0, 1 and 2 (modulo the regions): region 0's name is taken by a link.
    const std::string canary = plantCanary();
    plantLinksUnderDumpNames(run.dir, canary, 60);
    for (const char* key : {"d", "n", "d", "n", "d"}) typeKey(run, key);
    waitOnProgram(run, [&] { return countLinesStartingWith(programErrors(run), "quorlin: could not write ") > 0; }, kAtOnce);
    EXPECT_TRUE(closeProgramWindow(run, kCloseTimeoutMs)) << "closing the window did not end the program well";
    const std::pair<int, int> dumps = inspectDumps(canary);
    EXPECT_GE(dumps.first, 1) << "no dump written";
    EXPECT_GE(dumps.second, 1) << "the dump onto a planted link was not reported";
}

// Picture files that are broken, hostile, not files at all, or larger than any texture: the
// program starts as quickly as ever, names each file it could not read, passes over the FIFO and
// the device for its own copies, shows the big one, turns.
TEST(StressStart, BrokenAndOversizedPicturesInPlace) {
    const std::vector<std::string> unreadable = {"tex1.png", "tex4.png", "texturebutton.png"};
    // Not regular files: passed over for the program's own copies, without waiting on them.
    const std::vector<std::string> passedOver = {"tex3.png", "recut.png"};
    std::chrono::steady_clock::time_point started;
    auto prepare = [&started](const std::string& dir) {
        // A one-pixel PNG whose header claims 16384 x 16384.
        const std::string tiny = dir + "/tex1.png";
        std::system(("/usr/bin/convert -size 1x1 xc:white -define png:exclude-chunk=all '" + tiny + "'").c_str());
        std::string bytes = readTextFile(tiny);
        for (int at : {16, 20}) bytes.replace(at, 4, std::string("\0\0\x40\0", 4));
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), reinterpret_cast<const Bytef*>(bytes.data()) + 12, 17);
        for (int k = 0; k < 4; ++k) bytes[29 + k] = static_cast<char>(crc >> (24 - 8 * k));
        std::ofstream(tiny, std::ios::binary | std::ios::trunc) << bytes;
        std::system(("/usr/bin/convert -size 6000x1000 gradient:navy-gold '" + dir + "/tex2.png'").c_str());
        std::filesystem::remove(dir + "/tex3.png");
        mkfifo((dir + "/tex3.png").c_str(), 0600);
        std::filesystem::resize_file(dir + "/tex4.png", std::filesystem::file_size(dir + "/tex4.png") / 2);
        std::filesystem::remove(dir + "/recut.png");
        symlink("/dev/zero", (dir + "/recut.png").c_str());
        std::ofstream(dir + "/texturebutton.png", std::ios::binary | std::ios::trunc) << std::string(54, 'B');
        started = std::chrono::steady_clock::now();
    };
    ProgramRun run;
    std::string error;
    ASSERT_TRUE(startProgram(run, error, prepare)) << error;
    moveWindowAside(run);
    Picture first;
    ASSERT_TRUE(waitForFrame(run, first)) << "no first frame";
    const auto shown = std::chrono::steady_clock::now();
    std::printf("first frame %lld ms after the start, peak resident memory %ld KiB\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(shown - started).count()),
                peakResidentKiB(run));
    std::vector<Pixel> drag{{200, 440}, {300, 440}};
    dragAlong(run, PointerButton::right, drag);
    Picture turned;
    EXPECT_TRUE(waitForPicture(run, [&](const Picture& q) { return changedPixels(first, q, 30) > 200; }, kAtOnce, turned))
        << "the solid does not turn";
    EXPECT_TRUE(closeProgramWindow(run, kCloseTimeoutMs)) << "closing the window did not end the program well";
    const std::string errors = programErrors(run);
    for (const std::string& name : unreadable)
        EXPECT_EQ(countLines(errors, "quorlin: could not read the picture " + run.dir + "/" + name), 1) << name;
    for (const std::string& name : passedOver) EXPECT_EQ(errors.find(name), std::string::npos) << name;
    EXPECT_EQ(errors.find("tex2.png"), std::string::npos) << "the big picture was not read";
    EXPECT_EQ(stopProgram(run, ::testing::Test::HasFailure()), "") << "the program misbehaved";
}

}  // namespace

namespace {

// The leak filter keeps a report that passes through the program's code and drops the driver's.
TEST(OwnLeaks, KeepsOnlyLeaksThroughTheProgram) {
    const std::string ours = std::string("Direct leak of 64 byte(s) in 1 object(s) allocated from:\n") +
                             "    #0 0x7f in malloc\n    #1 0x55 in makeThing() " + QUORLIN_SOURCE_DIR +
                             "/app/thing.cpp:3\n";
    const std::string driver =
        "Indirect leak of 992 byte(s) in 2 object(s) allocated from:\n"
        "    #0 0x7f in __interceptor_calloc\n    #1 0x7f0a97ccf361  (<unknown module>)\n";
    const std::string report = "==1==ERROR: LeakSanitizer: detected memory leaks\n\n" + driver + "\n" + ours + "\n" +
                               driver + "\nSUMMARY: AddressSanitizer: 2048 byte(s) leaked in 5 allocation(s).\n";
    EXPECT_EQ(ownLeaks(report), ours);
    EXPECT_EQ(sanitizerReports(report), ours);
    EXPECT_EQ(ownLeaks(driver), "");
}

}  // namespace
