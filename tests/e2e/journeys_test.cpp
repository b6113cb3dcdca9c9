// The program as a person meets it: the real binary under X, driven by mouse and keys, its
// window read back as pictures and its console read as text.
#include <dirent.h>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cmath>
#include <ctime>
#include <iomanip>
#include <regex>
#include <sstream>

#include "tests/common/outline_dump.h"
#include "tests/e2e/e2e_harness.h"

namespace {

// Rendering is exact: where nothing was drawn, pixels do not change at all. A stroke changes
// them by 38 where the 70 % opaque solid covers it, less where the line wins the depth test
// over a dark texel, and not at all where it meets a texel of its own grey: so each leg of a
// stroke is looked at in three places, and two of them must show it.
constexpr int kStrokeChange = 15;
constexpr int kNoChange = 5;
// What an input changes shows at once (kAtOnce); the solid slides aside and the copies move
// over seconds of the animation's clock; at four times the speed the copies of a light cut
// land within 60 s of the clock.
constexpr Patience kSpreadPatience{300, 15000};
constexpr Patience kLandingPatience{600, 60000};

// True when on every leg of the path at least two of the points at 0.3, 0.5 and 0.7 of it pass.
bool onEveryLeg(const std::vector<Pixel>& path, const std::function<bool(Pixel)>& passes) {
    for (size_t i = 1; i < path.size(); ++i) {
        int passed = 0;
        for (double t : {0.3, 0.5, 0.7}) passed += passes(along(path[i - 1], path[i], t));
        if (passed < 2) return false;
    }
    return true;
}

bool strokeShows(const Picture& before, const Picture& now, const std::vector<Pixel>& path) {
    return onEveryLeg(path, [&](Pixel p) { return largestChangeNear(before, now, p, 1) > kStrokeChange; });
}

bool noStroke(const Picture& before, const Picture& now, const std::vector<Pixel>& path) {
    for (size_t i = 1; i < path.size(); ++i)
        for (double t : {0.3, 0.5, 0.7})
            if (largestChangeNear(before, now, along(path[i - 1], path[i], t), 1) > kNoChange) return false;
    return true;
}

int spread(int a, int b, int c) { return std::max({a, b, c}) - std::min({a, b, c}); }

// Calls `test` on the old and new colour of every pixel within one of p; true if one passes.
bool anyPixelNear(const Picture& before, const Picture& now, Pixel p, const std::function<bool(Rgb, Rgb)>& test) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (test(pixelAt(before, {p.x + dx, p.y + dy}), pixelAt(now, {p.x + dx, p.y + dy}))) return true;
    return false;
}

// A finished stroke is grey: either the line itself shows, or the solid over it darkens every
// channel alike.
bool greyStroke(const Picture& before, const Picture& now, const std::vector<Pixel>& path) {
    return onEveryLeg(path, [&](Pixel p) {
        return anyPixelNear(before, now, p, [](Rgb a, Rgb b) {
            bool line = spread(b.r, b.g, b.b) <= 12 && b.r < 180 && (a.r != b.r || a.g != b.g || a.b != b.b);
            int dr = b.r - a.r, dg = b.g - a.g, db = b.b - a.b;
            bool tint = spread(dr, dg, db) <= 12 && dr + dg + db < -3 * kStrokeChange;
            return line || tint;
        });
    });
}

// The stroke being drawn is red.
bool redStroke(const Picture& before, const Picture& now, const std::vector<Pixel>& path) {
    return onEveryLeg(path, [&](Pixel p) {
        return anyPixelNear(before, now, p,
                            [](Rgb a, Rgb b) { return b.r - b.g > 60 || (b.r - a.r) - (b.g - a.g) > 30; });
    });
}

std::vector<std::string> filesStartingWith(const std::string& dir, const std::string& prefix) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name).rfind(prefix, 0) == 0) names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

// The number of regions, from the lines between "offset" and "region:" of the last report.
int reportedRegions(const std::string& output) {
    std::vector<std::string> lines = splitLines(output);
    int count = -1;
    for (const std::string& line : lines) {
        if (line == "offset")
            count = 0;
        else if (line.rfind("region:", 0) == 0)
            return count;
        else if (count >= 0)
            ++count;
    }
    return -1;
}

std::string formatPoint(double x, double y) {
    std::ostringstream text;
    text << "(" << x << "," << y << ")";
    return text.str();
}

