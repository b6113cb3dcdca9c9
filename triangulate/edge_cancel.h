#pragma once
// Cancelling the inner edges of a set of removed triangles, leaving the hole's boundary.
#include <vector>

#include "engine/cut_engine.h"

// For every live entry j in order, the first live later entry that is j reversed (or, with
// `sameDirectionToo`, equal to j) is cancelled together with j. Cancelled entries become (-1, -1).
// The same outcome as comparing every pair j < k in order, without the quadratic cost.
void cancelPairedEdges(std::vector<IndexPair>& edges, bool sameDirectionToo);
