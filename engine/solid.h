#pragma once
// The regular tetrahedron and its net: the fixed tables, and every mapping between net,
// surface and texture coordinates. Everything that draws, picks or checks the solid reads
// these, so the facts live here once.
//
// The net is the strip 0 <= x <= 2, 0 <= y <= 1 of six lattice points (x, y), numbered
// x + 3y; each face is a triangle of three of them (net_topology.h describes the gluing).
#include <cstdint>

#include "math/vecmath.h"

constexpr int32_t kSolidVertexCount = 4;
constexpr int32_t kFaceCount = 4;
constexpr int32_t kNetPointCount = 6;

// Pi as the degree conversions and the fold angle use it.
constexpr double kPi = 3.141592653589793;

// The tetrahedron in model space: edge length 2 sqrt 2, centred at the origin.
constexpr Vec3d kSolidVertices[kSolidVertexCount] = {{1, 1, 1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, -1}};
// The lattice points of the net, numbered 0 to 5.
constexpr Point2d kNetPoints[kNetPointCount] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}};
// Each face's corners as solid vertices, and the same corners as net points.
constexpr int32_t kFaceVertices[kFaceCount][3] = {{0, 1, 2}, {2, 1, 3}, {3, 1, 0}, {3, 0, 2}};
constexpr int32_t kFaceNetCorners[kFaceCount][3] = {{0, 1, 3}, {3, 1, 4}, {4, 1, 2}, {4, 2, 5}};
// Tetrahedron vertex carried by the lattice point (i, j) of the net, at index i + 3j.
constexpr int32_t kLatticeVertex[kNetPointCount] = {0, 1, 0, 2, 3, 2};

// Net point of corner c of face f.
constexpr Point2d faceNetCorner(int32_t face, int32_t corner) {
    return kNetPoints[kFaceNetCorners[face][corner]];
}

// The turn at a hinge that folds two adjacent flat triangles onto two faces of the solid:
// pi - 2 asin(1 / sqrt 3), about 1.91063 radians.
double foldAngle();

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
