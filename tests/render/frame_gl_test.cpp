#include <GL/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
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

namespace {

using Rgb = std::array<int, 3>;

struct SceneState : AppState {
    SceneState() {
        for (int i = 0; i < 4; ++i) rotatedVertices[i] = solidVertices[i];
    }
};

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

void startFrameState() {
    glViewport(0, 0, 640, 480);
    glClearColor(0.9f, 0.9f, 0.9f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    setViewAndCamera(640, 480, kStartFarPlane);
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
    startFrameState();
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
    startFrameState();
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
    SpreadSchedule schedule = spreadSchedule(spreadLattice(s.orientation, engine), 0);
    s.animClock = static_cast<int32_t>(std::lround(3.141592653589793 / 2 * schedule.count / 0.002));
    s.lastTick = 5000;
    drawFrame(s, engine, 5000);
    glFinish();
}

// Once every copy has landed, the middle of the lattice is covered: no background shows
// through between the copies' faces.
TEST(LandedSpread, NoGapsInTheMiddleOfTheLattice) {
    for (unsigned seed : {21u, 22u}) {
        startFrameState();
        static SceneState s;
        CutEngine engine;
        ASSERT_TRUE(developRandomCut(engine, seed, anyDevelopment));
        // Cut lines drawn before a neighbouring copy keep it from covering their pixels; only
        // the faces are under test here.
        for (CutRegion& region : engine.regions) region.edges.clear();
        drawLandedRed(s, engine);

        MatrixSink centre(engine);
        walkPiece(centre, s.orientation, engine, 0.0, 0, 0, slideTransform(s.animClock).shift, 0.4);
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
    startFrameState();
    static SceneState s;
    CutEngine engine;
    ASSERT_TRUE(developCutFile(engine, RENDER_FIXTURE_DIR "/wide_piece.json"));
    for (CutRegion& region : engine.regions) region.edges.clear();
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

// A texture whose colour changes across it, so that wrong texture coordinates show.
void stripedTexture(Velmar::Texture& t) {
    uint32_t* pixels = t.allocate(64, 32);
    ASSERT_NE(pixels, nullptr);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            pixels[y * 64 + x] = Velmar::Texture::packColor(255.0f * x / 63.0f, 255.0f * y / 31.0f,
                                                            ((x / 8 + y / 8) & 1) ? 255.0f : 51.0f, 255.0f);
    t.upload(GL_REPEAT, GL_LINEAR);
}

// Copies drawn from the geometry prepared once per development give the picture that drawing
// them from the regions' records gives: landed copies with their cut lines, copies in flight.
TEST(PreparedGeometry, SamePictureAsTheRegionsRecords) {
    static SceneState s;
    stripedTexture(s.faceTextures[0]);
    for (unsigned seed : {31u, 32u}) {
        CutEngine engine;
        ASSERT_TRUE(developRandomCut(engine, seed, withBranches));
        SpreadSchedule schedule = spreadSchedule(engine.tileRange, 0);
        const double landed = 3.141592653589793 / 2 * schedule.count / 0.002;
        for (double clock : {landed, 0.9 * landed, 0.3 * landed}) {
            std::vector<unsigned char> frames[2];
            for (bool prepared : {false, true}) {
                startFrameState();
                // The reference frame starts from OpenGL's initial blend function, as a new
                // context's first frame does; the prepared one from what a previous frame leaves.
                if (prepared)
                    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                else
                    glBlendFunc(GL_ONE, GL_ZERO);
                setPiecePreparation(prepared ? PiecePreparation::full : PiecePreparation::none);
                s.animClock = static_cast<int32_t>(clock);
                s.lastTick = 5000;
                drawFrame(s, engine, 5000);
                glFinish();
                frames[prepared] = wholeFrame();
            }
            setPiecePreparation(PiecePreparation::full);
            int worst = 0, background = 0;
            for (size_t k = 0; k < frames[0].size(); ++k) {
                worst = std::max(worst, std::abs(frames[0][k] - frames[1][k]));
                background += frames[0][k] == 230;
            }
            EXPECT_LE(worst, 1) << "seed " << seed << " clock " << clock;
            EXPECT_LT(background, static_cast<int>(frames[0].size() * 9 / 10)) << "nothing drawn";
        }
    }
}

}  // namespace
