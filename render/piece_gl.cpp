// Buffer objects (OpenGL 1.5), which the window's library and the page both export.
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render/piece.h"
#include "render/matrix_replay.h"
#include "render/piece_geometry.h"
#include "spread/development.h"

namespace {

PiecePreparation preparation = kDefaultPiecePreparation;
bool spreadMoving = false;
double landedTolerance = 0.0;  // net units, for the current window and camera
Mat4 viewToClip = identity4();  // projection times model-view, at the spread
GLint spreadViewport[4] = {0, 0, 0, 0};
double landedPlaneDepth = 0.0;  // distance from the eye (clip w) of the landed copies' plane

// A net distance d lies at most this many times d on the unit triangles of a copy.
constexpr double kNetStretch = 1.25;
// How far a simplified outline may stray, in pixels of the landed copies.
constexpr double kLandedPixelTolerance = 0.25;

// Interleaved texture coordinates and vertices, rebuilt for every region drawn: the way of
// drawing without prepared geometry, kept as the reference the prepared one must match.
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
        for (int32_t corner : {t.a, t.c, t.b}) appendMeshVertex(data, outline[corner]);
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

// A mesh's vertices and triangles in buffer objects, uploaded the first time it is drawn.
struct MeshBuffers {
    GLuint vertices = 0;
    GLuint triangles = 0;
    GLenum indexType = GL_UNSIGNED_INT;
};

// The buffers of one prepared geometry: each region's, then the flat copy's.
struct GeometryBuffers {
    uint64_t serial = 0;
    std::vector<MeshBuffers> meshes;
};

void deleteBuffers(GeometryBuffers& b) {
    for (MeshBuffers& m : b.meshes) {
        if (m.vertices) glDeleteBuffers(1, &m.vertices);
        if (m.triangles) glDeleteBuffers(1, &m.triangles);
    }
    b.meshes.clear();
}

// As many as pieceGeometryFor keeps.
GeometryBuffers& buffersOf(const PieceGeometry& g) {
    static GeometryBuffers kept[2];
    static size_t last = 0;
    for (size_t k : {last, 1 - last})
        if (kept[k].serial == g.serial) {
            last = k;
            return kept[k];
        }
    last = 1 - last;
    deleteBuffers(kept[last]);
    kept[last].serial = g.serial;
    kept[last].meshes.resize(g.regions.size() + 1);
    return kept[last];
}

const MeshBuffers& meshBuffers(const PieceGeometry& g, size_t index, const MeshArrays& mesh) {
    MeshBuffers& b = buffersOf(g).meshes[index];
    if (b.vertices == 0) {
        glGenBuffers(1, &b.vertices);
        glGenBuffers(1, &b.triangles);
        glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(float)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.triangles);
        // 16-bit indices where they reach every vertex: the page's emulation draws no others
        // from a buffer.
        if (mesh.vertices.size() / kMeshStride <= 0x10000) {
            const std::vector<uint16_t> shortIndices(mesh.triangles.begin(), mesh.triangles.end());
            b.indexType = GL_UNSIGNED_SHORT;
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shortIndices.size() * sizeof(uint16_t)),
                         shortIndices.data(), GL_STATIC_DRAW);
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(uint32_t)),
                         mesh.triangles.data(), GL_STATIC_DRAW);
        }
    }
    return b;
}

// Textured triangles from the mesh's buffers: a handful of calls, however many points.
void drawMeshFaces(const PieceGeometry& g, size_t index, const MeshArrays& mesh) {
    if (mesh.triangles.empty()) return;
    const MeshBuffers& b = meshBuffers(g, index, mesh);
    const GLsizei stride = kMeshStride * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.triangles);
    glVertexPointer(3, GL_FLOAT, stride, reinterpret_cast<const void*>(2 * sizeof(float)));
    glEnableClientState(GL_VERTEX_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, stride, nullptr);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.triangles.size()), b.indexType, nullptr);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

