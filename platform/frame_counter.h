#pragma once
// A count of the frames drawn, for programs that drive this one (the end-to-end tests): asked
// for by the environment variable QUORLIN_COUNT_FRAMES, it is kept in the window's property
// QUORLIN_FRAME as three numbers: frames drawn, the frame's tick in milliseconds, the process id.
// Unasked, nothing is done. The page counts its frames itself, as it draws them (gl_compat.cpp).
#include <cstdint>

// Called once a frame is on the screen (after the buffer swap), with the frame's tick.
void countFrame(uint32_t nowMs);