class Journey : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (HasFatalFailure()) return;
        recutDisabled = meanBrightness(start, buttonBox(run.view, ButtonIndex::recut));
        resetDisabled = meanBrightness(start, buttonBox(run.view, ButtonIndex::reset));
        solidShare = offBackgroundShare(start, innerBox(solidBox(run.view), 0.5));
    }

    // A button drawn brighter than disabled: enabled (white at 0.7) or under the mouse.
    bool lit(const Picture& p, ButtonIndex button) {
        double disabled = button == ButtonIndex::recut ? recutDisabled : resetDisabled;
        return meanBrightness(p, buttonBox(run.view, button)) > disabled + 6.0;
    }
    bool dark(const Picture& p, ButtonIndex button) {
        double disabled = button == ButtonIndex::recut ? recutDisabled : resetDisabled;
        return std::abs(meanBrightness(p, buttonBox(run.view, button)) - disabled) < 3.0;
    }

    // The solid must show for the picture checks: its faces are tinted by the face textures.
    void requireVisibleSolid() {
        ASSERT_GT(solidShare, 0.3) << "the solid hardly differs from the background: are the face images next to "
                                   << QUORLIN_BINARY << "?";
    }

    // Draws a stroke along the world path and waits until its legs show, before the release
    // (a release that completes the cut moves the solid away).
    std::vector<Pixel> drawStroke(const std::vector<V3>& path) {
        Picture before = capture(run);
        std::vector<Pixel> pixels = projectPath(run.view, path);
        dragAlong(run, PointerButton::left, pixels, true, false);
        Picture now;
        EXPECT_TRUE(waitForPicture(
            run, [&](const Picture& p) { return strokeShows(before, p, pixels); }, kAtOnce, now))
            << "the stroke does not show";
        releaseButton(run, PointerButton::left);
        return pixels;
    }

    // Three strokes vertex to vertex on the faces turned to the eye: 0-1, 1-2, 2-3.
    void drawThreeStrokeCut() {
        const int ends[3][2] = {{0, 1}, {1, 2}, {2, 3}};
        for (const auto& e : ends) {
            int face = frontFaceWith(run.view, e[0], e[1]);
            ASSERT_GE(face, 0) << "no face toward the eye holds vertices " << e[0] << " and " << e[1];
            drawStroke(strokeInFace(run.view, face, e[0], e[1], 0.2));
        }
    }

    // After a complete cut: the console report, the solid at the upper left, the copies.
    void expectDevelopment(int reportsBefore) {
        ASSERT_TRUE(
            waitOnProgram(run, [&] { return countLines(programOutput(run), "offset") > reportsBefore; }, kAtOnce))
            << "no development report on the console:\n"
            << programOutput(run);
        std::string output = programOutput(run);
        for (const char* line : {"sorted midpoint", "splitedges", "linkage", "offset"})
            EXPECT_GT(countLines(output, line), reportsBefore) << line;
        EXPECT_GE(reportedRegions(output), 1);
        EXPECT_EQ(output.find("error: "), std::string::npos) << output;

        View centre = run.view, slid = run.view;
        slid.shift = {-1.5, 1.0, 0.0};
        slid.shrink = 0.4;
        Picture p;
        EXPECT_TRUE(waitForPicture(
            run,
            [&](const Picture& q) {
                return offBackgroundShare(q, innerBox(solidBox(slid), 0.5)) > 0.5 * solidShare &&
                       offBackgroundShare(q, innerBox(solidBox(centre), 0.5)) < 0.3 * solidShare;
            },
            kSpreadPatience, p))
            << "the solid did not move to the upper left";
        EXPECT_LT(offBackgroundShare(p, buttonBox(run.view, ButtonIndex::recut)), 0.02) << "the recut button still shows";
        // Copies leave the solid one after another and land behind it.
        std::vector<Box> notCopies{solidArea(slid), buttonStrip(run.view)};
        EXPECT_TRUE(waitForPicture(
            run, [&](const Picture& q) { return offBackgroundOutside(q, notCopies) > 400; }, kSpreadPatience, p))
            << "no copies of the development appeared";
    }

    // Back to the start: the solid whole at the centre, nothing else drawn, nothing to reset.
    void expectSolidBackAtCentre() {
        Picture p;
        std::vector<Box> solidAndButtons{solidArea(run.view), buttonStrip(run.view)};
        ASSERT_TRUE(waitForPicture(
            run,
            [&](const Picture& q) {
                return offBackgroundShare(q, innerBox(solidBox(run.view), 0.5)) > 0.8 * solidShare &&
                       offBackgroundOutside(q, solidAndButtons) < 20 && dark(q, ButtonIndex::reset);
            },
            kAtOnce, p))
            << "the solid did not come back to the centre alone: inner share "
            << offBackgroundShare(p, innerBox(solidBox(run.view), 0.5)) << " (at start " << solidShare
            << "), marks outside " << offBackgroundOutside(p, solidAndButtons) << ", reset button "
            << meanBrightness(p, buttonBox(run.view, ButtonIndex::reset)) << " (disabled at start " << resetDisabled << ")";
    }

    double recutDisabled = 0, resetDisabled = 0, solidShare = 0;
};

TEST_F(Journey, Smoke) {
    EXPECT_EQ(start.width, 640);
    EXPECT_EQ(start.height, 480);
    EXPECT_TRUE(offBackground(pixelAt(start, {320, 240}))) << "the centre shows only background";
    for (ButtonIndex b : {ButtonIndex::recut, ButtonIndex::reset, ButtonIndex::texture})
        EXPECT_GT(offBackgroundShare(start, buttonBox(run.view, b)), 0.5) << "button " << buttonSlot(b) << " is not drawn";
}

TEST_F(Journey, StrokeVertexToVertexAndRemovedByR) {
    std::vector<Pixel> path = drawStroke(strokeInFace(run.view, frontFaceWith(run.view, 0, 1), 0, 1, 0.3));
    Picture p;
    EXPECT_TRUE(waitForPicture(
        run, [&](const Picture& q) { return greyStroke(start, q, path) && dark(q, ButtonIndex::recut) && lit(q, ButtonIndex::reset); },
        kAtOnce, p))
        << "the released stroke is not a finished grey stroke";

    typeKey(run, "r");
    EXPECT_TRUE(waitForPicture(
        run, [&](const Picture& q) { return noStroke(start, q, path) && dark(q, ButtonIndex::reset); }, kAtOnce, p))
        << "'r' did not remove the stroke";
}

