// The frames of the original program stay pixel for pixel the same while the classroom
// controls are idle: the frames drawn by the full display path of today (markers, frame,
// overlay) equal reference frames drawn by the program before those controls existed, and
// stay equal after every control has been switched on and off again.
//
// The references in golden/idle_*.png were drawn by this file built with
// -DQUORLIN_IDLE_FRAMES_REFERENCE against the commit before the controls, run with
// QUORLIN_IDLE_FRAMES_OUT=folder. Fixed test textures: the program's pictures do not matter.
#include <GL/gl.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/startup.h"
#include "render/camera.h"
#include "render/frame.h"
#include "render/piece.h"
#include "render/spread_anim.h"
#include "tests/common/frame_start.h"
#include "tests/common/pattern_texture.h"
#include "tests/common/started_state.h"
#include "tests/engine/draw_helpers.h"
#include "tests/render/developments.h"
#ifndef QUORLIN_IDLE_FRAMES_REFERENCE
#include "app/input.h"
#include "app/shape_controls.h"
#include "app/overlay.h"
#include "app/status_line.h"
#include "spread/development.h"
#endif

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

using IdleState = StartedAppState;

// Colour that changes across the texture, so that a moved texture coordinate shows; `blue` tells
// the textures apart.
void idleTexture(Velmar::Texture& t, float blue) { patternTexture(t, 255.0f, 255.0f * blue, 50.0f); }

// The textures stay loaded for every scene.
IdleState& sharedState() {
    static IdleState* state = [] {
        IdleState* s = new IdleState;
        idleTexture(s->faceTextures[0], 1.0f);
        for (int b = 0; b < 3; ++b) idleTexture(s->buttonTextures[b], 0.5f + 0.2f * b);
        return s;
    }();
    return *state;
}

// Puts `s` back to its start values, keeping the textures.
void resetScene(AppState& s) {
    s.mouseX = 320;
    s.mouseY = 240;
    s.orientation = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) s.rotatedVertices[i] = s.solidVertices[i];
    s.lastHoverVertex = -1;
    s.hoverFrames = 0;
    s.drawing = 0;
    s.animClock = 0;
    s.pickedPoint = {0, 0};
    s.lastTick = 0;
    for (ScreenButton& b : s.buttons) {
        b.enabled = 1;
        b.visible = 1;
        b.hover = 0;
    }
}

struct Scene {
    const char* name;
    int frames;  // frames drawn before the one compared, 5 ms apart
};

const Scene kScenes[] = {{"start", 3}, {"drawing", 4}, {"branch", 2}, {"flight", 1}, {"landed", 1}};

// Sets up the scene's cut and state; returns the tick of its first frame.
uint32_t setUpScene(int k, AppState& s, CutEngine& engine) {
    resetScene(s);
    engine.resetEngine();
    switch (k) {
        case 0: return 1000;
        case 1:
            drawStroke(engine, {{0, 0}, {0.5, 0.2}, {1, 0}});
            feedPoints(engine, {{0, 1}, {0.2, 0.7}, {0.3, 0.55}});
            s.drawing = 1;
            s.pickedPoint = {0.3, 0.55};
            s.buttons[buttonSlot(ButtonIndex::recut)].hover = 1;
            return 2000;
        case 2:
            drawStroke(engine, {{0, 0}, {0.5, 0.2}, {1, 0}});
            feedPoints(engine, {{0, 1}, {0.45, 0.5}, {0.45, 0.1}});
            s.pickedPoint = {1, 1};
            return 3000;
        default: {
            drawStroke(engine, {{0, 0}, {0.5, 0.2}, {1, 0}});
            drawStroke(engine, {{1, 0}, {0.6, 0.6}, {0, 1}});
            drawStroke(engine, {{0, 1}, {0.8, 0.9}, {1, 1}});
            {
                ConsoleCapture quiet;
                buildDevelopment(engine);
            }
            SpreadSchedule schedule = spreadSchedule(currentDevelopment(engine).tileRange, 0);
            const double landed = kPi / 2 * schedule.count / kScheduleRate;
            s.animClock = static_cast<int32_t>(k == 3 ? 0.5 * landed : landed);
            s.buttons[buttonSlot(ButtonIndex::recut)].visible = 0;
            return 4000;
        }
    }
}

