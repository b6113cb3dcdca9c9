#include <gtest/gtest.h>

#include <functional>

#include "engine/console_print.h"
#include "tests/common/console_capture.h"

namespace {

std::string printed(const std::function<void()>& print) {
    ConsoleCapture capture;
    print();
    return capture.text();
}

CutStroke strokeThrough(std::vector<Point2d> points) {
    CutStroke s;
    s.points = points;
    return s;
}

TEST(ConsolePrint, GoldenText) {
    struct Case {
        const char* name;
        std::function<void()> print;
        const char* expected;
    };
    const Case cases[] = {
        {"polyline", [] { printPolyline(strokeThrough({{0, 0.5}, {1, 0}})); }, "(0,0.5),(1,0)"},
        {"empty polyline", [] { printPolyline(CutStroke{}); }, ""},
        {"index list", [] { printIndexList(std::vector<int32_t>{3, 0, 12}); }, "(3),(0),(12)"},
        {"unsigned index list", [] { printIndexList(std::vector<uint32_t>{7, 4000000000u}); }, "(7),(4000000000)"},
        {"empty index list", [] { printIndexList(std::vector<uint32_t>{}); }, ""},
        {"int box", [] { printIntBox(-1, 0, 2, 3); }, "(-1,0),(2,3)"},
        {"int pair", [] { printIntPair(-7, 12); }, "-7,12"},
        {"six significant digits", [] { printPoint({0.1234567, 1.0}); }, "0.123457,1"},
        {"third and tiny", [] { printPoint({1.0 / 3.0, 1e-7}); }, "0.333333,1e-07"},
        {"chained", [] { printPoint({2, -0.5}) << "|"; }, "2,-0.5|"},
    };
    for (const Case& c : cases) EXPECT_EQ(printed(c.print), c.expected) << c.name;
}

// Counts flushes, which a plain string buffer cannot show.
class FlushCounter : public std::stringbuf {
public:
    int flushes = 0;

protected:
    int sync() override {
        ++flushes;
        return std::stringbuf::sync();
    }
};

TEST(ConsolePrint, PrintersLeaveTheLineOpenAndEndLineFlushesIt) {
    FlushCounter counter;
    std::streambuf* saved = std::cout.rdbuf(&counter);
    printIntPair(1, 2);
    const int flushesBeforeEnd = counter.flushes;
    endLine();
    std::cout.rdbuf(saved);
    EXPECT_EQ(flushesBeforeEnd, 0);
    EXPECT_EQ(counter.flushes, 1);
    EXPECT_EQ(counter.str(), "1,2\n");
}

TEST(ConsolePrint, WritesToStandardOutput) { EXPECT_EQ(&consoleOut(), &std::cout); }

}  // namespace
