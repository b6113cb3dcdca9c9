#pragma once
// The one reader of the dump format the d key writes, for the tests.
#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

#include "math/vecmath.h"

// Reads a region outline in the dump format: the point count on the first line, then one
// point per line, x and y. False when the file cannot be read or is cut short.
inline bool readOutlineDump(const std::string& path, std::vector<Point2d>& outline) {
    std::ifstream in(path);
    size_t count = 0;
    if (!(in >> count)) return false;
    outline.assign(count, {});
    for (Point2d& p : outline) {
        if (!(in >> p.x >> p.y)) return false;
    }
    return true;
}
