#pragma once
// The diagnostic dump: one region's outline written to a small text file.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

#include "app/app_state.h"
#include "engine/cut_engine.h"

// "delauneydbg%03d_%04d%02d%02d_%02d%02d%02d.txt" for region k at local time t.
std::string dumpFileName(uint32_t k, const std::tm& t);

// 1 when written; 0, with one line on standard error, when the file could not be created (a
// symbolic link or other non-regular file under the name, a folder that cannot be written) or a
// write failed. k must index a region.
int32_t writeRegionDump(const CutEngine& engine, const std::string& fileName, uint32_t k);

// The 'd' key: region dumpRegion mod the region count, named after local time `now`.
// Writes nothing while there are no regions; returns writeRegionDump's result, else 0. The
// name of the file tried goes to *fileName when given (untouched when nothing was tried).
int32_t dumpSelectedRegion(const AppState& state, const CutEngine& engine, std::time_t now,
                           std::string* fileName = nullptr);
