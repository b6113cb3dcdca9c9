#include <GL/gl.h>

#include <vector>

#include "render/piece.h"

namespace {

// Interleaved texture coordinates and vertices, rebuilt for every region drawn: one array
// call per region instead of one call per vertex.
std::vector<float>& scratchArray() {
    static std::vector<float> scratch;
    return scratch;
}

void regionTriangles(const CutRegion& region) {
    const std::vector<Point2d>& outline = region.outline;
    std::vector<float>& data = scratchArray();
    data.clear();
    for (const IndexTriple& t : region.triangles) {
        // Sent as t0, t2, t1: the callers' face culling is set for this winding.
        for (int32_t corner : {t.a, t.c, t.b}) {
            const Point2d& p = outline[corner];
            data.insert(data.end(), {static_cast<float>(p.x / 2.0), static_cast<float>(1.0 - p.y),
                                     static_cast<float>(p.x), static_cast<float>(p.y), 0.0f});
        }
    }
    if (data.empty()) return;
    glInterleavedArrays(GL_T2F_V3F, 0, data.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(data.size() / 5));
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

void regionCutLines(const CutRegion& region) {
    const std::vector<Point2d>& outline = region.outline;
    std::vector<float>& data = scratchArray();
    data.clear();
    for (const IndexPair& e : region.edges)
        for (int32_t end : {e.a, e.b})
            data.insert(data.end(), {static_cast<float>(outline[end].x), static_cast<float>(outline[end].y), 0.0f});
    if (data.empty()) return;
    glInterleavedArrays(GL_V3F, 0, data.data());
    glDrawArrays(GL_LINES, 0, static_cast<GLsizei>(data.size() / 3));
    glDisableClientState(GL_VERTEX_ARRAY);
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
