#include "app/dump.h"

#include <cstdio>

#include "app/output_file.h"
#include "spread/development.h"

std::string dumpFileName(uint32_t k, const std::tm& t) {
    char name[96];
    std::snprintf(name, sizeof name, "delauneydbg%03u_%04d%02d%02d_%02d%02d%02d.txt", k,
                  t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return name;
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
    uint32_t k = static_cast<uint32_t>(state.dumpRegion) % static_cast<uint32_t>(currentDevelopment(engine).regions.size());
    std::tm local{};
    localtime_r(&now, &local);
    std::string name = dumpFileName(k, local);
    if (fileName) *fileName = name;
    return writeRegionDump(engine, name, k);
}
