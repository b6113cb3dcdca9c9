#pragma once
// The pipeline's console report: standard output, default formatting (six significant
// digits). The printers end no line; callers end each line with endLine().
#include <cstdint>
#include <ostream>
#include <vector>

#include "engine/cut_engine.h"

// The one stream every pipeline stage writes to; tests may swap its buffer.
std::ostream& consoleOut();
// Newline and flush, so a line is visible even if the program stops right after.
std::ostream& endLine();

std::ostream& printPoint(Point2d p);
std::ostream& printPolyline(const CutStroke& stroke);
std::ostream& printPolyline(const std::vector<Point2d>& points);
std::ostream& printIndexList(const std::vector<int32_t>& list);
std::ostream& printIndexList(const std::vector<uint32_t>& list);
std::ostream& printIntPair(int32_t a, int32_t b);
std::ostream& printIntBox(int32_t ax, int32_t ay, int32_t bx, int32_t by);