TEST_F(Journey, RotateThenCompleteCutSpreadsCopies) {
    ASSERT_NO_FATAL_FAILURE(requireVisibleSolid());
    const View& view = run.view;
    Pixel from{view.width / 2 + 40, view.height - 30};
    std::vector<Pixel> drag{from, {from.x - 80, from.y}};
    dragAlong(run, PointerButton::right, drag);
    run.view.orientation = quatMultiply(turnOfDrag(drag, view.height), run.view.orientation);
    Picture turned;
    ASSERT_TRUE(waitForPicture(
        run, [&](const Picture& q) { return changedPixels(start, q, 30) > 500; }, kAtOnce, turned))
        << "a right drag did not turn the solid";

    ASSERT_NO_FATAL_FAILURE(drawThreeStrokeCut());
    ASSERT_NO_FATAL_FAILURE(expectDevelopment(0));
    EXPECT_EQ(countLines(programOutput(run), "SplitByFace"), 3);
}

TEST_F(Journey, CutWithBranch) {
    ASSERT_NO_FATAL_FAILURE(requireVisibleSolid());
    const View& view = run.view;
    // 0-1 through face 0, deep enough for a stroke from 2 to run into it.
    std::vector<V3> first = strokeInFace(view, 0, 0, 1, 0.35);
    std::vector<Pixel> firstPixels = drawStroke(first);
    Picture before;
    ASSERT_TRUE(waitForPicture(
        run, [&](const Picture& q) { return greyStroke(start, q, firstPixels); }, kAtOnce, before))
        << "stroke 0-1 did not finish";
    // From 2 into the middle of the first leg of 0-1, aiming a little beyond it.
    V3 meet = lerp(first[0], first[1], 0.5);
    V3 beyond = lerp(vertexPosition(view, 2), meet, 1.15);
    std::vector<Pixel> branch = projectPath(view, {nearVertex(view, 2, meet), meet, beyond});
    dragAlong(run, PointerButton::left, branch);
    // Then 3-2 through face 3, held before the release that completes the cut.
    std::vector<Pixel> last = projectPath(view, strokeInFace(view, 3, 3, 2, 0.2));
    dragAlong(run, PointerButton::left, last, true, false);
    Picture p;
    ASSERT_TRUE(waitForPicture(
        run, [&](const Picture& q) { return strokeShows(before, q, last); }, kAtOnce, p))
        << "the last stroke does not show";
    // Every event of the branch stroke came before, so its picture is final.
    EXPECT_TRUE(greyStroke(before, p, {branch[0], branch[1]})) << "the stroke from 2 did not end on stroke 0-1";
    EXPECT_TRUE(noStroke(before, p, {along(branch[1], branch[2], 0.4), branch[2]}))
        << "the stroke from 2 went on past stroke 0-1";
    releaseButton(run, PointerButton::left);

    ASSERT_NO_FATAL_FAILURE(expectDevelopment(0));
    // 0-1 split at the branch node into two strokes, plus 2-4 and 3-2.
    EXPECT_EQ(countLines(programOutput(run), "SplitByFace"), 4);
}

TEST_F(Journey, EscapeAndRecutAbandonTheStrokeInProgress) {
    const View& view = run.view;
    std::vector<Pixel> path = projectPath(view, strokeInFace(view, 0, 0, 1, 0.3));
    std::vector<Pixel> firstLeg{path[0], path[1]};
    Picture p;

    // Escape while the button is held.
    dragAlong(run, PointerButton::left, {path[0], path[1]}, true, false);
    ASSERT_TRUE(waitForPicture(
        run, [&](const Picture& q) { return redStroke(start, q, firstLeg) && lit(q, ButtonIndex::recut); }, kAtOnce, p))
        << "no red stroke in progress";
    typeKey(run, "Escape");
    EXPECT_TRUE(waitForPicture(
        run, [&](const Picture& q) { return noStroke(start, q, firstLeg) && dark(q, ButtonIndex::recut); }, kAtOnce, p))
        << "Escape did not abandon the stroke";
    // Dragging on reaches vertex 1, where a new stroke starts; nothing joins it to the old one.
    dragAlong(run, PointerButton::left, {path[1], path[2]}, false, true);
    EXPECT_TRUE(waitForPicture(run, [&](const Picture& q) { return lit(q, ButtonIndex::recut); }, kAtOnce, p))
        << "no new stroke started at vertex 1";
    EXPECT_TRUE(noStroke(start, p, path));
    typeKey(run, "Escape");
    ASSERT_TRUE(waitForPicture(run, [&](const Picture& q) { return dark(q, ButtonIndex::recut); }, kAtOnce, p));

    // The recut button, on a stroke left pending by a release away from any vertex.
    dragAlong(run, PointerButton::left, {path[0], path[1]});
    ASSERT_TRUE(waitForPicture(
        run, [&](const Picture& q) { return redStroke(start, q, firstLeg) && lit(q, ButtonIndex::recut); }, kAtOnce, p))
        << "no pending red stroke";
    clickAt(run, PointerButton::left, buttonCentre(view, ButtonIndex::recut));
    EXPECT_TRUE(waitForPicture(
        run, [&](const Picture& q) { return noStroke(start, q, firstLeg) && dark(q, ButtonIndex::recut); }, kAtOnce, p))
        << "the recut button did not abandon the stroke";
    // A press where the abandoned stroke ended does not continue it.
    dragAlong(run, PointerButton::left, {path[1], path[2]}, true, false);
    EXPECT_TRUE(waitForPicture(run, [&](const Picture& q) { return lit(q, ButtonIndex::recut); }, kAtOnce, p));
    EXPECT_TRUE(noStroke(start, p, path)) << "the abandoned stroke was continued";
    releaseButton(run, PointerButton::left);
}

