/*
 * Names files by their local time: localTimeOf fills a std::tm with the reentrant localtime_r, and
 * timeStampedName prints it between prefix and ending.
 */
#include "files/file_names.h"

#include <cstdio>

std::tm localTimeOf(std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string timeStampedName(const std::string& prefix, const std::tm& t, const std::string& ending) {
    char stamp[64];
    // tm_year counts from 1900 and tm_mon from 0, so tm_mon 0 prints as "01".
    std::snprintf(stamp, sizeof stamp, "_%04d%02d%02d_%02d%02d%02d.", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                  t.tm_hour, t.tm_min, t.tm_sec);
    return prefix + stamp + ending;
}