std::vector<unsigned char> drawScene(int k, AppState& s, CutEngine& engine) {
    uint32_t tick = setUpScene(k, s, engine);
    s.lastTick = tick;
    for (int f = 0; f <= kScenes[k].frames; ++f, tick += 5) {
        startFrameState(kWidth, kHeight);
#ifndef QUORLIN_IDLE_FRAMES_REFERENCE
        updateMarkers(s, engine, tick);
#endif
        drawFrame(s, engine, tick);
#ifndef QUORLIN_IDLE_FRAMES_REFERENCE
        drawOverlay(s, engine, tick);
#endif
    }
    glFinish();
    std::vector<unsigned char> rgb(kWidth * kHeight * 3);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
    return rgb;
}

#ifdef QUORLIN_IDLE_FRAMES_REFERENCE

bool writePng(const std::string& path, const std::vector<unsigned char>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kWidth;
    image.height = kHeight;
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), -kWidth * 3, nullptr) != 0;
}

TEST(IdleFrames, WriteReferences) {
    const char* out = std::getenv("QUORLIN_IDLE_FRAMES_OUT");
    ASSERT_NE(out, nullptr);
    CutEngine engine;
    for (int k = 0; k < static_cast<int>(sizeof kScenes / sizeof kScenes[0]); ++k)
        ASSERT_TRUE(writePng(std::string(out) + "/idle_" + kScenes[k].name + ".png",
                             drawScene(k, sharedState(), engine)));
}

#else

std::string goldenPath(int k) {
    return std::string(QUORLIN_TEST_SOURCE_DIR) + "/golden/idle_" + kScenes[k].name + ".png";
}

// Rows bottom first, as glReadPixels gives them.
bool readPng(const std::string& path, std::vector<unsigned char>& rgb) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    if (image.width != kWidth || image.height != kHeight) {
        png_image_free(&image);
        return false;
    }
    rgb.assign(PNG_IMAGE_SIZE(image), 0);
    return png_image_finish_read(&image, nullptr, rgb.data(), -kWidth * 3, nullptr) != 0;
}

// Number of bytes that differ by more than `tolerance`, and where the first one is.
std::string differences(const std::vector<unsigned char>& got, const std::vector<unsigned char>& want,
                        int tolerance = 0) {
    size_t count = 0, first = 0;
    for (size_t i = 0; i < got.size(); ++i)
        if (std::abs(got[i] - want[i]) > tolerance && count++ == 0) first = i;
    if (count == 0) return "";
    size_t pixel = first / 3;
    return std::to_string(count) + " bytes differ, first at x " + std::to_string(pixel % kWidth) +
           ", y from the top " + std::to_string(kHeight - 1 - pixel / kWidth);
}

// Every control on, then off again; messages said by the keys have run out by the frame.
void switchEveryControlOnAndOff(AppState& s, CutEngine& engine) {
    for (unsigned char key : {' ', '+', 'h', '?', 't', 'f'}) handleKey(s, engine, key, 0);
    for (unsigned char key : {' ', '-', 'h', '?', 't', 'f'}) handleKey(s, engine, key, 0);
    s.status.shownAt = 0u - 2 * kStatusShowMs;
}

// Copies drawn from the regions' records, as the program drew them before the controls, give
// the reference exactly; drawn from prepared (and simplified) geometry, to within one level of
// a channel at a few edge pixels. The last mode is the program's default.
TEST(IdleFrames, SameAsBeforeTheClassroomControls) {
    CutEngine engine;
    for (PiecePreparation preparation :
         {PiecePreparation::none, PiecePreparation::full, PiecePreparation::simplified,
          PiecePreparation::movingSimplified}) {
        setPiecePreparation(preparation);
        bool prepared = preparation != PiecePreparation::none;
        int tolerance = prepared ? 1 : 0;
        for (int k = 0; k < static_cast<int>(sizeof kScenes / sizeof kScenes[0]); ++k) {
            SCOPED_TRACE(std::string(kScenes[k].name) + (prepared ? ", prepared copies " + std::to_string(static_cast<int>(preparation)) : ""));
            std::vector<unsigned char> want;
            ASSERT_TRUE(readPng(goldenPath(k), want)) << goldenPath(k);
            AppState& s = sharedState();
            EXPECT_EQ(differences(drawScene(k, s, engine), want, tolerance), "");
            switchEveryControlOnAndOff(s, engine);
            std::vector<unsigned char> again = drawScene(k, s, engine);
            EXPECT_EQ(differences(again, want, tolerance), "") << "after switching the controls on and off";
        }
    }
}

