#pragma once
// The w key: a PNG of the window as last drawn.
#include <ctime>
#include <string>

#include "app/app_state.h"

// "quorlin-window_YYYYMMDD_HHMMSS.png" from the local time of `now`.
std::string windowPictureName(std::time_t now);

// Reads the frame just drawn (before the buffer swap) and writes it as a PNG file through
// openOutputFile; says where, or that it could not.
bool writeWindowPicture(AppState& state, const std::string& path);
