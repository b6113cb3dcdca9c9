#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <GL/glu.h>

#include <cmath>

#include "app/app_state.h"
#include "render/camera.h"
#include "developments.h"
#include "matrix_sink.h"
#include "render/frame.h"
#include "render/piece.h"
#include "render/spread_anim.h"
#include "spread/development.h"
#include "tests/common/frame_start.h"
#include "tests/common/hand_built_development.h"
#include "tests/common/pattern_texture.h"
#include "tests/common/started_state.h"

namespace {

using Rgb = std::array<int, 3>;

using SceneState = StartedAppState;

// Pixel (x, y) with y counted from the top, as the window shows it.
Rgb pixelAt(int x, int y) {
    unsigned char rgb[3] = {0, 0, 0};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, 480 - 1 - y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

void expectNear(Rgb got, Rgb want, int tol, const char* what) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tol) << what << " channel " << c;
}

void fillTexture(Velmar::Texture& t, uint32_t colour) {
    ASSERT_NE(t.allocate(4, 4), nullptr);
    t.fill(colour);
    t.upload(GL_REPEAT, GL_LINEAR);
}

TEST(Clock, StepIsCapped) {
    SceneState s;
    EXPECT_EQ(advanceClock(s, 5000), 100u);  // first frame: lastTick is 0
    EXPECT_EQ(s.animClock, 100);
    EXPECT_EQ(advanceClock(s, 5016), 16u);
    EXPECT_EQ(advanceClock(s, 5266), 100u);
    EXPECT_EQ(s.animClock, 216);
    s.lastTick = 0xFFFFFFF0u;  // the tick counter wraps
    EXPECT_EQ(advanceClock(s, 0x10u), 32u);
}

TEST(FirstFrame, BackgroundSolidAndButtons) {
    startFrameState(640, 480);
    static SceneState s;
    CutEngine engine;
    fillTexture(s.faceTextures[0], 0xFF0000FFu);  // opaque red
    s.buttons[buttonSlot(ButtonIndex::reset)].enabled = 0;
    drawFrame(s, engine, 1000);
    glFinish();
    expectNear(pixelAt(2, 470), {230, 230, 230}, 2, "background");
    // Red tinted by 0.9 at 70 % over the 0.9 grey background.
    expectNear(pixelAt(320, 260), {230, 69, 69}, 4, "solid");
    // Recut button, enabled, at 70 % white over the background; reset disabled, grey.
    expectNear(pixelAt(430, 25), {247, 247, 247}, 3, "recut button");
    expectNear(pixelAt(535, 25), {158, 158, 158}, 3, "disabled reset button");
    GLint depth = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
    EXPECT_EQ(depth, 1);
}

TEST(FirstFrame, HiddenRecutButtonIsNotDrawn) {
    startFrameState(640, 480);
    static SceneState s;
    CutEngine engine;
    s.buttons[buttonSlot(ButtonIndex::recut)].visible = 0;
    drawFrame(s, engine, 1000);
    glFinish();
    expectNear(pixelAt(430, 25), {230, 230, 230}, 2, "hidden recut button");
}

// The frame once every copy has landed, the faces red.
void drawLandedRed(SceneState& s, const CutEngine& engine) {
    fillTexture(s.faceTextures[0], 0xFF0000FFu);
    SpreadSchedule schedule = spreadSchedule(spreadLattice(s.orientation, currentDevelopment(engine)), 0);
    s.animClock = static_cast<int32_t>(std::lround(kPi / 2 * schedule.count / kScheduleRate));
    s.lastTick = 5000;
    drawFrame(s, engine, 5000);
    glFinish();
}

// Once every copy has landed, the middle of the lattice is covered: no background shows
// through between the copies' faces.
TEST(LandedSpread, NoGapsInTheMiddleOfTheLattice) {
    for (unsigned seed : {21u, 22u}) {
        startFrameState(640, 480);
        static SceneState s;
        CutEngine engine;
        ASSERT_TRUE(developRandomCut(engine, seed, anyDevelopment));
        // Cut lines drawn before a neighbouring copy keep it from covering their pixels; only
        // the faces are under test here.
        for (CutRegion& region : handBuiltDevelopment(engine).regions) region.edges.clear();
        drawLandedRed(s, engine);

        MatrixSink centre(engine);
        walkPiece(centre, s.orientation, currentDevelopment(engine), 0.0, 0, 0, slideTransform(s.animClock).shift, 0.4);
        double cx = 0, cy = 0, cz = 0;
        const std::vector<Vec3d>& outline = centre.drawn[0].outline;
        for (const Vec3d& p : outline) {
            cx += p.x / outline.size();
            cy += p.y / outline.size();
            cz += p.z / outline.size();
        }
        GLdouble model[16], projection[16], wx, wy, wz;
        GLint viewport[4];
        glGetDoublev(GL_MODELVIEW_MATRIX, model);
        glGetDoublev(GL_PROJECTION_MATRIX, projection);
        glGetIntegerv(GL_VIEWPORT, viewport);
        ASSERT_TRUE(gluProject(cx, cy, cz, model, projection, viewport, &wx, &wy, &wz));
        int background = 0;
        for (int y = -25; y <= 25; ++y)
            for (int x = -25; x <= 25; ++x) {
                Rgb p = pixelAt(static_cast<int>(wx) + x, 479 - static_cast<int>(wy) + y);
                background += std::abs(p[0] - 230) <= 2 && std::abs(p[1] - 230) <= 2;
            }
        EXPECT_EQ(background, 0) << "seed " << seed << " centre " << wx << "," << wy;
    }
}