TEST_F(Journey, ResetAndRBringTheSolidBackForANewCut) {
    ASSERT_NO_FATAL_FAILURE(requireVisibleSolid());
    ASSERT_NO_FATAL_FAILURE(drawThreeStrokeCut());
    ASSERT_NO_FATAL_FAILURE(expectDevelopment(0));
    typeKey(run, "r");
    ASSERT_NO_FATAL_FAILURE(expectSolidBackAtCentre());

    ASSERT_NO_FATAL_FAILURE(drawThreeStrokeCut());
    ASSERT_NO_FATAL_FAILURE(expectDevelopment(1));
    clickAt(run, PointerButton::left, buttonCentre(run.view, ButtonIndex::reset));
    ASSERT_NO_FATAL_FAILURE(expectSolidBackAtCentre());

    drawStroke(strokeInFace(run.view, 0, 1, 2, 0.3));
}

TEST_F(Journey, TextureButtonStepsForwardAndBack) {
    ASSERT_NO_FATAL_FAILURE(requireVisibleSolid());
    Box solid = innerBox(solidBox(run.view), 0.6);
    Pixel button = buttonCentre(run.view, ButtonIndex::texture);
    // Pictures of face textures 0, 1, 2, 3, stepping forwards with the left button.
    std::vector<Picture> shown{start};
    for (int step = 1; step <= 3; ++step) {
        clickAt(run, PointerButton::left, button);
        Picture p;
        ASSERT_TRUE(waitForPicture(
            run, [&](const Picture& q) { return meanChange(shown.back(), q, solid) > 4.0; }, kAtOnce, p))
            << "a left click did not change the face texture (step " << step << ")";
        shown.push_back(p);
    }
    // A fourth step forwards wraps to texture 0; then back with the right button: 3, 2, 1, 0.
    const int expected[5] = {0, 3, 2, 1, 0};
    for (int i = 0; i < 5; ++i) {
        clickAt(run, i == 0 ? PointerButton::left : PointerButton::right, button);
        const Picture& want = shown[expected[i]];
        Picture p;
        EXPECT_TRUE(waitForPicture(
            run, [&](const Picture& q) { return meanChange(want, q, solid) < 1.5; }, kAtOnce, p))
            << "click " << i << " should show texture " << expected[i];
    }
}

TEST_F(Journey, KeysNAndDWriteTheDumpFile) {
    typeKey(run, "d");  // nothing to dump yet; the program must just go on
    ASSERT_NO_FATAL_FAILURE(drawThreeStrokeCut());
    ASSERT_TRUE(waitOnProgram(run, [&] { return countLines(programOutput(run), "offset") > 0; }, kAtOnce))
        << "no development";
    ASSERT_TRUE(waitOnProgram(run, [&] { return reportedRegions(programOutput(run)) >= 1; }, kAtOnce));
    int regions = reportedRegions(programOutput(run));
    std::vector<std::string> outlines = splitLines(programOutput(run));

    for (int pressed = 0; pressed < 2; ++pressed) {
        if (pressed > 0) typeKey(run, "n");
        int region = pressed % regions;
        char prefix[32];
        std::snprintf(prefix, sizeof prefix, "delauneydbg%03d_", region);
        std::time_t before = std::time(nullptr);
        std::vector<std::string> older = filesStartingWith(run.dir, prefix);
        for (const std::string& name : older) std::remove((run.dir + "/" + name).c_str());
        typeKey(run, "d");
        ASSERT_TRUE(waitOnProgram(run, [&] { return !filesStartingWith(run.dir, prefix).empty(); }, kAtOnce))
            << "no file " << prefix << "... after 'd'";
        std::time_t after = std::time(nullptr);
        std::string name = filesStartingWith(run.dir, prefix).front();

        std::smatch m;
        ASSERT_TRUE(std::regex_match(name, m, std::regex(R"(delauneydbg(\d{3})_(\d{8})_(\d{6})\.txt)"))) << name;
        std::tm stamp{};
        std::istringstream(m[2].str() + m[3].str()) >> std::get_time(&stamp, "%Y%m%d%H%M%S");
        stamp.tm_isdst = -1;
        std::time_t written = std::mktime(&stamp);
        EXPECT_GE(written, before - 1) << name;
        EXPECT_LE(written, after + 1) << name;

        // A count, then that many points with 40 decimals; together the outline the console printed.
        std::vector<std::string> lines = splitLines(readTextFile(run.dir + "/" + name));
        ASSERT_FALSE(lines.empty());
        std::vector<Point2d> outline;
        ASSERT_TRUE(readOutlineDump(run.dir + "/" + name, outline)) << name;
        const int count = static_cast<int>(outline.size());
        ASSERT_EQ(static_cast<int>(lines.size()), count + 1) << name;
        std::string polyline;
        for (int i = 1; i <= count; ++i) {
            ASSERT_TRUE(std::regex_match(lines[i], std::regex(R"(-?\d+\.\d{40}\t-?\d+\.\d{40})"))) << lines[i];
            polyline += (i > 1 ? "," : "") + formatPoint(outline[i - 1].x, outline[i - 1].y);
        }
        EXPECT_GE(count, 3);
        EXPECT_NE(std::find(outlines.begin(), outlines.end(), polyline), outlines.end())
            << "region " << region << "'s outline is not among those the console printed: " << polyline;
    }
}

