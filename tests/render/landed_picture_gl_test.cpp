// The landed spread's picture kept between frames: every frame shows what drawing every copy
// shows, and each change of what the picture depends on shows the new picture, not the kept one.
#include <GL/freeglut.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "developments.h"
#include "tests/common/frame_start.h"
#include "tests/common/pattern_texture.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/landed_picture.h"
#include "render/piece.h"
#include "render/spread_anim.h"
#include "spread/development.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr uint32_t kTick = 5000;

FrameScene& scene() {
    static FrameScene s;
    return s;
}

// A picture whose colour changes across it, so that another picture or wrong coordinates show;
// `tone` tells the pictures apart.
void paintTexture(Velmar::Texture& t, float tone) { patternTexture(t, tone, 255.0f, tone); }

// What the reshape callback does for a window of this size.
void reshape(int width, int height) {
    sizeWindow(width, height);
    EXPECT_EQ(glutGet(GLUT_WINDOW_HEIGHT), height);
}

class LandedPicture : public ::testing::Test {
protected:
    void SetUp() override {
        FrameScene& s = scene();
        std::copy(regularSolid().vertices, regularSolid().vertices + kSolidVertexCount, s.rotatedVertices);
        s.faceTextureIndex = 0;
        s.thickLines = 0;
        paintTexture(s.faceTextures[0], 60.0f);
        paintTexture(s.faceTextures[1], 200.0f);
        startFrameState(kWidth, kHeight);
        reshape(kWidth, kHeight);
        ASSERT_TRUE(developRandomCut(engine, 41, withBranches));
    }
    void TearDown() override {
        setLandedPictureKeeping(true);
        reshape(kWidth, kHeight);
    }

    // The clock at which every copy of the engine's spread has landed.
    int64_t landedClock() const {
        const int32_t count = spreadSchedule(spreadLattice(scene().orientation, currentDevelopment(engine)), 0).count;
        return std::lround(kPi / 2 * count / kScheduleRate);
    }