// Cut lines from the mesh's own arrays: the page widens lines from the points themselves.
void drawMeshLines(const MeshArrays& mesh) {
    if (mesh.lines.empty()) return;
    glVertexPointer(3, GL_FLOAT, kMeshStride * sizeof(float), mesh.vertices.data() + 2);
    glEnableClientState(GL_VERTEX_ARRAY);
    glDrawElements(GL_LINES, static_cast<GLsizei>(mesh.lines.size()), GL_UNSIGNED_INT, mesh.lines.data());
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Mesh `index` of the prepared geometry (a region, or the flat copy after them).
void drawMesh(const PieceGeometry& g, size_t index, PieceMode mode) {
    const MeshArrays& mesh = index < g.regions.size() ? g.regions[index] : g.flat;
    if (mode == PieceMode::faces)
        drawMeshFaces(g, index, mesh);
    else
        drawMeshLines(mesh);
}

class GlPieceSink : public PieceSink {
public:
    GlPieceSink(const Development& development, const PieceGeometry* prepared, PieceMode mode)
        : development_(development), prepared_(prepared), mode_(mode) {}
    void pushMatrix() override { glPushMatrix(); }
    void popMatrix() override { glPopMatrix(); }
    void translate(double x, double y, double z) override { glTranslated(x, y, z); }
    void rotate(double degrees, double x, double y, double z) override {
        glRotated(degrees, x, y, z);
    }
    void scale(double x, double y, double z) override { glScaled(x, y, z); }
    void multMatrix(const GlMatrix& m) override { glMultMatrixd(m.g); }
    void region(int32_t r) override {
        if (prepared_)
            drawMesh(*prepared_, static_cast<size_t>(r), mode_);
        else if (mode_ == PieceMode::faces)
            regionTriangles(development_.regions[r]);
        else
            regionCutLines(development_.regions[r]);
    }

private:
    const Development& development_;
    const PieceGeometry* prepared_;
    PieceMode mode_;
};

// Whether the flat copy, placed by `frame`, lies wholly beyond one side of the window: drawing
// it would change no pixel.
bool outsideView(const PieceGeometry& g, const Mat4& frame) {
    const Mat4 m = mul4(viewToClip, frame);
    int beyond[4] = {0, 0, 0, 0};  // corners right of, left of, above, below the window
    for (Point2d c : {g.flatMin, g.flatMax, Point2d{g.flatMin.x, g.flatMax.y}, Point2d{g.flatMax.x, g.flatMin.y}}) {
        const double x = m[0] * c.x + m[4] * c.y + m[12];
        const double y = m[1] * c.x + m[5] * c.y + m[13];
        const double w = m[3] * c.x + m[7] * c.y + m[15];
        if (w <= 0.0) return false;
        beyond[0] += x > w;
        beyond[1] += x < -w;
        beyond[2] += y > w;
        beyond[3] += y < -w;
    }
    return beyond[0] == 4 || beyond[1] == 4 || beyond[2] == 4 || beyond[3] == 4;
}

// Only the matrices of a walk.
struct FrameReplay : MatrixReplay {
    void region(int32_t) override {}
};

const PieceGeometry* preparedFor(const Development& development) {
    if (preparation == PiecePreparation::none) return nullptr;
    const bool simplify = preparation == PiecePreparation::simplified ||
                          (preparation == PiecePreparation::movingSimplified && spreadMoving);
    // Copies in flight grow to about 3.5 times a landed copy's size on the way to the solid.
    return &pieceGeometryFor(development, simplify ? landedTolerance : 0.0, simplify ? landedTolerance / 4.0 : 0.0);
}

}  // namespace

void setPiecePreparation(PiecePreparation p) { preparation = p; }

PiecePreparation piecePreparation() { return preparation; }

void setSpreadMoving(bool moving) { spreadMoving = moving; }

void measureLandedScale() {
    GLdouble model[16], projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, model);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    // Every landed copy lies in one plane facing the eye: one scale for all of them.
    const double depth = -(model[10] * kLandedPlaneZ + model[14]);
    const double pixelsPerNetUnit = kNetStretch * kLatticeUnit * 0.5 * viewport[3] * projection[5] / depth;
    double tolerance = 0.0;
    if (depth > 0.0 && pixelsPerNetUnit > 0.0) {
        // Rounded down to a power of two, so that small changes of the window keep the
        // prepared geometry.
        tolerance = std::exp2(std::floor(std::log2(kLandedPixelTolerance / pixelsPerNetUnit)));
    }
    landedTolerance = tolerance;
    std::copy(viewport, viewport + 4, spreadViewport);
    landedPlaneDepth = depth;
    Mat4 p, m;
    for (int k = 0; k < 16; ++k) {
        p[k] = projection[k];
        m[k] = model[k];
    }
    viewToClip = mul4(p, m);
}

void drawPiece(const Quatd& orientation, const Development& development, double a, int32_t i, int32_t j,
               Vec3d shift, double shrink, PieceMode mode) {
    GlPieceSink sink(development, preparedFor(development), mode);
    walkPiece(sink, orientation, development, a, i, j, shift, shrink);
}

