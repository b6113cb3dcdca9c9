#pragma once
// Real developments for the drawing tests: random cuts drawn as a user draws them, run
// through the whole pipeline.
#include <random>
#include <string>

#include "spread/development.h"
#include "engine/cut_file.h"
#include "tests/spread/user_cuts.h"

// Draws random cuts with the seed until one that satisfies `wanted` is developed.
template <typename Wanted>
bool developRandomCut(CutEngine& engine, unsigned seed, Wanted wanted) {
    std::mt19937 rng(seed);
    for (int attempt = 0; attempt < 200; ++attempt) {
        engine.resetEngine();
        if (drawRandomCut(engine, rng).empty()) continue;
        ConsoleCapture quiet;
        if (buildDevelopment(engine) == 1 && !currentDevelopment(engine).regions.empty() && wanted(engine)) return true;
    }
    return false;
}

inline bool anyDevelopment(const CutEngine&) { return true; }
inline bool withBranches(const CutEngine& e) { return e.branchCount > 0; }
inline bool wideTileRange(const CutEngine& e) {
    const int32_t* range = currentDevelopment(e).tileRange;
    return range[0] != 0 || range[1] != 0 || range[2] != 0 || range[3] != 0;
}

// Loads the cut file at `path` and develops it.
inline bool developCutFile(CutEngine& engine, const std::string& path) {
    std::string problem;
    if (!loadCutText(readTextFile(path), engine, problem)) return false;
    ConsoleCapture quiet;
    return buildDevelopment(engine) == 1 && !currentDevelopment(engine).regions.empty();
}