    // One whole frame as the program draws it, its colours read back before its buffer swap;
    // its depths too when asked.
    std::vector<unsigned char> frame(int64_t clock, std::vector<uint32_t>* depth = nullptr) {
        FrameScene& s = scene();
        s.animClock = clock;
        s.lastTick = kTick;
        drawFrame(s, engine, kTick);
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        const size_t pixels = size_t(viewport[2]) * size_t(viewport[3]);
        std::vector<unsigned char> rgb(pixels * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
        if (depth) {
            depth->resize(pixels);
            glReadPixels(0, 0, viewport[2], viewport[3], GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, depth->data());
        }
        glutSwapBuffers();
        return rgb;
    }

    CutEngine engine;
};

// Values that differ, and the first of them, for the failure message.
template <typename Value>
::testing::AssertionResult samePicture(const std::vector<Value>& got, const std::vector<Value>& want) {
    if (got.size() != want.size()) return ::testing::AssertionFailure() << "sizes differ";
    size_t differ = 0, first = 0;
    for (size_t k = got.size(); k-- > 0;)
        if (got[k] != want[k]) ++differ, first = k;
    if (differ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << differ << " values differ, first the " << first << "th: "
                                         << double(got[first]) << " instead of " << double(want[first]);
}

// The states that drawing the landed copies leaves behind for the rest of the frame.
std::vector<double> stateAfterSpread() {
    std::vector<double> state(4);
    glGetDoublev(GL_CURRENT_COLOR, state.data());
    for (GLenum s : {GL_BLEND, GL_LINE_SMOOTH, GL_TEXTURE_2D, GL_CULL_FACE}) state.push_back(glIsEnabled(s));
    GLdouble width = 0;
    glGetDoublev(GL_LINE_WIDTH, &width);
    GLint blend[2];
    glGetIntegerv(GL_BLEND_SRC, &blend[0]);
    glGetIntegerv(GL_BLEND_DST, &blend[1]);
    state.insert(state.end(), {width, double(blend[0]), double(blend[1])});
    return state;
}

TEST_F(LandedPicture, SameFramesAsDrawingEveryCopy) {
    const int64_t landed = landedClock();
    const int64_t flying = landed * 8 / 10;
    ASSERT_TRUE(everyCopyLanded(spreadSchedule(spreadLattice(scene().orientation, currentDevelopment(engine)), landed)));
    ASSERT_TRUE(everyCopyLanded(spreadSchedule(spreadLattice(scene().orientation, currentDevelopment(engine)), landed + 40)));
    ASSERT_FALSE(everyCopyLanded(spreadSchedule(spreadLattice(scene().orientation, currentDevelopment(engine)), flying)));
    // The clock and the solid's turn move while the copies stay landed: at a = 0 neither
    // reaches a copy, so the kept picture must stay right (a copy that still turned with the
    // solid would differ from the kept one here).
    struct Moment {
        int64_t clock;
        double turn;  // radians about the vertical axis
    };
    const Moment moments[] = {{landed, 0.0},  {landed, 0.0},      {landed + 40, 0.7},
                              {flying, 0.7},  {landed, 0.7},      {landed + 40, 0.0}};
    std::vector<std::vector<unsigned char>> frames[2];
    std::vector<std::vector<uint32_t>> depths[2];
    const LandedPictureCounts before = landedPictureCounts();
    for (bool keeping : {false, true}) {
        setLandedPictureKeeping(keeping);
        // Kept pictures are of copies drawn from full geometry, in flight too.
        setPiecePreparation(keeping ? kDefaultPiecePreparation : PiecePreparation::full);
        for (const Moment& m : moments) {
            scene().orientation = quatFromAxisAngle({0.0, 1.0, 0.0}, m.turn);
            depths[keeping].emplace_back();
            frames[keeping].push_back(frame(m.clock, &depths[keeping].back()));
        }
    }
    setPiecePreparation(kDefaultPiecePreparation);
    scene().orientation = {0.0, 0.0, 0.0, 1.0};
    // Three of the five landed frames copy the kept picture back as it is; the frame in flight
    // and the landed one after it copy it back and mend it where copies left or landed.
    EXPECT_EQ(landedPictureCounts().restored - before.restored, 3);
    EXPECT_EQ(landedPictureCounts().grown - before.grown, 2);
    for (size_t k = 0; k < frames[0].size(); ++k) {
        EXPECT_TRUE(samePicture(frames[1][k], frames[0][k])) << "colours, frame " << k;
        EXPECT_TRUE(samePicture(depths[1][k], depths[0][k])) << "depths, frame " << k;
    }
    // The rest of the frame finds the states that drawing every copy leaves.
    std::vector<double> states[2];
    for (bool keeping : {false, true}) {
        setLandedPictureKeeping(keeping);
        const SpreadSchedule schedule = spreadSchedule(spreadLattice(scene().orientation, currentDevelopment(engine)), landed);
        for (int k = 0; k < 2; ++k) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glEnable(GL_BLEND);
            glDisable(GL_CULL_FACE);
            glEnable(GL_TEXTURE_2D);
            glColor4d(0.3, 0.2, 0.1, 0.7);
            glLineWidth(1.0f);
            glDisable(GL_LINE_SMOOTH);
            glBlendFunc(GL_ONE, GL_ZERO);
            drawSpreadKept(scene(), currentDevelopment(engine), schedule, slideTransform(landed));
        }
        states[keeping] = stateAfterSpread();
    }
    EXPECT_EQ(states[1], states[0]);
}

// The largest step between two pictures in any channel of any pixel.
int largestStep(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    int step = a.size() == b.size() ? 0 : 256;
    for (size_t k = 0; k < a.size() && k < b.size(); ++k) step = std::max(step, std::abs(a[k] - b[k]));
    return step;
}

// Frames in a row through the landing and the leaving of copies, the kept picture mended from
// frame to frame, show what drawing every copy in order shows: random cuts with thin and thick
// cut lines, the dense zig-zag cut and a solid of another shape, the solid turning as it goes.
TEST_F(LandedPicture, FramesInFlightSameAsDrawingEveryCopy) {
    struct Case {
        unsigned seed;  // 0: the dense zig-zag cut
        int32_t thickLines;
        int frames;
        double shape[3];  // the solid's proportions
    };
    const Case cases[] = {{41, 0, 40, {1, 1, 1}}, {32, 1, 40, {1, 1, 1}}, {0, 0, 16, {1, 1, 1}}, {41, 0, 24, {1.3, 1, 0.8}}};
    for (const Case& c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed) + " shape " + std::to_string(c.shape[0]));
        setPieceSolid(shapedSolid(c.shape[0], c.shape[1], c.shape[2]));
        if (c.seed == 0) {
            engine.resetEngine();
            drawCut(engine, denseCut(kDenseRowStep));
            ConsoleCapture quiet;
            ASSERT_EQ(buildDevelopment(engine), 1);
        } else {
            ASSERT_TRUE(developRandomCut(engine, c.seed, withBranches));
        }
        scene().thickLines = c.thickLines;
        const int64_t landed = landedClock();
        std::vector<std::vector<unsigned char>> frames[2];
        const LandedPictureCounts before = landedPictureCounts();
        for (bool keeping : {false, true}) {
            setLandedPictureKeeping(keeping);
            setPiecePreparation(keeping ? kDefaultPiecePreparation : PiecePreparation::full);
            for (int k = 0; k <= c.frames; ++k) {
                scene().orientation = quatFromAxisAngle({0.0, 1.0, 0.0}, 0.02 * k);
                frames[keeping].push_back(frame(landed / 2 + landed * k / c.frames));
            }
        }
        setPiecePreparation(kDefaultPiecePreparation);
        setPieceSolid(regularSolid());
        scene().orientation = {0.0, 0.0, 0.0, 1.0};
        scene().thickLines = 0;
        EXPECT_GE(landedPictureCounts().grown - before.grown, c.frames / 2) << "the kept picture was not mended";
        int inFlight = 0;
        for (int k = 0; k <= c.frames; ++k) {
            const SpreadSchedule schedule =
                spreadSchedule(spreadLattice(scene().orientation, currentDevelopment(engine)), landed / 2 + landed * k / c.frames);
            inFlight += !everyCopyLanded(schedule) && firstOfLandedCopies(schedule) < schedule.count;
            EXPECT_LE(largestStep(frames[1][k], frames[0][k]), 1) << "frame " << k;
        }
        EXPECT_GE(inFlight, c.frames * 3 / 4) << "too few frames with landed copies and copies in flight";
    }
}

