/*
 * Tests that timeStampedName builds prefix_YYYYMMDD_HHMMSS.ending from a std::tm, and that
 * localTimeOf agrees with localtime_r.
 */
#include "files/file_names.h"

#include <gtest/gtest.h>

namespace {

// Stores the year as an offset from 1900 and the month counted from 0, as std::tm requires. Every
// other field stays zero.
std::tm timeOf(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

TEST(FileNames, EveryFieldTwoDigitsOrMoreTheYearFour) {
    const struct {
        std::tm time;
        const char* prefix;
        const char* ending;
        const char* name;
    } cases[] = {
        {timeOf(2007, 3, 15, 14, 25, 1), "quorlin-net", "pdf", "quorlin-net_20070315_142501.pdf"},
        {timeOf(2026, 12, 31, 23, 59, 59), "delauneydbg1234", "txt", "delauneydbg1234_20261231_235959.txt"},
        {timeOf(999, 1, 2, 3, 4, 5), "quorlin-window", "png", "quorlin-window_09990102_030405.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(timeStampedName(c.prefix, c.time, c.ending), c.name);
}

TEST(FileNames, LocalTimeOfIsTheLibraryLocalTime) {
    const std::time_t now = 1173968701;
    std::tm expected{};
    // localtime_r is the POSIX call. The two results are compared through the names they give,
    // since std::tm has no operator ==.
    localtime_r(&now, &expected);
    const std::tm got = localTimeOf(now);
    EXPECT_EQ(timeStampedName("a", got, "b"), timeStampedName("a", expected, "b"));
}

}  // namespace
