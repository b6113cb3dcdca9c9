#pragma once
// The names of the files the program writes on request carry the local time they were asked for.
#include <ctime>
#include <string>

// The local time of `now`.
std::tm localTimeOf(std::time_t now);

// prefix + "_YYYYMMDD_HHMMSS." + ending for the time t.
std::string timeStampedName(const std::string& prefix, const std::tm& t, const std::string& ending);