void drawLandedPiece(const Quatd& orientation, const Development& development, int32_t i, int32_t j,
                     Vec3d shift, double shrink, PieceMode mode) {
    const PieceGeometry* prepared = preparedFor(development);
    if (!prepared || !isDeveloped(development)) {
        drawPiece(orientation, development, 0.0, i, j, shift, shrink, mode);
        return;
    }
    FrameReplay frame;
    walkCopyFrame(frame, orientation, development, 0.0, i, j, shift, shrink);
    if (outsideView(*prepared, frame.top())) return;
    GlPieceSink sink(development, prepared, mode);
    glPushMatrix();
    walkCopyFrame(sink, orientation, development, 0.0, i, j, shift, shrink);
    drawMesh(*prepared, prepared->regions.size(), mode);
    glPopMatrix();
}

namespace {

// The window rectangle of net points placed by m (clip from net coordinates at z = 0), with
// `reach` pixels around; false when a point is not in front of the eye.
bool windowBoxOf(const Mat4& m, const Point2d* corners, int count, double reach, WindowBox& box) {
    const GLint* v = spreadViewport;
    double x0 = v[0] + v[2], y0 = v[1] + v[3], x1 = v[0], y1 = v[1];
    for (int k = 0; k < count; ++k) {
        const Point2d c = corners[k];
        const double w = m[3] * c.x + m[7] * c.y + m[15];
        if (!(w > 0.0)) return false;
        const double x = v[0] + 0.5 * (m[0] * c.x + m[4] * c.y + m[12]) / w * v[2] + 0.5 * v[2];
        const double y = v[1] + 0.5 * (m[1] * c.x + m[5] * c.y + m[13]) / w * v[3] + 0.5 * v[3];
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
    box.x0 = static_cast<int32_t>(std::max<double>(v[0], std::floor(x0 - reach)));
    box.y0 = static_cast<int32_t>(std::max<double>(v[1], std::floor(y0 - reach)));
    box.x1 = static_cast<int32_t>(std::min<double>(v[0] + v[2], std::ceil(x1 + reach)));
    box.y1 = static_cast<int32_t>(std::min<double>(v[1] + v[3], std::ceil(y1 + reach)));
    box.x1 = std::max(box.x1, box.x0);
    box.y1 = std::max(box.y1, box.y0);
    return true;
}

// Depths differ by far less than this between a landed copy's faces and lines as drawn; a
// region nearer the eye by more lies in front of every landed pixel.
constexpr double kPlaneMargin = 1e-3;

// Collects the window boxes of the regions of a walk that reach the landed plane.
class NearPlaneReplay : public MatrixReplay {
public:
    NearPlaneReplay(const Development& development, WindowBox& box) : development_(development), box_(box) {}
    void region(int32_t r) override {
        const std::vector<Point2d>& outline = development_.regions[r].outline;
        if (outline.empty()) return;
        Point2d lo = outline[0], hi = outline[0];
        for (const Point2d& p : outline) {
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        const Point2d corners[4] = {lo, hi, {lo.x, hi.y}, {hi.x, lo.y}};
        const Mat4 m = mul4(viewToClip, top());
        // A flat region's depth is least and greatest at corners of its box.
        const double nearEnough = landedPlaneDepth * (1.0 - kPlaneMargin);
        bool near = false;
        for (const Point2d& c : corners) near = near || !(m[3] * c.x + m[7] * c.y + m[15] < nearEnough);
        if (!near) return;
        WindowBox one;
        if (!windowBoxOf(m, corners, 4, 2.0, one)) known_ = false;
        addBox(box_, one);
    }
    bool known() const { return known_; }

private:
    const Development& development_;
    WindowBox& box_;
    bool known_ = true;
};

}  // namespace

bool landedCopyWindowBox(const Quatd& orientation, const Development& development, int32_t i, int32_t j,
                         Vec3d shift, double shrink, double lineWidth, WindowBox& box) {
    const PieceGeometry* prepared = preparedFor(development);
    if (!prepared || !isDeveloped(development)) return false;
    FrameReplay frame;
    walkCopyFrame(frame, orientation, development, 0.0, i, j, shift, shrink);
    const PieceGeometry& g = *prepared;
    const Point2d corners[4] = {g.flatMin, g.flatMax, {g.flatMin.x, g.flatMax.y}, {g.flatMax.x, g.flatMin.y}};
    // Smoothed lines reach about a pixel beyond half their width; two more for rounding.
    return windowBoxOf(mul4(viewToClip, frame.top()), corners, 4, 0.5 * lineWidth + 3.0, box);
}

bool flightNearLandedPlane(const Quatd& orientation, const Development& development, double a, int32_t i,
                           int32_t j, Vec3d shift, double shrink, WindowBox& box) {
    NearPlaneReplay walk(development, box);
    walkPiece(walk, orientation, development, a, i, j, shift, shrink);
    return walk.known();
}