// Each change of what the landed picture depends on, and how to undo it.
struct Change {
    const char* name;
    std::function<void(FrameScene&, CutEngine&)> apply;
};

TEST_F(LandedPicture, EachChangeShowsTheNewPicture) {
    const Change changes[] = {
        {"texture step", [](FrameScene& s, CutEngine&) { s.faceTextureIndex = 1; }},
        {"texture contents", [](FrameScene& s, CutEngine&) { paintTexture(s.faceTextures[0], 140.0f); }},
        {"thick lines", [](FrameScene& s, CutEngine&) { s.thickLines = 1; }},
        {"window size", [](FrameScene&, CutEngine&) { reshape(560, 400); }},
        {"new development", [](FrameScene&, CutEngine& e) { ASSERT_TRUE(developRandomCut(e, 42, withBranches)); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        SetUp();
        setLandedPictureKeeping(true);
        // The first frame after the set-up meets other states (blending off): it is kept anew
        // by the second, and the third is the kept picture.
        frame(landedClock());
        frame(landedClock());
        const int64_t restoredBefore = landedPictureCounts().restored;
        const std::vector<unsigned char> kept = frame(landedClock());
        ASSERT_EQ(landedPictureCounts().restored - restoredBefore, 1);
        change.apply(scene(), engine);
        const std::vector<unsigned char> got = frame(landedClock());
        setLandedPictureKeeping(false);
        const std::vector<unsigned char> want = frame(landedClock());
        EXPECT_FALSE(samePicture(want, kept)) << "the change shows nothing";
        EXPECT_TRUE(samePicture(got, want));
        TearDown();
    }
}

}  // namespace