// A piece much wider than its tile range says: the copies the spread lays still cover the
// middle of the window once every copy has landed.
TEST(LandedSpread, WidePieceLeavesNoGapInTheMiddleOfTheWindow) {
    startFrameState(640, 480);
    static SceneState s;
    CutEngine engine;
    ASSERT_TRUE(developCutFile(engine, RENDER_FIXTURE_DIR "/wide_piece.json"));
    for (CutRegion& region : handBuiltDevelopment(engine).regions) region.edges.clear();
    drawLandedRed(s, engine);
    GLdouble model[16], projection[16], corner[2][3];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    const double x[2] = {kSpreadMiddle.minX, kSpreadMiddle.maxX}, y[2] = {kSpreadMiddle.minY, kSpreadMiddle.maxY};
    for (int k = 0; k < 2; ++k)
        ASSERT_TRUE(gluProject(x[k], y[k], kLandedPlaneZ, model, projection, viewport, &corner[k][0], &corner[k][1],
                               &corner[k][2]));
    int background = 0, seen = 0;
    for (int py = static_cast<int>(std::ceil(corner[0][1])); py < corner[1][1]; ++py)
        for (int px = static_cast<int>(std::ceil(corner[0][0])); px < corner[1][0]; ++px, ++seen) {
            Rgb p = pixelAt(px, 479 - py);
            background += std::abs(p[0] - 230) <= 2 && std::abs(p[1] - 230) <= 2;
        }
    EXPECT_GT(seen, 4000);
    EXPECT_EQ(background, 0);
}

std::vector<unsigned char> wholeFrame() {
    std::vector<unsigned char> rgb(640 * 480 * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

// Colour step (levels) between neighbouring pixels taken for an edge; the striped texture's
// smooth gradients change far less from one pixel to the next.
constexpr int kEdgeStep = 24;
// A smoothed, blended cut line drawn through fewer points covers its faint fringe pixels a
// little differently (up to 13 levels seen); a hole or an overlap changes far more.
constexpr int kFaintStep = 20;

// A texture whose colour changes across it, so that wrong texture coordinates show.
void stripedTexture(Velmar::Texture& t) { patternTexture(t, 255.0f, 255.0f, 51.0f); }

// Whether the pixel at (x, y) of a 640 x 480 frame has a neighbour of clearly different colour:
// an edge, where moving an outline by a fraction of a pixel may change it.
bool nearEdge(const std::vector<unsigned char>& frame, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= 640 || ny >= 480) continue;
            for (int c = 0; c < 3; ++c)
                if (std::abs(frame[(y * 640 + x) * 3 + c] - frame[(ny * 640 + nx) * 3 + c]) > kEdgeStep) return true;
        }
    return false;
}

// Pixels of `other` more than one level off `reference` in some channel, and how many of them
// lie off the reference's edges and more than kFaintStep levels off.
struct FrameChange {
    int moved = 0;
    int offEdges = 0;
};

FrameChange frameChange(const std::vector<unsigned char>& reference, const std::vector<unsigned char>& other) {
    FrameChange change;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            int step = 0;
            for (int c = 0; c < 3; ++c) {
                const size_t k = (y * 640 + x) * 3 + c;
                step = std::max(step, std::abs(reference[k] - other[k]));
            }
            if (step <= 1) continue;
            ++change.moved;
            change.offEdges += step > kFaintStep && !nearEdge(reference, x, y);

        }
    return change;
}

