/*
 * Draws the cut on the rotated solid with immediate-mode OpenGL: each stroke's net points are
 * mapped onto the surface by netToSurface and joined as a line strip, a ring around each of the
 * four vertices is coloured by that vertex's node degree, and dots mark branch points and the end
 * of a waiting stroke. Each call of drawVertexRings counts one frame of the hover pulse in the
 * scene before it draws, and the ring radius grows from that count.
 */
#include "render/strokes.h"

#include <GL/gl.h>

#include <cmath>

#include "engine/solid.h"

namespace {

// Row k colours a vertex of node degree k: grey for 0, red, green and blue for 1 to 3, yellow for
// 4 or more.
const double kRingColours[5][3] = {
    {0.4, 0.4, 0.4}, {1.0, 0.4, 0.4}, {0.4, 1.0, 0.4}, {0.4, 0.4, 1.0}, {1.0, 1.0, 0.0}};

void surfaceLineStrip(const FrameScene& state, const CutStroke& stroke) {
    glBegin(GL_LINE_STRIP);
    for (const Point2d& p : stroke.points) {
        Vec3d v = netToSurface(state.rotatedVertices, p);
        glVertex3d(v.x, v.y, v.z);
    }
    glEnd();
}

void drawRing(Vec3d centre, double radius) {
    glBegin(GL_LINE_STRIP);
    // Seventeen points at steps of 2π/16 (0.0625 is 1/16), so the last point repeats the first and
    // the strip closes; the ring lies flat in the plane z = centre.z.
    for (int m = 0; m <= 16; ++m) {
        double phi = m * 3.141592 * 2.0 * 0.0625;
        glVertex3d(centre.x + radius * std::cos(phi), centre.y + radius * std::sin(phi), centre.z);
    }
    glEnd();
}

// Line width of strokes and rings: the specified 2, or wider for a projector.
float strokeWidth(const FrameScene& state) { return state.thickLines ? 5.0f : 2.0f; }

void drawDot(const FrameScene& state, Point2d p) {
    Vec3d v = netToSurface(state.rotatedVertices, p);
    glVertex3d(v.x, v.y, v.z);
}

}  // namespace

void drawStrokes(const FrameScene& state, const CutEngine& engine) {
    glLineWidth(strokeWidth(state));
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glColor3d(1.0, 0.2, 0.2);
    surfaceLineStrip(state, engine.currentStroke);
    // While a stroke is in progress, the finished strokes it cannot end on are drawn pale cyan and
    // the rest grey.
    bool drawingStroke = !engine.currentStroke.points.empty();
    for (int32_t j = 0; j < engine.strokeCount(); ++j) {
        if (drawingStroke && !engine.canEndOnStroke(j))
            glColor3d(0.6, 0.8, 0.8);
        else
            glColor3d(0.4, 0.4, 0.4);
        surfaceLineStrip(state, engine.strokes[j]);
    }
}

double ringPulse(int64_t frames) {
    // Swings between 1.0 and 1.3: frames 0 gives 1.0, and frames 16 gives sin(1.6) ≈ 1.0, so about
    // 1.3; the period is about 31 frames.
    return 1.0 + 0.3 * std::fabs(std::sin(0.1 * double(frames)));
}

void stepHoverPulse(FrameScene& state, int32_t hovered) {
    state.hoverFrames += 1;
    // A new hovered vertex restarts the count at 0, so its pulse starts at radius factor 1.0.
    if (hovered != state.lastHoverVertex) {
        state.hoverFrames = 0;
        state.lastHoverVertex = hovered;
    }
}

void drawVertexRings(FrameScene& state, const CutEngine& engine) {
    int32_t hovered = engine.startVertexAt(state.pickedPoint);
    stepHoverPulse(state, hovered);
    for (int32_t k = 0; k < 4; ++k) {
        glLineWidth(strokeWidth(state));
        // Clamped to 0..4 so the degree stays within the five rows of kRingColours.
        int32_t degree = engine.nodeDegree[k] > 3 ? 4 : engine.nodeDegree[k];
        if (degree < 0) degree = 0;
        glColor3dv(kRingColours[degree]);
        // The hovered vertex and any vertex the stroke can end at pulse together on the same
        // counter.
        double pulse = (k == hovered || engine.canEndAtVertex(k)) ? ringPulse(state.hoverFrames) : 1.0;
        drawRing(state.rotatedVertices[k], 0.2 * pulse);
    }
}

void drawMarkers(const FrameScene& state, const CutEngine& engine) {
    bool pending = state.markPendingEnd && !engine.currentStroke.points.empty();
    int32_t branches = state.markBranches ? engine.branchCount : 0;
    // Returns before any GL state is touched.
    if (!pending && branches <= 0) return;
    glPointSize(state.thickLines ? 14.0f : 9.0f);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_POINTS);
    glColor3d(1.0, 0.75, 0.0);
    // Bounded by kMaxBranches as well as by branchCount.
    for (int32_t b = 0; b < branches && b < kMaxBranches; ++b) drawDot(state, engine.branchPoints[b]);
    glColor3d(1.0, 0.2, 0.2);
    if (pending) drawDot(state, engine.currentStroke.lastPoint());
    glEnd();
    // Leaves blending off and the point size at 1, as drawStrokes also leaves blending.
    glDisable(GL_POINT_SMOOTH);
    glDisable(GL_BLEND);
    glPointSize(1.0f);
}
