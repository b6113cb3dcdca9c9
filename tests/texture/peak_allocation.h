#pragma once
// Counts the bytes the process holds from malloc and its kin (the image libraries included), so a
// test can say how much a call allocated at its worst. Linked only into the binary that asks.
#include <cstddef>

namespace texture_test {

// Starts a measurement at what is held now.
void resetAllocationPeak();
// Most bytes held above that level since the reset.
size_t allocationPeak();

}  // namespace texture_test
