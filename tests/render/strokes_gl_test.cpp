// The strokes and vertex rings as the window shows them: one table of colours and radii read
// back from the frame, and the surface points that carry net points.
#include <GL/gl.h>
#include <GL/glu.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "app/startup.h"
#include "render/camera.h"
#include "render/strokes.h"
#include "tests/common/frame_start.h"
#include "tests/engine/draw_helpers.h"
#include "tests/common/started_state.h"

namespace {

using Rgb = std::array<int, 3>;
const Rgb kBackground{230, 230, 230};

using RingState = StartedAppState;

void startDrawing() {
    startFrameState(640, 480);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_LINE_SMOOTH);
}

// Window position (x, y from the bottom) of the model point p.
void windowOf(Vec3d p, double& wx, double& wy) {
    GLdouble model[16], projection[16], wz;
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_TRUE(gluProject(p.x, p.y, p.z, model, projection, viewport, &wx, &wy, &wz));
}

Rgb pixelAt(int x, int y) {
    unsigned char rgb[3] = {0, 0, 0};
    glFinish();
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
    return {rgb[0], rgb[1], rgb[2]};
}

// The colour of the window pixel onto which the model point p projects.
Rgb pixelOf(Vec3d p) {
    double wx, wy;
    windowOf(p, wx, wy);
    return pixelAt(static_cast<int>(wx), static_cast<int>(wy));
}

// Radius, in model units, of the ring drawn around `centre`: the middle of the run of ring
// pixels on the window row through the centre, to the right of it.
double ringRadius(Vec3d centre) {
    double cx, cy, ux, uy;
    windowOf(centre, cx, cy);
    windowOf({centre.x + 1.0, centre.y, centre.z}, ux, uy);
    double pixelsPerUnit = ux - cx;
    double sum = 0;
    int count = 0;
    int end = std::min(639, static_cast<int>(cx + 0.4 * pixelsPerUnit));
    for (int x = static_cast<int>(cx) + 1; x < end; ++x) {
        Rgb p = pixelAt(x, static_cast<int>(cy));
        if (p != Rgb{230, 230, 230}) {
            sum += x + 0.5;
            ++count;
        }
    }
    return count == 0 ? 0.0 : (sum / count - cx) / pixelsPerUnit;
}

void expectColour(Rgb got, Rgb want, const char* what) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], 1) << what << " channel " << c;
}

// A narrow camera on the same axis, looking at c: a ring's radius is then measured to about
// a 500th of a unit per pixel.
void zoomOn(Vec3d c) {
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(4.0, 640.0 / 480.0, 0.1, 100.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    gluLookAt(c.x, c.y, 12.0, c.x, c.y, 0.0, 0.0, 1.0, 0.0);
}

Vec3d plus(Vec3d v, double dx) { return {v.x + dx, v.y, v.z}; }

TEST(StrokesAndRings, ColoursAndRadiiAsDrawn) {
    struct Ring {
        int32_t degree;
        Rgb colour;
    };
    // Degree -> ring colour, a count above 3 taken as 4.
    const Ring rings[] = {{0, {102, 102, 102}}, {1, {255, 102, 102}}, {2, {102, 255, 102}},
                          {3, {102, 102, 255}}, {4, {255, 255, 0}},    {5, {255, 255, 0}}};
    for (const Ring& r : rings) {
        SCOPED_TRACE(r.degree);
        RingState s;
        CutEngine engine;
        engine.nodeDegree[2] = r.degree;
        s.pickedPoint = {0.5, 0.5};  // over no vertex: no ring pulses
        startDrawing();
        drawVertexRings(s, engine);
        Vec3d centre = s.rotatedVertices[2];
        expectColour(pixelOf(plus(centre, 0.2)), r.colour, "ring at radius 0.2");
        expectColour(pixelOf(plus(centre, 0.23)), kBackground, "outside the ring");
    }

    // The hovered vertex pulses between radius 0.2 (phase 0) and 0.26 (0.1 * frames = pi / 2);
    // a ring that does not pulse has radius 0.2.
    struct Pulse {
        int32_t framesBefore;  // -1: another vertex was hovered, the phase restarts
        double radius;
    } pulses[] = {{-1, 0.2}, {14, 0.26}};
    for (int k = 0; k < 3; ++k) {
        RingState s;
        CutEngine engine;
        s.pickedPoint = k == 0 ? Point2d{0.5, 0.5} : Point2d{1, 0};  // over no vertex, then vertex 1
        s.lastHoverVertex = k < 2 ? -1 : 1;
        s.hoverFrames = pulses[k == 0 ? 0 : k - 1].framesBefore;
        startDrawing();
        zoomOn(s.rotatedVertices[1]);
        drawVertexRings(s, engine);
        double measured = ringRadius(s.rotatedVertices[1]);
        if (k == 0) {
            EXPECT_NEAR(measured, 0.2, 0.003) << "still ring";
            continue;
        }
        SCOPED_TRACE(pulses[k - 1].radius);
        expectColour(pixelOf(plus(s.rotatedVertices[1], pulses[k - 1].radius)), {102, 102, 102}, "pulsing ring");
        EXPECT_NEAR(measured, pulses[k - 1].radius, 0.003);
    }

    // Finished strokes 0-1 and 2-3; the stroke being drawn starts at vertex 0, so it may not
    // end on 0-1 (pale blue) but may on 2-3 (grey).
    RingState s;
    CutEngine engine;
    ASSERT_EQ(drawStroke(engine, {{0, 0}, {0.5, 0.2}, {1, 0}}), 1);
    ASSERT_EQ(drawStroke(engine, {{0, 1}, {0.5, 0.9}, {1, 1}}), 1);
    feedPoints(engine, {{0, 0}, {0.2, 0.5}});
    ASSERT_EQ(engine.currentStroke.points.size(), 2u);
    startDrawing();
    drawStrokes(s, engine);
    expectColour(pixelOf(netToSurface(s.rotatedVertices, {0.1, 0.25})), {255, 51, 51}, "stroke being drawn");
    expectColour(pixelOf(netToSurface(s.rotatedVertices, {0.25, 0.1})), {153, 204, 204}, "blocked finished stroke");
    expectColour(pixelOf(netToSurface(s.rotatedVertices, {0.25, 0.95})), {102, 102, 102}, "finished stroke");
    engine.currentStroke.clearStroke();
    startDrawing();
    drawStrokes(s, engine);
    expectColour(pixelOf(netToSurface(s.rotatedVertices, {0.25, 0.1})), {102, 102, 102}, "no stroke drawn: grey");
}

TEST(StrokesAndRings, NetToSurfaceOfTheEdgeMidpoint) {
    RingState s;
    // (0.5, 0) in face 0 and (1.5, 0) in face 2 both carry the midpoint of vertices 0 and 1.
    for (Point2d p : {Point2d{0.5, 0}, Point2d{1.5, 0}}) {
        Vec3d v = netToSurface(s.rotatedVertices, p);
        EXPECT_NEAR(v.x, 0.0, 1e-12) << p.x;
        EXPECT_NEAR(v.y, 1.0, 1e-12) << p.x;
        EXPECT_NEAR(v.z, 0.0, 1e-12) << p.x;
    }
}

}  // namespace
