#pragma once
// Index records: an edge (two indices) and a triangle (three indices) into a point list.
#include <cstdint>

struct IndexPair {
    int32_t a = 0;
    int32_t b = 0;
};

struct IndexTriple {
    int32_t a = 0;
    int32_t b = 0;
    int32_t c = 0;
};

inline bool operator==(const IndexPair& l, const IndexPair& r) { return l.a == r.a && l.b == r.b; }
inline bool operator==(const IndexTriple& l, const IndexTriple& r) {
    return l.a == r.a && l.b == r.b && l.c == r.c;
}