TEST_F(Journey, PickingFollowsAResize) {
    ASSERT_TRUE(resizeWindow(run, 880, 560)) << "no frame at 880 x 560";
    const View& view = run.view;
    Picture before = capture(run);
    EXPECT_GT(offBackgroundShare(before, innerBox(solidBox(view), 0.5)), 0.8 * solidShare)
        << "the solid is not where the camera puts it";

    // 1-3 across the front edge 0-2, from face 0 into face 3.
    V3 edgeMiddle = lerp(vertexPosition(view, 0), vertexPosition(view, 2), 0.5);
    std::vector<Pixel> path =
        projectPath(view, {nearVertex(view, 1, edgeMiddle), edgeMiddle, nearVertex(view, 3, edgeMiddle)});
    dragAlong(run, PointerButton::left, path);
    Picture p;
    EXPECT_TRUE(waitForPicture(
        run, [&](const Picture& q) { return greyStroke(before, q, path); }, kAtOnce, p))
        << "no finished stroke where the resized window shows vertices 1 and 3";

    // The texture button sits where its world rectangle now falls.
    Picture withStroke = p;
    clickAt(run, PointerButton::left, buttonCentre(view, ButtonIndex::texture));
    Box solid = innerBox(solidBox(view), 0.6);
    EXPECT_TRUE(waitForPicture(
        run, [&](const Picture& q) { return meanChange(withStroke, q, solid) > 4.0; }, kAtOnce, p))
        << "the texture button did not answer at its new place";
}

// The strip along the bottom of the window where the status line shows: 30 pixels high in the
// large font, 22 in the small one.
Box statusStrip(const View& view) { return {0, view.height - 30, view.width - 1, view.height - 1}; }

bool statusShows(const Picture& p, const View& view) { return meanBrightness(p, statusStrip(view)) < 150.0; }

// The window's size as the X server has it, "" when unknown.
std::string windowGeometry(const ProgramRun& run) {
    std::string out;
    if (!runTool({"xdotool", "getwindowgeometry", run.window}, &out)) return "";
    std::smatch m;
    return std::regex_search(out, m, std::regex(R"(Geometry: (\d+x\d+))")) ? m[1].str() : "";
}

TEST_F(Journey, UndoTakesBackStrokesAndTheDevelopment) {
    ASSERT_NO_FATAL_FAILURE(requireVisibleSolid());
    const View& view = run.view;
    EXPECT_FALSE(statusShows(start, view)) << "a status line before anything was said";
    // A press in the middle of the solid is refused, and the status line says why.
    clickAt(run, PointerButton::left, project(view, facePoint(view, frontFaceWith(view, 0, 1), 0.34, 0.33, 0.33)));
    Picture p;
    EXPECT_TRUE(waitForPicture(run, [&](const Picture& q) { return statusShows(q, view); }, kAtOnce, p))
        << "no status line after a press off the corners";

    const int ends[3][2] = {{0, 1}, {1, 2}, {2, 3}};
    std::vector<Pixel> paths[3];
    for (int k = 0; k < 2; ++k) {
        paths[k] = drawStroke(strokeInFace(view, frontFaceWith(view, ends[k][0], ends[k][1]), ends[k][0], ends[k][1], 0.2));
        ASSERT_TRUE(waitForPicture(
            run, [&](const Picture& q) { return greyStroke(start, q, paths[k]); }, kAtOnce, p))
            << "stroke " << k << " did not finish";
    }
    typeKey(run, "u");
    EXPECT_TRUE(waitForPicture(
        run, [&](const Picture& q) { return noStroke(start, q, paths[1]) && greyStroke(start, q, paths[0]); },
        kAtOnce, p))
        << "'u' did not take back the last stroke alone";
    typeKey(run, "ctrl+z");
    EXPECT_TRUE(waitForPicture(run, [&](const Picture& q) { return noStroke(start, q, paths[0]); }, kAtOnce, p))
        << "Ctrl+Z did not take back the first stroke";

    for (int k = 0; k < 3; ++k)
        paths[k] = drawStroke(strokeInFace(view, frontFaceWith(view, ends[k][0], ends[k][1]), ends[k][0], ends[k][1], 0.2));
    ASSERT_NO_FATAL_FAILURE(expectDevelopment(0));
    typeKey(run, "u");
    std::vector<Box> solidAndMore{solidArea(view), buttonStrip(view), statusStrip(view)};
    EXPECT_TRUE(waitForPicture(
        run,
        [&](const Picture& q) {
            return offBackgroundShare(q, innerBox(solidBox(view), 0.5)) > 0.8 * solidShare &&
                   offBackgroundOutside(q, solidAndMore) < 20 && greyStroke(start, q, paths[0]) &&
                   greyStroke(start, q, paths[1]) && noStroke(start, q, paths[2]);
        },
        kAtOnce, p))
        << "'u' after the development did not bring back the solid with the first two strokes";
}

