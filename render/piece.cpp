#include "render/piece.h"

#include <cmath>
#include <vector>

#include "engine/solid.h"
#include "render/matrix_replay.h"
#include "spread/development.h"
#include "spread/development_geometry.h"

namespace {

constexpr double latticeUnit = kLatticeUnit;

// Odd rows hold copies turned by a half-turn, which they spin through while flying.
void latticePlace(PieceSink& sink, double m, int32_t i, int32_t j) {
    const LandingPlace place = landingPlace(i, j, latticeUnit, m);
    sink.translate(place.offset.x, place.offset.y, kLatticeDepth * m);
    if (!place.halfTurn) return;
    sink.translate(place.step.x, place.step.y, 0.0);
    sink.rotate(180.0 * m, 0.0, 0.0, 1.0);
}

void orientTowardsSolid(PieceSink& sink, const Quatd& orientation, double a) {
    Quatd q1 = quatFromAxisAngle({1.0, 1.0, 0.0}, -0.5 * regularSolid().hingeTurns[0]);
    Quatd q2 = quatFromAxisAngle({0.0, 0.0, 1.0}, kPi * 0.9166666666666666);
    Quatd target = quatMultiply(quatMultiply(orientation, q1), q2);
    Quatd r = quatSlerp(Quatd{0.0, 0.0, 0.0, 1.0}, target, a);
    sink.multMatrix(matrix3ToGl(quatToMatrix3(r)));
}

template <size_t N>
void issueSteps(PieceSink& sink, const FrameStep (&steps)[N]) {
    for (const FrameStep& step : steps) {
        const Vec3d& v = step.vector;
        switch (step.kind) {
            case FrameStepKind::turn: sink.rotate(step.degrees, v.x, v.y, v.z); break;
            case FrameStepKind::shift: sink.translate(v.x, v.y, v.z); break;
            case FrameStepKind::planeMap: sink.multMatrix(matrix2ToGl(step.planeMap)); break;
        }
    }
}

// A region at `depth` hinges from region 0: its hinge, folded by a to the power depth + 1, then
// the region in its own frame.
void visitRegion(PieceSink& sink, const Development& development, int32_t r, double a, int32_t depth) {
    const RegionPlacement& p = development.placements[r];
    const double toDegrees = 180.0 / kPi;
    if (r != 0) issueSteps(sink, hingeSteps(p, std::pow(a, depth + 1) * regularSolid().hingeTurns[0] * toDegrees).steps);
    sink.pushMatrix();
    issueSteps(sink, centringSteps(p).steps);
    sink.region(r);
    sink.popMatrix();
}

Solid& shownSolid() {
    static Solid solid = regularSolid();
    return solid;
}

bool shaped() { return !isRegular(shownSolid()); }

// The solid's edge in the units of the regular flat copy, whose edges are 1.
double regularEdge() { return edgeLength(regularSolid(), 0, 1); }

Point2d times(const Matrix2d& m, Point2d p) { return {m.m00 * p.x + m.m01 * p.y, m.m10 * p.x + m.m11 * p.y}; }

// A linear image of a tiling tiles, so the landed copies of another shape stay a tiling.
Matrix2d toShapeFrame(const Development& development) { return shapeFrame(development, shownSolid()); }

Mat4 planeMatrix(const Matrix2d& m) { return mat4Of(matrix2ToGl(m)); }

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

// Region 0's frame of the flat regular copy alone: every landed copy needs it, so not the
// whole walk.
Mat4 regularRootFrame(const Development& development) {
    return followedBy(identity4(), centringSteps(development.placements[0]).steps);
}

Point2d flatPoint(const Mat4& frame, Point2d p) { return applyToPlane(frame, p); }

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
void walkShapedTree(PieceSink& sink, const Development& development, double a) {
    const size_t count = development.regions.size();
    const std::vector<Mat4> regular = regionFlatFrames(development);
    const Matrix2d shapeMap = toShapeFrame(development);
    const Mat4 toShape = planeMatrix(shapeMap);
    const Mat4 fromShape = planeMatrix(shapeMap.inverse());
    std::vector<Mat4> flat(count), folded(count, identity4());
    for (size_t r = 0; r < count; ++r) flat[r] = mul4(toShape, regular[r]);
    const std::vector<PlacementVisit> walk = placementWalk(development);
    for (const PlacementVisit& v : walk) {
        if (v.parent < 0) continue;
        const Mat4 hinge = hingeAt(shownSolid(), development.regions[v.parent].face, flat[v.parent],
                                   development.regions[v.region].face, flat[v.region], std::pow(a, v.depth + 1));
        folded[v.region] = mul4(folded[v.parent], hinge);
    }
    for (const PlacementVisit& v : walk) {
        sink.pushMatrix();
        sink.multMatrix(glMatrixOf(mul4(fromShape, mul4(folded[v.region], flat[v.region]))));
        sink.region(v.region);
        sink.popMatrix();
    }
}

// Where region 0's face lies in the shaped copy frame: its circumcentre, which the folded
// copy holds over the solid's centre, and that face's distance from the centre.
struct BaseFace {
    Point2d circumcentre;
    double distance = 0.0;
};

BaseFace baseFace(const Development& development, const Mat4& flat) {
    const int32_t face = !isDeveloped(development) ? 0 : development.regions[0].face;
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
Quatd shapedTurn(const Development& development, const Mat4& flat, const BaseFace& base) {
    const Solid& solid = shownSolid();
    const int32_t face = !isDeveloped(development) ? 0 : development.regions[0].face;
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

void walkShapedCopyFrame(PieceSink& sink, const Quatd& orientation, const Development& development, double a,
                         int32_t i, int32_t j, Vec3d shift, double shrink) {
    const Matrix2d toShape = toShapeFrame(development);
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
    const Mat4 flat = mul4(planeMatrix(toShape), regularRootFrame(development));
    const BaseFace base = baseFace(development, flat);
    const Quatd target = quatMultiply(orientation, shapedTurn(development, flat, base));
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

Matrix2d shapeFrameMap(const Development& development) { return shaped() ? toShapeFrame(development) : Matrix2d{}; }

// The placement walk, each region's hinge pushed on its parent's.
void walkPlacementTree(PieceSink& sink, const Development& development, double a) {
    const size_t regionCount = development.regions.size();
    if (development.placements.size() < regionCount) return;
    if (shaped() && a != 0.0 && regionCount > 0) {
        walkShapedTree(sink, development, a);
        return;
    }
    int32_t open = 0;  // hinges pushed and not yet popped
    for (const PlacementVisit& v : placementWalk(development)) {
        for (; open >= v.depth && open > 0; --open) sink.popMatrix();
        if (v.depth > 0) {
            sink.pushMatrix();
            ++open;
        }
        visitRegion(sink, development, v.region, a, v.depth);
    }
    for (; open > 0; --open) sink.popMatrix();
}

void walkCopyFrame(PieceSink& sink, const Quatd& orientation, const Development& development, double a, int32_t i,
                   int32_t j, Vec3d shift, double shrink) {
    if (shaped() && isDeveloped(development)) {
        walkShapedCopyFrame(sink, orientation, development, a, i, j, shift, shrink);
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

void walkPiece(PieceSink& sink, const Quatd& orientation, const Development& development, double a,
               int32_t i, int32_t j, Vec3d shift, double shrink) {
    if (!isDeveloped(development)) return;
    sink.pushMatrix();
    walkCopyFrame(sink, orientation, development, a, i, j, shift, shrink);
    sink.pushMatrix();
    walkPlacementTree(sink, development, a);
    sink.popMatrix();
    sink.popMatrix();
}
