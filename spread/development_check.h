#pragma once
// The invariants every development of a complete cut keeps, checked on the value itself: used by
// the tests and the benchmarks.
#include <string>
#include <vector>

#include "spread/development.h"

// Everything a development of a complete cut must satisfy; returns the faults found, one line
// each, empty when there is none. `console` is the pipeline's report.
std::vector<std::string> checkDevelopment(const Development& development, const std::string& console);
inline std::vector<std::string> checkDevelopment(const CutEngine& engine, const std::string& console) {
    return checkDevelopment(currentDevelopment(engine), console);
}

// Signed area of a triangle of outline points; negative for clockwise.
double triangleArea(const std::vector<Point2d>& outline, const IndexTriple& t);
