#pragma once
// Geometry of a development prepared once for drawing: every copy of the frame then costs only
// its transform and a draw call or two. Built without a display.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "spread/development.h"

// Interleaved texture coordinates and vertices (s, t, x, y, z) with index lists into them.
struct MeshArrays {
    std::vector<float> vertices;
    std::vector<uint32_t> triangles;  // three per triangle, in the order they are sent
    std::vector<uint32_t> lines;      // two per cut-line segment
};

constexpr int32_t kMeshStride = 5;

// Appends net point p as one interleaved vertex: its texture coordinates, then (x, y, 0).
void appendMeshVertex(std::vector<float>& vertices, Point2d p);

struct PieceGeometry {
    uint64_t developmentStamp = 0;
    uint64_t serial = 0;  // tells each preparation by pieceGeometryFor apart, for buffers made from it
    // Outline, triangle and edge counts of every region: a region changed by hand, without a
    // new stamp, is noticed too.
    std::vector<size_t> shape;
    // Each region in its own net coordinates, for copies whose hinges fold; simplified within
    // flightTolerance net units when that is above 0.
    std::vector<MeshArrays> regions;
    // The whole flat copy (every fold 0) in the copy's frame, for landed copies; its outlines
    // simplified within flatTolerance net units when that is above 0.
    MeshArrays flat;
    double flatTolerance = 0.0;
    double flightTolerance = 0.0;
    Point2d flatMin, flatMax;  // bounding box of the flat copy (at z = 0)
};

// One region's arrays: texture coordinates (x / 2, 1 - y), vertex (x, y, 0) for every outline
// point; its triangles as t0, t2, t1; its cut-line edges.
MeshArrays regionMesh(const CutRegion& region);

PieceGeometry preparePieceGeometry(const Development& development, double flatTolerance, double flightTolerance);

std::vector<size_t> developmentShape(const Development& development);

// The prepared geometry of the development's current development, rebuilt only when it changed.
const PieceGeometry& pieceGeometryFor(const Development& development, double flatTolerance, double flightTolerance);
