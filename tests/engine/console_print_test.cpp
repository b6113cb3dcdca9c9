/*
 * Checks the console printers by capturing what they write: fixed golden strings for each printer,
 * no flush until endLine, doubles written exactly as a default-configured stream writes them
 * across edge values and random bit patterns, and a changed precision on std::cout is honoured.
 * The printed helper wraps each call in a ConsoleCapture and returns the text. The flush test
 * instead hands a counting buffer to ConsoleCapture, so the sync calls can be observed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <sstream>

#include "engine/console_print.h"
#include "tests/common/console_capture.h"

namespace {

// The capture stays alive through the call and is read before it is destroyed, so all of the
// call's output is caught.
std::string printed(const std::function<void()>& print) {
    ConsoleCapture capture;
    print();
    return capture.text();
}

// Only the points are set, which is all the polyline printer reads in these cases.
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
    // Default precision is six significant digits, so 0.1234567 prints as 0.123457 and 1e-7
    // switches to scientific as 1e-07. The chained case shows that printPoint returns the stream.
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
    // Incremented once per sync, that is once per flush of the stream writing into this buffer.
    int flushes = 0;

protected:
    // Stream flushes reach the buffer as sync calls; counting them here is the only way to see a
    // flush.
    int sync() override {
        ++flushes;
        return std::stringbuf::sync();
    }
};

TEST(ConsolePrint, PrintersLeaveTheLineOpenAndEndLineFlushesIt) {
    FlushCounter counter;
    int flushesBeforeEnd = 0;
    {
        // Output goes to the counting buffer for the lifetime of this block; the closing brace
        // ends the capture before the checks.
        ConsoleCapture capture(&counter);
        printIntPair(1, 2);
        // Taken after printIntPair but before endLine, so a flush made by the printer itself would
        // show as nonzero.
        flushesBeforeEnd = counter.flushes;
        endLine();
    }
    EXPECT_EQ(flushesBeforeEnd, 0);
    EXPECT_EQ(counter.flushes, 1);
    EXPECT_EQ(counter.str(), "1,2\n");
}

// Numbers are written exactly as a stream with default settings writes them.
TEST(ConsolePrint, NumbersMatchTheStreamsOwnFormatting) {
    // Hand-picked values include signed zeros, infinities, NaNs of both signs, the smallest
    // subnormal, and values such as 0.99999949, 0.9999995 and 999999.5 where rounding to six
    // digits carries into an extra digit or flips to scientific notation.
    std::vector<double> values = {0.0, -0.0, 1.0, -1.0, 0.5, 1.0 / 3.0, 1e-7, 1e-5, 1e-4,
                                   123456.0, 999999.5, 1234567.0, 1e15, 1e300, -2.5e-300,
                                   0.1234565, 0.99999949, 0.9999995, 5e-324,
                                   std::numeric_limits<double>::max(),
                                   std::numeric_limits<double>::infinity(),
                                   -std::numeric_limits<double>::infinity(),
                                   std::numeric_limits<double>::quiet_NaN(),
                                   -std::numeric_limits<double>::quiet_NaN()};
    // A fixed seed makes a failure repeatable, and every failure message carries it.
    const unsigned seed = 20261214;
    std::mt19937_64 random(seed);
    // Each round adds two values. The first is a raw 64-bit pattern, which can be NaN, infinite or
    // subnormal. The second is an integer in [-1000000, 1000000] scaled by 2^e for e in [-40, 0];
    // for example, 3 with e = -2 gives 0.75.
    for (int k = 0; k < 20000; ++k) {
        uint64_t bits = random();
        double v = 0.0;
        // memcpy reinterprets the random bits as a double without breaking aliasing rules.
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
        values.push_back(std::ldexp(double(random() % 2000001) - 1000000.0, int(random() % 41) - 40));
    }
    // Consecutive values are paired into points. There are 24 hand-picked values plus two per
    // round, so the count is even and nothing is dropped.
    const std::vector<Point2d> points = [&] {
        std::vector<Point2d> p;
        for (size_t i = 0; i + 1 < values.size(); i += 2) p.push_back({values[i], values[i + 1]});
        return p;
    }();
    // The expected text is built by a fresh ostringstream, so it uses the stream's own default
    // formatting.
    std::ostringstream expected;
    for (size_t i = 0; i < points.size(); ++i) {
        expected << (i > 0 ? "," : "") << "(" << points[i].x << "," << points[i].y << ")";
    }
    EXPECT_EQ(printed([&] { printPolyline(points); }), expected.str()) << "seed " << seed;
    // Each point is also checked alone, with ASSERT, so the first mismatch stops the loop with a
    // short message instead of a huge polyline diff.
    for (const Point2d& p : points) {
        std::ostringstream one;
        one << p.x << "," << p.y;
        ASSERT_EQ(printed([&] { printPoint(p); }), one.str()) << "seed " << seed;
    }
}

// A stream whose settings were changed is followed, not overridden.
TEST(ConsolePrint, ChangedStreamSettingsAreFollowed) {
    // The old precision is saved and restored before the check, so later tests see std::cout as it
    // was. At precision 3, 0.1234567 prints as 0.123.
    const std::streamsize saved = std::cout.precision(3);
    const std::string text = printed([] { printPolyline(std::vector<Point2d>{{0.1234567, 2}}); });
    std::cout.precision(saved);
    EXPECT_EQ(text, "(0.123,2)");
}

// Compares addresses: consoleOut must return std::cout itself.
TEST(ConsolePrint, WritesToStandardOutput) { EXPECT_EQ(&consoleOut(), &std::cout); }

}  // namespace
