#include <GL/gl.h>
#include <gtest/gtest.h>

#include <array>

#include "app/startup.h"
#include "render/frame.h"
#include "render/piece.h"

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
    setViewAndCamera(640, 480, 100.0);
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
    s.buttons[ResetButton].enabled = 0;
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
    s.buttons[RecutButton].visible = 0;
    drawFrame(s, engine, 1000);
    glFinish();
    expectNear(pixelAt(430, 25), {230, 230, 230}, 2, "hidden recut button");
}

}  // namespace
