// A couple of minutes of seeded random mouse and key input: drags everywhere, strokes between
// vertices, rotations, button clicks, resets, resizes, the keys r n d Escape and others.
// Afterwards the program must still run, answer, and have no sanitizer report.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "tests/e2e/e2e_harness.h"

namespace {

// QUORLIN_STRESS_SEED picks another seed, to explore or to replay a failure.
unsigned stressSeed() {
    const char* seed = std::getenv("QUORLIN_STRESS_SEED");
    return seed && *seed ? static_cast<unsigned>(std::strtoul(seed, nullptr, 10)) : 20240611u;
}
constexpr int stressSeconds = 110;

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
        dragAlong(run, LeftMouse, projectPath(run.view, path), true, !chance(0.1));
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
        for (const std::vector<V3>& stroke : strokes) dragAlong(run, LeftMouse, projectPath(run.view, stroke));
    }

    void randomDrag() {
        std::vector<Pixel> path{anywhere(0)};
        for (int n = uniform(1, 4); n > 0; --n) path.push_back(anywhere(40));
        dragAlong(run, LeftMouse, path, true, true);
    }

    void rotation() {
        Pixel from = {uniform(0, run.view.width - 1), uniform(0, run.view.height - 1)};
        Pixel to = {std::clamp(from.x + uniform(-200, 200), 0, run.view.width - 1),
                    std::clamp(from.y + uniform(-200, 200), 0, run.view.height - 1)};
        std::vector<Pixel> path{from, to};
        dragAlong(run, RightMouse, path);
        run.view.orientation = quatMul(turnOfDrag(path, run.view.height), run.view.orientation);
    }

    // Turning while the left button draws.
    void rotationWhileDrawing() {
        int face = randomFrontFace();
        Pixel at = face < 0 ? anywhere(0) : project(run.view, nearVertex(run.view, faceVertex(face, 0), onFace(face)));
        dragAlong(run, LeftMouse, {at}, true, false);
        rotation();
        releaseButton(run, LeftMouse);
    }

    void buttonClick() {
        ButtonId button = static_cast<ButtonId>(uniform(0, 2));
        clickAt(run, chance(0.7) ? LeftMouse : RightMouse, buttonCentre(run.view, button));
    }

    void key() {
        static const char* const keys[] = {"r", "n", "d", "Escape", "R", "x", "space"};
        typeKey(run, keys[uniform(0, 6)]);
    }

    // Mostly sizes a person works with, now and then a window shrunk to almost nothing.
    void resize() {
        if (chance(0.15))
            setWindowSize(run, uniform(1, 40), uniform(1, 30));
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

    std::mt19937 rng{stressSeed()};
};

TEST_F(Stress, RandomInputLeavesTheProgramAnswering) {
    SCOPED_TRACE("seed " + std::to_string(stressSeed()));
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(stressSeconds);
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

    // Back to a known state: the first size, no cut.
    ASSERT_TRUE(resizeWindow(run, 640, 480));
    typeKey(run, "Escape");
    typeKey(run, "r");
    Box reset = buttonBox(run.view, Reset);
    double disabledReset = meanBrightness(start, reset);
    Picture p;
    ASSERT_TRUE(waitForPicture(
        run, [&](const Picture& q) { return std::abs(meanBrightness(q, reset) - disabledReset) < 3.0; }, 15000, p))
        << "the reset button does not show the empty cut";

    // It still turns ...
    Picture before = p;
    std::vector<Pixel> drag{{200, 440}, {300, 440}};
    dragAlong(run, RightMouse, drag);
    run.view.orientation = quatMul(turnOfDrag(drag, run.view.height), run.view.orientation);
    EXPECT_TRUE(waitForPicture(run, [&](const Picture& q) { return changedPixels(before, q, 30) > 200; }, 15000, p))
        << "the picture does not follow a right drag any more";

    // ... and still draws a stroke between two vertices of a face toward the eye.
    int face = randomFrontFace();
    ASSERT_GE(face, 0);
    before = capture(run);
    std::vector<Pixel> path =
        projectPath(run.view, strokeInFace(run.view, face, faceVertex(face, 0), faceVertex(face, 1), 0.3));
    dragAlong(run, LeftMouse, path);
    Pixel leg = along(path[0], path[1], 0.5);
    EXPECT_TRUE(waitForPicture(run, [&](const Picture& q) { return largestChangeNear(before, q, leg, 1) > 25; }, 15000, p))
        << "a final stroke does not show";
    EXPECT_TRUE(programAlive(run));
}

}  // namespace