TEST_F(Journey, PauseAndHoldOnTheTiling) {
    ASSERT_NO_FATAL_FAILURE(requireVisibleSolid());
    ASSERT_NO_FATAL_FAILURE(drawThreeStrokeCut());
    ASSERT_NO_FATAL_FAILURE(expectDevelopment(0));
    moveMouse(run, {run.view.width - 10, run.view.height / 2});  // over nothing that pulses

    typeKey(run, "space");
    Picture paused, later, p;
    ASSERT_TRUE(waitForPicture(run, [&](const Picture& q) { return statusShows(q, run.view); }, kAtOnce, paused));
    paused = capture(run);
    // Long enough for the copies to move, were they not paused.
    ASSERT_TRUE(letProgramRun(run, {30, 1000}));
    later = capture(run);
    EXPECT_EQ(changedPixels(paused, later, 0), 0) << "the copies moved while paused";
    typeKey(run, "space");
    EXPECT_TRUE(waitForPicture(
        run, [&](const Picture& q) { return changedPixels(later, q, 30) > 200; }, kSpreadPatience, p))
        << "the copies did not go on after the pause";

    // Held, four times as fast: the spread lands and stays.
    for (const char* key : {"h", "plus", "equal"}) typeKey(run, key);
    View slid = run.view;
    slid.shift = {-1.5, 1.0, 0.0};
    slid.shrink = 0.4;
    std::vector<Box> notCopies{solidArea(slid), buttonStrip(run.view), statusStrip(run.view)};
    Picture held;
    ASSERT_TRUE(waitForPicture(
        run,
        [&](const Picture& q) {
            if (statusShows(q, run.view) || offBackgroundOutside(q, notCopies) <= 20000) return false;
            // At rest: the same picture after four seconds of the copies' clock at this speed.
            return letProgramRun(run, {10, 1000}) && changedPixels(q, capture(run), 0) == 0;
        },
        kLandingPatience, held))
        << "the spread did not come to rest on the landed tiling";
    ASSERT_TRUE(letProgramRun(run, {45, 1500}));
    EXPECT_EQ(changedPixels(held, capture(run), 0), 0) << "the landed tiling did not stay";
    typeKey(run, "h");
    EXPECT_TRUE(waitForPicture(
        run, [&](const Picture& q) { return changedPixels(held, q, 30) > 200 && !statusShows(q, run.view); },
        kSpreadPatience, p))
        << "'h' again did not let the copies lift off";
}

bool sameBox(Box a, Box b) { return a.x0 == b.x0 && a.y0 == b.y0 && a.x1 == b.x1 && a.y1 == b.y1; }

std::string describe(Box b) {
    return std::to_string(b.x1 - b.x0 + 1) + "x" + std::to_string(b.y1 - b.y0 + 1) + " at (" + std::to_string(b.x0) +
           ", " + std::to_string(b.y0) + ")";
}

bool inside(Box inner, Box outer) {
    return inner.x0 >= outer.x0 && inner.y0 >= outer.y0 && inner.x1 <= outer.x1 && inner.y1 <= outer.y1;
}

// The window covers the whole screen from its top left corner, and its picture at that size
// shows the whole solid with its rings, and the three buttons.
void expectFullScreenPicture(const ProgramRun& run) {
    EXPECT_TRUE(waitOnProgram(run, [&] { return sameBox(windowOnScreen(run), screenBox()); }, kAtOnce))
        << "the window is " << describe(windowOnScreen(run)) << ", the screen " << describe(screenBox());
    ProgramRun full = run;
    const Box screen = screenBox();
    full.view.width = screen.x1 + 1;
    full.view.height = screen.y1 + 1;
    Picture p;
    ASSERT_TRUE(waitForFrame(full, p)) << "no frame at the screen's size";
    const Box window{0, 0, full.view.width - 1, full.view.height - 1};
    EXPECT_TRUE(inside(solidArea(full.view), window)) << "the solid is cut off: " << describe(solidArea(full.view));
    EXPECT_GT(offBackgroundShare(p, innerBox(solidBox(full.view), 0.5)), 0.3) << "the solid does not show";
    for (ButtonIndex b : {ButtonIndex::recut, ButtonIndex::reset, ButtonIndex::texture}) {
        EXPECT_TRUE(inside(grown(buttonBox(full.view, b), 2), window)) << "button " << buttonSlot(b) << " is cut off";
        EXPECT_GT(offBackgroundShare(p, buttonBox(full.view, b)), 0.5) << "button " << buttonSlot(b) << " is not drawn";
    }
}

