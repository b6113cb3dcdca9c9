#pragma once
// Readable triangle lists in test failures.
#include <ostream>

#include "math/index_records.h"

inline void PrintTo(const IndexTriple& t, std::ostream* out) {
    *out << "(" << t.a << ", " << t.b << ", " << t.c << ")";
}
