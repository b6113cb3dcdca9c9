#include <GL/gl.h>

#include "render/piece.h"

namespace {

void regionTriangles(const CutRegion& region) {
    const std::vector<Point2d>& outline = region.outline;
    glBegin(GL_TRIANGLES);
    for (const IndexTriple& t : region.triangles) {
        // Sent as t0, t2, t1: the callers' face culling is set for this winding.
        for (int32_t corner : {t.a, t.c, t.b}) {
            const Point2d& p = outline[corner];
            glTexCoord2d(p.x / 2.0, 1.0 - p.y);
            glVertex3d(p.x, p.y, 0.0);
        }
    }
    glEnd();
}

void regionCutLines(const CutRegion& region) {
    const std::vector<Point2d>& outline = region.outline;
    glBegin(GL_LINES);
    for (const IndexPair& e : region.edges) {
        glVertex3d(outline[e.a].x, outline[e.a].y, 0.0);
        glVertex3d(outline[e.b].x, outline[e.b].y, 0.0);
    }
    glEnd();
}

class GlPieceSink : public PieceSink {
public:
    GlPieceSink(const CutEngine& engine, int32_t mode) : engine_(engine), mode_(mode) {}
    void pushMatrix() override { glPushMatrix(); }
    void popMatrix() override { glPopMatrix(); }
    void translate(double x, double y, double z) override { glTranslated(x, y, z); }
    void rotate(double degrees, double x, double y, double z) override {
        glRotated(degrees, x, y, z);
    }
    void scale(double x, double y, double z) override { glScaled(x, y, z); }
    void multMatrix(const GlMatrix& m) override { glMultMatrixd(m.g); }
    void region(int32_t r) override {
        if (mode_ == PieceFaces)
            regionTriangles(engine_.regions[r]);
        else
            regionCutLines(engine_.regions[r]);
    }

private:
    const CutEngine& engine_;
    int32_t mode_;
};

}  // namespace

void drawPiece(const AppState& state, const CutEngine& engine, double a, int32_t i, int32_t j,
               Vec3d shift, double shrink, int32_t mode) {
    GlPieceSink sink(engine, mode);
    walkPiece(sink, state, engine, a, i, j, shift, shrink);
}