TEST_F(Journey, FullScreenHelpAndBack) {
    ASSERT_EQ(windowGeometry(run), "640x480");
    for (const char* key : {"f", "F11"}) {
        SCOPED_TRACE(key);
        typeKey(run, key);
        EXPECT_TRUE(waitOnProgram(run, [&] { return windowGeometry(run) == "1280x1024"; }, kAtOnce))
            << "not full screen: " << windowGeometry(run);
        // No window manager runs here: the program places the window itself.
        expectFullScreenPicture(run);
        typeKey(run, key);
        EXPECT_TRUE(waitOnProgram(run, [&] { return windowGeometry(run) == "640x480"; }, kAtOnce))
            << "not back to the window: " << windowGeometry(run);
    }
    // The ring of the vertex last under the mouse pulses all the while: pictures are compared
    // on average.
    Picture before;
    ASSERT_TRUE(waitForFrame(run, before));
    Picture p;
    Box middle = innerBox({0, 0, run.view.width - 1, run.view.height - 1}, 0.4);
    for (const char* key : {"question", "F1"}) {
        typeKey(run, key);
        EXPECT_TRUE(waitForPicture(
            run, [&](const Picture& q) { return meanBrightness(q, middle) < 0.6 * meanBrightness(before, middle); },
            kAtOnce, p))
            << key << " did not show the help";
        typeKey(run, key);
        EXPECT_TRUE(waitForPicture(
            run, [&](const Picture& q) { return meanChange(before, q, middle) < 1.0; }, kAtOnce, p))
            << key << " again did not hide the help";
    }
}

// Under a window manager (its own test entry starts one on a display of its own), full screen
// is the manager's, and leaving it puts the window back where it was.
TEST(WindowManager, FullScreenCoversTheScreenAndComesBack) {
    if (std::getenv("QUORLIN_WINDOW_MANAGER") == nullptr) GTEST_SKIP() << "run by with_window_manager.sh only";
    ASSERT_TRUE(windowManagerReady(60000)) << "no window manager runs on this display";
    ProgramRun run;
    std::string error;
    ASSERT_TRUE(startProgram(run, error)) << error;
    Picture p;
    EXPECT_TRUE(waitForFrame(run, p)) << "no first frame";
    const Box placed = windowOnScreen(run);
    for (const char* key : {"f", "F11"}) {
        SCOPED_TRACE(key);
        typeKey(run, key);
        expectFullScreenPicture(run);
        typeKey(run, key);
        EXPECT_TRUE(waitOnProgram(run, [&] { return sameBox(windowOnScreen(run), placed); }, kAtOnce))
            << "not back to " << describe(placed) << ": " << describe(windowOnScreen(run));
    }
    EXPECT_EQ(stopProgram(run, HasFailure()), "");
}

// The dark band of the status line at the bottom: its height at the left edge, and how many of
// its rows hold text.
struct StatusBand {
    int height = 0;
    int textRows = 0;
};

StatusBand statusBand(const Picture& p) {
    StatusBand band;
    auto brightness = [&](int x, int y) {
        const Rgb c = pixelAt(p, {x, y});
        return (c.r + c.g + c.b) / 3;
    };
    while (band.height < p.height && brightness(2, p.height - 1 - band.height) < 120) ++band.height;
    for (int y = p.height - band.height; y < p.height; ++y) {
        bool text = false;
        for (int x = 0; x < p.width / 2 && !text; ++x) text = brightness(x, y) > 200;
        band.textRows += text;
    }
    return band;
}

// Today's status line in a window of ordinary size; in a large one (a projector), a band and
// letters that grow with the window.
TEST_F(Journey, StatusLineGrowsWithTheWindow) {
    const struct {
        int width, height, minBand, maxBand, minText;
    } sizes[] = {{640, 480, 30, 30, 10}, {1200, 900, 55, 70, 25}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        ASSERT_TRUE(resizeWindow(run, size.width, size.height));
        typeKey(run, "t");
        Picture p;
        ASSERT_TRUE(waitForPicture(run, [&](const Picture& q) { return statusShows(q, run.view); }, kAtOnce, p))
            << "no status line after t";
        const StatusBand band = statusBand(p);
        EXPECT_GE(band.height, size.minBand);
        EXPECT_LE(band.height, size.maxBand);
        EXPECT_GE(band.textRows, size.minText) << "the letters are too small";
    }
}

// What to do first shows at the bottom of the window until the first key or press.
Box hintBand(const View& view) { return {view.width / 2 - 120, view.height - 36, view.width / 2 + 120, view.height - 12}; }

void expectStartHintGoneAfter(const ProgramRun& run, const Picture& start, const std::function<void()>& act) {
    EXPECT_GT(offBackgroundShare(start, hintBand(run.view)), 0.5) << "no start hint";
    act();
    const std::vector<Box> solidAndButtons{solidArea(run.view), buttonStrip(run.view)};
    Picture p;
    EXPECT_TRUE(waitForPicture(
        run, [&](const Picture& q) { return offBackgroundOutside(q, solidAndButtons) < 20; }, kAtOnce, p))
        << "the hint stayed";
    EXPECT_LT(meanChange(start, p, solidBox(run.view)), 1.0) << "more changed than the hint";
}