// Copies drawn from the geometry prepared once per development give the picture that drawing
// them from the regions' records gives: landed copies with their cut lines, copies in flight.
// With outlines simplified in frames with a copy in flight (the default), landed frames are the same
// and frames in flight differ only at edge pixels (random cuts and the dense cut, whose long
// straight runs lose most of their points).
TEST(PreparedGeometry, SamePictureAsTheRegionsRecords) {
    static SceneState s;
    stripedTexture(s.faceTextures[0]);
    const PiecePreparation modes[] = {PiecePreparation::none, PiecePreparation::full,
                                      PiecePreparation::movingSimplified};
    for (unsigned seed : {31u, 32u, 0u}) {  // 0: the dense zig-zag cut
        CutEngine engine;
        if (seed == 0) {
            drawCut(engine, denseCut(kDenseRowStep));
            ConsoleCapture quiet;
            ASSERT_EQ(buildDevelopment(engine), 1);
        } else {
            ASSERT_TRUE(developRandomCut(engine, seed, withBranches));
        }
        SpreadSchedule schedule = spreadSchedule(currentDevelopment(engine).tileRange, 0);
        const double landed = kPi / 2 * schedule.count / kScheduleRate;
        for (double clock : {landed, 0.9 * landed, 0.3 * landed}) {
            std::vector<unsigned char> frames[3];
            for (int m = 0; m < 3; ++m) {
                startFrameState(640, 480);
                // The reference frame starts from OpenGL's initial blend function, as a new
                // context's first frame does; the prepared ones from what a previous frame leaves.
                if (m > 0)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                else
                    glBlendFunc(GL_ONE, GL_ZERO);
                setPiecePreparation(modes[m]);
                s.animClock = static_cast<int32_t>(clock);
                s.lastTick = 5000;
                drawFrame(s, engine, 5000);
                glFinish();
                frames[m] = wholeFrame();
            }
            setPiecePreparation(kDefaultPiecePreparation);
            int background = 0;
            for (unsigned char level : frames[0]) background += level == 230;
            EXPECT_LT(background, static_cast<int>(frames[0].size() * 9 / 10)) << "nothing drawn";
            const std::string where = "seed " + std::to_string(seed) + " clock " + std::to_string(clock);
            // The dense cut's full frame moves a few edge pixels of the regions' records.
            const FrameChange prepared = frameChange(frames[0], frames[1]);
            EXPECT_EQ(seed == 0 ? prepared.offEdges : prepared.moved, 0) << where;
            const FrameChange simplified = frameChange(frames[1], frames[2]);
            EXPECT_EQ(clock == landed ? simplified.moved : simplified.offEdges, 0) << where;
            std::printf("%s: %d pixels moved\n", where.c_str(), simplified.moved);
        }
    }
}

}  // namespace

namespace {

// Frames that frameStill calls still show the same picture however much later they are drawn;
// each thing that moves a frame makes it not still.
TEST(StillFrames, PausedOrHeldOnALandingWithNothingPulsing) {
    static SceneState s;
    stripedTexture(s.faceTextures[0]);
    CutEngine engine;
    ASSERT_TRUE(developRandomCut(engine, 31, anyDevelopment));
    const int32_t copies = spreadSchedule(spreadLattice(s.orientation, currentDevelopment(engine)), 0).count;
    const int64_t landing = std::lround(std::ceil(kPi / 2 * copies / kScheduleRate));
    struct Case {
        const char* name;
        int32_t paused, hold;
        int64_t clock;
        Point2d picked;  // under the mouse: a corner of the net makes its ring pulse
        bool still;
    };
    const Point2d nothing{0.5, 0.4};
    const Case cases[] = {
        {"running", 0, 0, landing / 2, nothing, false},
        {"paused in flight", 1, 0, landing / 2, nothing, true},
        {"held, on the way to landing", 0, 1, landing / 2, nothing, false},
        {"held on a landing", 0, 1, landing, nothing, true},
        {"held a moment after a landing", 0, 1, landing + 1, nothing, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s.pace = Pace{};
        s.pace.paused = c.paused;
        s.pace.hold = c.hold;
        s.animClock = c.clock;
        s.pickedPoint = c.picked;
        s.lastTick = 5000;
        EXPECT_EQ(frameStill(s, engine), c.still);
        if (!c.still) continue;
        std::vector<unsigned char> frames[2];
        for (int k = 0; k < 2; ++k) {
            startFrameState(640, 480);
            drawFrame(s, engine, 5000 + 700 * k);
            glFinish();
            frames[k] = wholeFrame();
            EXPECT_TRUE(frameStill(s, engine));
        }
        EXPECT_EQ(s.animClock, c.clock);
        EXPECT_EQ(frameChange(frames[0], frames[1]).moved, 0);
    }
    // Without a development there is nothing to hold on; before one, the ring of a corner under
    // the mouse pulses.
    CutEngine empty;
    s.pace = Pace{};
    s.pace.hold = 1;
    s.pickedPoint = nothing;
    EXPECT_FALSE(frameStill(s, empty));
    s.pace = Pace{};
    s.pace.paused = 1;
    EXPECT_TRUE(frameStill(s, empty));
    s.pickedPoint = {1.0, 1.0};
    EXPECT_FALSE(frameStill(s, empty));
}

}  // namespace
