#pragma once
// Random simple clockwise outlines of the kinds region outlines take, from a seeded generator.
#include <cstdint>
#include <random>
#include <vector>

#include "math/vecmath.h"

using ShapeRandom = std::mt19937_64;

// Random angles (one per equal sector) and radii around a centre; `spiky` alternates long and short rays.
std::vector<Point2d> starOutline(size_t n, bool spiky, ShapeRandom& random);
// A strip along a random walk: the same x samples on top and bottom, thickness per sample
// between `thinnest` and `thickest` over a length of 1.
std::vector<Point2d> stripOutline(size_t n, double thinnest, double thickest,
                                  ShapeRandom& random);
// A wiggly stroke just above a straight edge of length 1 (two points, or `edgePoints` points
// exactly on y = 0), at most `height` above it.
std::vector<Point2d> sliverAlongEdge(size_t strokePoints, size_t edgePoints, double height,
                                     ShapeRandom& random);
// Boundary of a self-avoiding path of grid cells, every lattice point kept (long exactly
// collinear runs), each unit side cut into `cuts` pieces (a power of two, so coordinates stay exact).
std::vector<Point2d> cellPathOutline(size_t cells, int cuts, ShapeRandom& random);
// One of the two regions a wiggly stroke cuts from the face (0,0), (1,0), (0,1): the stroke
// meanders in rows, samples 0.02 to 0.05 apart, until the outline has about n points.
std::vector<Point2d> regionLikeOutline(size_t n, bool otherSide, ShapeRandom& random);

// n points on one circle, clockwise, as cos and sin give them: co-circular up to rounding.
std::vector<Point2d> circleOutline(size_t n, Point2d centre, double radius);
// A comb: a stroke that runs up and down `columns` columns `spacing` apart, `pointsPerColumn`
// samples each, closed along the bottom; the columns are far narrower than the samples are
// apart, as in a dense scribble, so the Delaunay edges cross the stroke everywhere.
std::vector<Point2d> combOutline(size_t columns, size_t pointsPerColumn, double spacing);

// Reverses a counter-clockwise outline.
void makeClockwise(std::vector<Point2d>& outline);
