#include "render/piece.h"

#include <cmath>
#include <vector>

#include "engine/solid.h"
#include "render/matrix_replay.h"
#include "spread/development.h"

namespace {

constexpr double latticeUnit = kLatticeUnit;

// Odd rows hold copies turned by a half-turn, which they spin through while flying.
void latticePlace(PieceSink& sink, double m, int32_t i, int32_t j) {
    const double rowHeight = regularSolid().flatMap.m11;
    if ((j & 1) == 0) {
        sink.translate(latticeUnit * m * (2.0 * i + 0.5 * j), latticeUnit * m * rowHeight * j,
                       kLatticeDepth * m);
        return;
    }
    sink.translate(latticeUnit * m * (2.0 * i + 0.5 * (j - 1)),
                   latticeUnit * m * rowHeight * (j - 1), kLatticeDepth * m);
    sink.translate(latticeUnit * m, -latticeUnit * (2.0 * rowHeight) * m / 3.0, 0.0);
    sink.rotate(180.0 * m, 0.0, 0.0, 1.0);
}

void orientTowardsSolid(PieceSink& sink, const Quatd& orientation, double a) {
    Quatd q1 = quatFromAxisAngle({1.0, 1.0, 0.0}, -0.5 * regularSolid().hingeTurns[0]);
    Quatd q2 = quatFromAxisAngle({0.0, 0.0, 1.0}, kPi * 0.9166666666666666);
    Quatd target = quatMultiply(quatMultiply(orientation, q1), q2);
    Quatd r = quatSlerp(Quatd{0.0, 0.0, 0.0, 1.0}, target, a);
    sink.multMatrix(matrix3ToGl(quatToMatrix3(r)));
}

void hingeToParent(PieceSink& sink, const RegionPlacement& p, double a, int32_t depth) {
    const double toDegrees = 180.0 / kPi;
    sink.rotate(-p.parentTurn * toDegrees, 0.0, 0.0, 1.0);
    sink.translate(0.0, p.hingeOffset, 0.0);
    sink.rotate(std::pow(a, depth + 1) * regularSolid().hingeTurns[0] * toDegrees, 1.0, 0.0, 0.0);
    sink.translate(0.0, p.hingeOffset, 0.0);
    sink.rotate(-p.childTurn * toDegrees, 0.0, 0.0, 1.0);
}

void visitRegion(PieceSink& sink, const CutEngine& engine, int32_t r, double a, int32_t depth) {
    const RegionPlacement& p = currentDevelopment(engine).placements[r];
    if (r != 0) hingeToParent(sink, p, a, depth);
    sink.pushMatrix();
    sink.translate(p.centreShift.x, p.centreShift.y, 0.0);
    sink.multMatrix(matrix2ToGl(p.matrix));
    sink.translate(p.netShift.x, p.netShift.y, 0.0);
    sink.region(r);
    sink.popMatrix();
}

struct WalkFrame {
    int32_t region;
    size_t nextChild;
};

Solid& shownSolid() {
    static Solid solid = regularSolid();
    return solid;
}

bool shaped() { return !isRegular(shownSolid()); }

// The solid's edge in the units of the regular flat copy, whose edges are 1.
double regularEdge() { return edgeLength(regularSolid(), 0, 1); }

Point2d times(const Matrix2d& m, Point2d p) { return {m.m00 * p.x + m.m01 * p.y, m.m10 * p.x + m.m11 * p.y}; }

// The regular copy frame taken to the shape's: region 0's face stands in the regular frame as
// its placement matrix lays it (upright, or turned a sixth); the shape lays the same lattice
// by its own flat map. A linear image of a tiling tiles, so the landed copies stay a tiling.
Matrix2d toShapeFrame(const CutEngine& engine) {
    const Matrix2d& regular = currentDevelopment(engine).placements.empty() ? regularSolid().flatMap : currentDevelopment(engine).placements[0].matrix;
    return shownSolid().flatMap.multiply(regular.inverse());
}

Mat4 planeMatrix(const Matrix2d& m) {
    const GlMatrix g = matrix2ToGl(m);
    Mat4 r;
    for (int k = 0; k < 16; ++k) r[k] = g.g[k];
    return r;
}

GlMatrix glOf(const Mat4& m) {
    GlMatrix g;
    for (int k = 0; k < 16; ++k) g.g[k] = m[k];
    return g;
}

// Quaternion of a rotation matrix given by columns.
Quatd quatOfRotation(const Vec3d col[3]) {
    const double m00 = col[0].x, m11 = col[1].y, m22 = col[2].z;
    const double trace = m00 + m11 + m22;
    Quatd q;
    if (trace > 0.0) {
        const double s = 2.0 * std::sqrt(1.0 + trace);
        q = {(col[1].z - col[2].y) / s, (col[2].x - col[0].z) / s, (col[0].y - col[1].x) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        const double s = 2.0 * std::sqrt(1.0 + m00 - m11 - m22);
        q = {0.25 * s, (col[1].x + col[0].y) / s, (col[2].x + col[0].z) / s, (col[1].z - col[2].y) / s};
    } else if (m11 > m22) {
        const double s = 2.0 * std::sqrt(1.0 + m11 - m00 - m22);
        q = {(col[1].x + col[0].y) / s, 0.25 * s, (col[2].y + col[1].z) / s, (col[2].x - col[0].z) / s};
    } else {
        const double s = 2.0 * std::sqrt(1.0 + m22 - m00 - m11);
        q = {(col[2].x + col[0].z) / s, (col[2].y + col[1].z) / s, 0.25 * s, (col[0].y - col[1].x) / s};
    }
    const double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// Regions' frames of the flat regular copy (every fold 0), in walk order.
std::vector<Mat4> regularFlatFrames(const CutEngine& engine) {
    struct Frames : MatrixReplay {
        explicit Frames(size_t n) : frames(n, identity4()) {}
        void region(int32_t r) override { frames[r] = top(); }
        std::vector<Mat4> frames;
    } sink(currentDevelopment(engine).regions.size());
    walkPlacementTree(sink, engine, 0.0);
    return sink.frames;
}

// Region 0's frame of the flat regular copy alone, as visitRegion sets it: every landed copy
// needs it, so not the whole walk.
Mat4 regularRootFrame(const CutEngine& engine) {
    struct Root : MatrixReplay {
        void region(int32_t) override { frame = top(); }
        Mat4 frame = identity4();
    } sink;
    visitRegion(sink, engine, 0, 0.0, 0);
    return sink.frame;
}

Point2d flatPoint(const Mat4& frame, Point2d p) {
    const Vec3d v = apply4(frame, p.x, p.y, 0.0);
    return {v.x, v.y};
}

// Turn by `angle` about the line of the plane z = 0 through p in direction u (unit).
Mat4 turnAbout(Point2d p, Point2d u, double angle) {
    const double c = std::cos(angle), s = std::sin(angle), x = u.x, y = u.y;
    Mat4 r = {x * x * (1 - c) + c, y * x * (1 - c), -y * s, 0,
              x * y * (1 - c),     y * y * (1 - c) + c, x * s, 0,
              y * s,               -x * s,          c,     0,
              0,                   0,               0,     1};
    Mat4 to = identity4(), back = identity4();
    to[12] = p.x;
    to[13] = p.y;
    back[12] = -p.x;
    back[13] = -p.y;
    return mul4(mul4(to, r), back);
}

// The hinge between a region and its parent in the shape's flat copy: the face edge both
// lay in the same place, turned by the solid's turn at that edge towards the solid's side.
Mat4 hingeAt(const Solid& solid, int32_t parentFace, const Mat4& parentFlat, int32_t face,
               const Mat4& flat, double weight) {
    Point2d mine[3], theirs[3];
    for (int c = 0; c < 3; ++c) {
        mine[c] = flatPoint(flat, faceNetCorner(face, c));
        theirs[c] = flatPoint(parentFlat, faceNetCorner(parentFace, c));
    }
    int32_t shared[2], found = 0;
    for (int c = 0; c < 3 && found < 2; ++c)
        for (const Point2d& t : theirs)
            if (std::hypot(mine[c].x - t.x, mine[c].y - t.y) < 1e-6 && found < 2) {
                shared[found++] = c;
                break;
            }
    if (found < 2) return identity4();
    Point2d a = mine[shared[0]], b = mine[shared[1]];
    const Point2d centre = {(theirs[0].x + theirs[1].x + theirs[2].x) / 3, (theirs[0].y + theirs[1].y + theirs[2].y) / 3};
    if ((b.x - a.x) * (centre.y - a.y) - (b.y - a.y) * (centre.x - a.x) < 0) std::swap(a, b);
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    const double turn = hingeTurn(solid, kFaceVertices[face][shared[0]], kFaceVertices[face][shared[1]]);
    return turnAbout(a, {(b.x - a.x) / length, (b.y - a.y) / length}, -weight * turn);
}

// Every region's frame of a shaped copy folded by a, in the frame walkCopyFrame leaves (which
// ends with the map to the shape's flat plane): the regular flat frame taken to the shape's
// plane, folded at each hinge, and taken back.
void walkShapedTree(PieceSink& sink, const CutEngine& engine, double a) {
    const size_t count = currentDevelopment(engine).regions.size();
    const std::vector<Mat4> regular = regularFlatFrames(engine);
    const Mat4 toShape = planeMatrix(toShapeFrame(engine));
    const Mat4 fromShape = planeMatrix(toShapeFrame(engine).inverse());
    std::vector<Mat4> flat(count), folded(count, identity4());
    std::vector<int32_t> depth(count, 0);
    for (size_t r = 0; r < count; ++r) flat[r] = mul4(toShape, regular[r]);
    std::vector<int32_t> order{0};
    for (size_t k = 0; k < order.size(); ++k) {
        const int32_t parent = order[k];
        for (uint32_t child : currentDevelopment(engine).placements[parent].children) {
            if (child >= count) continue;
            depth[child] = depth[parent] + 1;
            const Mat4 hinge = hingeAt(shownSolid(), currentDevelopment(engine).regions[parent].face, flat[parent],
                                         currentDevelopment(engine).regions[child].face, flat[child], std::pow(a, depth[child] + 1));
            folded[child] = mul4(folded[parent], hinge);
            order.push_back(static_cast<int32_t>(child));
        }
    }
    for (int32_t r : order) {
        sink.pushMatrix();
        sink.multMatrix(glOf(mul4(fromShape, mul4(folded[r], flat[r]))));
        sink.region(r);
        sink.popMatrix();
    }
}

// Where region 0's face lies in the shaped copy frame: its circumcentre, which the folded
// copy holds over the solid's centre, and that face's distance from the centre.
struct BaseFace {
    Point2d circumcentre;
    double distance = 0.0;
};

BaseFace baseFace(const CutEngine& engine, const Mat4& flat) {
    const int32_t face = !isDeveloped(engine) ? 0 : currentDevelopment(engine).regions[0].face;
    Point2d p[3];
    for (int c = 0; c < 3; ++c) p[c] = flatPoint(flat, faceNetCorner(face, c));
    const double bx = p[1].x - p[0].x, by = p[1].y - p[0].y, cx = p[2].x - p[0].x, cy = p[2].y - p[0].y;
    const double d = 2.0 * (bx * cy - by * cx), b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    BaseFace base;
    base.circumcentre = {p[0].x + (cy * b2 - by * c2) / d, p[0].y + (bx * c2 - cx * b2) / d};
    const Vec3d* v = shownSolid().vertices;
    const Vec3d s0 = v[kFaceVertices[face][0]], s1 = v[kFaceVertices[face][1]], s2 = v[kFaceVertices[face][2]];
    base.distance = std::fabs(dot(s0, normalize(cross(sub(s1, s0), sub(s2, s0)))));
    return base;
}

// The turn that lays region 0's face, flat in the shaped copy frame with its circumcentre
// over the centre and lifted by its distance, onto that face of the solid.
Quatd shapedTurn(const CutEngine& engine, const Mat4& flat, const BaseFace& base) {
    const Solid& solid = shownSolid();
    const int32_t face = !isDeveloped(engine) ? 0 : currentDevelopment(engine).regions[0].face;
    const double unit = regularEdge();
    Vec3d w[3], s[3];
    for (int c = 0; c < 3; ++c) {
        const Point2d p = flatPoint(flat, faceNetCorner(face, c));
        w[c] = {unit * (p.x - base.circumcentre.x), unit * (p.y - base.circumcentre.y), base.distance};
        s[c] = solid.vertices[kFaceVertices[face][c]];
    }
    // Orthonormal frames on both triangles; the turn takes one to the other.
    auto frame = [](const Vec3d t[3], Vec3d out[3]) {
        out[0] = normalize(sub(t[1], t[0]));
        out[2] = normalize(cross(sub(t[1], t[0]), sub(t[2], t[0])));
        out[1] = cross(out[2], out[0]);
    };
    Vec3d from[3], to[3];
    frame(w, from);
    frame(s, to);
    // Columns of to * transpose(from).
    Vec3d col[3];
    const double fx[3] = {from[0].x, from[1].x, from[2].x}, fy[3] = {from[0].y, from[1].y, from[2].y},
                 fz[3] = {from[0].z, from[1].z, from[2].z};
    const double* rows[3] = {fx, fy, fz};
    for (int j = 0; j < 3; ++j) {
        col[j] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) col[j] = add(col[j], scale(to[k], rows[j][k]));
    }
    return quatOfRotation(col);
}

void walkShapedCopyFrame(PieceSink& sink, const Quatd& orientation, const CutEngine& engine, double a,
                         int32_t i, int32_t j, Vec3d shift, double shrink) {
    const Matrix2d toShape = toShapeFrame(engine);
    struct Mapped : PieceSink {
        Mapped(PieceSink& out, const Matrix2d& m) : out(out), m(m) {}
        void pushMatrix() override { out.pushMatrix(); }
        void popMatrix() override { out.popMatrix(); }
        void translate(double x, double y, double z) override {
            const Point2d p = times(m, {x, y});
            out.translate(p.x, p.y, z);
        }
        void rotate(double degrees, double x, double y, double z) override { out.rotate(degrees, x, y, z); }
        void scale(double x, double y, double z) override { out.scale(x, y, z); }
        void multMatrix(const GlMatrix& g) override { out.multMatrix(g); }
        void region(int32_t r) override { out.region(r); }
        PieceSink& out;
        const Matrix2d& m;
    } mapped(sink, toShape);
    const double m = 1.0 - a;
    // The lattice's steps and half-turn centres, taken to the shape's plane.
    latticePlace(mapped, m, i, j);
    sink.translate(a * shift.x, a * shift.y, a * shift.z);
    const Mat4 flat = mul4(planeMatrix(toShape), regularRootFrame(engine));
    const BaseFace base = baseFace(engine, flat);
    const Quatd target = quatMultiply(orientation, shapedTurn(engine, flat, base));
    sink.multMatrix(matrix3ToGl(quatToMatrix3(quatSlerp(Quatd{0.0, 0.0, 0.0, 1.0}, target, a))));
    const double sc = (shrink - 1.0) * a + 1.0;
    sink.scale(sc, sc, sc);
    sink.translate(0.0, 0.0, kLandedLift + a * (base.distance - kLandedLift));
    const double k = latticeUnit + (regularEdge() - latticeUnit) * a;
    sink.scale(k, k, -k);
    sink.translate(-a * base.circumcentre.x, -a * base.circumcentre.y, 0.0);
    sink.multMatrix(matrix2ToGl(toShape));
}

}  // namespace

void setPieceSolid(const Solid& solid) { shownSolid() = solid; }

const Solid& pieceSolid() { return shownSolid(); }

Matrix2d shapeFrameMap(const CutEngine& engine) { return shaped() ? toShapeFrame(engine) : Matrix2d{}; }

// Depth-first over the placement tree from region 0, with an explicit stack.
void walkPlacementTree(PieceSink& sink, const CutEngine& engine, double a) {
    const size_t regionCount = currentDevelopment(engine).regions.size();
    if (currentDevelopment(engine).placements.size() < regionCount) return;
    if (shaped() && a != 0.0 && regionCount > 0) {
        walkShapedTree(sink, engine, a);
        return;
    }
    std::vector<WalkFrame> stack;
    visitRegion(sink, engine, 0, a, 0);
    stack.push_back({0, 0});
    while (!stack.empty()) {
        WalkFrame& top = stack.back();
        const std::vector<uint32_t>& children = currentDevelopment(engine).placements[top.region].children;
        if (top.nextChild < children.size()) {
            uint32_t child = children[top.nextChild++];
            if (child >= regionCount) continue;
            int32_t depth = static_cast<int32_t>(stack.size());
            sink.pushMatrix();
            visitRegion(sink, engine, static_cast<int32_t>(child), a, depth);
            stack.push_back({static_cast<int32_t>(child), 0});
        } else {
            stack.pop_back();
            if (!stack.empty()) sink.popMatrix();
        }
    }
}

void walkCopyFrame(PieceSink& sink, const Quatd& orientation, const CutEngine& engine, double a, int32_t i,
                   int32_t j, Vec3d shift, double shrink) {
    if (shaped() && isDeveloped(engine)) {
        walkShapedCopyFrame(sink, orientation, engine, a, i, j, shift, shrink);
        return;
    }
    const double m = 1.0 - a;
    latticePlace(sink, m, i, j);
    sink.translate(a * shift.x, a * shift.y, a * shift.z);
    orientTowardsSolid(sink, orientation, a);
    const double sc = (shrink - 1.0) * a + 1.0;
    sink.scale(sc, sc, sc);
    sink.translate(0.0, 0.0, kLandedLift);
    const double k = latticeUnit + (regularEdge() - latticeUnit) * a;
    sink.scale(k, k, -k);
}

void walkPiece(PieceSink& sink, const Quatd& orientation, const CutEngine& engine, double a,
               int32_t i, int32_t j, Vec3d shift, double shrink) {
    if (!isDeveloped(engine)) return;
    sink.pushMatrix();
    walkCopyFrame(sink, orientation, engine, a, i, j, shift, shrink);
    sink.pushMatrix();
    walkPlacementTree(sink, engine, a);
    sink.popMatrix();
    sink.popMatrix();
}