TEST_F(Journey, StartHintUntilTheFirstKey) {
    expectStartHintGoneAfter(run, start, [&] { typeKey(run, "x"); });
}

TEST_F(Journey, StartHintUntilTheFirstPress) {
    // On the background, where a press turns the solid by as much as the mouse moves: nothing.
    expectStartHintGoneAfter(run, start, [&] { clickAt(run, PointerButton::left, {20, run.view.height / 2}); });
}

// Unasked, the program keeps no frame count on its window.
TEST(FrameCounter, KeptOnlyWhenAsked) {
    ScratchFolder folder("quorlin-uncounted");
    ASSERT_FALSE(folder.path.empty());
    ProgramRun run;
    run.dir = folder.path;
    run.pid = fork();
    if (run.pid == 0) {
        unsetenv("QUORLIN_COUNT_FRAMES");
        if (chdir(folder.path.c_str()) != 0) _exit(126);
        execl(QUORLIN_BINARY, QUORLIN_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(run.pid, 0);
    std::string windows;
    EXPECT_TRUE(runTool({"xdotool", "search", "--sync", "--onlyvisible", "--name", "^Quorlin$"}, &windows));
    std::istringstream(windows) >> run.window;
    // A frame drawn (the background shows in the top left corner): a count would be there by now.
    Picture p;
    EXPECT_TRUE(waitFor(
        [&] {
            p = capture(run);
            return p.width == 640 && !offBackground(pixelAt(p, {1, 1}));
        },
        kHangMs));
    EXPECT_EQ(frameMark(run).frames, -1) << "a frame count on the window without being asked for one";
    kill(run.pid, SIGTERM);
    waitpid(run.pid, nullptr, 0);
}

// Started where none of its pictures can be found, the program runs on and names every one
// of them, with the path it tried, on standard error.
TEST(MissingPictures, EachNamedWithItsPath) {
    const ScratchFolder folder("quorlin-nopictures");
    const std::string& dir = folder.path;
    ASSERT_FALSE(dir.empty());
    ASSERT_TRUE(runTool({"cp", QUORLIN_BINARY, dir + "/quorlin"}));
    std::string command = "cd " + dir + " && timeout 3 ./quorlin > /dev/null 2> errors.txt";
    EXPECT_EQ(WEXITSTATUS(std::system(command.c_str())), 124) << "the program did not run on";
    std::vector<std::string> lines = splitLines(readTextFile(dir + "/errors.txt"));
    for (const char* name : {"tex1.png", "tex2.png", "tex3.png", "tex4.png", "recut.png", "reset.png",
                             "texturebutton.png"}) {
        int named = 0;
        for (const std::string& line : lines)
            named += line.rfind("quorlin: could not read the picture " + dir + "/", 0) == 0 &&
                     line.size() > std::strlen(name) && line.compare(line.size() - std::strlen(name), std::string::npos, name) == 0;
        EXPECT_EQ(named, 1) << name << " in:\n" << readTextFile(dir + "/errors.txt");
    }
}

}  // namespace


// The gallery shows its cuts developed; the shown cut is saved, printed and pictured into the
// folder the program was started from, and the console names each file written.
TEST_F(Journey, GalleryCutsAreSavedPrintedAndPictured) {
    const std::string gallery = std::string(QUORLIN_BINARY).substr(0, std::string(QUORLIN_BINARY).rfind('/')) + "/gallery";
    typeKey(run, "g");
    ASSERT_TRUE(waitOnProgram(run, [&] { return countLines(programOutput(run), "offset") > 0; }, kAtOnce))
        << "the first gallery cut was not developed";
    typeKey(run, "s");
    ASSERT_TRUE(waitOnProgram(run, [&] { return !filesStartingWith(run.dir, "quorlin-cut_").empty(); }, kAtOnce));
    const std::string saved = filesStartingWith(run.dir, "quorlin-cut_").front();
    EXPECT_EQ(readTextFile(run.dir + "/" + saved), readTextFile(gallery + "/01-star.json"));
    typeKey(run, "e");
    typeKey(run, "w");
    for (const char* prefix : {"quorlin-net_", "quorlin-tiling_", "quorlin-window_"}) {
        ASSERT_TRUE(waitOnProgram(run, [&] { return !filesStartingWith(run.dir, prefix).empty(); }, kAtOnce)) << prefix;
        const std::string name = filesStartingWith(run.dir, prefix).front();
        // The file shows when it is opened, the line once it is written and closed.
        EXPECT_TRUE(waitOnProgram(
            run, [&] { return programOutput(run).find("wrote " + run.dir + "/" + name + "\n") != std::string::npos; },
            kAtOnce))
            << name << " in:\n" << programOutput(run).substr(programOutput(run).rfind("sorted midpoint"));
    }
    EXPECT_NE(programOutput(run).find("wrote " + run.dir + "/" + saved + "\n"), std::string::npos);
    // G from the second cut comes back to the first: the same development report again.
    const int firstReports = countLines(programOutput(run), "sorted midpoint");
    typeKey(run, "g");
    typeKey(run, "G");
    ASSERT_TRUE(waitOnProgram(
        run, [&] { return countLines(programOutput(run), "sorted midpoint") >= firstReports + 2; }, kAtOnce));
    EXPECT_EQ(programErrors(run), "");
}
