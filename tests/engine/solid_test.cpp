/*
 * Tests the tetrahedron model in several parts. It checks the regular solid's exact vertices, flat
 * map and hinge turns. Shapes built from three box proportions are checked for a common
 * circumradius, equal opposite edges, hinge turns against normals computed here, and acute
 * congruent faces. The flat map is checked against edge lengths, and the last tests cover the
 * opposite-edge pairing, parsing of colon-separated shape text and clamping of a changed
 * proportion.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/solid.h"

namespace {

double distance(Vec3d a, Vec3d b) { return std::sqrt(dot(sub(a, b), sub(a, b))); }
double distance(Point2d a, Point2d b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The turn at edge u v (pi minus the dihedral angle): the angle between the outward normals.
double turnAtEdge(const Solid& s, int32_t u, int32_t v) {
    // Collects the two vertices not on edge u v; with four vertices n always ends at 2.
    int32_t others[2], n = 0;
    for (int32_t w = 0; w < 4; ++w)
        if (w != u && w != v) others[n++] = w;
    Vec3d normals[2];
    for (int k = 0; k < 2; ++k) {
        const Vec3d a = s.vertices[u], b = s.vertices[v], c = s.vertices[others[k]];
        Vec3d nrm = cross(sub(b, a), sub(c, a));
        // Flips a face normal when the face's other vertex lies on its positive side, so both
        // normals point away from the solid and their angle is the turn rather than the dihedral.
        if (dot(nrm, s.vertices[others[1 - k]]) - dot(nrm, a) > 0) nrm = scale(nrm, -1.0);
        normals[k] = scale(nrm, 1.0 / std::sqrt(dot(nrm, nrm)));
    }
    return std::acos(dot(normals[0], normals[1]));
}

const double kShapes[][3] = {{1, 1, 1}, {1, 1, 2}, {1, 2, 3}, {3, 1, 0.4}, {0.3, 1, 1}, {2, 2, 2}};

}  // namespace

TEST(Solid, RegularIsTodaysTetrahedronNumberForNumber) {
    const Solid& s = regularSolid();
    const Vec3d v[4] = {{1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, -1}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(s.vertices[k].x, v[k].x);
        EXPECT_EQ(s.vertices[k].y, v[k].y);
        EXPECT_EQ(s.vertices[k].z, v[k].z);
    }
    EXPECT_EQ(s.flatMap.m00, 1.0);
    EXPECT_EQ(s.flatMap.m01, 0.5);
    EXPECT_EQ(s.flatMap.m10, 0.0);
    EXPECT_EQ(s.flatMap.m11, std::sqrt(3.0) / 2);
    // pi - 2 asin(1/sqrt 3) is pi minus the regular dihedral of about 70.53 degrees, so about
    // 109.47 degrees at each hinge.
    for (double t : s.hingeTurns) EXPECT_EQ(t, kPi - 2.0 * std::asin(1.0 / std::sqrt(3.0)));
    EXPECT_TRUE(isRegular(s));
    EXPECT_TRUE(isRegular(shapedSolid(2, 2, 2)));
    // 2:2:2 is the same proportion as 1:1:1 and counts as regular; 1:1:1.001 does not.
    EXPECT_FALSE(isRegular(shapedSolid(1, 1, 1.001)));
}

TEST(Solid, EveryShapeHasCongruentFacesTheRegularCircumradiusAndTheRightTurns) {
    for (const auto& p : kShapes) {
        const Solid s = shapedSolid(p[0], p[1], p[2]);
        SCOPED_TRACE(testing::Message() << p[0] << ":" << p[1] << ":" << p[2]);
        // Every shape keeps the regular solid's circumradius sqrt 3, the length of (1, 1, 1).
        for (const Vec3d& v : s.vertices) EXPECT_NEAR(std::sqrt(dot(v, v)), std::sqrt(3.0), 1e-12);
        // Box half-sides in proportion.
        EXPECT_NEAR(s.vertices[0].x * p[1], s.vertices[0].y * p[0], 1e-12);
        // Together with the line above, vertex 0's coordinates stand in the ratio p0:p1:p2.
        EXPECT_NEAR(s.vertices[0].y * p[2], s.vertices[0].z * p[1], 1e-12);
        for (int u = 0; u < 4; ++u)
            for (int v = u + 1; v < 4; ++v) {
                // The opposite edge has the same pair and the same length.
                int ou = 0;
                while (ou == u || ou == v) ++ou;
                // The indices 0 to 3 sum to 6, so the fourth vertex is what is left: for u 0 and v
                // 1, ou is 2 and ov is 3.
                const int ov = 6 - u - v - ou;
                EXPECT_EQ(edgePair(u, v), edgePair(ou, ov));
                EXPECT_NEAR(edgeLength(s, u, v), edgeLength(s, ou, ov), 1e-12);
                EXPECT_NEAR(hingeTurn(s, u, v), turnAtEdge(s, u, v), 1e-12) << u << v;
            }
        double angles[3];
        faceAngles(s, angles);
        // Angles are in degrees; all below 90 means every face is acute.
        EXPECT_NEAR(angles[0] + angles[1] + angles[2], 180.0, 1e-9);
        for (double a : angles) EXPECT_LT(a, 90.0);
    }
}

TEST(Solid, FlatMapLaysEveryFaceOfTheNetFlatWithItsSidesInTheNetsScale) {
    for (const auto& p : kShapes) {
        const Solid s = shapedSolid(p[0], p[1], p[2]);
        // Net units are the solid's lengths over 2 sqrt 2.
        const double unit = 2.0 * std::sqrt(2.0);
        for (int f = 0; f < kFaceCount; ++f)
            for (int c = 0; c < 3; ++c) {
                const int d = (c + 1) % 3;
                // Maps both net corners of side c into the flat plane and measures the side there.
                const double flat = distance(netToFlat(s, faceNetCorner(f, c)), netToFlat(s, faceNetCorner(f, d)));
                const double solid = edgeLength(s, kFaceVertices[f][c], kFaceVertices[f][d]);
                EXPECT_NEAR(flat * unit, solid, 1e-12) << f << c;
                // And the surface mapping takes the net corner to that vertex.
                const Vec3d on = faceNetToSurface(s.vertices, f, faceNetCorner(f, c));
                EXPECT_NEAR(distance(on, s.vertices[kFaceVertices[f][c]]), 0.0, 1e-12);
            }
        // A positive determinant means the flat map keeps the net's orientation rather than
        // mirroring it.
        EXPECT_GT(s.flatMap.m00 * s.flatMap.m11 - s.flatMap.m01 * s.flatMap.m10, 0.0);
    }
}

TEST(Solid, EdgePairsSplitTheSixEdgesIntoOppositePairs) {
    EXPECT_EQ(edgePair(0, 3), 0);
    EXPECT_EQ(edgePair(1, 2), 0);
    EXPECT_EQ(edgePair(0, 1), 1);
    EXPECT_EQ(edgePair(3, 2), 1);
    EXPECT_EQ(edgePair(2, 0), 2);
    EXPECT_EQ(edgePair(1, 3), 2);
    EXPECT_EQ(edgePair(1, 1), -1);
    // Equal or out-of-range vertex indices give -1.
    EXPECT_EQ(edgePair(0, 4), -1);
}

TEST(Solid, ShapeTextsReadOrRefused) {
    // Proportions are colon-separated. 1:1:8 is read but 1:1:8.01 is not, and zero, negative, inf
    // or nan values, missing or extra fields and trailing text are refused, each with a non-empty
    // reason.
    const struct {
        const char* text;
        bool read;
        double a, b, c;
    } cases[] = {
        {"1:1:1", true, 1, 1, 1},    {"1:2:3", true, 1, 2, 3},  {"0.5:1:1.5", true, 0.5, 1, 1.5},
        {"1:1:8", true, 1, 1, 8},    {"1:1:8.01", false, 0, 0, 0}, {"0:1:1", false, 0, 0, 0},
        {"-1:1:1", false, 0, 0, 0},  {"1:1", false, 0, 0, 0},   {"1:1:1:1", false, 0, 0, 0},
        {"a:b:c", false, 0, 0, 0},   {"1:inf:1", false, 0, 0, 0}, {"nan:1:1", false, 0, 0, 0},
        {"", false, 0, 0, 0},        {"1:1:1x", false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        double p[3];
        std::string why;
        EXPECT_EQ(parseShape(c.text, p, why), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(p[0], c.a);
            EXPECT_EQ(p[1], c.b);
            EXPECT_EQ(p[2], c.c);
        } else {
            EXPECT_FALSE(why.empty()) << c.text;
        }
    }
}

TEST(Solid, AChangedProportionStaysWithinTheReadableRange) {
    double p[3] = {1, 2, 30};
    // The index names the proportion just changed, which is clamped into the readable range: 30
    // drops to 8, 0.01 rises to 0.25 and 1.5 is kept.
    keepShapeReadable(p, 2);
    EXPECT_EQ(p[2], 8.0);
    double q[3] = {0.01, 2, 1};
    keepShapeReadable(q, 0);
    EXPECT_EQ(q[0], 0.25);
    double r[3] = {1, 1.5, 2};
    keepShapeReadable(r, 1);
    EXPECT_EQ(r[1], 1.5);
}
