#pragma once
// The solid and its net: the net's fixed tables, the Solid value (vertices, flat map, hinge
// turns) and every mapping between net, surface and texture coordinates. Everything that
// draws, picks, prints or checks the solid reads these, so the facts live here once.
//
// The net is the strip 0 <= x <= 2, 0 <= y <= 1 of six lattice points (x, y), numbered
// x + 3y; each face is a triangle of three of them (net_topology.h describes the gluing).
#include <cstdint>
#include <string>

#include "math/vecmath.h"

constexpr int32_t kSolidVertexCount = 4;
constexpr int32_t kFaceCount = 4;
constexpr int32_t kNetPointCount = 6;

// Pi as the degree conversions and the fold angle use it.
constexpr double kPi = 3.141592653589793;

// The lattice points of the net, numbered 0 to 5.
constexpr Point2d kNetPoints[kNetPointCount] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
// Each face's corners as solid vertices, and the same corners as net points.
constexpr int32_t kFaceVertices[kFaceCount][3] = {{0, 1, 2}, {2, 1, 3}, {3, 1, 0}, {3, 0, 2}};
constexpr int32_t kFaceNetCorners[kFaceCount][3] = {{0, 1, 3}, {3, 1, 4}, {4, 1, 2}, {4, 2, 5}};
// Tetrahedron vertex carried by the lattice point (i, j) of the net, at index i + 3j.
constexpr int32_t kLatticeVertex[kNetPointCount] = {0, 1, 0, 2, 3, 2};

// Face 0..3 containing p; points on x = 1 go to face 2 or 3, on x+y = 1 to face 1,
// on x+y = 2 to face 3.
int32_t faceOfPoint(Point2d p);

// A tetrahedron with four congruent faces: its vertices are alternate corners of a box with
// half-sides (a, b, c), in the order (a, b, c), (-a, b, -c), (-a, -b, c), (a, -b, -c), scaled so
// that the circumradius is sqrt 3 (the regular one, a = b = c, has edge length 2 sqrt 2). The
// net above is glued the same way for every such solid; only the numbers below change.
struct Solid {
    double proportions[3] = {1.0, 1.0, 1.0};  // a : b : c as given
    Vec3d vertices[kSolidVertexCount];
    // Net to flat plane: the net's unit steps go to the edges v0 -> v1 and v0 -> v2 of a face
    // laid flat, in units of the solid's length / (2 sqrt 2), so the regular net's edges are 1.
    Matrix2d flatMap;
    // The turn at a hinge (pi minus the dihedral angle), one for each pair of opposite edges:
    // {v0 v3, v1 v2} (across the x axis), {v0 v1, v2 v3} (y), {v0 v2, v1 v3} (z).
    double hingeTurns[3] = {0.0, 0.0, 0.0};
};

// The regular tetrahedron, the program's solid unless a shape is asked for.
const Solid& regularSolid();
// The solid of the box a : b : c (each positive and finite).
Solid shapedSolid(double a, double b, double c);
// Whether the solid is today's regular tetrahedron, number for number.
bool isRegular(const Solid& solid);

// The readable range of shapes: no proportion more than this many times another. At 1:1:1/8
// the solid is nearly a doubly covered rectangle and its thinnest face angle about 7 degrees.
constexpr double kShapeRatioLimit = 8.0;
// Reads "A:B:C" (three positive finite numbers within the readable range); false, with the
// reason in `why`, for anything else.
bool parseShape(const std::string& text, double proportions[3], std::string& why);
// Brings proportion `changed` back within the readable range of the other two (which are
// within it of each other).
void keepShapeReadable(double proportions[3], int32_t changed);

// Which pair of opposite edges the edge between vertices u and v belongs to (0 to 2, as in
// hingeTurns), -1 for u == v or a vertex out of range.
int32_t edgePair(int32_t u, int32_t v);
// The turn at the hinge on the edge between vertices u and v.
double hingeTurn(const Solid& solid, int32_t u, int32_t v);
// Length of the edge between vertices u and v; the three side lengths of a face are those of
// the edge pairs.
double edgeLength(const Solid& solid, int32_t u, int32_t v);
// Interior angles of a face in degrees, at the corners opposite the edge pairs 0, 1 and 2.
void faceAngles(const Solid& solid, double degrees[3]);
// Flat-plane position of a net point.
Point2d netToFlat(const Solid& solid, Point2d p);

// Net point of corner c of face f.
constexpr Point2d faceNetCorner(int32_t face, int32_t corner) {
    return kNetPoints[kFaceNetCorners[face][corner]];
}

// Texture coordinates of a net point: one face texture covers the whole strip.
inline Point2d netTexCoord(Point2d p) { return {p.x / 2.0, 1.0 - p.y}; }

// Net point at (s, t) of face f: s along corner 0 -> 1, t along corner 0 -> 2.
Point2d faceNetPoint(int32_t face, double s, double t);
// The inverse: (s, t) of net point p read in face f, as x and y.
Point2d faceCoordinates(int32_t face, Point2d p);

// The surface point of the solid with these vertex positions that net point p carries when
// read in face f (p may lie on the face's boundary or outside it).
Vec3d faceNetToSurface(const Vec3d vertices[kSolidVertexCount], int32_t face, Point2d p);
// The same read in the face that holds p.
Vec3d netToSurface(const Vec3d vertices[kSolidVertexCount], Point2d p);
