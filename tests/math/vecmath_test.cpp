/*
 * Tests vector and matrix helpers: normalize, axis-angle quaternions (stored with w last, so {0,
 * 0, 0, 1} is the identity), products and rotation, conversion to 4×4 GL arrays, slerp, 3×3
 * solving and ray-triangle hits. Tests outside the anonymous namespace cover Matrix2d::inverse and
 * distanceToSegment. Tolerances are mostly 1e-12. A tolerance of 0 or EXPECT_EQ marks a result
 * that must be exact.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "math/vecmath.h"

namespace {

const double kPi = 3.141592653589793;

void expectVec(Vec3d v, double x, double y, double z, double tol = 1e-12) {
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

TEST(Vecmath, NormalizeZeroGivesXAxis) {
    // A zero vector normalizes exactly to the x axis rather than giving NaN.
    expectVec(normalize({0, 0, 0}), 1, 0, 0, 0);
    expectVec(normalize({0, 3, 4}), 0, 0.6, 0.8);
}

TEST(Vecmath, ZeroAxisTurnsAboutX) {
    // A zero axis is treated as the x axis. A quarter turn then takes y to z.
    Quatd q = quatFromAxisAngle({0, 0, 0}, kPi / 2);
    expectVec(quatRotate(q, {0, 1, 0}), 0, 0, 1);
}

TEST(Vecmath, IdentityLeavesThingsAlone) {
    Quatd id{0, 0, 0, 1};
    Quatd q = quatFromAxisAngle({1, 2, 3}, 0.7);
    // Multiplying by the identity must give q's components bit for bit.
    Quatd r = quatMultiply(id, q);
    EXPECT_EQ(r.x, q.x);
    EXPECT_EQ(r.y, q.y);
    EXPECT_EQ(r.z, q.z);
    EXPECT_EQ(r.w, q.w);
    expectVec(quatRotate(id, {1.5, -2, 3}), 1.5, -2, 3, 0);
}

TEST(Vecmath, QuarterTurnAboutZ) {
    expectVec(quatRotate(quatFromAxisAngle({0, 0, 1}, kPi / 2), {1, 0, 0}), 0, 1, 0);
}

TEST(Vecmath, ProductAppliesRightOperandFirst) {
    Quatd aboutZ = quatFromAxisAngle({0, 0, 1}, kPi / 2);
    Quatd aboutX = quatFromAxisAngle({1, 0, 0}, kPi / 2);
    // x -> (about z) y -> (about x) z
    expectVec(quatRotate(quatMultiply(aboutX, aboutZ), {1, 0, 0}), 0, 0, 1);
}

TEST(Vecmath, MatrixRowsAreRotatedAxesAndGlTakesThemAsColumns) {
    Quatd q = quatFromAxisAngle({0.3, -1, 0.5}, 1.1);
    Matrix3d m = quatToMatrix3(q);
    GlMatrix g = matrix3ToGl(m);
    const Vec3d axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int k = 0; k < 3; ++k) {
        Vec3d r = quatRotate(q, axes[k]);
        // Row k of the 3×3 matrix is the image of axis k. The GL array holds it at offsets 4k to
        // 4k + 2, which is column k in column-major order.
        expectVec({m.m[3 * k], m.m[3 * k + 1], m.m[3 * k + 2]}, r.x, r.y, r.z);
        expectVec({g.g[4 * k], g.g[4 * k + 1], g.g[4 * k + 2]}, r.x, r.y, r.z);
    }
    // The fourth row and the translation stay zero, and the corner is 1.
    EXPECT_EQ(g.g[3], 0.0);
    EXPECT_EQ(g.g[12], 0.0);
    EXPECT_EQ(g.g[15], 1.0);
}

TEST(Vecmath, Matrix2ToGlActsOnColumnVectors) {
    GlMatrix g = matrix2ToGl({1, 2, 3, 4});
    // (x, y) = (1, 1) -> (3, 7): element (r, c) sits at 4c + r.
    EXPECT_EQ(g.g[0] + g.g[4], 3.0);
    EXPECT_EQ(g.g[1] + g.g[5], 7.0);
    // The z axis and w pass through unchanged.
    EXPECT_EQ(g.g[10], 1.0);
    EXPECT_EQ(g.g[15], 1.0);
    EXPECT_EQ(g.g[2], 0.0);
    EXPECT_EQ(g.g[8], 0.0);
}

TEST(Vecmath, Matrix2Multiply) {
    // Row-major product: 1·5 + 2·7 = 19, 1·6 + 2·8 = 22, 3·5 + 4·7 = 43, 3·6 + 4·8 = 50.
    Matrix2d p = Matrix2d{1, 2, 3, 4}.multiply({5, 6, 7, 8});
    EXPECT_EQ(p.m00, 19);
    EXPECT_EQ(p.m01, 22);
    EXPECT_EQ(p.m10, 43);
    EXPECT_EQ(p.m11, 50);
}

TEST(Vecmath, SlerpLinearBranchAtExactlyPointNineFive) {
    Quatd from{0, 0, 0, 1};
    Quatd to{0, 0, std::sqrt(1 - 0.95 * 0.95), 0.95};
    // Guards that the dot product is exactly 0.95 in floating point, so the threshold case is
    // really hit.
    ASSERT_EQ(from.w * to.w, 0.95);
    Quatd half = quatSlerp(from, to, 0.5);
    // (1 + 0.95) / 2 = 0.975. The blend is linear and its length is not brought back to 1.
    EXPECT_DOUBLE_EQ(half.w, 0.975);  // blended, not renormalised
    EXPECT_DOUBLE_EQ(half.z, 0.5 * to.z);
}

TEST(Vecmath, SlerpEndsAndNegativeDot) {
    Quatd from = quatFromAxisAngle({0, 1, 0}, 0.2);
    Quatd to = quatFromAxisAngle({1, 0, 0}, 2.0);
    Quatd neg{-to.x, -to.y, -to.z, -to.w};
    // With a negative dot product, slerp heads for the negated target, so at t = 1 it lands on to.
    Quatd end = quatSlerp(from, neg, 1.0);  // heads for -neg = to
    EXPECT_NEAR(end.x, to.x, 1e-12);
    EXPECT_NEAR(end.w, to.w, 1e-12);
    Quatd start = quatSlerp(from, to, 0.0);
    EXPECT_NEAR(start.y, from.y, 1e-12);
    Quatd mid = quatSlerp(from, to, 0.5);
    // The midpoint of a spherical blend keeps unit length.
    EXPECT_NEAR(mid.x * mid.x + mid.y * mid.y + mid.z * mid.z + mid.w * mid.w, 1.0, 1e-12);
}

TEST(Vecmath, SolveSingularGivesZero) {
    Matrix3d m;
    for (double& v : m.m) v = 1.0;
    // For a singular matrix, such as all ones, solve3x3 returns exactly the zero vector.
    expectVec(solve3x3(m, {1, 2, 3}), 0, 0, 0, 0);
    Matrix3d d;
    d.m[0] = 2; d.m[4] = 4; d.m[8] = 8;
    // Diagonal 2, 4, 8 against (2, 2, 2) gives 2/2, 2/4, 2/8.
    expectVec(solve3x3(d, {2, 2, 2}), 1, 0.5, 0.25);
}

TEST(Vecmath, RayThroughTriangleEdge) {
    // The ray from (0, 0, 12) toward the origin meets the triangle's plane at z = 1. That point is
    // the midpoint of the second and third vertices, so s = t = 0.5. It lies 11 of the 12 units
    // along the ray, so the third value is 11/12.
    RayHit h = intersectRayTriangle({0, 0, 12}, {0, 0, 0}, {-1, -1, 1}, {1, -1, 1}, {-1, 1, 1});
    ASSERT_EQ(h.found, 1);
    EXPECT_NEAR(h.stu.x, 0.5, 1e-12);
    EXPECT_NEAR(h.stu.y, 0.5, 1e-12);
    EXPECT_NEAR(h.stu.z, 11.0 / 12.0, 1e-12);
}

TEST(Vecmath, RayParallelToTriangleMisses) {
    // The triangle lies in the plane x = 0, which contains the ray, so there is no hit.
    RayHit h = intersectRayTriangle({0, 0, 12}, {0, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, 5});
    EXPECT_EQ(h.found, 0);
}

}  // namespace

TEST(Matrix2d, InverseUndoesTheMatrix) {
    const Matrix2d m{2.0, 1.0, -3.0, 0.5};
    // The product with the inverse must be the identity to within 1e-15.
    const Matrix2d p = m.multiply(m.inverse());
    EXPECT_NEAR(p.m00, 1.0, 1e-15);
    EXPECT_NEAR(p.m01, 0.0, 1e-15);
    EXPECT_NEAR(p.m10, 0.0, 1e-15);
    EXPECT_NEAR(p.m11, 1.0, 1e-15);
}

TEST(DistanceToSegment, NearestOfEndsAndInterior) {
    struct Case {
        Point2d p, a, b;
        double distance;
    };
    const Case cases[] = {
        {{0.5, 2.0}, {0, 0}, {1, 0}, 2.0},   // above the middle
        {{-3.0, 4.0}, {0, 0}, {1, 0}, 5.0},  // beyond the first end
        {{4.0, -4.0}, {0, 0}, {1, 0}, 5.0},  // beyond the second end
        {{3.0, 4.0}, {0, 0}, {0, 0}, 5.0},   // a segment of no length
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(distanceToSegment(c.p, c.a, c.b), c.distance);
        // The distance must be bit-identical with the ends swapped, including for the segment of
        // no length.
        EXPECT_EQ(distanceToSegment(c.p, c.a, c.b), distanceToSegment(c.p, c.b, c.a));
    }
}
