/*
 * Finds where the solid's vertices lie in each landed copy of the spread and dots them in
 * per-vertex colours. halfTurnCentres walks each landed copy's regions with a MatrixReplay sink
 * that maps every face corner through the matrix on top of the replay. drawHalfTurnCentres draws
 * the result as points over the copies.
 */
#include "render/half_turns.h"

#include <GL/gl.h>

#include "render/matrix_replay.h"
#include "render/piece.h"
#include "spread/development.h"

namespace {

class CornerSink : public MatrixReplay {
public:
    CornerSink(const Development& development, std::vector<HalfTurnCentre>& out) : development_(development), out_(out) {}
    // For each region, the three net corners of the region's face, taken at z = 0, are put through
    // top() with apply4. Each is paired with the solid vertex that kFaceVertices gives for that
    // corner.
    void region(int32_t r) override {
        const int32_t face = development_.regions[r].face;
        for (int32_t c = 0; c < 3; ++c) {
            const Point2d p = faceNetCorner(face, c);
            out_.push_back({apply4(top(), p.x, p.y, 0.0), kFaceVertices[face][c]});
        }
    }

private:
    const Development& development_;
    std::vector<HalfTurnCentre>& out_;
};

}  // namespace

std::vector<HalfTurnCentre> halfTurnCentres(const FrameScene& scene, const Development& development,
                                            const SpreadSchedule& schedule, const Slide& slide) {
    std::vector<HalfTurnCentre> centres;
    // n numbers copies in the order the loops visit them (i outer, j inner) and advances on every
    // copy, skipped or not. With nx = ny = 1, the loops give i in −1…1 and j in 0…1, six copies, n
    // from 0 to 5.
    int32_t n = 0;
    for (int32_t i = -schedule.nx; i <= schedule.nx; ++i)
        for (int32_t j = 1 - schedule.ny; j <= schedule.ny; ++j, ++n) {
            // Only landed copies are walked; copies in flight add no centres.
            if (copyPhase(schedule, n, nullptr) != CopyPhase::landed) continue;
            CornerSink sink(development, centres);
            walkPiece(sink, scene.orientation, development, 0.0, i, j, slide.shift, slide.shrink);
        }
    return centres;
}

void halfTurnColour(int32_t vertex, double rgb[3]) {
    // vertex & 3 chooses among the four colours, so vertex 5 would share vertex 1's green.
    static const double colours[4][3] = {{0.9, 0.1, 0.1}, {0.1, 0.65, 0.15}, {0.15, 0.3, 0.95}, {1.0, 0.6, 0.0}};
    for (int k = 0; k < 3; ++k) rgb[k] = colours[vertex & 3][k];
}

void drawHalfTurnCentres(const FrameScene& scene, const Development& development, const SpreadSchedule& schedule,
                         const Slide& slide) {
    const std::vector<HalfTurnCentre> centres = halfTurnCentres(scene, development, schedule, slide);
    if (centres.empty()) return;
    // Enable switches, point size and current colour are pushed and restored, so turning depth off
    // and blending on does not leak into later drawing.
    glPushAttrib(GL_ENABLE_BIT | GL_POINT_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    // With depth testing off, the dots show over every copy whatever its depth.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_BLEND);
    glPointSize(scene.thickLines ? 12.0f : 8.0f);
    glBegin(GL_POINTS);
    for (const HalfTurnCentre& c : centres) {
        double rgb[3];
        halfTurnColour(c.vertex, rgb);
        glColor3d(rgb[0], rgb[1], rgb[2]);
        glVertex3d(c.at.x, c.at.y, c.at.z);
    }
    glEnd();
    glPopAttrib();
}
