/*
 * Writes one region of the current development to a text file named after the region and the local
 * time. dumpSelectedRegion chooses the region and the name; writeRegionDump writes the point
 * count, then one tab-separated x and y pair per line.
 */
#include "app/dump.h"

#include <cstdio>

#include "app/output_file.h"
#include "files/file_names.h"
#include "spread/development.h"

std::string dumpFileName(uint32_t k, const std::tm& t) {
    char region[32];
    std::snprintf(region, sizeof region, "delauneydbg%03u", k);
    return timeStampedName(region, t, "txt");
}

int32_t writeRegionDump(const CutEngine& engine, const std::string& fileName, uint32_t k) {
    std::FILE* file = openOutputFile(fileName);
    if (!file) return 0;
    const std::vector<Point2d>& outline = currentDevelopment(engine).regions[k].outline;
    std::fprintf(file, "%d\n", static_cast<int>(outline.size()));
    for (const Point2d& p : outline) std::fprintf(file, "%.40lf\t%.40lf\n", p.x, p.y);
    return closeOutputFile(file, fileName) ? 1 : 0;
}

int32_t dumpSelectedRegion(const AppState& state, const CutEngine& engine, std::time_t now,
                           std::string* fileName) {
    if (!isDeveloped(engine)) return 0;
    // dumpRegion may exceed the region count, and the modulo wraps it: 7 with 3 regions selects
    // region 1.
    uint32_t k = static_cast<uint32_t>(state.dumpRegion) % static_cast<uint32_t>(currentDevelopment(engine).regions.size());
    std::string name = dumpFileName(k, localTimeOf(now));
    if (fileName) *fileName = name;
    return writeRegionDump(engine, name, k);
}