// The shape changed and changed back to the regular one, the half-turn marks switched on and
// off: every frame is the reference's again. The test can fail: another shape shows.
TEST(IdleFrames, TheRegularShapeAfterAnotherDrawsAsBefore) {
    CutEngine engine;
    setPiecePreparation(kDefaultPiecePreparation);
    const double tall[3] = {1, 1, 2.2}, regular[3] = {1, 1, 1};
    const int count = static_cast<int>(sizeof kScenes / sizeof kScenes[0]);
    for (int k = 0; k < count; ++k) {
        SCOPED_TRACE(kScenes[k].name);
        std::vector<unsigned char> want;
        ASSERT_TRUE(readPng(goldenPath(k), want));
        AppState& s = sharedState();
        showShape(s, tall);
        drawScene(k, s, engine);
        for (unsigned char key : {'v', 'C', 'c', 'v'}) handleKey(s, engine, key, 0);
        showShape(s, regular);
        s.status.shownAt = 0u - 2 * kStatusShowMs;
        EXPECT_EQ(differences(drawScene(k, s, engine), want, 1), "");
    }
    std::vector<unsigned char> want;
    ASSERT_TRUE(readPng(goldenPath(count - 1), want));
    AppState& s = sharedState();
    showShape(s, tall);
    EXPECT_NE(differences(drawScene(count - 1, s, engine), want, 1), "");
    showShape(s, regular);
}

// The test can fail: a control left on changes the frame.
TEST(IdleFrames, AControlLeftOnShows) {
    CutEngine engine;
    std::vector<unsigned char> want;
    ASSERT_TRUE(readPng(goldenPath(1), want));
    AppState& s = sharedState();
    s.thickLines = 1;
    EXPECT_NE(differences(drawScene(1, s, engine), want), "");
    // The landed copies' cut lines too: the lower half of the window holds only copies.
    ASSERT_TRUE(readPng(goldenPath(4), want));
    std::vector<unsigned char> landed = drawScene(4, s, engine);
    const size_t lowerHalf = kWidth * 3 * (kHeight / 2);  // rows bottom first
    landed.resize(lowerHalf);
    want.resize(lowerHalf);
    EXPECT_NE(differences(landed, want, 1), "") << "landed cut lines not thicker";
    s.thickLines = 0;
    s.helpShown = 1;
    ASSERT_TRUE(readPng(goldenPath(0), want));
    EXPECT_NE(differences(drawScene(0, s, engine), want), "");
    s.helpShown = 0;
}

// The start hint changes only the bottom of the start frame, and once gone leaves the frame
// as it was.
TEST(IdleFrames, StartHintLeavesNothingOnceGone) {
    CutEngine engine;
    std::vector<unsigned char> want;
    ASSERT_TRUE(readPng(goldenPath(0), want));
    AppState& s = sharedState();
    s.startHint = 1;
    std::vector<unsigned char> hinted = drawScene(0, s, engine);
    s.startHint = 0;
    EXPECT_NE(differences(hinted, want), "") << "no hint";
    const size_t bottom = kWidth * 3 * 60;  // rows bottom first
    EXPECT_EQ(differences(std::vector<unsigned char>(hinted.begin() + bottom, hinted.end()),
                          std::vector<unsigned char>(want.begin() + bottom, want.end())),
              "")
        << "the hint reaches above the bottom 60 rows";
    EXPECT_EQ(differences(drawScene(0, s, engine), want), "") << "the frame after the hint";
    // A cut shown (from a file, say) is an action too: no hint over it.
    ASSERT_TRUE(readPng(goldenPath(4), want));
    s.startHint = 1;
    std::vector<unsigned char> withCut = drawScene(4, s, engine);
    s.startHint = 0;
    EXPECT_EQ(differences(withCut, want, 1), "") << "a hint over a cut";
}

#endif

}  // namespace
