/*
 * Runs one frame. The animation clock advances by capped, paced real time and, when holding, stops
 * where every spread copy has landed. Then the spread, the half-turn dots, strokes, rings,
 * markers, the translucent solid and the buttons are drawn, in that order. FrameScene carries the
 * clock, pace and tick from frame to frame. frameStill checks the same pause and landing hold that
 * drawFrame uses, and also the engine's ring conditions, so the idle loop can skip a frame that
 * would not change.
 */
#include "render/frame.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/solid.h"
#include "render/half_turns.h"
#include "render/piece.h"
#include "render/spread_anim.h"
#include "render/strokes.h"
#include "spread/development.h"

uint32_t pacedStep(Pace& pace, uint32_t dt) {
    if (pace.paused) return 0;
    if (pace.speedStep == 0) return dt;
    double scaled = std::ldexp(static_cast<double>(dt), pace.speedStep) + pace.carry;
    double whole = std::floor(scaled);
    pace.carry = scaled - whole;
    return static_cast<uint32_t>(whole);
}

int64_t holdAtLanding(int64_t previousClock, int64_t clock, int32_t copies) {
    if (clock <= previousClock || copies <= 0) return clock;
    // L is 0, every copy landed, at clock = (1/2 + k) * period.
    const double period = kPi * copies / kScheduleRate;
    const double first = 0.5 * period;
    auto landing = [&](double k) { return std::ceil(first + k * period); };
    // Starts at a landing at or before previousClock, then steps to the first landing at or after
    // it; the clock stops there only if that landing is strictly before clock. For example, with
    // period 10 the landings are 5, 15, 25…; previous 12 and clock 20 give 15.
    double k = std::max(0.0, std::floor((double(previousClock) - first) / period));
    while (landing(k) < double(previousClock)) k += 1.0;
    return landing(k) < double(clock) ? static_cast<int64_t>(landing(k)) : clock;
}

uint32_t advanceClock(FrameScene& state, uint32_t nowTick) {
    // Unsigned subtraction gives the right dt even when the tick counter wraps. The cap turns a
    // 5000 ms stall into a 100 ms step.
    uint32_t dt = nowTick - state.lastTick;
    if (dt > kClockStepCap) dt = kClockStepCap;
    state.lastTick = nowTick;
    dt = pacedStep(state.pace, dt);
    state.animClock += dt;
    return dt;
}

bool frameStill(const FrameScene& scene, const CutEngine& engine) {
    // Any vertex a cut could end at, or a start vertex under the picked point, means a ring is
    // showing, so the frame is never still then, even when paused.
    for (int32_t k = 0; k < kSolidVertexCount; ++k)
        if (engine.canEndAtVertex(k)) return false;
    if (engine.startVertexAt(scene.pickedPoint) != -1) return false;
    if (scene.pace.paused) return true;
    if (!scene.pace.hold || !isDeveloped(engine)) return false;
    const int32_t copies = spreadSchedule(spreadLattice(scene.orientation, currentDevelopment(engine)), scene.animClock).count;
    // Probing one unit either side, the clock is held only when animClock is itself a landing; a
    // landing at animClock − 1 returns that value and fails the test.
    return holdAtLanding(scene.animClock - 1, scene.animClock + 1, copies) == scene.animClock;
}

namespace {

void enableTranslucency() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void drawButton(const ScreenButton& button, const Velmar::Texture& texture) {
    glPushMatrix();
    glTranslatef(static_cast<float>(button.x0), static_cast<float>(button.y0), 0.0f);
    glScalef(static_cast<float>(button.x1 - button.x0), static_cast<float>(button.y1 - button.y0),
             1.0f);
    if (!button.enabled)
        glColor4d(0.5, 0.5, 0.5, 0.7);
    else if (button.hover)
        glColor4d(1.0, 1.0, 1.0, 1.0);
    else
        glColor4d(1.0, 1.0, 1.0, 0.7);
    glBindTexture(GL_TEXTURE_2D, texture.glName);
    glEnable(GL_TEXTURE_2D);
    enableTranslucency();
    glBegin(GL_QUADS);
    glTexCoord2d(0, 1); glVertex3d(0, 0, 0);
    glTexCoord2d(1, 1); glVertex3d(1, 0, 0);
    glTexCoord2d(1, 0); glVertex3d(1, 1, 0);
    glTexCoord2d(0, 0); glVertex3d(0, 1, 0);
    glEnd();
    glPopMatrix();
}

}  // namespace

void drawSolid(const Vec3d vertices[kSolidVertexCount]) {
    // Depth is tested against the spread but never written, and the fill is offset away from the
    // eye so that the translucent faces blend over what was drawn before.
    glEnable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.0f, 1.0f);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    enableTranslucency();
    glEnable(GL_TEXTURE_2D);
    // The colour given with every vertex: WebGL's emulation of glBegin needs a colour on all
    // vertices or on none, and Mesa shades a colour given inside glBegin as a vertex attribute,
    // as it did when the colour came with each face (one level apart from a colour set before).
    glBegin(GL_TRIANGLES);
    for (int32_t f = 0; f < kFaceCount; ++f) {
        for (int32_t c = 0; c < 3; ++c) {
            const Point2d st = netTexCoord(faceNetCorner(f, c));
            glColor4d(0.9, 0.9, 0.9, 0.7);
            glTexCoord2d(st.x, st.y);
            const Vec3d& v = vertices[kFaceVertices[f][c]];
            glVertex3d(v.x, v.y, v.z);
        }
    }
    glEnd();
}

void drawButtons(const ScreenButton* buttons, const Velmar::Texture* textures, int32_t count) {
    // count is clamped to kButtonCount, the size of the arrays.
    for (int32_t b = 0; b < count && b < kButtonCount; ++b)
        if (buttons[b].visible) drawButton(buttons[b], textures[b]);
}

void drawFrame(FrameScene& state, const CutEngine& engine, uint32_t nowTick) {
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    setPieceSolid(state.solid);
    const Development& development = currentDevelopment(engine);
    // The schedule is taken before the clock advances, so the hold uses the copy count at the
    // previous clock.
    SpreadSchedule schedule = spreadSchedule(spreadLattice(state.orientation, development), state.animClock);
    int64_t previousClock = state.animClock;
    advanceClock(state, nowTick);
    if (state.pace.hold && isDeveloped(engine))
        state.animClock = holdAtLanding(previousClock, state.animClock, schedule.count);
    Slide slide = slideTransform(state.animClock);

    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, state.faceTextures[state.faceTextureIndex].glName);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);

    drawSpreadKept(state, development, schedule, slide);
    if (state.markHalfTurns) drawHalfTurnCentres(state, development, schedule, slide);

    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LINE_SMOOTH);
    glDisable(GL_BLEND);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glLineWidth(1.0f);
    // Depth writing stops here, so strokes, rings, markers and the solid layer over one another in
    // drawing order. The slide moves them with the spread only once the engine is developed.
    glDepthMask(GL_FALSE);

    glPushMatrix();
    if (isDeveloped(engine)) applySlide(slide);
    drawStrokes(state, engine);
    drawVertexRings(state, engine);
    drawMarkers(state, engine);
    drawSolid(state.rotatedVertices);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glPopMatrix();

    // Buttons come last, over everything, with the modelview restored by the pop.
    drawButtons(state.buttons, state.buttonTextures, state.buttonCount);
}
